/*
 * Each function reports its request by name through NotYetBuilt and does nothing else; the
 * arguments are ignored.
 */
#include "customforms/cde_coded_screens.h"

#include "services/not_yet_built.h"

void CDESaveFormGeometry(int)
{
    NotYetBuilt("SaveCDEFormGeometry");
}

void CDEPushForm(int)
{
    NotYetBuilt("TCDEForm.Push");
}

void ShowCodedScreen(int)
{
    NotYetBuilt("TGUIform.ShowCodedScreen");
}

void SaveCodedScreen(bool, int)
{
    NotYetBuilt("TGUIform.SaveCodedScreen");
}
