#pragma once
// Parameters of the data-entry form that other subsystems read. The form's parameter set-up
// (TDataEntryForm.InitParameters) fills them from the configuration and the key map; until it runs they
// hold the values it starts from.
#include <QFont>

#include <string>

struct TDEParameters
{
    // What the Delete key sends, and what the key tokens "<DEL>" and "<ENTER>" expand to.
    std::string DelKeySequence = "\x7f";
    std::string EnterKeySequence = "\x1b\x1b"
                                   "KEn";
    // The next-field and previous-field sequences ([Keys] MoveDown, MoveUp), Shift+Tab's sequence, and
    // the text between a field number and its value ([TerminalMode] FieldByNumberDelimiter), key tokens
    // expanded.
    std::string MoveDown;
    std::string MoveUp;
    std::string BackTabSequence;
    std::string FieldByNumberDelimiter;
    bool ExactAttribute = false;  // [InputFields] ExactAttribute
    // The system's caption font, for measuring title-bar texts.
    QFont TitleBarFont;
    // The set-up runs once per run: cleared by its first call.
    bool InitParametersFirstCall = true;
};
extern TDEParameters DEParameters;

void ResetDEParametersForTests();
