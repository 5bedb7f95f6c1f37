/*
 * Gives the idle steps a narrow way to query, show and focus the host dialogs. The lookups may
 * find no form, so the focus and visibility functions test for null first; OKDialogShowMsg instead
 * creates its form on demand.
 */
#include "hostcmd/dialog_steps.h"

#include "hostcmd/host_messages.h"
#include "hostcmd/ok_dialog_form.h"
#include "hostcmd/prompt_bar_forms.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/records/packet_table.h"
#include "services/subsystem_calls.h"
#include "session/receive_ring.h"

bool OKDialogVisible()
{
    const TOKDialogForm* form = ExistingOKDialogForm();
    return form && form->isVisible();
}

void OKDialogShowMsg(const std::string& text)
{
    EnsureOKDialogForm();
    // The result is used without a null test, which relies on the Ensure call just before it.
    ExistingOKDialogForm()->ShowMsg(text);
}

void SLFormSelectPendingItem()
{
    NotYetBuilt("TSLForm.selectItem");
}

void FocusSLFormWhenShown()
{
    NotYetBuilt("TSLForm focus");
}

void FocusYNDialogsWhenShown(bool comboDroppedDown)
{
    // A dropped-down list of the data-entry form keeps the focus while the user picks from it.
    if (TYNDialogForm* yn = ExistingYNDialogForm(); yn && yn->isVisible() && !yn->isActiveWindow())
        yn->activateWindow();
    // Placed between the two dialogs so that an open list holds back only the second one.
    if (comboDroppedDown) return;
    if (TYNXDialogForm* bar = ExistingYNXDialogForm(); bar && bar->isVisible() && !bar->isActiveWindow())
        bar->activateWindow();
}

void FocusOKDialogWhenShown()
{
    if (TOKDialogForm* form = ExistingOKDialogForm(); form && form->isVisible() && !form->isActiveWindow())
        form->activateWindow();
}

void TGUIform::PrinterSetup1Click()
{
    NotYetBuilt("TGUIform.PrinterSetup1Click");
}
