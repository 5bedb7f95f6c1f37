// The main window's one-time set-up (TGUIform::InitializationStuff) and the host message protocol's
// state: the settings table on ini fixtures, the ignored field rows, the patterns, the captions and the
// controls the step shows or hides.
#include "session/terminal_window.h"
#include "support/bool_settings.h"
#include "support/shell_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "hostcmd/mq_session_setup.h"
#include "navigation/nav_handoff_services.h"
#include "screen/finder_settings.h"
#include "services/controls/gradient_panel.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/init_patterns.h"
#include "services/records/init_settings.h"
#include "services/records/logon_settings.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/trigger_settings.h"
#include "shell/main_window_init.h"
#include "shell/main_window_layout.h"
#include "shell/startup.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Gives each test a main window that has not yet run its set-up and a list of the texts passed to
// the not-yet-built observer. Tests with several parts call SetUp again to go back to the starting
// state. The form member is not rebuilt by that, so each later part makes a TGUIform of its own.
class MainWindowInitTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first. Because tests also call this function halfway, without a
        // TearDown between, it must itself undo what an earlier part left: the one-time state is
        // reset and the list emptied.
        ShellFixture::SetUp();
        ResetMainWindowInitForTests();
        reached.clear();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture, so it is taken off before the fixture
        // goes.
        selvane::SetNotYetBuiltObserver({});
        // Tests store the address of a local form here. That form is already destroyed when
        // TearDown runs, so the pointer is dropped before the base class cleans up.
        Forms.DataEntryForm = nullptr;
        ShellFixture::TearDown();
    }
    // Runs the step on the member form. The ini text has to be on disk first, because the step
    // takes its settings from it.
    void Init(const std::string& ini)
    {
        WriteConfig(ini);
        form.InitializationStuff();
    }
    // Compares the whole text, so a caller must give exactly what the observer received, which can
    // be a phrase and not just a routine's name.
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }

    TGUIform form;
    std::vector<std::string> reached;
};

// Each row holds a section, a key, the default and a getter. The getter reads the live record when
// it is called, so the table can be built once, before the runs whose results it checks.
std::vector<BoolCase> OneTimeBooleans()
{
    TInitSettings& s = InitSettings;
    // The last three rows are read from records other than InitSettings, although the same step
    // fills them.
    return {
        {"InputFields", "CRPTabStop", false, [&s] { return s.CRPTabStop; }},
        {"InputFields", "F8beforeFieldData", false, [&s] { return s.F8beforeFieldData; }},
        {"Application", "AccountForTaskBar", true, [&s] { return s.AccountForTaskBar; }},
        {"Application", "NoScrollInEmbeddedBrowser", false, [&s] { return s.NoScrollInEmbeddedBrowser; }},
        {"Login", "useCustomLoginForm", false, [&s] { return s.UseCustomLoginForm; }},
        {"Login", "useSingleIDpasswordForm", false, [&s] { return s.UseSingleIDpasswordForm; }},
        {"Colors", "ForceDisabledTextBlack", false, [&s] { return s.ForceDisabledTextBlack; }},
        {"InputFields", "LimitCustomEditsToCUIwidth", false, [&s] { return s.LimitCustomEditsToCUIwidth; }},
        {"Menus", "putActionKeyInCol0", false, [&s] { return s.PutActionKeyInCol0; }},
        {"Menus", "ShowDebugMessages", false, [&s] { return s.ShowDebugMessages; }},
        {"Grids", "AutoAlignNumbers", true, [&s] { return s.AutoAlignNumbers; }},
        {"Application", "PendFieldData", false, [&s] { return s.PendFieldData; }},
        {"Keys", "ShowLogo", false, [&s] { return s.ShowLogo; }},
        {"Keys", "TransparentLogo", false, [&s] { return s.TransparentLogo; }},
        {"Keys", "MenuSpeedButtons", true, [] { return TrigSettings.MenuSpeedButtons; }},
        {"Connection", "idleLoopLogging", false, [] { return IdleMachine.LogIdleSteps; }},
        {"Application", "mqDisplayContinualScreenUpdates", true,
         [] { return MqSessionSettings.mqDisplayContinualScreenUpdates; }},
    };
}

