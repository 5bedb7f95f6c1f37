#include "hostcmd/dialog_steps.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"

bool OKDialogVisible()
{
    NotYetBuilt("TOKDialogForm.Visible");
    return false;
}

void OKDialogShowMsg(const std::string&)
{
    NotYetBuilt("TOKDialogForm.ShowMsg");
}

void SLFormSelectPendingItem()
{
    NotYetBuilt("TSLForm.selectItem");
}

void FocusSLFormWhenShown()
{
    NotYetBuilt("TSLForm focus");
}

void FocusYNDialogsWhenShown(bool)
{
    NotYetBuilt("TYNDialogForm focus");
}

void FocusOKDialogWhenShown()
{
    NotYetBuilt("TOKDialogForm focus");
}

void TGUIform::PrinterSetup1Click()
{
    NotYetBuilt("TGUIform.PrinterSetup1Click");
}
