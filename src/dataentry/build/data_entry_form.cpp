#include "dataentry/build/data_entry_form.h"

#include "services/not_yet_built.h"

void TDataEntryForm::FormCreate()
{
    NotYetBuilt("TDataEntryForm.FormCreate");
}

void CreateAttribFonts()
{
    NotYetBuilt("CreateAttribFonts");
}

void TDataEntryForm::MakeGradientOneColour()
{
    NotYetBuilt("TDataEntryForm.MakeGradientOneColour");
}