TEST_F(MainWindowInitTest, EveryOneTimeBooleanHasItsDefaultAndIsOnOnlyForTrue)
{
    // The lower-case true and the 1 are there because just the exact text True may turn a setting
    // on. For a key whose default is on, such as AccountForTaskBar, they must therefore turn it
    // off.
    ExpectBoolSettings(OneTimeBooleans(), {nullptr, "True", "true", "False", "1"},
                       [this](const std::string& ini) {
                           // A new set-up and a new form for each ini text, so that a value left
                           // by the run before cannot pass for one just read.
                           SetUp();
                           TGUIform fresh;
                           WriteConfig(ini);
                           fresh.InitializationStuff();
                       });
}

// Three runs of the step: an empty ini for the defaults, an ini that sets the numbers, and one
// with a text that is no number.
TEST_F(MainWindowInitTest, NumbersAndTheProtocolsState)
{
    Init("");
    EXPECT_EQ(InitSettings.GridRowHeight, 21);
    EXPECT_EQ(InitSettings.InterRowSpace, 0);
    EXPECT_FALSE(InitSettings.InterRowSpaceOn);
    EXPECT_TRUE(MqSessionSettings.mqSendRawAcknowledge);
    EXPECT_EQ(MqSessionSettings.mqScreenUpdateTimeoutMS, 1000);
    EXPECT_EQ(DataArrival.mqScreenUpdateInterval, 1500);
    EXPECT_EQ(MqSessionSettings.mqProtectedFieldColor, 14473946);
    EXPECT_TRUE(Reached("THostMessages.memo, button and pop-up tables reset"));

    // The member form went through the step above, so this part starts over with a form of its
    // own.
    SetUp();
    TGUIform other;
    WriteConfig("[Grids]\nRowHeight=30\n[Borders]\nInterRowSpace=3\n"
                "[Application]\nmqScreenUpdateTimeoutInMS=250\nmqScreenUpdateInterval=900\n"
                "[Colors]\nmqProtectedFieldColor=255\n");
    other.InitializationStuff();
    EXPECT_EQ(InitSettings.GridRowHeight, 30);
    EXPECT_EQ(InitSettings.InterRowSpace, 3);
    // No key sets this switch directly. It follows the spacing: 0 left it off in the first part, 3
    // turns it on here.
    EXPECT_TRUE(InitSettings.InterRowSpaceOn);
    // The 80/132-column switch restores from the copies.
    EXPECT_EQ(InitSettings.SavedInterRowSpace, 3);
    EXPECT_TRUE(InitSettings.SavedInterRowSpaceOn);
    EXPECT_EQ(MqSessionSettings.mqScreenUpdateTimeoutMS, 250);
    EXPECT_EQ(DataArrival.mqScreenUpdateInterval, 900);
    EXPECT_EQ(MqSessionSettings.mqProtectedFieldColor, 255);

    SetUp();
    TGUIform bad;
    WriteConfig("[Grids]\nRowHeight=tall\n");
    bad.InitializationStuff();
    // A text that is no number counts like a missing key. The result is the default 21, neither 0
    // nor the 30 of the part before.
    EXPECT_EQ(InitSettings.GridRowHeight, 21);
}

TEST_F(MainWindowInitTest, IgnoredFieldRowsWithinTheScreen)
{
    // Rows are counted from 1 and used directly as the index. Row 25 is still accepted, while row
    // 26 lies outside the screen and has to be dropped.
    Init("[InputFields]\ninputFieldIgnoreRows=1,25,26\n");
    EXPECT_TRUE(FinderSettings.InputFieldIgnoreRows[1]);
    EXPECT_TRUE(FinderSettings.InputFieldIgnoreRows[25]);
    // Counts over the whole array, so that row 26 is shown to be ignored and not marked in some
    // other place.
    EXPECT_EQ(std::count(std::begin(FinderSettings.InputFieldIgnoreRows),
                         std::end(FinderSettings.InputFieldIgnoreRows), true),
              2);
}

// The Jovik pop-up variant is the window's creation's to read, and only for that family.
TEST_F(MainWindowInitTest, TheFindersSettingsLeaveTheJovikVariantAlone)
{
    // The key is on in the ini, so the switch would show it if this step read the key.
    Init("[Connection]\nnewJovik=True\n");
    EXPECT_FALSE(FinderSettings.newJovik);
}

