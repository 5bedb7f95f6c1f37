#pragma once
// What the screen hand-offs and the idle helpers ask of the host-driven windows: the user-prompt and
// report windows, the host message protocol's memo editors and the e-mail sender.

class TGUIform;

// The user-prompt window (TUserPromptForm) exists; hide it.
bool UserPromptFormExists();
void HideUserPromptForm();
// The report window exists; clear its terminal; hide it.
bool ReportFormExists();
void ReportFormClearTerminal();
void HideReportForm();

// The first visible one of the host message protocol's 25 memo editor windows (1 to 25), 0 when none is.
int VisibleMemoEditor();

// TEmailForm, created once when it does not exist yet.
void EnsureEmailForm();
// One SendAnEmailThread for the e-mail queue's current slot, created suspended at lower priority with
// form.EmailThreadDone as its end notice, then started.
void StartSendAnEmailThread(TGUIform& form);
