#include "dataentry/build/de_appearance_commands.h"

#include "services/not_yet_built.h"

void DEUpdateDE132font()
{
    NotYetBuilt("TDataEntryForm.UpdateDE132font");
}

void DEUpdateDEEditFont132()
{
    NotYetBuilt("TDataEntryForm.UpdateDEEditFont132");
}

void DEColorsBtnClick()
{
    NotYetBuilt("TDataEntryForm.ColorsBtnClick");
}

void DEHideFieldNumbersChanged()
{
    NotYetBuilt("TDataEntryForm.HideFieldNumbersChanged");
}
