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

void DEUpdateDEfont()
{
    NotYetBuilt("TDataEntryForm.UpdateDEfont");
}

void DESet3dBordersChecked(bool)
{
    NotYetBuilt("TDataEntryForm.N3dBorders1.Checked");
}

void DEColorsBtnClick()
{
    NotYetBuilt("TDataEntryForm.ColorsBtnClick");
}

void DEHideFieldNumbersChanged()
{
    NotYetBuilt("TDataEntryForm.HideFieldNumbersChanged");
}
