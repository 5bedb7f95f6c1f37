/*
 * Answers questions about the custom forms with fixed values: not visible, a zero rectangle, no
 * web browser. Each function reports its name through NotYetBuilt, and the commands do nothing
 * more; arguments are ignored.
 */
#include "customforms/cde_handoff_services.h"

#include "services/not_yet_built.h"

bool CDEFormVisible(int)
{
    NotYetBuilt("TCDEForm.Visible");
    return false;
}

void CDEFormRect(int, int& left, int& top, int& width, int& height)
{
    NotYetBuilt("TCDEForm.BoundsRect");
    left = top = width = height = 0;
}

bool CDEFormHoldsWebBrowser(int)
{
    NotYetBuilt("TCDEForm web-browser element");
    return false;
}

void CDEEnableForm(int)
{
    NotYetBuilt("TCDEForm.Enabled");
}

void CDECloseForm(int)
{
    NotYetBuilt("TCDEForm.Close");
}

void CDEHideForm(int)
{
    NotYetBuilt("TCDEForm.Hide");
}

void CDESetFormInFrontIndex(int)
{
    NotYetBuilt("CDEFormNdx");
}

void CDESetClosingAllSubForms(bool)
{
    NotYetBuilt("ClosingAllSubForms");
}
