/*
 * Small free functions through which callers outside the form query and change its window state,
 * geometry, index-search strip and text fields. Those that need the form look it up at the call
 * and do nothing, or return a neutral result, when there is none; the display update instead runs
 * without it. The index-search functions share DEButtons.IndexSearchBtnParent, which is set when
 * the strip is shown on a panel, zeroed when it is hidden, and reported just while the strip is
 * visible.
 */
#include "dataentry/build/de_idle_services.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_buttons.h"
#include "dataentry/input/de_navigation.h"
#include "services/controls/grad_btn.h"
#include "platform/app/application.h"
#include "platform/text/qt_text.h"
#include "services/not_yet_built.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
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
    // frameGeometry includes the title bar and window borders, so this width and height are larger
    // than the form's own width() and height() when it has a frame.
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
    QWidget* panel = DEButtons.IndexSearchBtnPanel;
    // isVisible is false too while a parent widget is hidden, so a strip on a hidden display panel
    // gives -1 just like a missing one.
    return panel && panel->isVisible() ? panel->width() : -1;
}

int DEIndexSearchButtonWidth()
{
    return DEButtons.IndexSearchBtn ? DEButtons.IndexSearchBtn->width() : 0;
}

void DESetIndexSearchButtonWidth(int width)
{
    if (TGradBtn* b = DEButtons.IndexSearchBtn) b->resize(std::max(width, 0), b->height());
}

int DEIndexSearchBtnPanelParent()
{
    QWidget* panel = DEButtons.IndexSearchBtnPanel;
    return panel && panel->isVisible() ? DEButtons.IndexSearchBtnParent : 0;
}

void DEHideIndexSearchBtnPanel()
{
    if (DEButtons.IndexSearchBtnPanel) DEButtons.IndexSearchBtnPanel->hide();
    DEButtons.IndexSearchBtnParent = 0;
}

void DEShowIndexSearchBtnOnPanel(int panel)
{
    QWidget* strip = DEButtons.IndexSearchBtnPanel;
    // The range test comes before the array lookup; a panel number outside 1 to 11 or an empty
    // slot leaves the strip where it was.
    if (!strip || panel < 1 || panel > 11 || !DEForm.DEPanels[panel]) return;
    QWidget* host = DEForm.DEPanels[panel];
    // Qt hides a widget when its parent changes, so the show() below is needed even if the strip
    // was visible before.
    strip->setParent(host);
    strip->setGeometry(0, host->height() - strip->height(), host->width(), strip->height());
    DESetIndexSearchButtonWidth(host->width() - 4);
    DEButtons.IndexSearchBtnParent = panel;
    strip->show();
    strip->raise();
}

void DEHideOKBtn()
{
    if (DEButtons.OKBtn) DEButtons.OKBtn->hide();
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
    // Status texts are converted from code page 437, unlike the date and clock texts, which are
    // code page 1252.
    if (QLabel* label = form->DEStatusPanels[panel]) label->setText(pf::FromCp437(text));
}

bool DEEmbeddedViewLocked()
{
    NotYetBuilt("TDataEntryForm.EmbeddedPanel locked");
    return false;
}
