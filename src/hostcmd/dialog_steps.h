#pragma once
// What the idle step machine's steps I-1 to I-24 ask of the host command channels and their dialogs (not
// built yet; hostcmd/dialog_steps.cpp).
#include <string>

// The e-mail queue's current slot is in use (a mail waits to be sent).
bool EmailQueueCurrentSlotInUse();
// TOKDialogForm: visible; ShowMsg.
bool OKDialogVisible();
void OKDialogShowMsg(const std::string& text);
// TSLForm.selectItem with the select-list form's pending selection.
void SLFormSelectPendingItem();
// mqHandleTriggerAvail: hostcmd/mq_protocol.h.
// Each dialog gets the focus when it exists, is visible and is not the active form: the select-list
// form; the yes/no dialog and then the yes/no/extra dialog (that one only while no combo box of the
// data-entry form is dropped down); the OK dialog.
void FocusSLFormWhenShown();
void FocusYNDialogsWhenShown(bool comboDroppedDown);
void FocusOKDialogWhenShown();
