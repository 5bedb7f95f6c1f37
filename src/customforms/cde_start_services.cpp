/*
 * Each request of the session start is reported by name through NotYetBuilt; form index, caption
 * and file name are ignored.
 */
#include "customforms/cde_start_services.h"

#include "services/not_yet_built.h"

void CDECreateFormIfMissing(int)
{
    NotYetBuilt("TCDEForm.Create");
}

void CDESetFormCaption(int, const std::string&)
{
    NotYetBuilt("TCDEForm.Caption");
}

void CDEReadCustomScreenFile(int, const std::string&)
{
    NotYetBuilt("TCDEForm.ReadCustomScreenFile");
}

void CDEShowForm(int)
{
    NotYetBuilt("TCDEForm.Show");
}
