// The page control with disabled pages: Ctrl+Tab passes over them, a click on their tab is swallowed, and
// their tabs are drawn grey.
#include "services/controls/page_control.h"

#include "services/log_test_support.h"
#include "services/logging.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// Gives the tests a shown, active control with four enabled pages, page 0 current. Input goes in
// as Qt key, mouse and wheel events, so the tests cover the control's event handling and not just
// its setters.
class PageControlTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        control = std::make_unique<TPBPageControl>();
        for (const char* name : {"One", "Two", "Three", "Four"})
            control->addTab(new QLabel(QString::fromLatin1(name)), QString::fromLatin1(name));
        control->resize(400, 200);
        control->show();
        control->activateWindow();
        // Mnemonics reach a window only while it is active. If activation fails, the assertion
        // ends SetUp and the test body is skipped.
        ASSERT_TRUE(QTest::qWaitForWindowActive(control.get()));
    }
    void TearDown() override
    {
        // The control goes first, so that nothing it does while being destroyed runs against a log
        // fixture already torn down.
        control.reset();
        UnregisterLoggedPorts();
        LogFixture::TearDown();
    }
    // Disables the page widget itself instead of calling setTabEnabled, so the control has to read
    // the state from the page.
    void Disable(std::initializer_list<int> pages)
    {
        for (int p : pages)
            control->widget(p)->setEnabled(false);
    }
    // Qt reports Shift+Tab as Key_Backtab, so the way back needs that key together with the Shift
    // modifier.
    void CtrlTab(bool back = false)
    {
        QTest::keyClick(control.get(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    }
    void ClickTab(int index)
    {
        QTest::mouseClick(control->tabBar(), Qt::LeftButton, {}, control->tabBar()->tabRect(index).center());
    }
    // One notch of a plain mouse wheel over the tab row: positive turns away from the user.
    void Wheel(int delta, const QPointingDevice* device = QPointingDevice::primaryPointingDevice())
    {
        QTabBar* bar = control->tabBar();
        const QPointF at = bar->tabRect(0).center();
        // Angle deltas count eighths of a degree: 120 is one notch of 15 degrees. The pixel delta
        // is a third of that, so -120 comes with -40 pixels. The device is a parameter because the
        // control treats a touch pad differently from a mouse.
        QWheelEvent event(at, bar->mapToGlobal(at), QPoint(0, delta / 3), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false, Qt::MouseEventNotSynthesized, device);
        QApplication::sendEvent(bar, &event);
    }
    std::unique_ptr<TPBPageControl> control;
};

}  // namespace

TEST_F(PageControlTest, CtrlTabPassesOverDisabledAndHiddenPages)
{
    Disable({1});
    control->setTabVisible(2, false);
    struct Step
    {
        bool back;
        int expected;
    };
    // From page 0: forward over 1 (disabled) and 2 (hidden) to 3, round to 0; back from 0 to 3.
    const Step steps[] = {{false, 3}, {false, 0}, {true, 3}, {true, 0}};
    // The steps build on each other: each starts on the page where the one before ended, so their
    // order matters.
    for (const Step& s : steps) {
        CtrlTab(s.back);
        EXPECT_EQ(control->currentIndex(), s.expected) << s.back;
    }
}

TEST_F(PageControlTest, CtrlTabStaysWhenEveryOtherPageIsDisabled)
{
    Disable({1, 2, 3});
    // Made after the pages are disabled, the spy counts just what the two key presses cause. The
    // index alone would not show a move away from page 0 and back again.
    QSignalSpy changed(control.get(), &QTabWidget::currentChanged);
    CtrlTab();
    EXPECT_EQ(control->currentIndex(), 0);
    CtrlTab(true);
    EXPECT_EQ(control->currentIndex(), 0);
    EXPECT_EQ(changed.count(), 0);
}

// A false answer from OnChanging keeps the old page and a true one lets the change through. The
// count of two shows one question per key press, the refused one included.
TEST_F(PageControlTest, CtrlTabAsksBeforeChanging)
{
    bool allow = false;
    int asked = 0;
    control->OnChanging = [&] {
        ++asked;
        return allow;
    };
    CtrlTab();
    EXPECT_EQ(control->currentIndex(), 0);
    allow = true;
    CtrlTab();
    EXPECT_EQ(control->currentIndex(), 1);
    EXPECT_EQ(asked, 2);
}