TEST_F(MainWindowInitTest, PatternsAreCompiledOnce)
{
    // Nothing may be compiled before the step. This would fail if SetUp left patterns from an
    // earlier test in place.
    EXPECT_FALSE(InitPatterns.ParenNumberPattern.Valid());
    Init("");
    const TInitPatterns& p = InitPatterns;
    // Start counts from 1. In the first case the two blanks are positions 1 and 2, so the match
    // starts at 3 and its 3 characters are the digit, the parenthesis and the blank after it.
    struct Case
    {
        const pf::TPattern* Pattern;
        const char* Text;
        int Start, Length;
    };
    // Kept in a named string because the table stores just a pointer to its characters, which must
    // stay valid through the loop. The match starts at the frame character in position 3 and takes
    // in the word and its following blank: 1 + 6 + 1 = 8.
    const std::string framed = std::string("  ") + char(FrameVert) + "Orders more";
    for (const Case& c : {
             Case{&p.ParenNumberPattern, "  1) Customers", 3, 3},
             Case{&p.DashDatePattern, "on 12-31-29.", 4, 8},
             Case{&p.TimeAmPmPattern, "at 10:45 pm", 4, 8},
             Case{&p.EmailPattern, "mail a.b@c.d now", 6, 7},
             Case{&p.WebAddressPattern, "see www.host.org/x", 5, 14},
             Case{&p.WyndFieldNumPattern2, "ab 12) x", 3, 5},
             Case{&p.DigitsPattern, "no. 042", 5, 3},
             Case{&p.FramedWordPattern, framed.c_str(), 3, 8},
             Case{&p.ReturnToMainMenuPattern, "PF1  Return to Main Menu", 1, 24},
         }) {
        SCOPED_TRACE(c.Pattern->Source());
        ASSERT_TRUE(c.Pattern->Valid());
        // Goes in as the position to search from and comes back as the position of the match. The
        // return value is the length, with 0 for no match, so start has to be set to 1 again for
        // each case.
        int start = 1;
        EXPECT_EQ(c.Pattern->Search(c.Text, start), c.Length);
        EXPECT_EQ(start, c.Start);
    }
    // Anchored: only at the position the search starts from.
    int start = 1;
    // Position 1 holds the blank and the number begins at 2, so this pattern finds nothing, while
    // WyndFieldNumPattern2 above found its match further along in the text.
    EXPECT_EQ(p.WyndFieldNumPattern1.Search(" 12) x", start), 0);
    EXPECT_EQ(p.AddModePattern, std::string(1, char(FrameBottomLeft)) + "*%%%*" + char(FrameBottomRight));
    // The Kwerin family's field numbers only for that family.
    EXPECT_FALSE(p.KwerinFieldNumPattern.Valid());
    SetUp();
    // Set after SetUp and before the step, which looks at the family when it decides what to
    // compile.
    Families.Kwerinapp = true;
    TGUIform kwerin;
    kwerin.InitializationStuff();
    EXPECT_TRUE(InitPatterns.KwerinFieldNumPattern.Valid());
}

// The protocol's reset leaves the data-entry form's three status panels without a status id, 266 pixels
// wide and empty, whatever they held.
TEST_F(MainWindowInitTest, TheDataEntryStatusPanelsAreReset)
{
    TDataEntryForm de;
    de.FormCreate();
    // The step finds the data-entry form through this global pointer, so it is set before Init
    // runs.
    Forms.DataEntryForm = &de;
    // Fills the panels with values that differ from the expected ones, ids 7, 8 and 9 and a text,
    // so that -1 and an empty text can come just from the reset.
    for (int i = 0; i < 3; ++i) {
        de.DEStatusPanels[i]->setText(QStringLiteral("host text"));
        de.DEStatusPanelStatusId[i] = 7 + i;
    }
    Init("");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(de.DEStatusPanelStatusId[i], -1);
        EXPECT_EQ(de.DEStatusPanels[i]->width(), 266);
        EXPECT_EQ(de.DEStatusPanels[i]->text(), QString());
    }
}

