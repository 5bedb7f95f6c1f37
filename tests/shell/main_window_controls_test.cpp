// The main window's controls as its layout places them: the panels after a resize for the window sizes
// the size commands give, the raw terminal's panel, the header, the following windows' size and place,
// the move handler and the window's show.
#include "services/log_test_support.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "platform/ini/ini_file.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/controls/gradient_panel.h"
#include "services/gui_form.h"
#include "services/input_blocking.h"
#include "services/not_yet_built.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/records/session_state.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "shell/main_window_init.h"
#include "shell/main_window_layout.h"
#include "shell/startup.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MainWindowControlsTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        ResetMainWindowInitForTests();
        ResetDEFormForTests();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        Forms.DataEntryForm = nullptr;
        Forms.BrowseForm = nullptr;
        pf::Application().SetScreenSizeForTests(0, 0);
        LogFixture::TearDown();
    }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }
    // The text log on, so that the lines the window writes can be read.
    void LogToText()
    {
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
    }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : TextLogLines())
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }
    static int NavLineWidth(const TGUIform& form)
    {
        return QFontMetrics(form.NavFont->font())
            .horizontalAdvance(QStringLiteral(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789012345678901234567"));
    }

    std::vector<std::string> reached;
};

// The window sizes of the size commands: the small one, the default large one and a configured one;
// each with one panel and with two.
TEST_F(MainWindowControlsTest, PanelsFollowTheWindowSize)
{
    struct Case
    {
        int Width, Height;
        bool Dual;
    };
    for (const Case& c : {Case{640, 567, false}, Case{640, 567, true}, Case{800, 600, false},
                          Case{800, 600, true}, Case{1024, 768, false}}) {
        SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) +
                     (c.Dual ? " dual" : " single"));
        MainWindowSettings.DualPanels = c.Dual;
        MainWindowLayout.NavCharWidthRatio = -1;
        TrigSettings.NumberTitleRows = 2;
        TGUIform form;
        form.resize(c.Width, c.Height);
        form.GUIFormResize();
        const int nav = NavPanelWidth(form.width(), c.Dual);
        EXPECT_EQ(form.ScrollBoxLeft->width(), nav);
        if (c.Dual)
            EXPECT_DOUBLE_EQ(MainWindowLayout.NavCharWidthRatio, -1);  // only one panel measures it
        else
            EXPECT_DOUBLE_EQ(MainWindowLayout.NavCharWidthRatio, double(NavLineWidth(form)) / nav);
        const int header = QFontMetrics(form.HdrFont->font()).height() + 4;
        EXPECT_EQ(form.PanelTop->height(), 2 * header + 16);
        // The dock on top, the header under it, the navigation side, the splitter and the client area
        // below, side by side.
        EXPECT_EQ(form.PanelTop->y(), form.DockGuiFormTop->height());
        EXPECT_EQ(form.ScrollBoxLeft->y(), form.PanelTop->y() + form.PanelTop->height());
        EXPECT_EQ(form.ScrollBoxDE->x(), nav + SplitterWidth);
        EXPECT_EQ(form.ScrollBoxDE->y(), form.ScrollBoxLeft->y());
        EXPECT_EQ(form.ClockEdit->x(), form.DockGuiFormTop->width() - form.ClockEdit->width() - 2);
    }
}

TEST_F(MainWindowControlsTest, AResizeWithAMenuExpectedAsksForTheMenuAgain)
{
    TGUIform form;
    form.resize(800, 600);
    form.show();
    CurrScreenRefresh.TermMode = 3;
    Pending.NavigationScreenReady_pending = false;
    form.resize(700, 500);
    EXPECT_FALSE(Pending.NavigationScreenReady_pending);
    CurrScreenRefresh.TermMode = 1;
    form.resize(640, 567);  // the resize event reaches the layout
    QApplication::processEvents();
    EXPECT_EQ(form.ScrollBoxLeft->width(), NavPanelWidth(form.width(), MainWindowSettings.DualPanels));
    EXPECT_TRUE(Pending.NavigationScreenReady_pending);
}

