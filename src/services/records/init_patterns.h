#pragma once
// The text patterns the main window's one-time set-up compiles for the recognisers, the navigation
// builders, the data-entry buttons and fields and the HTML pages. Each is compiled once and read from
// then on; until the set-up has run they are not valid and match nothing.
#include "platform/text/pattern.h"

#include <string>

struct TInitPatterns
{
    pf::TPattern ParenNumberPattern;
    pf::TPattern TwoCharKeyPattern;
    pf::TPattern OneCharColonPattern;
    pf::TPattern WordKeyPattern;
    pf::TPattern WordKeyDotPattern;
    pf::TPattern EmailPattern;
    pf::TPattern WebAddressPattern;
    pf::TPattern TwoWordPattern;
    pf::TPattern DashDatePattern;
    pf::TPattern TimeSecondsPattern;
    pf::TPattern TimeAmPmPattern;
    pf::TPattern SlashDatePattern;
    pf::TPattern BlankDatePattern;
    pf::TPattern KeyAssignPattern;
    pf::TPattern PlusNumberDotPattern;
    pf::TPattern KwerinFieldNumPattern;  // only with the Kwerin family
    pf::TPattern DorvaleFieldNumPattern;
    pf::TPattern WyndFieldNumPattern2;
    pf::TPattern WyndFieldNumPattern1;
    pf::TPattern NumberDotAnyPattern;
    pf::TPattern BlankNumberDotPattern;
    pf::TPattern DigitsPattern;
    pf::TPattern FramedWordPattern;  // a vertical frame character, a word and a blank
    pf::TPattern ReturnToMainMenuPattern;
    // Plain text, not compiled: the bottom-left frame corner, "*", "%%%", "*" and the bottom-right corner.
    std::string AddModePattern;
};
extern TInitPatterns InitPatterns;

// Compiles the patterns (the Kwerin field number pattern only when kwerin is on).
void CompileInitPatterns(bool kwerin);

void ResetInitPatternsForTests();
