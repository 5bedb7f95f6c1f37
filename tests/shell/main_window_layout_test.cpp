/*
 * Checks the arithmetic that sizes and places the main window and its areas, and then the form
 * methods that apply it. Many cases call free functions with plain numbers, so that rounding,
 * truncation and lower limits show without a window. The fixture tests build a TGUIform and
 * compare what it does with the same formulas: the header height goes into the shared
 * MainWindowLayout record, the size commands move the real window. A last table covers how the
 * main window reacts to being moved.
 */
#include "support/shell_fixture.h"

#include "services/app_switches.h"
#include "services/gui_form.h"
#include "services/records/session_settings.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"
#include "shell/main_window_layout.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace {

TEST(MainWindowLayout, SizeCommands)
{
    // One row per way to the size. With DEResizeable on, the ini pair counts only if both texts
    // are numbers: 1024 with an empty height gives 800 by 600, not 1024 by 600. With it off the
    // ini is ignored, and the custom size is used if switched on.
    struct Case
    {
        bool DEResizeable;
        const char* Width;
        const char* Height;
        bool UseCustom;
        int ExpectedWidth;
        int ExpectedHeight;
    };
    for (const Case& c : {
             Case{true, "1024", "768", false, 1024, 768},
             Case{true, "abc", "768", false, 800, 600},
             Case{true, "1024", "", false, 800, 600},
             Case{true, "800", "600", true, 800, 600},  // the ini wins over the custom size
             Case{false, "1024", "768", true, 1000, 700},
             Case{false, "1024", "768", false, 800, 600},
         }) {
        const TWindowSize size = LargeWindowSize(c.DEResizeable, c.Width, c.Height, c.UseCustom, 1000, 700);
        EXPECT_EQ(size.Width, c.ExpectedWidth) << c.Width;
        EXPECT_EQ(size.Height, c.ExpectedHeight) << c.Height;
    }
    EXPECT_EQ(SmallWindowSize().Width, 640);
    EXPECT_EQ(SmallWindowSize().Height, 567);
}

TEST(MainWindowLayout, WindowPlaceOnTheScreenRoundsHalvesToEven)
{
    // Half of what is left over: (1920 - 800) / 2 = 560. A window larger than the screen gets a
    // negative place and is not pushed back to 0.
    EXPECT_EQ(CentredOnScreen(1920, 800), 560);
    EXPECT_EQ(CentredOnScreen(1080, 567), 256);  // 256.5 -> 256
    EXPECT_EQ(CentredOnScreen(1081, 566), 258);  // 257.5 -> 258
    EXPECT_EQ(CentredOnScreen(600, 800), -100);
    EXPECT_EQ(CentredOnScreen(601, 800), -100);  // -99.5 -> -100
    EXPECT_EQ(CentredOnScreen(603, 800), -98);   // -98.5 -> -98
    EXPECT_EQ(MainWindowTop(1080, 600, false), 240);
    // With the flag on, the window is not centred but ends 10 pixels above the bottom: 1080 - 600
    // - 10 = 470.
    EXPECT_EQ(MainWindowTop(1080, 600, true), 470);
}

TEST(MainWindowLayout, PanelsForTheListedWindowSizes)
{
    struct Case
    {
        int Width;
        bool Dual;
        int NavWidth;
    };
    for (const Case& c : {Case{640, true, 320}, Case{640, false, 630}, Case{800, true, 400},
                          Case{800, false, 790}, Case{1025, true, 512}}) {
        // Two panels take half of the width, truncated, so 1025 gives 512. A single panel takes
        // the width less 10.
        EXPECT_EQ(NavPanelWidth(c.Width, c.Dual), c.NavWidth) << c.Width << c.Dual;
    }
    EXPECT_EQ(ClockEditLeft(800, 80), 718);
}

