#include "dataentry/build/de_field_controls.h"

#include "dataentry/build/de_paint.h"

#include "dataentry/build/de_appearance.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/input/de_focus.h"
#include "screen/browse_boxes.h"
#include "services/controls/grad_btn.h"
#include "services/not_yet_built.h"

#include <QWidget>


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

void DEHideCursorBtn()
{
    if (DEPaint.CursorBtn) DEPaint.CursorBtn->hide();
}

bool DEHideSBpanelOnPanel(int k)
{
    if (!SBpanelVisible() || k < 1 || k > DEPanelCount) return false;
    TScrollBarControls* c = ScrollBarControls();
    if (!c || !DEForm.DEPanels[k] || c->SBpanel->parentWidget() != DEForm.DEPanels[k]) return false;
    c->SBpanel->hide();
    return true;
}

void DEReleasePanel(int)
{
    NotYetBuilt("TDataEntryForm.ReleasePanel");
}

void DEHideBevel(int n)
{
    HideBevel(n);
}