TEST_F(PageControlTest, ArrowKeysAndTheWheelPassOverDisabledAndHiddenPages)
{
    Disable({1});
    control->setTabVisible(2, false);
    control->tabBar()->setFocus();
    enum Input { Right, Left, WheelDown, WheelUp };
    struct Step
    {
        Input input;
        int expected;
    };
    // From page 0: over 1 (disabled) and 2 (hidden) to 3; at either end the page stays (no going round).
    const Step steps[] = {{Right, 3},     {Right, 3},     {Left, 0},    {Left, 0},
                          {WheelDown, 3}, {WheelDown, 3}, {WheelUp, 0}, {WheelUp, 0}};
    // Each step goes on from the page the last one left. A wheel turned towards the user (-120)
    // goes forward like Right, and 120 goes back like Left.
    for (const Step& s : steps) {
        switch (s.input) {
        case Right: QTest::keyClick(control->tabBar(), Qt::Key_Right); break;
        case Left: QTest::keyClick(control->tabBar(), Qt::Key_Left); break;
        case WheelDown: Wheel(-120); break;
        case WheelUp: Wheel(120); break;
        }
        EXPECT_EQ(control->currentIndex(), s.expected) << "step " << (&s - steps);
    }

    // Right to left, Left is the way forward.
    control->setLayoutDirection(Qt::RightToLeft);
    // The last step left page 0 current, so this Left has to travel forward over pages 1 and 2 to
    // reach 3.
    QTest::keyClick(control->tabBar(), Qt::Key_Left);
    EXPECT_EQ(control->currentIndex(), 3);
}