TEST(MainWindowLayout, HeaderHeight)
{
    // Each row needs its text height plus 4, here 26, and 16 are added once. The flag takes one
    // row off: 3 rows give 3 * 26 + 16 = 94 without it and 2 * 26 + 16 = 68 with it. One row with
    // the flag, or no row at all, leaves 16.
    EXPECT_EQ(HeaderHeightFor(22, 1, true), 16);
    EXPECT_EQ(HeaderHeightFor(22, 1, false), 42);
    EXPECT_EQ(HeaderHeightFor(22, 3, true), 68);
    EXPECT_EQ(HeaderHeightFor(22, 3, false), 94);
    EXPECT_EQ(HeaderHeightFor(22, 0, false), 16);
}

TEST(MainWindowLayout, RawTerminalPanelCentredNeverNegative)
{
    // Half of the difference less 1: 200 / 2 - 1 = 99. For equal sizes that would be -1, so the
    // result is held at 0.
    EXPECT_EQ(CentredPanelOffset(800, 600), 99);
    EXPECT_EQ(CentredPanelOffset(801, 600), 99);  // truncated
    EXPECT_EQ(CentredPanelOffset(600, 600), 0);
    EXPECT_EQ(CentredPanelOffset(500, 600), 0);
    EXPECT_EQ(SmallerOf(3, -2), -2);
    EXPECT_EQ(LargerOf(3, -2), 3);
}

using SetPanelTopHeightTest = ShellFixture;

TEST_F(SetPanelTopHeightTest, FollowsTitleRowsAndTheCaptionRow)
{
    // This font has to match the one the header is measured with. Its height is measured, not
    // written as a number, because it depends on the fonts of the machine.
    QFont hdrFont(QStringLiteral("Baskerville"));
    hdrFont.setPixelSize(19);
    hdrFont.setBold(true);
    const int h = QFontMetrics(hdrFont).height() + 4;

    TGUIform form;
    TrigSettings.NumberTitleRows = 2;
    form.SetPanelTopHeight();
    EXPECT_EQ(MainWindowLayout.HeaderPanelHeight, 2 * h + 16);
    // The single title row moves into the title bar, so no row is left to add and just the 16
    // remains.
    SessionSettings.PutMenuRow1inTitleBar = true;
    TrigSettings.NumberTitleRows = 1;
    form.SetPanelTopHeight();
    EXPECT_EQ(MainWindowLayout.HeaderPanelHeight, 16);
}

using SizeCommandsTest = ShellFixture;

TEST_F(SizeCommandsTest, SmallAndLargeSizeAndPlaceTheMainWindow)
{
    WriteConfig("[Application]\nWindowWidth=1024\nWindowHeight=768\n");
    AppSwitches.DEResizeable = true;
    TGUIform form;
    form.Small1Click();
    EXPECT_EQ(form.width(), 640);
    EXPECT_EQ(form.height(), 567);
    // The expected place is worked out from the real screen, so the test does not depend on one
    // resolution.
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.x(), CentredOnScreen(area.width(), 640));
    EXPECT_EQ(form.y(), CentredOnScreen(area.height(), 567));

    form.Large1Click();
    EXPECT_EQ(form.width(), 1024);
    EXPECT_EQ(form.height(), 768);

    WriteConfig("[Application]\nWindowWidth=abc\nWindowHeight=768\n");
    // In design mode the window goes to the bottom of the screen, 10 pixels up, in place of the
    // centre. The bad width in the ini also brings both sizes back to 800 by 600.
    DataArrival.CDEDesignMode = true;
    form.Large1Click();
    EXPECT_EQ(form.width(), 800);
    EXPECT_EQ(form.height(), 600);
    EXPECT_EQ(form.y(), area.height() - 600 - 10);
}

}  // namespace

