#pragma once
// Sending an edited field to the host, and what goes with a field edit gaining and losing the focus: the
// colours, the keys typed before a field was entered, the mask overlay of compound fields, the field
// pop-up menu's clipboard commands and the list of labels drawn bold.
//
// A field's text is shaped for the host type before it goes (prefixes, the characters the host cursor
// has already passed, padding, a combo's CR) and is never sent longer than the field: the part the host
// cursor has passed is dropped first, the rest cut to what is left of the field, and padding fills only
// up to the field's end. A password field's text never appears in a log line.
#include <string>
#include <vector>

class QWidget;
class TDataEntryForm;
namespace pf {
class TMaskEdit;
}

// The send's own bookkeeping (the echo count, the re-activation, the keys typed ahead and the edit under
// the mask overlay live with their owners: DataArrival, Pending, DEKeys).
struct TDEFieldSendState
{
    int LastSentField = 0;  // index in InputFields.Bevels of the field sent last
};
extern TDEFieldSendState DEFieldSend;

// One entry of the bold-label list: a drop-down definition's label and where it stands ("Left", "Top").
struct TBoldLabel
{
    std::string Label;
    std::string Position;
};
// The form's bold-label list (LoadBoldLabelList); BoldLabelCount is its size.
extern std::vector<TBoldLabel> DEBoldLabels;

// TDataEntryForm.SendUpdates: the active field goes to the host. Mode 0 sends it whatever its modified
// flag, mode 1 only when its control is marked modified. True when something was sent. extra is only
// passed on to the custom form in front, which sends instead while it is visible.
bool SendUpdates(int mode, bool extra);
// What goes before a field's text for the Progress type (application type 3): the mapped Left key once
// per column the host cursor stands into field n (ProgressNT), else ESC and the mapped Left key.
std::string FieldCursorPrefix(int n);
// TDataEntryForm.EnterUpdateMode: asks the host for its update mode (ESC "OS").
void EnterUpdateMode();

// The mask overlay's handlers: Up moves the host cursor back to the field's first part before the key
// goes on to the overlay; leaving it puts the shown text into the field's edit and hides it.
void theCFMaskEditKeyDown(QWidget* sender, int& key);
void theCFMaskEditExit();

// The clipboard items of the field pop-up menu, on the control last pressed with the mouse
// (DEFieldFocus.MouseDownFieldComponent).
void Cut1Click();
void Copy1Click();
void Paste1Click();
void SelectAll1Click();

// The form's creation: the clipboard items of the field pop-up menu (with the calendar item, whose
// handler belongs to the date controls), and the mask overlay's handlers.
void DECreateFieldPopupItems(TDataEntryForm& form);
void DEWireCFMaskEdit(pf::TMaskEdit* mask);
// A field control shows the field pop-up menu on a right click.
void DEAttachFieldPopup(QWidget* control);

void ResetDEFieldSendForTests();
