#include "dataentry/build/de_idle_services.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_navigation.h"
#include "platform/app/application.h"
#include "platform/text/qt_text.h"
#include "services/not_yet_built.h"

#include <QLabel>
#include <QLineEdit>

#include <iterator>

bool DEFormVisible()
{
    const TDataEntryForm* form = DataEntryForm();
    return form && form->isVisible();
}

bool DEFormFocusable()
{
    const TDataEntryForm* form = DataEntryForm();
    return form && form->isVisible() && form->isEnabled();
}

void DEFormSetFocus()
{
    if (TDataEntryForm* form = DataEntryForm()) {
        form->activateWindow();
        form->setFocus(Qt::OtherFocusReason);
    }
}

void DEFormRect(int& left, int& top, int& width, int& height)
{
    left = top = width = height = 0;
    const TDataEntryForm* form = DataEntryForm();
    if (!form) return;
    const QRect r = form->frameGeometry();
    left = r.x();
    top = r.y();
    width = r.width();
    height = r.height();
}

void DEPanelPlacement(int& panelLeft, int& panelTop, int& screenLeftOffset, int& screenTopOffset)
{
    // DEPanel1 as the layout last placed it, and the offsets of host column 1 and row 1 inside it.
    panelLeft = DEForm.DEPanel1Left;
    panelTop = DEForm.DEPanel1Top;
    screenLeftOffset = DEForm.DEScreenLeftOffset;
    screenTopOffset = DEForm.DEScreenTopOffset;
}

void DEUpdateDisplay()
{
    if (TDataEntryForm* form = DataEntryForm())
        form->UpdateDisplay();
    else
        RunUpdateDisplay(nullptr);
}

void DENewCursorPos(int row, int col)
{
    NewCursorPos(row, col);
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

void DESetDateAndClockEdits(const std::string& date, const std::string& time)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form) return;
    if (form->DateEdit) form->DateEdit->setText(pf::FromCp1252(date));
    if (form->ClockEdit) form->ClockEdit->setText(pf::FromCp1252(time));
}

void DESetStatusPanelText(int panel, const std::string& text)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || panel < 0 || panel >= static_cast<int>(std::size(form->DEStatusPanels))) return;
    if (QLabel* label = form->DEStatusPanels[panel]) label->setText(pf::FromCp437(text));
}

bool DEEmbeddedViewLocked()
{
    NotYetBuilt("TDataEntryForm.EmbeddedPanel locked");
    return false;
}
