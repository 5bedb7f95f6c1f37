#pragma once
// Host message boxes shown as designed custom forms, and the host's in-screen combo-box markers
// (TGUIform::handleYNmsgs, handleProgressMsgs, handleInScreenComboboxes; screen/custom_message_forms.cpp).
#include <string>

// A host box a message form was asked for; all 0 when none.
struct TCustomMsgBox
{
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
    int Row = 0;  // the row of the prompt inside the box
    bool operator==(const TCustomMsgBox&) const = default;
};

struct TCustomMessageFormsState
{
    // The custom forms read these to fill the message form's variables.
    TCustomMsgBox CustomYNmsgBox;
    TCustomMsgBox CustomProgressMsgBox;
    // Combo boxes made in the current refresh; the refresh sets it to 0 before each run.
    int ISCBCount = 0;
    // [InputFields], read by TGUIform::LoadIniVariables1; the markers are looked for only when both
    // are given.
    std::string InScreenComboboxStartPattern;
    std::string InScreenComboboxEndPattern;
    bool UseInScreenComboboxes = false;
};
extern TCustomMessageFormsState CustomMessageForms;

class TGUIform;
// The remembered box forgotten; the custom form in front closed (touch command 27 on the window's queue)
// while it is still this kind of message form.
void HideCustomYesNoMsgForm(TGUIform& form);
void HideCustomProgressMsgForm(TGUIform& form);

void ResetCustomMessageFormsForTests();