TEST_F(MainWindowControlsTest, RawTerminalPanelIsCentredAndNeverOutside)
{
    TGUIform form;
    form.resize(800, 600);
    form.GUIFormResize();
    const int navWidth = form.ScrollBoxLeft->width();
    DataArrival.RawTermMode = true;
    form.RawTermPanel1->resize(200, 100);
    form.GUIFormResize();
    EXPECT_EQ(form.ScrollBoxLeft->width(), navWidth);  // the panels stay as they were
    const QWidget* g = form.ISGGradientRight;
    EXPECT_EQ(form.RawTermPanel1->x(), std::max((g->width() - 200 - 2) / 2, 0));
    EXPECT_EQ(form.RawTermPanel1->y(), std::max((g->height() - 100 - 2) / 2, 0));

    // A panel larger than the gradient goes to its corner.
    form.RawTermPanel1->resize(3000, 3000);
    form.GUIFormResize();
    EXPECT_EQ(form.RawTermPanel1->pos(), QPoint(0, 0));

    // The designer centres it the same way.
    DataArrival.RawTermMode = false;
    DataArrival.CDEDesignMode = true;
    form.RawTermPanel1->resize(100, 50);
    form.GUIFormResize();
    EXPECT_EQ(form.RawTermPanel1->x(), std::max((g->width() - 100 - 2) / 2, 0));
}

TEST_F(MainWindowControlsTest, HeaderHeightReachesThePanelAndTheLogoIsPlacedAgain)
{
    TGUIform form;
    form.resize(800, 600);
    TrigSettings.NumberTitleRows = 3;
    form.SetPanelTopHeight();
    const int h = QFontMetrics(form.HdrFont->font()).height() + 4;
    EXPECT_EQ(form.PanelTop->height(), 3 * h + 16);
    EXPECT_EQ(MainWindowLayout.HeaderPanelHeight, 3 * h + 16);
    const QRect hidden = form.LogoImage->geometry();

    form.LogoImage->show();
    SessionSettings.PutMenuRow1inTitleBar = true;
    TrigSettings.NumberTitleRows = 1;
    form.SetPanelTopHeight();
    EXPECT_EQ(form.PanelTop->height(), 16);
    EXPECT_EQ(form.ScrollBoxLeft->y(), form.PanelTop->y() + 16);
    // The shown logo is placed again: two thirds of the header high, centred, at its top.
    EXPECT_EQ(form.LogoImage->height(), 16 * 2 / 3);
    EXPECT_EQ(form.LogoImage->y(), 0);
    EXPECT_EQ(form.LogoImage->x(), (form.PanelTop->width() - form.LogoImage->width()) / 2);
    EXPECT_NE(form.LogoImage->geometry(), hidden);
}

