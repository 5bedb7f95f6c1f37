/*
 * Pages can be switched off here without losing their tabs, and the work is split between the
 * control and its tab row. The row receives clicks, mnemonics, arrow keys and wheel turns, and
 * asks the control whether a page may be chosen. Steps by key or wheel go through NextEnabledPage
 * to find a target and then ChangePage to switch to it. Painting runs from the row to the control:
 * the style draws a tab's shape, then DrawTab fills in its content.
 */
#include "services/controls/page_control.h"

#include "services/controls/colours.h"
#include "services/logging.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QShortcutEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QWheelEvent>

TPBPageControl::TPBPageControl(QWidget* parent) : QTabWidget(parent)
{
    // Qt requires a custom tab bar to be set before the first tab is added, so this belongs in the
    // constructor.
    setTabBar(new TPBTabBar(this));
}

bool TPBPageControl::PageEnabled(int index) const
{
    const QWidget* page = widget(index);
    // Being enabled is judged relative to the control, so switching off the whole control does not
    // make its pages count as disabled. An index out of range has no widget and gives false.
    return page && page->isEnabledTo(this);
}

void TPBPageControl::DrawTab(QPainter& painter, int tabIndex, QRect rect, bool active)
{
    const bool enabled = PageEnabled(tabIndex);
    // The pen is set before OnDrawTab is called, so a handler that just draws text gets the right
    // colour.
    painter.setPen(enabled ? palette().color(QPalette::ButtonText) : TColorToQColor(clGrayText));
    if (OnDrawTab) {
        OnDrawTab(painter, tabIndex, rect, active);
        return;
    }
    painter.fillRect(rect, palette().color(QPalette::Button));
    const QIcon icon = tabIcon(tabIndex);
    if (!icon.isNull()) {
        const QSize size = iconSize();
        painter.drawPixmap(rect.left() + 4, rect.top() + 2,
                           icon.pixmap(size, enabled ? QIcon::Normal : QIcon::Disabled));
        // With rect.left() at 10 and an icon size of 16, the icon starts at 14 and the left edge
        // moves to 30; the two insets below put the text at 34. Without an icon the text starts at
        // 14.
        rect.setLeft(rect.left() + size.width() + 4);
    }
    rect.setLeft(rect.left() + 2);
    rect.adjust(2, 2, -2, -2);
    painter.drawText(
        rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic,
        tabText(tabIndex));
}

int TPBPageControl::NextEnabledPage(bool forward, bool wrap) const
{
    const int n = count();
    const int current = currentIndex();
    if (n == 0 || current < 0) return current;
    int page = current;
    // At most n - 1 steps are taken, so the search ends before it returns to the current page even
    // when the others are all disabled.
    for (int passed = 1; passed < n; ++passed) {
        page += forward ? 1 : -1;
        if (page < 0 || page >= n) {
            if (!wrap) break;
            // Adding n first keeps the remainder from being negative: with four pages, -1 becomes
            // 3 and 4 becomes 0.
            page = (page + n) % n;
        }
        if (isTabVisible(page) && PageEnabled(page)) return page;
    }
    return current;
}

bool TPBPageControl::ChangePage(int page)
{
    // NextEnabledPage returns the current page when it finds no other, so this test comes first
    // and OnChanging is not asked about a change that will not happen.
    if (page == currentIndex()) return false;
    if (OnChanging && !OnChanging()) return false;
    setCurrentIndex(page);
    return true;
}

void TPBPageControl::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (!tab || !(event->modifiers() & Qt::ControlModifier)) {
        QTabWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Shift+Tab may arrive as Key_Backtab or as Key_Tab with the Shift modifier; both mean
    // backward.
    const bool backward = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    ChangePage(NextEnabledPage(!backward, true));
}

void TPBPageControl::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    // A page switched on or off changes how its tab looks.
    if (QWidget* page = widget(index)) page->installEventFilter(this);
}

bool TPBPageControl::eventFilter(QObject* watched, QEvent* event)
{
    // Only a repaint is asked for: a current page that is switched off stays current. The event
    // itself goes on to the page.
    if (event->type() == QEvent::EnabledChange && tabBar()) tabBar()->update();
    return QTabWidget::eventFilter(watched, event);
}

