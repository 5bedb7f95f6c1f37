#include "dataentry/build/de_field_controls.h"

#include "dataentry/build/de_paint.h"

#include "dataentry/build/de_appearance.h"
#include "dataentry/input/de_focus.h"
#include "services/controls/grad_btn.h"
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

unsigned DENormalColorForBevel(int n)
{
    return NormalColorForBevel(n);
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
    if (DEPaint.CursorBtn) DEPaint.CursorBtn->hide();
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

void DEHideBevel(int n)
{
    HideBevel(n);
}
