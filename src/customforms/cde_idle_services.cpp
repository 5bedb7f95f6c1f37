/*
 * Gives the idle step machine fixed answers about the custom form in front: index 0, a null
 * window, an empty field id, and false from the functions that return a bool. Each function
 * reports its name through NotYetBuilt, and arguments are ignored.
 */
#include "customforms/cde_idle_services.h"

#include "services/not_yet_built.h"

int CDEFormInFrontIndex()
{
    NotYetBuilt("CDEFormNdx");
    return 0;
}

QWidget* CDEFormInFrontWindow()
{
    NotYetBuilt("CDEForms[CDEFormNdx]");
    return nullptr;
}

bool MarkCDEFocusToDocPending(QWidget*)
{
    NotYetBuilt("TCDEForm.SetFocusToDocPending");
    return false;
}

bool CDEFormInFrontFocusable()
{
    NotYetBuilt("TCDEForm.CanFocus");
    return false;
}

void CDEFormInFrontSetFocus()
{
    NotYetBuilt("TCDEForm.SetFocus");
}

std::string CDEFieldIDofActiveControl()
{
    NotYetBuilt("TCDEForm.FieldIDofActiveControl");
    return std::string();
}

void CDENewCursorPos(int, int)
{
    NotYetBuilt("TCDEForm.CDENewCursorPos");
}

bool CDESendUpdates(int, bool)
{
    NotYetBuilt("TCDEForm.CDESendUpdates");
    return false;
}

void CDEFormInFrontShow()
{
    NotYetBuilt("CDEforms[CDEFormNdx].Show");
}