TPBTabBar::TPBTabBar(TPBPageControl* control) : QTabBar(control), control_(control) {}

bool TPBTabBar::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut && !control_->Designing) {
        // The row's own handling knows a tab only by a private shortcut id; the event's key is the
        // mnemonic of the tab's caption, so the tabs are found by it.
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        // If "&Data" is disabled and "&Design" is enabled, Alt+D finds both and picks "&Design".
        // When no disabled tab has the letter, the event is left to Qt further down.
        int enabledTab = -1;
        bool disabledTab = false;
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i) || QKeySequence::mnemonic(tabText(i)) != key) continue;
            if (!control_->PageEnabled(i))
                disabledTab = true;
            else if (enabledTab < 0)
                enabledTab = i;
        }
        if (disabledTab) {
            // Two tabs with one letter take turns in Qt's handling, which could land on the disabled
            // one: the first enabled one is chosen here instead.
            if (enabledTab >= 0)
                setCurrentIndex(enabledTab);
            else if (LogState.LoggingEnabled)
                toLog("TPBPageControl.DisabledPage");
            event->accept();
            return true;
        }
    }
    return QTabBar::event(event);
}

void TPBTabBar::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        QStyleOptionTab option;
        initStyleOption(&option, i);
        // Only the shape is drawn by the style; drawing the whole tab would put Qt's own caption
        // beneath the one from DrawTab.
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        // The tab's inside, within the frame the style drew.
        painter.save();
        // Saving and restoring around this call keeps a pen or font set for one tab from reaching
        // the next.
        control_->DrawTab(painter, i, tabRect(i).adjusted(2, 2, -2, -1), i == currentIndex());
        painter.restore();
    }
}

void TPBTabBar::mousePressEvent(QMouseEvent* event)
{
    if (LogState.LoggingEnabled) toLog("TPBPageControl.WMLButtonDown");
    if (!control_->Designing) {
        const int tab = tabAt(event->position().toPoint());
        // A press beside the tabs gives -1 and goes on to Qt. A press on a disabled tab stops
        // here, before Qt can select it.
        if (tab >= 0 && !control_->PageEnabled(tab)) {
            if (LogState.LoggingEnabled) toLog("TPBPageControl.DisabledPage");
            event->accept();
            return;
        }
    }
    QTabBar::mousePressEvent(event);
}

void TPBTabBar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) {
        QTabBar::keyPressEvent(event);
        return;
    }
    event->accept();
    // In a right-to-left layout the tabs run the other way, so Right means the page before.
    const bool back = event->key() == (isRightToLeft() ? Qt::Key_Right : Qt::Key_Left);
    control_->ChangePage(control_->NextEnabledPage(!back, false));
}

void TPBTabBar::wheelEvent(QWheelEvent* event)
{
    // A touch pad's scroll moves the row of tabs and chooses no page: Qt's own handling is safe there.
    const QPointingDevice* device = event->pointingDevice();
    const bool pixelScroll = device && device->capabilities().testFlag(QInputDevice::Capability::PixelScroll);
    if (pixelScroll || !style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, this)) {
        QTabBar::wheelEvent(event);
        return;
    }
    // A whole step of the wheel (one notch) moves one page: away from the user to the page before.
    wheelDelta_ += event->angleDelta();
    // Small turns add up until a step of 120 is reached: three events of 40 move one page on the
    // third.
    const int xSteps = wheelDelta_.x() / QWheelEvent::DefaultDeltasPerStep;
    const int ySteps = wheelDelta_.y() / QWheelEvent::DefaultDeltasPerStep;
    bool changed = false;
    if (xSteps != 0 || ySteps != 0) {
        const bool back = xSteps > 0 || ySteps > 0;
        // The remainder is dropped along with the step, so one event of 300 still moves a single
        // page and leaves nothing over.
        wheelDelta_ = QPoint();
        changed = control_->ChangePage(control_->NextEnabledPage(!back, false));
    }
    // An ignored event can go on to the parent widget, which may scroll with it; this includes
    // turns still short of a step.
    if (changed)
        event->accept();
    else
        event->ignore();
}