TEST_F(MainWindowInitTest, CaptionsWithTheWindowTitle)
{
    TDataEntryForm de;
    Forms.DataEntryForm = &de;
    Startup.HasWindowTitle = true;
    Startup.WindowTitle = "Branch 2";
    Init("[Keys]\nMenuTitleBar=Main menus\nDETitleBar=Entry\n");
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Main menus"));
    // The data-entry form's caption is made from the start-up window title and a fixed ending. The
    // main window takes its own from MenuTitleBar.
    EXPECT_EQ(de.windowTitle(), QStringLiteral("Branch 2 - Selvane client"));
    // DETitleBar is kept in the settings even though the form's caption above does not show it.
    EXPECT_EQ(InitSettings.DETitleBar, "Entry");
    EXPECT_FALSE(DEParameters.InitParametersFirstCall);  // the form set up its parameters

    SetUp();
    Startup.HasWindowTitle = false;
    TGUIform plain;
    WriteConfig("");
    plain.InitializationStuff();
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Menu Form"));
    EXPECT_EQ(InitSettings.DETitleBar, "Data Entry Form");
}

TEST_F(MainWindowInitTest, ControlsTheStepShowsOrHides)
{
    // These four values are the opposite of what the step should leave, so the checks below cannot
    // pass on a state that was right beforehand.
    Screen.ScreenCols = 132;
    FinderSettings.CondensedMode = true;
    MenuPages.PendingHistoryNdx = 4;
    Screen.CurrScreenChars(3, 100) = 'X';
    Init("[Keys]\nMenuSpeedButtons=False\n");
    EXPECT_TRUE(form.tRows->isHidden());
    EXPECT_TRUE(form.NavSpeedBar->isHidden());
    EXPECT_TRUE(form.DockGuiFormTop->isHidden());
    EXPECT_FALSE(form.Video1->menuAction()->isVisible());
    EXPECT_EQ(Screen.ScreenCols, 80);
    EXPECT_FALSE(FinderSettings.CondensedMode);
    EXPECT_EQ(MenuPages.PendingHistoryNdx, -1);
    // Column 100 lies beyond the 80 columns the screen goes back to. The X there must still be
    // blanked, or it would reappear at the next switch to 132 columns.
    EXPECT_EQ(Screen.CurrScreenChars(3, 100), ' ');
    // The raw-terminal panel keeps 8 pixels around the terminal control.
    int termWidth = 0, termHeight = 0;
    Terminal1ControlSize(termWidth, termHeight);
    // Without this a terminal size of 0 would agree with a panel of 8 by 8 pixels and the next
    // check would prove nothing.
    EXPECT_GT(termWidth, 0);
    EXPECT_EQ(form.RawTermPanel1->size(), QSize(termWidth + 8, termHeight + 8));
    EXPECT_TRUE(form.FileMenuItem->menuAction()->isVisible());  // ShowWindowsMenu is on
    // The menu-screen pop-up was made with its 25 configured and 24 function-key items.
    ASSERT_NE(form.MenuPopupMenu, nullptr);
    EXPECT_EQ(form.PopupMenuItemCount(), 49);

    // The row counter stays for the families that use it.
    for (auto family : {&TFamilySwitches::Gormelapp, &TFamilySwitches::PrydaSwitch,
                        &TFamilySwitches::HaskinSwitch, &TFamilySwitches::HanvorSwitch}) {
        SetUp();
        // The loop runs over pointers to members, so each turn switches on a different field of
        // Families before the new form takes the step.
        Families.*family = true;
        TGUIform withRows;
        WriteConfig("");
        withRows.InitializationStuff();
        EXPECT_FALSE(withRows.tRows->isHidden());
        // MenuSpeedButtons is missing from this ini and so keeps its default of on. With False in
        // the first part the dock was hidden.
        EXPECT_FALSE(withRows.DockGuiFormTop->isHidden());
    }
}

TEST_F(MainWindowInitTest, RealTimeLoggingOpensTheTextLog)
{
    // Both values are needed before the step runs: the switch that allows logging, and the address
    // that becomes part of the log's file name.
    LogState.LoggingEnabled = true;
    Startup.LocalIPAddress = "10.9.8.7";
    Init("[Connection]\nRealTimeLogging=True\nMaxRealTimeLogging=True\n");
    EXPECT_TRUE(LogState.RealTimeLogging);
    EXPECT_TRUE(LogState.MaxRealTimeLogging);
    EXPECT_FALSE(ReadWholeFile(AppPath("QLLog.10.9.8.7.txt")).empty());
}

}  // namespace

