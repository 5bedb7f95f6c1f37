// The page control with disabled pages: Ctrl+Tab passes over them, a click on their tab is swallowed, and
// their tabs are drawn grey.
#include "services/controls/page_control.h"

#include "services/log_test_support.h"
#include "services/logging.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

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
        ASSERT_TRUE(QTest::qWaitForWindowActive(control.get()));
    }
    void TearDown() override
    {
        control.reset();
        UnregisterLoggedPorts();
        LogFixture::TearDown();
    }
    void Disable(std::initializer_list<int> pages)
    {
        for (int p : pages)
            control->widget(p)->setEnabled(false);
    }
    void CtrlTab(bool back = false)
    {
        QTest::keyClick(control.get(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    }
    void ClickTab(int index)
    {
        QTest::mouseClick(control->tabBar(), Qt::LeftButton, {}, control->tabBar()->tabRect(index).center());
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
    for (const Step& s : steps) {
        CtrlTab(s.back);
        EXPECT_EQ(control->currentIndex(), s.expected) << s.back;
    }
}

TEST_F(PageControlTest, CtrlTabStaysWhenEveryOtherPageIsDisabled)
{
    Disable({1, 2, 3});
    QSignalSpy changed(control.get(), &QTabWidget::currentChanged);
    CtrlTab();
    EXPECT_EQ(control->currentIndex(), 0);
    CtrlTab(true);
    EXPECT_EQ(control->currentIndex(), 0);
    EXPECT_EQ(changed.count(), 0);
}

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

TEST_F(PageControlTest, ClickOnADisabledTabIsSwallowedAndLogged)
{
    RegisterPorts();
    LogState.LoggingEnabled = true;
    Disable({2});
    ClickTab(2);
    EXPECT_EQ(control->currentIndex(), 0);
    const std::vector<std::string> lines = UserLines(winsock);
    EXPECT_TRUE(Contains(lines, "TPBPageControl.WMLButtonDown"));
    EXPECT_TRUE(Contains(lines, "TPBPageControl.DisabledPage"));

    ClickTab(3);
    EXPECT_EQ(control->currentIndex(), 3);
    // Enabled again, the page can be chosen.
    control->widget(2)->setEnabled(true);
    ClickTab(2);
    EXPECT_EQ(control->currentIndex(), 2);

    // The form designer clicks any tab.
    control->widget(1)->setEnabled(false);
    control->Designing = true;
    ClickTab(1);
    EXPECT_EQ(control->currentIndex(), 1);
}

TEST_F(PageControlTest, DisabledTabsAreDrawnGrey)
{
    Disable({1});
    // The handler sees the pen the control chose for each tab.
    std::map<int, QColor> pens;
    control->OnDrawTab = [&](QPainter& painter, int tab, const QRect&, bool) {
        pens[tab] = painter.pen().color();
    };
    control->tabBar()->grab();
    ASSERT_EQ(pens.size(), 4u);
    EXPECT_EQ(pens[1], QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(pens[0], control->palette().color(QPalette::ButtonText));
    EXPECT_NE(pens[0], pens[1]);

    // The control's own drawing: caption pixels in the grey text colour on the disabled tab only.
    control->OnDrawTab = nullptr;
    QFont f = control->tabBar()->font();
    f.setStyleStrategy(QFont::NoAntialias);
    control->tabBar()->setFont(f);
    const QImage img = control->tabBar()->grab().toImage();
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

TEST_F(PageControlTest, OwnerDrawStaysOn)
{
    EXPECT_TRUE(control->Ownerdraw());
    control->SetOwnerdraw(false);
    EXPECT_TRUE(control->Ownerdraw());
}
