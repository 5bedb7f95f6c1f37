#include "dataentry/build/de_idle_services.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_update_display.h"
#include "platform/app/application.h"
#include "services/not_yet_built.h"

bool DEFormVisible()
{
    NotYetBuilt("TDataEntryForm.Visible");
    return false;
}

bool DEFormFocusable()
{
    NotYetBuilt("TDataEntryForm.CanFocus");
    return false;
}

void DEFormSetFocus()
{
    NotYetBuilt("TDataEntryForm.SetFocus");
}

void DEFormRect(int& left, int& top, int& width, int& height)
{
    NotYetBuilt("TDataEntryForm.BoundsRect");
    left = top = width = height = 0;
}

void DEPanelPlacement(int& panelLeft, int& panelTop, int& screenLeftOffset, int& screenTopOffset)
{
    NotYetBuilt("TDataEntryForm.DEPanel placement");
    panelLeft = panelTop = screenLeftOffset = screenTopOffset = 0;
}

void DESetupDEbtns()
{
    NotYetBuilt("TDataEntryForm.SetupDEbtns");
}

void DEUpdateDisplay()
{
    // The form as the application holds it: DataEntryForm() is not cleared when the form is freed, while
    // the application's entry reads as null then.
    TDataEntryForm* form = pf::Application().FindForm<TDataEntryForm>();
    if (form && form == DataEntryForm())
        form->UpdateDisplay();
    else
        RunUpdateDisplay(nullptr);
}

void DENewCursorPos(int, int)
{
    NotYetBuilt("TDataEntryForm.NewCursorPos");
}

int DEFunctionKeyButtonCount()
{
    NotYetBuilt("TDataEntryForm.ButtonCount");
    return 0;
}

void DEBuildMenuSubWindow()
{
    NotYetBuilt("TDataEntryForm.BuildMenuSubWindow");
}

void DEReceiveMenuSubWindow()
{
    NotYetBuilt("TDataEntryForm.ReceiveMenuSubWindow");
}

void DEHideMenuSWpanel()
{
    NotYetBuilt("TDataEntryForm.MenuSWpanel.Hide");
}

void DEStopMenuTimer()
{
    NotYetBuilt("TDataEntryForm.MenuTimer");
}

int DEIndexSearchPanelWidth()
{
    NotYetBuilt("TDataEntryForm.IndexSearchBtnPanel");
    return -1;
}

int DEIndexSearchButtonWidth()
{
    NotYetBuilt("TDataEntryForm.IndexSearchBtn");
    return 0;
}

void DESetIndexSearchButtonWidth(int)
{
    NotYetBuilt("TDataEntryForm.IndexSearchBtn");
}

int DEIndexSearchBtnPanelParent()
{
    NotYetBuilt("TDataEntryForm.IndexSearchBtnPanel.Parent");
    return 0;
}

void DEHideIndexSearchBtnPanel()
{
    NotYetBuilt("TDataEntryForm.IndexSearchBtnPanel.Hide");
}

void DEShowIndexSearchBtnOnPanel(int)
{
    NotYetBuilt("TDataEntryForm.IndexSearchBtnPanel.Show");
}

void DEHideOKBtn()
{
    NotYetBuilt("TDataEntryForm.OKBtn.Hide");
}

void DESetDateAndClockEdits(const std::string&, const std::string&)
{
    NotYetBuilt("TDataEntryForm.DateEdit and ClockEdit");
}

void DESetStatusPanelText(int, const std::string&)
{
    NotYetBuilt("TDataEntryForm.DEStatusBar");
}

void DEShowEmbeddedHTML(const std::string&, int, int, int, int)
{
    NotYetBuilt("TDataEntryForm.ShowEmbeddedHTML");
}

void DEHideEmbeddedPanel()
{
    NotYetBuilt("TDataEntryForm.EmbeddedPanel.Hide");
}

bool DEEmbeddedViewLocked()
{
    NotYetBuilt("TDataEntryForm.EmbeddedPanel locked");
    return false;
}