namespace {

QColor StartOf(TISGGradient* panel)
{
    return panel->StartColor();
}
QColor EndOf(TISGGradient* panel)
{
    return panel->EndColor();
}

TEST_F(MainWindowInitTest, IniVariablesSetTheLabelFontsAndThePanelColours)
{
    // More than 8 bits per pixel, so that the panels get two colours. The end of the test lowers
    // the depth and loads again.
    LogOn.BitsPerPixel = 24;
    WriteConfig(
        "[Fonts]\r\nNormalLabelFontName=Arial\r\nNormalLabelFontSize=14\r\nNormalLabelFontBold=True\r\n"
        "NormalLabelFontColor=255\r\nHiliteLabelFontItalic=yes\r\n"
        "[Colors]\r\nPanelCenter=255\r\nPanelEdges=65280\r\n");
    // The label is italic beforehand and the ini says yes. Loading must therefore take the style
    // away, and not merely fail to add it.
    form.HiliteFont->setFont([] {
        QFont f;
        f.setItalic(true);
        return f;
    }());
    form.LoadIniVariables1();
    const QFont nav = form.NavFont->font();
    EXPECT_EQ(nav.family(), QStringLiteral("Arial"));
    EXPECT_EQ(nav.pointSize(), 14);
    EXPECT_TRUE(nav.bold());
    EXPECT_FALSE(nav.italic()) << "a style is on only for True";
    EXPECT_EQ(form.NavFont->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(form.HiliteFont->font().italic()) << "only the exact text True keeps a style";
    // The navigation character width is the average over the 26 capital letters in the font just
    // loaded, not the width of one sample letter.
    EXPECT_EQ(MainWindowLayout.NavCharWidth,
              TextWidthInFont(&form, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), nav) / 26);
    EXPECT_GT(MainWindowLayout.NavCharWidth, 0);

    // The ini numbers hold red in the lowest byte and green in the next: 255 is pure red, and
    // 65280 = 255 * 256 is pure green.
    const QColor centre(255, 0, 0), edges(0, 255, 0);
    EXPECT_EQ(StartOf(form.ISGGradientLeft), edges);
    EXPECT_EQ(EndOf(form.ISGGradientLeft), centre);
    // The right panel runs the other way from the left one, from the centre's colour to the
    // edges'.
    EXPECT_EQ(StartOf(form.ISGGradientRight), centre);
    EXPECT_EQ(EndOf(form.ISGGradientRight), edges);
    EXPECT_EQ(StartOf(form.ISGGradientTop), edges);
    EXPECT_EQ(EndOf(form.ISGGradientTop), centre);

    // With 256 colours or fewer every panel is the centre's colour.
    LogOn.BitsPerPixel = 8;
    // The same form loads a second time, because this function, unlike the one-time step, follows
    // the current colour depth at each call. Depth 8 means 2 to the power 8, or 256 colours.
    form.LoadIniVariables1();
    for (TISGGradient* panel : {form.ISGGradientLeft, form.ISGGradientRight, form.ISGGradientTop}) {
        EXPECT_EQ(StartOf(panel), centre);
        EXPECT_EQ(EndOf(panel), centre);
    }
}

}  // namespace

namespace {

TEST_F(MainWindowInitTest, TheTerminalFontComesFromItsTextWhenOneIsGiven)
{
    // Terminal1 is shared by the whole process, so its font is kept here and put back at the end.
    // The checks between are of the kind that lets the test go on after a failure, so the last
    // line is still reached.
    const QFont before = Terminal1.Font;
    WriteConfig("");
    form.LoadIniVariables1();
    EXPECT_EQ(Terminal1.Font, before) << "no text: the font stays";
    WriteConfig("[Fonts]\r\nTerminalFont=0|-20|Courier New|2|96|15|ynnn\r\n");
    form.LoadIniVariables1();
    EXPECT_TRUE(Terminal1.Font.bold());
    // The size field of the text is -20 and the font ends up 20 pixels high: the minus sign does
    // not carry over.
    EXPECT_EQ(Terminal1.Font.pixelSize(), 20);
    Terminal1.Font = before;
}

}  // namespace