TEST_F(MainWindowControlsTest, FollowingWindowsTakeTheSizeAndThePlace)
{
    pf::Application().SetScreenSizeForTests(1600, 1000);
    TDataEntryForm de;
    TBrowseForm browser;
    Forms.DataEntryForm = &de;
    Forms.BrowseForm = &browser;
    TGUIform form;
    form.Small1Click();
    EXPECT_EQ(de.size(), QSize(640, 567));
    EXPECT_EQ(browser.size(), QSize(640, 567));
    EXPECT_EQ(form.pos(), QPoint(CentredOnScreen(1600, 640), CentredOnScreen(1000, 567)));
    EXPECT_EQ(browser.pos(), form.pos());
    EXPECT_EQ(DEForm.LastDEWidth, 640);  // laid out for that size
    EXPECT_EQ(DEForm.LastDEHeight, 567);
    EXPECT_FALSE(de.ResizeHandlerAttached());  // the form may not be resized
    EXPECT_FALSE(Reached("TDataEntryForm.BackgroundImage"));
    EXPECT_FALSE(de.isMaximized());

    // A resizeable form may start maximised, with the browser.
    WriteConfig("[Application]\nWindowMaximized=True\nWindowWidth=1024\nWindowHeight=768\n");
    AppSwitches.DEResizeable = true;
    form.Large1Click();
    EXPECT_EQ(browser.size(), QSize(1024, 768));
    EXPECT_TRUE(de.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(browser.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(de.ResizeHandlerAttached());
    // A screen-size setting was applied (and stored; the maximised form may choose the large one).
    EXPECT_NE(ConfigIni().ReadString("Application", "LargeScreen", ""), "");
}

// The Halbek family's data-entry form is 80 columns and 24 rows of the screen font, whatever the common
// window size.
TEST_F(MainWindowControlsTest, HalbekDataEntryFormHoldsEightyColumnsAndTwentyFourRows)
{
    Families.HalbekSwitch = true;
    DELayout.DECharWidth = 9;
    TDataEntryForm de;
    Forms.DataEntryForm = &de;
    TGUIform form;
    const int caption = de.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &de);
    const int charHeight = QFontMetrics(DEQFont(DEAppearance.AttribFonts[0])).height();
    for (auto size : {&TGUIform::Small1Click, &TGUIform::Large1Click}) {
        (form.*size)();
        EXPECT_EQ(DELayout.DECharHeight, charHeight);
        EXPECT_EQ(de.size(), QSize(9 * 80, caption + 24 * charHeight + de.StatusBarHeight() + 20));
    }
}

TEST_F(MainWindowControlsTest, MovingTheMainWindowTakesTheOthersAlong)
{
    LogToText();
    TDataEntryForm de;
    TBrowseForm browser;
    Forms.DataEntryForm = &de;
    Forms.BrowseForm = &browser;
    TGUIform form;
    form.show();
    form.move(120, 80);
    QApplication::processEvents();
    EXPECT_EQ(de.pos(), form.pos());
    EXPECT_EQ(browser.pos(), form.pos());
    EXPECT_TRUE(Logged("GUIform.FormMove"));
    EXPECT_TRUE(Reached("THTMLpop1Form.Visible"));
    EXPECT_FALSE(de.BeingMoved);
    EXPECT_FALSE(browser.BeingMoved);

    // Moved by another window: only noted.
    form.BeingMoved = true;
    form.move(300, 200);
    form.FormMove();
    EXPECT_TRUE(Logged("GUIform.FormMove-ignored"));
    EXPECT_NE(browser.pos(), form.pos());
    form.BeingMoved = false;

    // With the data-entry form in front, nothing else moves.
    de.show();
    form.move(10, 20);
    form.FormMove();
    EXPECT_NE(browser.pos(), form.pos());
    de.hide();

    // Nor once the connection is lost.
    SessionState.ConnectionLost = true;
    form.FormMove();
    EXPECT_NE(browser.pos(), form.pos());
    SessionState.ConnectionLost = false;
    form.FormMove();
    EXPECT_EQ(browser.pos(), form.pos());
}

TEST_F(MainWindowControlsTest, ShowRunsTheOneTimeSetUpAndHalbekHidesTheWindowAgain)
{
    WriteConfig("[Keys]\nMenuTitleBar=Menus\n");
    {
        // An overlay blocking ends as the window comes to the front.
        InputBlocking.ScreenDisabled = true;
        InputBlocking.InputDisabled = true;
        TGUIform form;
        form.show();
        EXPECT_FALSE(MainWindowInit.FirstInitPending);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Menus"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(InputBlocking.ScreenDisabled);
        EXPECT_FALSE(InputBlocking.InputDisabled);
    }
    ResetMainWindowInitForTests();
    Families.HalbekSwitch = true;
    TGUIform halbek;
    halbek.show();
    EXPECT_FALSE(halbek.isVisible());
    // In the designer it stays.
    DataArrival.CDEDesignMode = true;
    halbek.show();
    EXPECT_TRUE(halbek.isVisible());
}

TEST_F(MainWindowControlsTest, ShowBringsTheLogoInLineWithTheSwitch)
{
    LogToText();
    WriteConfig("[Keys]\nShowLogo=True\n");
    TGUIform form;
    form.show();
    EXPECT_TRUE(InitSettings.ShowLogo);
    EXPECT_FALSE(form.LogoImage->isHidden());
    // There is no logo file: the header goes without it, and the log says so.
    EXPECT_TRUE(Logged("Bad_LogoImage=" + AppPath("runfiles/logo.bmp")));

    // The Unibol type leaves the header as it is.
    reached.clear();
    ResetMainWindowInitForTests();
    Families.AppTypeCode = 2;
    TGUIform unibol;
    unibol.show();
    EXPECT_TRUE(unibol.LogoImage->isHidden());
}

TEST_F(MainWindowControlsTest, DateAndClockEditsShowTheTexts)
{
    TGUIform form;
    form.SetDateAndClockEdits("17/12/2026", "05:40");
    EXPECT_EQ(form.DateEdit->text(), QStringLiteral("17/12/2026"));
    EXPECT_EQ(form.ClockEdit->text(), QStringLiteral("05:40"));
}

TEST_F(MainWindowControlsTest, TaskBarButtonOnlyWithoutTheSingleButtonSwitch)
{
    TGUIform form;
    AppSwitches.SingleTaskBarBtn = true;
    EXPECT_FALSE(form.HasOwnTaskBarButton());
    AppSwitches.SingleTaskBarBtn = false;
    EXPECT_TRUE(form.HasOwnTaskBarButton());
}

}  // namespace
