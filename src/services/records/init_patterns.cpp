/*
 * Fills the shared table of patterns that screen text is matched against. Entries are assigned in
 * place, so the set-up must run before a reader uses them, and a later call replaces them. Frame
 * characters come from the screen model's constants, so both agree on the codes.
 */
#include "services/records/init_patterns.h"

#include "services/records/current_screen.h"

TInitPatterns InitPatterns;

void CompileInitPatterns(bool kwerin)
{
    using pf::TPattern;
    TInitPatterns& p = InitPatterns;
    p.ParenNumberPattern = TPattern::Compile("[0-9]) ");
    p.TwoCharKeyPattern = TPattern::Compile("[0-9a-zA-Z?][0-9a-zA-Z?]  ");
    p.OneCharColonPattern = TPattern::Compile("[0-9a-zA-Z?]  :   ");
    // A class followed by the same class with "*" demands at least one character; this idiom
    // recurs below.
    p.WordKeyPattern = TPattern::Compile("[0-9a-zA-Z?][0-9a-zA-Z?]*  ");
    p.WordKeyDotPattern = TPattern::Compile("[0-9a-zA-Z?][0-9a-zA-Z?]*\\. ");
    p.EmailPattern = TPattern::Compile(
        "[0-9a-zA-Z][0-9a-zA-Z\\.]*\\@[0-9a-zA-Z][0-9a-zA-Z\\.]*\\.[0-9a-zA-Z][0-9a-zA-Z\\.]*");
    p.WebAddressPattern = TPattern::Compile("www\\.[0-9a-zA-Z][0-9a-zA-Z]*\\.[0-9a-zA-Z][0-9a-zA-Z/#\\.]*");
    p.TwoWordPattern = TPattern::Compile(
        "  [0-9a-zA-Z][0-9a-zA-Z\\-][`0-9a-zA-Z\\-]*   *[0-9a-zA-Z\\-][0-9a-zA-Z\\-][`0-9a-zA-Z\\-]*   *");
    p.DashDatePattern = TPattern::Compile("[0-1][0-9]\\-[0-3][0-9]\\-[0-3][0-9]");
    p.TimeSecondsPattern = TPattern::Compile("[0-9][0-9]*:[0-5][0-9]:[0-5][0-9]");
    p.TimeAmPmPattern = TPattern::Compile("[0-9][0-9]*:[0-5][0-9] [aApP][mM]");
    p.SlashDatePattern = TPattern::Compile("[0-1][0-9]/[0-3][0-9]/[0-9][0-9]");
    // Each digit place also accepts a blank, so an unfilled "  /  /    " matches too.
    p.BlankDatePattern = TPattern::Compile("[0-3 ][0-9 ]/[0-3 ][0-9 ]/[0-9 ][0-9 ][0-9 ][0-9 ]");
    // Matches "<F3>=Exit (": the bracketed key, its text, then the character that opens what
    // follows.
    p.KeyAssignPattern = TPattern::Compile("[(<][0-9a-zA-Z][0-9a-zA-Z]*[)>]=[0-9a-zA-Z/\\-' ]*[(<:$]");
    p.PlusNumberDotPattern = TPattern::Compile("[\\+]*[0-9][0-9]*\\. ");
    // With kwerin off the entry is left as it was, not cleared.
    if (kwerin) p.KwerinFieldNumPattern = TPattern::Compile("[0-9][0-9]* ");
    p.DorvaleFieldNumPattern = TPattern::Compile("[0-9][0-9]*[\\.] ");
    // This one needs a blank before the number; the "^" form below covers a number that starts the
    // text.
    p.WyndFieldNumPattern2 = TPattern::Compile(" [0-9][0-9]*)[ \\*]");
    p.WyndFieldNumPattern1 = TPattern::Compile("^[0-9][0-9]*)[ \\*]");
    p.NumberDotAnyPattern = TPattern::Compile("[0-9][0-9]*. ");
    p.BlankNumberDotPattern = TPattern::Compile("[ ][0-9][0-9]*\\. ");
    p.DigitsPattern = TPattern::Compile("[0-9][0-9]*");
    p.FramedWordPattern = TPattern::Compile(std::string("[") + char(FrameVert) + "][a-zA-Z][a-zA-Z]*[ ]");
    p.ReturnToMainMenuPattern = TPattern::Compile("PF1[ ]*Return to Main Menu");
    // The first corner is made a std::string so that "+" joins text; a bare char plus a literal
    // would be pointer arithmetic.
    p.AddModePattern = std::string(1, char(FrameBottomLeft)) + "*%%%*" + char(FrameBottomRight);
}

void ResetInitPatternsForTests()
{
    InitPatterns = TInitPatterns{};
}
