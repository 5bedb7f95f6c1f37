#pragma once
// The program's start-up and the one instance of each form it creates.
#include "services/records/startup_values.h"

class TGUIform;
class TBrowseForm;

// The one instance of each start-up form; null until the form is created.
struct TStartupForms
{
    TGUIform* GUIform = nullptr;
    TBrowseForm* BrowseForm = nullptr;
};
extern TStartupForms Forms;

// Back to the values before start-up, the forms forgotten (tests).
void ResetStartupForTests();
