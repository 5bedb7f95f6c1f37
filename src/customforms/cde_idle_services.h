#pragma once
// What the idle step machine asks of the custom form in front (CDEForms[CDEFormNdx]).
#include <string>

// CDEFormNdx: the index of the custom form in front, 0 for the main custom form (or none).
int CDEFormInFrontIndex();
// The custom form in front as a window, when it exists and is visible; null otherwise.
class QWidget;
QWidget* CDEFormInFrontWindow();
// When the custom form shows a document view: its set-focus-to-document-pending flag is set (the form
// moves the focus to the document when it next can) and the answer is true.
bool MarkCDEFocusToDocPending(QWidget* form);
// The form in front is visible and can take the focus; give it the focus.
bool CDEFormInFrontFocusable();
void CDEFormInFrontSetFocus();
// TCDEForm.FieldIDofActiveControl: the field id of the focused control of the form in front; empty when
// that form is not visible or no form is in front.
std::string CDEFieldIDofActiveControl();
// TCDEForm.CDENewCursorPos: the form in front follows the host cursor.
void CDENewCursorPos(int row, int col);
// TCDEForm.CDESendUpdates: the form in front sends its own field instead of the data-entry form (mode 0
// always, 1 only when modified); true when something was sent.
bool CDESendUpdates(int mode, bool extra);

// The custom form in front (CDEforms[CDEFormNdx]) is shown.
void CDEFormInFrontShow();
