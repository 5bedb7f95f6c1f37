#include "dataentry/build/de_field_controls.h"

#include "dataentry/build/de_paint.h"

#include "dataentry/build/de_appearance.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_panel.h"
#include "dataentry/input/de_buttons.h"
#include "dataentry/input/de_focus.h"
#include "screen/browse_boxes.h"
#include "screen/popup_recognisers.h"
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

void DEReleasePanel(int k)
{
    if (k < 2 || k > DEPanelCount) return;
    TmyPanel* panel = DEForm.DEPanels[k];
    if (!panel) return;
    panel->hide();
    // The OK button and the index-search strip go with the panel they sit on; their own shown state is
    // asked, not the panel's, which is hidden already.
    if (TGradBtn* ok = DEButtons.OKBtn; ok && !ok->isHidden() && ok->parentWidget() == panel) {
        ok->hide();
        for (TPopupWindowRec& w : PopupRecognisers.PopupWindows)
            if (w.PanelNdx == k) w.OKBtnShown = false;
    }
    if (QWidget* strip = DEButtons.IndexSearchBtnPanel; strip && !strip->isHidden() && strip->parentWidget() == panel)
        DEHideIndexSearchBtnPanel();
}

void DEHideBevel(int n)
{
    HideBevel(n);
}