TEST_F(PageControlTest, ArrowKeysAndTheWheelStayWhenEveryOtherPageIsDisabled)
{
    // Page 2 has neighbours on both sides, so each direction meets disabled pages before it runs
    // off its end of the row.
    Disable({0, 1, 3});
    control->setCurrentIndex(2);
    // Created after the move to page 2, so that this change is not counted.
    QSignalSpy changed(control.get(), &QTabWidget::currentChanged);
    QTest::keyClick(control->tabBar(), Qt::Key_Right);
    QTest::keyClick(control->tabBar(), Qt::Key_Left);
    Wheel(-120);
    Wheel(120);
    EXPECT_EQ(control->currentIndex(), 2);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(PageControlTest, TheWheelStepsOnlyAWholeNotchAtATime)
{
    Disable({1});
    // Half a notch is kept and moves nothing. The second half brings the sum to -120, which makes
    // one step: from 0 over the disabled page 1 to 2.
    Wheel(-60);
    EXPECT_EQ(control->currentIndex(), 0);
    Wheel(-60);
    EXPECT_EQ(control->currentIndex(), 2);
    // A touch pad scrolls the row of tabs and chooses no page at all.
    const QPointingDevice pad(QStringLiteral("pad"), 4711, QInputDevice::DeviceType::TouchPad,
                              QPointingDevice::PointerType::Finger,
                              QInputDevice::Capability::Position | QInputDevice::Capability::Scroll |
                                  QInputDevice::Capability::PixelScroll,
                              1, 0);
    // From a mouse, 120 would step back from page 2 over page 1 to page 0. The same delta from the
    // pad leaves the page alone.
    Wheel(120, &pad);
    Wheel(120, &pad);
    EXPECT_EQ(control->currentIndex(), 2);
}

TEST_F(PageControlTest, ArrowKeysAndTheWheelAskBeforeChanging)
{
    Disable({1});
    bool allow = false;
    int asked = 0;
    control->OnChanging = [&] {
        ++asked;
        return allow;
    };
    // Both inputs are refused, yet each has asked once, so the count is 2 with page 0 still
    // current.
    QTest::keyClick(control->tabBar(), Qt::Key_Right);
    Wheel(-120);
    EXPECT_EQ(control->currentIndex(), 0);
    EXPECT_EQ(asked, 2);
    allow = true;
    // The two allowed moves, 0 to 2 and then 2 to 3, bring the count from 2 to 4. Passing over
    // page 1 asks no question of its own.
    QTest::keyClick(control->tabBar(), Qt::Key_Right);
    EXPECT_EQ(control->currentIndex(), 2);
    Wheel(-120);
    EXPECT_EQ(control->currentIndex(), 3);
    EXPECT_EQ(asked, 4);
    // Nowhere to go: nothing to ask.
    QTest::keyClick(control->tabBar(), Qt::Key_Right);
    EXPECT_EQ(asked, 4);
}

TEST_F(PageControlTest, ClickOnADisabledTabIsSwallowedAndLogged)
{
    // The expected lines are read back from the log, so the ports are registered and logging is
    // switched on before the click.
    RegisterPorts();
    LogState.LoggingEnabled = true;
    Disable({2});
    ClickTab(2);
    EXPECT_EQ(control->currentIndex(), 0);
    const std::vector<std::string> lines = UserLines(winsock);
    EXPECT_TRUE(Contains(lines, "TPBPageControl.WMLButtonDown"));
    EXPECT_TRUE(Contains(lines, "TPBPageControl.DisabledPage"));

    // Swallowing concerns the disabled tab alone: a click on an enabled one still changes the page
    // while page 2 stays disabled.
    ClickTab(3);
    EXPECT_EQ(control->currentIndex(), 3);
    // Enabled again, the page can be chosen.
    control->widget(2)->setEnabled(true);
    ClickTab(2);
    EXPECT_EQ(control->currentIndex(), 2);

    // The form designer clicks any tab.
    control->widget(1)->setEnabled(false);
    // With Designing set, even the tab of a disabled page can be chosen, so the click moves from
    // page 2 to page 1.
    control->Designing = true;
    ClickTab(1);
    EXPECT_EQ(control->currentIndex(), 1);
}

// A tab's mnemonic (Alt and its underlined letter) chooses an enabled page only.
TEST_F(PageControlTest, TheMnemonicOfADisabledTabIsRefused)
{
    RegisterPorts();
    LogState.LoggingEnabled = true;
    // The second caption uses W so that T belongs to the third tab alone, and a refused Alt+T
    // cannot land on another page.
    const char* captions[] = {"&One", "T&wo", "&Three", "&Four"};
    for (int i = 0; i < 4; ++i)
        control->setTabText(i, QString::fromLatin1(captions[i]));
    const auto alt = [this](Qt::Key key) { QTest::keyClick(control.get(), key, Qt::AltModifier); };
    Disable({2});
    alt(Qt::Key_T);
    EXPECT_EQ(control->currentIndex(), 0);
    EXPECT_TRUE(Contains(UserLines(winsock), "TPBPageControl.DisabledPage"));
    alt(Qt::Key_W);
    EXPECT_EQ(control->currentIndex(), 1);
    // Pressed from page 1 this time: a refusal leaves the current page as it is and does not fall
    // back to page 0.
    alt(Qt::Key_T);
    EXPECT_EQ(control->currentIndex(), 1);
    // Enabled again, its letter chooses it.
    control->widget(2)->setEnabled(true);
    alt(Qt::Key_T);
    EXPECT_EQ(control->currentIndex(), 2);

    // Two tabs with one letter: the disabled one is never chosen, however often the letter is pressed.
    control->setTabText(3, QStringLiteral("&Ten"));
    Disable({2});
    control->setCurrentIndex(0);
    // Qt hands a shortcut shared by several holders to them in turn. Three presses are more than
    // the two tabs with T, so the disabled tab's turn is sure to come up.
    for (int press = 0; press < 3; ++press) {
        alt(Qt::Key_T);
        EXPECT_EQ(control->currentIndex(), 3) << press;
    }
}

TEST_F(PageControlTest, DisabledTabsAreDrawnGrey)
{
    Disable({1});
    // The handler sees the pen the control chose for each tab.
    std::map<int, QColor> pens;
    control->OnDrawTab = [&](QPainter& painter, int tab, const QRect&, bool) {
        pens[tab] = painter.pen().color();
    };
    // Grabbing paints the bar at once, so the handler has filled the map by the next line.
    control->tabBar()->grab();
    // Checked before the look-ups, because operator[] would add an entry with an invalid colour
    // for a tab that was not drawn.
    ASSERT_EQ(pens.size(), 4u);
    EXPECT_EQ(pens[1], QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(pens[0], control->palette().color(QPalette::ButtonText));
    EXPECT_NE(pens[0], pens[1]);

    // The control's own drawing: caption pixels in the grey text colour on the disabled tab only.
    control->OnDrawTab = nullptr;
    QFont f = control->tabBar()->font();
    // Antialiasing would blend the caption with the background and leave few or no pixels in the
    // exact text colour, which is what the count looks for.
    f.setStyleStrategy(QFont::NoAntialias);
    control->tabBar()->setFont(f);
    const QImage img = control->tabBar()->grab().toImage();
    // Counts the pixels of one exact colour inside a tab, with alpha masked off. The rectangle is
    // drawn in by 4 pixels at the left, top and right and by 3 at the bottom, to keep the tab's
    // edge lines out of the count.
    auto count = [&](int tab, QRgb colour) {
        const QRect r = control->tabBar()->tabRect(tab).adjusted(4, 4, -4, -3);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
        return n;
    };
    const QRgb text = control->palette().color(QPalette::ButtonText).rgb();
    const QRgb grey = qRgb(0x80, 0x80, 0x80);
    EXPECT_GT(count(1, grey), 0);
    EXPECT_EQ(count(1, text), 0);
    EXPECT_GT(count(0, text), 0);
    EXPECT_EQ(count(0, grey), 0);
}

// The setter accepts false but the property still reads true, so callers cannot turn owner drawing
// off.
TEST_F(PageControlTest, OwnerDrawStaysOn)
{
    EXPECT_TRUE(control->Ownerdraw());
    control->SetOwnerdraw(false);
    EXPECT_TRUE(control->Ownerdraw());
}
