#include "dataentry/build/de_field_controls.h"

#include "services/not_yet_built.h"

int DECreateNewEditControl()
{
    NotYetBuilt("TDataEntryForm.CreateNewEditControl");
    return -1;
}

void DESetEditControlColor(int, unsigned)
{
    NotYetBuilt("TDataEntryForm.EditControlColor");
}

unsigned DENormalColorForBevel(int)
{
    NotYetBuilt("TDataEntryForm.NormalColorForBevel");
    return 0;
}

void DENoteFieldTableCleared()
{
    // Deliberately empty: a hook for the form to learn that the table was emptied.
}

void DESetFieldControlsEnabled(int, bool)
{
    NotYetBuilt("TDataEntryForm.FieldControlsEnabled");
}

bool DEBackgroundHTMLViewerVisible()
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer");
    return false;
}

void DEHideCursorBtn()
{
    NotYetBuilt("TDataEntryForm.CursorBtn");
}

bool DEHideSBpanelOnPanel(int)
{
    NotYetBuilt("TDataEntryForm.SBpanel");
    return false;
}

void DEReleasePanel(int)
{
    NotYetBuilt("TDataEntryForm.ReleasePanel");
}
