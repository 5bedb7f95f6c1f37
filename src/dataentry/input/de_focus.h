#pragma once
// Field focus and caret placement: the control of the field under the host cursor gets the keyboard
// focus, the focus colour, a caret where the host cursor stands and the value the host holds; a field
// that goes away gives its control back (a combo to the pool, a date control freed).
//
// Fields are 1-based indexes into InputFields.Bevels; controls are the form's component indexes.
//
// Focus events. The field controls hear of the focus through Qt's focus events (the platform widgets
// turn them into Entered / Exited), so code that moves the focus fires them as the user would, in this
// order:
//  1. A field control that becomes the active control while another control has the focus: Exited of
//     the control that had it, then Entered of the new one (both inside the call that moves the focus).
//  2. A control that is already the active control is not focused again: no Exited, no Entered.
//  3. Hiding or freeing a field control that has the focus (HideBevel): the focus first moves to the
//     resting place (ActivateCRP), so the field control's Exited comes before it is hidden or freed, and
//     nothing else on the form gets an Entered; when ActivateCRP keeps the focus where it is (a clicked
//     target field is pending), hiding leaves the focus to Qt's own choice of the next control.
//  4. While the form's window is not the active window nothing fires: the control is only recorded as
//     the window's focus control and hears its Entered when the window becomes active.
#include <string>

class QWidget;

struct TDEFocusState
{
    int LastActivatedField = 0;          // field last passed to MakeComponentActive
    int FocusedEditIndex = -1;           // component that got the focus colour last, -1 none
    int LastTriggerCountAtActivate = 0;  // DataArrival.TriggerAvailCount at the end of the last one
    int LastKelmarWyndField = 0;         // field activated last under the Kelmar or Wynd switch
    int ComboChangePending = 0;          // component of a combo whose new value still has to be sent
    int ActivatingField = 0;             // the field MakeComponentActive is focusing, while it runs
    // The field navigation's arrow state, cleared by each activation; its interim target field.
    bool LtRtArrowsSent = false;
    bool UpDnArrowsPending = false;
    int InterimField = 0;
};
extern TDEFocusState DEFocus;

// TDataEntryForm.MakeComponentActive: field n (1..BevelCount) gets the focus (see the order above).
void MakeComponentActive(int n);
// TDataEntryForm.IsBevelControlVisible: the control of field n is visible (kind 0 its edit, kind 2 its
// special control, kind 3 its date control; false when it has none).
bool IsBevelControlVisible(int n);
// TDataEntryForm.HideBevel: takes away the control of field n of the previous screen.
void HideBevel(int n);
// TDataEntryForm.ActivateCRP: the focus goes to the hidden resting place, unless a clicked target field
// is pending or the Qadrik menu is shown.
void ActivateCRP();

void ResetDEFocusForTests();
