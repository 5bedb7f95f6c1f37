#pragma once
// The message-form mark of the custom form in front: the run of touch command 26 opens the progress
// (mode 2) and yes/no (mode 3) message forms with it; the form's close takes it away. The recognisers
// that asked for the form close it only while it still carries their mark, so a form the host or the
// user has since replaced is left alone.
constexpr int CDENoMessageFormMark = 0;
constexpr int CDEProgressMsgFormMark = 2;
constexpr int CDEYesNoMsgFormMark = 3;

struct TCDEMessageFormsState
{
    // The mark of CDEForms[CDEFormNdx]; CDENoMessageFormMark when no form is in front.
    int MarkInFront = CDENoMessageFormMark;
};
extern TCDEMessageFormsState CDEMessageForms;

void ResetCDEMessageFormsForTests();