namespace {

TEST(MainWindowLayout, AreasFromTopToBottom)
{
    TMainWindowAreas a = MainWindowAreasFor(800, 600, true, 42, 790);
    EXPECT_EQ(a.Dock.Top, 0);
    EXPECT_EQ(a.Dock.Height, DockGuiFormTopHeight);
    EXPECT_EQ(a.Header.Top, DockGuiFormTopHeight);
    EXPECT_EQ(a.Header.Height, 42);
    EXPECT_EQ(a.Header.Width, 800);
    // The areas below the header start where dock and header end and share the rest of the
    // window's height.
    const int below = DockGuiFormTopHeight + 42;
    EXPECT_EQ(a.NavSide.Top, below);
    EXPECT_EQ(a.NavSide.Width, 790);
    EXPECT_EQ(a.NavSide.Height, 600 - below);
    EXPECT_EQ(a.Splitter.Left, 790);
    EXPECT_EQ(a.Client.Left, 790 + SplitterWidth);
    EXPECT_EQ(a.Client.Width, 800 - 790 - SplitterWidth);

    // Without the dock the header is at the top; a navigation side wider than the window leaves the
    // client area empty, never negative.
    a = MainWindowAreasFor(640, 100, false, 200, 700);
    // Both limits at once: the header's 200 exceeds the height of 100, and the navigation side's
    // 700 exceeds the width of 640.
    EXPECT_EQ(a.Dock.Height, 0);
    EXPECT_EQ(a.Header.Top, 0);
    EXPECT_EQ(a.NavSide.Height, 0);
    EXPECT_EQ(a.Client.Width, 0);
}

TEST(MainWindowLayout, SmallHelpers)
{
    // A second width of 0 gives the neutral ratio 1, since it cannot be divided by.
    EXPECT_DOUBLE_EQ(NavCharWidthRatioFor(700, 0), 1.0);
    EXPECT_DOUBLE_EQ(NavCharWidthRatioFor(700, 350), 2.0);
    EXPECT_EQ(CentredOver(100, 600, 201), 299);  // 100 + 399 / 2, truncated
    EXPECT_EQ(CentredOver(100, 200, 401), 0);    // 100 + (-201) / 2
    // 80 columns of 9 pixels with 4 pixels each side; caption 23, 24 rows of 17, status bar 20, and 20.
    const TWindowSize halbek = HalbekDEFormSize(9, 4, 23, 17, 20);
    EXPECT_EQ(halbek.Width, 728);
    EXPECT_EQ(halbek.Height, 23 + 24 * 17 + 20 + 20);
    // A title character is one eightieth of the width: 640 / 80 = 8, and 79 / 80 truncates to 0.
    // That 0 can reach TitleButtonCharsFor, which then answers 0 and does not divide.
    EXPECT_EQ(TitleCharWidthFor(640), 8);
    EXPECT_EQ(TitleCharWidthFor(79), 0);
    EXPECT_EQ(TitleButtonCharsFor(24, 16, 8), 7);  // (72 - 16) / 8
    EXPECT_EQ(TitleButtonCharsFor(24, 16, 0), 0);
}

TEST(MainWindowLayout, WhatAMoveOfTheMainWindowDoes)
{
    // The order of the tests matters. The second row has both Lost and BeingMoved set and expects
    // Nothing, so a lost connection is looked at before a move the program makes itself.
    struct Case
    {
        bool Lost, BeingMoved, InitDone, Visible, BrowseInUse, DEVisible;
        TMainWindowMove Expected;
    };
    using M = TMainWindowMove;
    for (const Case& c : {
             Case{false, false, true, true, false, false, M::Follow},
             Case{true, true, true, true, false, false, M::Nothing},  // the connection is lost: nothing
             Case{false, true, true, true, false, false, M::Ignored},
             Case{false, false, false, true, false, false, M::Nothing},
             Case{false, false, true, false, false, false, M::Nothing},
             Case{false, false, true, true, true, false, M::Nothing},
             Case{false, false, true, true, false, true, M::Nothing},  // the data-entry form is in front
         })
        EXPECT_EQ(
            MainWindowMoveAction(c.Lost, c.BeingMoved, c.InitDone, c.Visible, c.BrowseInUse, c.DEVisible),
            c.Expected);
}

}  // namespace
