#pragma once
// Parameters of the data-entry form that other subsystems read. The form's parameter set-up
// (TDataEntryForm.InitParameters) fills them from the configuration and the key map; until it runs they
// hold the values it starts from.
#include <string>

struct TDEParameters
{
    // What the Delete key sends, and what the key tokens "<DEL>" and "<ENTER>" expand to.
    std::string DelKeySequence = "\x7f";
    std::string EnterKeySequence = "\x1b\x1b"
                                   "KEn";
};
extern TDEParameters DEParameters;

void ResetDEParametersForTests();
