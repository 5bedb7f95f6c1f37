// The data-entry form as a window: the design components its creation keeps or removes per family, its
// show and close, the system commands, the windows that follow its moves, the menu-character answer and
// the parameters it sets up once per run.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_host_buttons.h"
#include "hostcmd/disconnect_warning.h"
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "platform/ini/ini_file.h"
#include "screen/finder_settings.h"
#include "services/input_blocking.h"
#include "services/screen_capture.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/log_test_support.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "services/shared_dialogs.h"
#include "services/special_fields.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_timers.h"
#include "support/dialog_recorder.h"
#include "support/fake_port.h"
#include "support/form_answerer.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// Each test starts from freshly reset globals, sets the switches it is about, and then calls
// Create, because FormCreate reads those switches while it builds the form. Results are checked on
// the form, in the text log through Logged, and in the routine names gathered in reached. A test
// that runs a table of cases drops the form and resets the globals itself at the start of each
// case, in that order, and makes its settings after that.
class DEWindowTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        ResetDEFormForTests();
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        // Logging is switched on before the log is opened, so the lines written while the form is
        // created can be found by Logged as well.
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        // The observer holds a pointer to this fixture and appends to reached, so it must not
        // outlive the test; TearDown replaces it with an empty one.
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // Taken out first, so a routine reached while the form is being destroyed is no longer
        // recorded.
        selvane::SetNotYetBuiltObserver({});
        // The form is destroyed while the globals are still as the test left them, and before the
        // log of the base fixture is torn down.
        form.reset();
        ResetDEFormForTests();
        // The screen size is kept by the application object, not by the fixture, so a size set by
        // one test has to be undone here.
        pf::Application().SetScreenSizeForTests(0, 0);
        LogFixture::TearDown();
    }
    // Builds the form and runs its creation; the reference stays good until form is reset or
    // Create runs again. The new form is constructed before the assignment destroys an old one, so
    // a caller that already has a form resets it first, or two would exist for a moment.
    TDataEntryForm& Create()
    {
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        return *form;
    }
    // Compares whole names, and covers everything since SetUp; a test that cares only about a
    // later step clears reached after Create.
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }
    // Matches the end of a line, so whatever precedes the message does not matter.
    // "DataEntryForm.FormMove" therefore does not match a line ending in
    // "DataEntryForm.FormMove-ignored". The whole log is searched, including lines of earlier
    // steps and cases.
    bool Logged(const std::string& text) const
    {
        // The length test comes first because the subtraction is unsigned: for a line shorter than
        // the text it would wrap round to a huge position and compare would throw.
        for (const std::string& line : TextLogLines())
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
                return true;
        return false;
    }
    // Gives the captions in menu order, with their ampersands, and needs a form made by Create.
    // Separators are left out as they carry no caption.
    std::vector<QString> SystemMenuCaptions() const
    {
        std::vector<QString> captions;
        for (QAction* a : form->SystemMenu->actions())
            if (!a->isSeparator()) captions.push_back(a->text());
        return captions;
    }
    // Null until Create runs and again after a reset, so the helper that reads the menu may be
    // called only in between.
    std::unique_ptr<TDataEntryForm> form;
    std::vector<std::string> reached;
};

// ---- creation ----------------------------------------------------------------------------------------

TEST_F(DEWindowTest, FamiliesKeepOrRemoveTheirComponents)
{
    struct TCase
    {
        bool Jovik, Kelmar, Plavo;
        int SystemMode;
    };
    // No family, then Jovik and Kelmar switched on together so that one case covers both sets of
    // components, then Plavo with system mode 1.
    const TCase cases[] = {{false, false, false, 0}, {true, true, false, 0}, {false, false, true, 1}};
    for (const TCase& c : cases) {
        form.reset();
        ResetDEFormForTests();
        Families.Jovikapp = c.Jovik;
        Families.KelmarSwitch = c.Kelmar;
        Families.PlavoSwitch = c.Plavo;
        Families.SystemMode = c.SystemMode;
        TDataEntryForm& f = Create();
        // Message writes a bool as a word, so a failure in the third case is marked
        // "falsefalsetrue1".
        SCOPED_TRACE(testing::Message() << c.Jovik << c.Kelmar << c.Plavo << c.SystemMode);
        // The header view's panel only for Jovik, a child of the form itself.
        EXPECT_EQ(f.HeaderPanel != nullptr, c.Jovik);
        EXPECT_EQ(f.FooterPanel != nullptr, c.Jovik);
        // The search by object name shows that the panel itself is absent, which a null member
        // alone would not prove.
        EXPECT_EQ(f.findChild<QWidget*>("HeaderPanel") != nullptr, c.Jovik);
        if (c.Jovik) {
            EXPECT_EQ(f.HeaderPanel->parentWidget(), &f);
        }
        // The Kelmar buttons are freed for the other families, and leave the component list.
        for (const char* name :
             {"saveBtn", "cancelBtn", "jumpBtn", "LookupBtn", "notesBtn", "helpBtn", "journalStatusBtn"}) {
            auto* b = f.findChild<QToolButton*>(name);
            // A freed button is also gone from its parent's children, so the search returns null
            // for it.
            EXPECT_EQ(b != nullptr, c.Kelmar) << name;
            if (b) {
                EXPECT_TRUE(f.ToolButtonVisible(b)) << name;
            }
        }
        // Slot 0 stays empty (no control's index), every other slot holds a control.
        EXPECT_EQ(f.Component(0), nullptr);
        // Counting starts at 1 because of the empty slot 0. A gap left by a removed component
        // would end the test here.
        for (int i = 1; i < f.ComponentCount(); ++i)
            ASSERT_NE(f.Component(i), nullptr) << i;
        // System mode 1 hides the font button (the settings load switches sub-windows on); the others
        // show the clipboard buttons.
        EXPECT_FALSE(f.ToolButtonVisible(f.DEfontBtn));
        EXPECT_TRUE(f.ToolButtonVisible(f.CutBtn));
        // The Plavo family's system buttons, slot 3 empty, and its shortened appearance button.
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(f.PlavoSystemBtns[i] != nullptr, c.Plavo && i != 3) << i;
        // The date button is the one tool button checked here that goes the other way: Plavo loses
        // it and the others keep it.
        EXPECT_EQ(f.ToolButtonVisible(f.DateEdit), !c.Plavo);
        if (c.Plavo) {
            EXPECT_EQ(f.PlavoSystemBtns[1]->text(), QString("OK"));
            EXPECT_EQ(f.PlavoSystemBtns[1]->toolTip(), QString("Accept and process data entry"));
            EXPECT_EQ(f.PlavoSystemBtns[12]->text(), QString("Print"));
            // The Tag carries the slot number, so it tells which of the system buttons was
            // clicked.
            EXPECT_EQ(f.PlavoSystemBtns[4]->property("Tag").toInt(), 4);
            EXPECT_TRUE(f.AppearanceBtn->text().isEmpty());
            EXPECT_EQ(f.AppearanceBtn->width(), 30);
        }
        // The pools are still reached through their indexes after the removals.
        EXPECT_EQ(f.Component(InputFields.Bevels[200].EditNdx), f.findChild<QLineEdit*>("Edit200"));
        // These indexes are stored numbers. If a removal moved the later components without the
        // indexes following, the lookup would return a different control from the one in the pool.
        EXPECT_EQ(f.Component(DEMaps.DEPinfo[1].ComponentNdx), DEForm.DEPanels[1]);
    }
}

TEST_F(DEWindowTest, HostButtonsAndTheProtocolButtons)
{
    TDataEntryForm& f = Create();
    ASSERT_NE(f.HostCancelBtn, nullptr);
    // 1000 lies outside the Tags 0 to 49 of the numbered host buttons, so the Cancel button cannot
    // be mistaken for one of them.
    EXPECT_EQ(f.HostCancelBtn->property("Tag").toInt(), 1000);
    EXPECT_EQ(f.HostCancelBtn->text(), QString("Cancel"));
    EXPECT_FALSE(f.ToolButtonVisible(f.HostCancelBtn));
    // The width follows the caption as measured in the tool bar's label font, plus 5 pixels, so it
    // changes with the font; the numbered buttons below have a fixed 100.
    EXPECT_EQ(f.HostCancelBtn->width(),
              TextWidthInFont(&f, "Cancel", DEQFont(DEAppearance.ToolBarBtnFontLabel)) + 5);
    for (int i = 0; i < 50; ++i) {
        ASSERT_NE(f.HostSystemBtns[i], nullptr) << i;
        EXPECT_EQ(f.HostSystemBtns[i]->property("Tag").toInt(), i);
        EXPECT_EQ(f.HostSystemBtns[i]->width(), 100);
        EXPECT_FALSE(f.ToolButtonVisible(f.HostSystemBtns[i]));
    }
    // These protocol buttons are in view from the start but cannot be pressed yet, while the
    // numbered host buttons are hidden.
    for (QToolButton* b :
         {f.mqBrowseBtn, f.mqPrintFormBtn, f.mqDeleteBtn, f.mqHardcopyBtn, f.mqUpdateBtn, f.mqExitBtn}) {
        EXPECT_TRUE(f.ToolButtonVisible(b)) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    // Shown by the host, a button reports its click with its Tag.
    // (Its keys go as key messages; without a port here the one of F5 is only logged as not sent.)
    mqBtns[7].ID = 1;
    mqBtns[7].numKeystrokes = 1;
    // The entry must be number 7 to match the Tag of the button clicked below. Its key list counts
    // from 1, so the single keystroke goes into Keys[1].
    mqBtns[7].Keys[1] = 269;
    HostMessages.MQMsgRawMode = false;
    f.SetToolButtonVisible(f.HostSystemBtns[7], true);
    // Qt's click does nothing on a disabled button, so the log line expected next also shows that
    // the host buttons are enabled.
    f.HostSystemBtns[7]->click();
    EXPECT_TRUE(Logged("mqFrameNotSent;Type=5;Len=26"));
    for (QAction* item : {f.FontsandColors1, f.FontsbasedonAttributes1, f.FontsbasedonColors1})
        EXPECT_FALSE(item->isVisible());
}

TEST_F(DEWindowTest, CreationTakesTheUserNameEmptiesTheSpecialFieldsAndDropsTheMenuTimerWhenAsked)
{
    // Leftover entries and a matching count, so the checks below can tell that creation clears
    // both and not just one of them.
    SpecialFields.SpecialDataEntryFields.resize(3);
    SpecialFields.DDdefCount = 3;
    // Creation acts on this request, so it has to be set before Create; the second half of the
    // test shows the timer staying when it is off.
    MainWindowSettings.DEMenuTimerRemovalPending = true;
    TDataEntryForm& f = Create();
    // The name depends on the machine that runs the test, so it is checked only for being there
    // and for being copied to the current user.
    EXPECT_FALSE(SessionState.NetworkUserName.empty());
    EXPECT_EQ(SessionState.CurrentUserName, SessionState.NetworkUserName);
    EXPECT_EQ(SpecialFields.DDdefCount, 0);
    EXPECT_TRUE(SpecialFields.SpecialDataEntryFields.empty());
    EXPECT_EQ(f.QadrikMenuTimer, nullptr);
    form.reset();
    ResetDEFormForTests();
    MainWindowSettings.DEMenuTimerRemovalPending = false;
    ASSERT_NE(Create().QadrikMenuTimer, nullptr);
    // The timer that stays is created stopped, with its interval of 3000 milliseconds already set.
    EXPECT_FALSE(form->QadrikMenuTimer->Enabled());
    EXPECT_EQ(form->QadrikMenuTimer->Interval(), 3000);
}

TEST_F(DEWindowTest, SizeFallsBackAndTheFormIsCentred)
{
    pf::Application().SetScreenSizeForTests(1281, 1024);
    AppSwitches.DEResizeable = true;
    // The width is not a number while the height is valid. One unusable value drops both: the
    // expected size is 800 x 600, not 800 x 700.
    WriteConfig("[Application]\nWindowWidth=wide\nWindowHeight=700\n");
    TDataEntryForm& f = Create();
    EXPECT_EQ(f.size(), QSize(800, 600));
    // (1281 - 800) / 2 = 240.5 goes to the even 240; (1024 - 600) / 2 = 212.
    EXPECT_EQ(f.pos(), QPoint(240, 212));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    form.reset();
    ResetDEFormForTests();
    AppSwitches.DEResizeable = false;
    EXPECT_FALSE(Create().windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(DEWindowTest, TheStatusBarAndTheSpeedButtonsHideAndShowAsTheLayoutAsks)
{
    TDataEntryForm& f = Create();
    // Qt reports a child as not visible while its window is hidden, so the form must be shown or
    // the checks for true below could not succeed.
    f.show();
    ASSERT_TRUE(f.DEStatusBar && f.Toolbar && f.DockBar);
    const int height = f.StatusBarHeight();
    EXPECT_GT(height, 0);
    f.HideStatusBar();
    EXPECT_FALSE(f.DEStatusBar->isVisible());
    EXPECT_EQ(f.StatusBarHeight(), height);  // a hidden bar keeps its height
    f.SetSpeedButtonsVisible(false);
    EXPECT_FALSE(f.Toolbar->isVisible());
    EXPECT_FALSE(f.DockBar->isVisible());
    f.SetSpeedButtonsVisible(true);
    EXPECT_TRUE(f.Toolbar->isVisible());
    EXPECT_TRUE(f.DockBar->isVisible());
    // This hides the button bar alone and leaves the dock bar, unlike
    // SetSpeedButtonsVisible(false), which took both away.
    f.HideToolbar();
    EXPECT_FALSE(f.Toolbar->isVisible());
    EXPECT_TRUE(f.DockBar->isVisible());
}

TEST_F(DEWindowTest, TheAppearanceButtonOpensTheAppearanceMenu)
{
    TDataEntryForm& f = Create();
    ASSERT_TRUE(f.AppearanceBtn);
    EXPECT_EQ(f.AppearanceBtn->menu(), f.AppearanceMenu());
    // With this mode Qt opens the menu as soon as the button is pressed, without a click action of
    // its own.
    EXPECT_EQ(f.AppearanceBtn->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(f.AppearanceMenu()->objectName(), QStringLiteral("AppearancePopupMenu"));
}

TEST_F(DEWindowTest, PrintItemsJoinTheSystemMenuOnlyWhenConfigured)
{
    // The system menu is filled during creation, so the setting is made before Create and the
    // second half needs a new form.
    MainWindowSettings.addPrintScreenToSystemMenu = true;
    Create();
    const std::vector<QString> with = SystemMenuCaptions();
    // A count of exactly 1 also catches an item that was added twice.
    EXPECT_EQ(std::count(with.begin(), with.end(), QString("Print &Screen")), 1);
    EXPECT_EQ(std::count(with.begin(), with.end(), QString("&Print Window")), 1);
    form.reset();
    ResetDEFormForTests();
    MainWindowSettings.addPrintScreenToSystemMenu = false;
    Create();
    const std::vector<QString> without = SystemMenuCaptions();
    EXPECT_EQ(std::count(without.begin(), without.end(), QString("Print &Screen")), 0);
}

// ---- show ------------------------------------------------------------------------------------------

TEST_F(DEWindowTest, ShowSetsTheTitleTheButtonsAndHidesTheRestingPlaces)
{
    MainWindowSettings.mqShowAppearanceBtn = true;
    Startup.HasWindowTitle = true;
    Startup.WindowTitle = "Branch 7";
    TDataEntryForm& f = Create();
    // Creation may have reached routines of its own; clearing here makes the later Reached check
    // speak about the show alone.
    reached.clear();
    // An overlay blocking is on when the form comes.
    InputBlocking.ScreenDisabled = true;
    InputBlocking.InputDisabled = true;
    f.show();
    EXPECT_TRUE(Logged("TDataEntryForm.FormShow"));
    EXPECT_EQ(pf::Application().Title(), QString("Branch 7"));
    EXPECT_TRUE(f.ToolButtonVisible(f.AppearanceBtn));
    EXPECT_FALSE(f.ToolButtonVisible(f.ShowCDEBtn));  // the designer is not enabled
    EXPECT_FALSE(f.DateMenuItem->isVisible());
    // The resting place is kept out of sight by its position and not by hiding it, since it must
    // hold the focus, as checked below, and a hidden widget could not.
    EXPECT_EQ(f.CursorRestingPlace->x(), 3000);
    EXPECT_EQ(f.SavedKeyStrokesEdit->x(), 3000);
    // The overlay ends, the resting place takes the focus, then the pass runs.
    EXPECT_FALSE(InputBlocking.ScreenDisabled);
    // Read once, so the iterators returned by both searches point into the same vector and can be
    // compared for order.
    const std::vector<std::string> lines = TextLogLines();
    auto lineOf = [&lines](const std::string& text) {
        return std::find_if(lines.begin(), lines.end(), [&text](const std::string& line) {
            return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
        });
    };
    // A missing line gives the end iterator. Without these two checks a missing ActivateCRP would
    // still count as coming after HideTransparentForm.
    ASSERT_NE(lineOf("HideTransparentForm"), lines.end());
    ASSERT_NE(lineOf("ActivateCRP"), lines.end());
    EXPECT_LT(lineOf("HideTransparentForm"), lineOf("ActivateCRP"));
    EXPECT_EQ(f.focusWidget(), f.CursorRestingPlace);
    EXPECT_FALSE(Reached("TDataEntryForm.ShowEmbeddedHTML"));
    f.hide();

    // The Halbek family keeps the application title; a Unibol sign-on screen gets its page.
    pf::Application().SetTitle("Kept");
    Families.HalbekSwitch = true;
    Families.AppTypeCode = 2;
    MainWindowSettings.mqShowAppearanceBtn = false;
    const std::string row1 = "   SIGN ON   ";
    // Screen rows and columns count from 1, so index 0 goes to column 1 and the S of the text, at
    // index 3, lands in column 4.
    for (size_t i = 0; i < row1.size(); ++i)
        Screen.CurrScreenChars(1, static_cast<int>(i) + 1) = static_cast<unsigned char>(row1[i]);
    // The same form is shown a second time, so the title, button and page decisions are shown to
    // be made at each show from the current settings, not once at creation.
    f.show();
    EXPECT_EQ(pf::Application().Title(), QString("Kept"));
    EXPECT_FALSE(f.ToolButtonVisible(f.AppearanceBtn));
    EXPECT_TRUE(Logged("ShowEmbeddedHTML"));
}

// ---- close -----------------------------------------------------------------------------------------

TEST_F(DEWindowTest, CloseUnderHalbekTellsTheHostAndStartsTheCountdown)
{
    Families.HalbekSwitch = true;
    TGUIform* main = new TGUIform();
    pf::Application().AdoptForm(main);
    auto tcp = std::make_unique<FakeTcpPort>();
    // Ownership moves to SessionPorts on the next line. This plain pointer stays usable until the
    // port is reset at the end of the test.
    FakeTcpPort* ws = tcp.get();
    SessionPorts.ApdWinsockPort1 = std::move(tcp);
    ws->Trace().SetLogFileName(AppPath("ws.log"));
    ws->Open();
    CreateSessionTimers(*main);
    // Any value other than 0 will do; it proves that the close starts the count afresh.
    DisconnectCountdown.DisconnectTicks = 7;
    FormAnswerer forms;
    TDataEntryForm& f = Create();
    f.show();
    // The close is refused and the form stays in view, while the host is told and the warning
    // timer runs.
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(forms.Count(), 0);  // no exit warning
    // The literal is split after each \xFD because C and F are hexadecimal digits too and would be
    // read as part of the escape.
    EXPECT_EQ(ws->Sent, std::string("\xFD"
                                    "C\xFD"
                                    "FormClose\xFE\r"));
    EXPECT_EQ(DisconnectCountdown.DisconnectTicks, 0);
    ASSERT_NE(SessionTimers.WarningMsgTimer, nullptr);
    EXPECT_TRUE(SessionTimers.WarningMsgTimer->Enabled());
    EXPECT_EQ(SessionTimers.WarningMsgTimer->Interval(), 1000);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // An override cursor belongs to the whole application, so the wait cursor set by the close
    // would otherwise last into the next tests.
    pf::Application().SetWaitCursor(false);
    // The timers were created on the main form, so they are freed while it still exists.
    FreeSessionTimers();
    SessionPorts.ApdWinsockPort1.reset();
    // Deleting a null pointer does nothing, so this line holds whether or not a warning window was
    // made.
    delete DisconnectWarning.data();
    delete main;
}

TEST_F(DEWindowTest, CloseAsksTheExitWarning)
{
    struct TCase
    {
        bool Trequa;
        const char* Button;  // null: no warning is asked
        bool Closes;
    };
    // Trequa refuses the close without asking. For the others the answer decides: ReturnBtn keeps
    // the form open and EmergencyExitBtn closes it.
    const TCase cases[] = {
        {true, nullptr, false}, {false, "ReturnBtn", false}, {false, "EmergencyExitBtn", true}};
    for (const TCase& c : cases) {
        form.reset();
        ResetDEFormForTests();
        // GUIformIsClosing is checked in each case, so the session state must start from its
        // defaults and not from the case before.
        SessionState = TSessionState{};
        Families.Trequaapp = c.Trequa;
        TGUIform* main = new TGUIform();
        pf::Application().AdoptForm(main);
        main->show();
        FormAnswerer forms;
        // The warning is shown and answered inside close(), so the click has to be waiting before
        // close is called.
        if (c.Button) forms.QueueClick(c.Button);
        TDataEntryForm& f = Create();
        f.show();
        SCOPED_TRACE(c.Button ? c.Button : "Trequa");
        EXPECT_EQ(f.close(), c.Closes);
        EXPECT_EQ(f.isVisible(), !c.Closes);
        EXPECT_EQ(forms.Count(), c.Button ? 1 : 0);
        if (c.Button) {
            EXPECT_EQ(forms.Captions()[0], QString("Exit Warning"));
        }
        EXPECT_EQ(pf::Application().FindForm<TExitWarningForm>(), nullptr);  // freed after its show
        // The main window's own close runs only after an emergency exit.
        EXPECT_EQ(SessionState.GUIformIsClosing, c.Closes);
        EXPECT_EQ(main->isVisible(), !c.Closes);
        delete main;
    }
}

// ---- system commands -------------------------------------------------------------------------------

TEST_F(DEWindowTest, SystemCommands)
{
    struct TCase
    {
        int Command;
        bool PrintItems, Resizeable, SingleButton;
        int ScreenWidth;
        bool Handled;
        const char* Log;      // null: nothing logged
        const char* Reaches;  // null: nothing reached
        bool Captures = false;  // a window capture is asked for
    };
    // SC_Minimize is logged either way but handled here only with a single task bar button;
    // SC_ScreenSave is logged and still passed on. Windows uses the low four bits of a system
    // command for itself, so SC_PrintWindow + 3 must be recognised as SC_PrintWindow.
    const TCase cases[] = {
        {SC_PrintScreen, true, false, true, 1280, true, "DataEntryForm-SC_PRINTSCREEN", nullptr, true},
        {SC_PrintWindow + 3, true, false, true, 1280, true, "DataEntryForm-SC_PRINTWINDOW", nullptr, true},
        // Without the items the command goes to the default handling.
        {SC_PrintScreen, false, false, true, 1280, false, nullptr, nullptr},
        {SC_Minimize, true, false, true, 1280, true, "DataEntryForm-SC_MINIMIZE", nullptr},
        {SC_Minimize, true, false, false, 1280, false, "DataEntryForm-SC_MINIMIZE", nullptr},
        {SC_Restore, true, false, true, 1280, true, "DataEntryForm-SC_RESTORE", nullptr},
        {SC_ScreenSave, true, false, true, 1280, false, "DataEntryForm-SC_SCREENSAVE", nullptr},
        {SC_Maximize, true, false, true, 1280, false, nullptr, nullptr},
    };
    for (const TCase& c : cases) {
        form.reset();
        ResetDEFormForTests();
        MainWindowSettings.addPrintScreenToSystemMenu = c.PrintItems;
        AppSwitches.DEResizeable = c.Resizeable;
        AppSwitches.SingleTaskBarBtn = c.SingleButton;
        pf::Application().SetScreenSizeForTests(c.ScreenWidth, 1024);
        TDataEntryForm& f = Create();
        // Drops what creation reached. Reaches is null in every row, so the command itself must
        // leave the list empty.
        reached.clear();
        SCOPED_TRACE(testing::Message() << std::hex << c.Command);
        EXPECT_EQ(f.WMSysCommand(c.Command), c.Handled);
        if (c.Log) {
            EXPECT_TRUE(Logged(c.Log));
        }
        EXPECT_EQ(reached.empty(), c.Reaches == nullptr);
        if (c.Reaches) {
            EXPECT_TRUE(Reached(c.Reaches));
        }
        EXPECT_EQ(ScreenCapture.CapturePending, c.Captures);
        if (c.Captures) {
            // Both print commands ask for a capture, and the key mode tells them apart: true for
            // the screen, false for the window.
            EXPECT_EQ(ScreenCapture.CaptureKeyMode, c.Command == SC_PrintScreen);
        }
        // A capture left pending would make the next case, which may expect none, fail.
        ResetScreenCaptureForTests();
    }
    EXPECT_FALSE(Logged("DataEntryForm-SC_MAXIMIZE"));
}

TEST_F(DEWindowTest, MaximiseChoosesTheScreenSizeSettingsByTheScreenWidth)
{
    struct TCase
    {
        bool Resizeable;
        int ScreenWidth;
        const char* Stored;  // [Application] LargeScreen afterwards
    };
    // The limit is 1000 pixels of width: 1000 counts as a large screen and 999 does not. A form
    // that cannot be resized stores nothing, whatever the width.
    const TCase cases[] = {{true, 1000, "True"}, {true, 999, "False"}, {false, 1280, ""}};
    for (const TCase& c : cases) {
        form.reset();
        ResetDEFormForTests();
        // The file is emptied for each case; otherwise the last one would read the "False" stored
        // by the case before it instead of an empty value.
        WriteConfig("");
        AppSwitches.DEResizeable = c.Resizeable;
        pf::Application().SetScreenSizeForTests(c.ScreenWidth, 800);
        TDataEntryForm& f = Create();
        // The default maximise follows in every case.
        EXPECT_FALSE(f.WMSysCommand(SC_Maximize)) << c.ScreenWidth;
        EXPECT_EQ(ConfigIni().ReadString("Application", "LargeScreen", ""), c.Stored) << c.ScreenWidth;
    }
}

// ---- moves -----------------------------------------------------------------------------------------

TEST_F(DEWindowTest, MovesTakeTheFollowingWindowsAlongUnlessTheMainWindowMovesTheForm)
{
    TGUIform* main = new TGUIform();
    pf::Application().AdoptForm(main);
    auto* browser = new TBrowseForm();
    pf::Application().AdoptForm(browser);
    browser->resize(400, 300);
    IdleMachine.InitThreadDone = true;
    TDataEntryForm& f = Create();
    f.show();
    f.move(100, 50);
    EXPECT_TRUE(DEForm.DEFormMoved);
    EXPECT_TRUE(Logged("DataEntryForm.FormMove"));
    EXPECT_EQ(main->pos(), f.pos());
    // The flag marks a form as being moved by another one, as the test does with f further down.
    // It must be off again afterwards, or the main window's next move would still look like a
    // carried one.
    EXPECT_FALSE(main->BeingMoved);
    // The browser is centred over the form, not put at its corner. For a form of 800 x 600 at
    // (100, 50), a browser of 400 x 300 goes to (300, 200).
    EXPECT_EQ(browser->pos(), QPoint(f.x() + (f.width() - 400) / 2, f.y() + (f.height() - 300) / 2));
    EXPECT_FALSE(browser->BeingMoved);
    EXPECT_TRUE(Reached("TMSGform.Visible"));
    EXPECT_TRUE(Reached("THTMLpop1Form.Visible"));
    EXPECT_TRUE(Reached("TSLForm.Visible"));

    // Moved by the main window: nothing else moves.
    const QPoint mainAt = main->pos();
    f.BeingMoved = true;
    f.move(300, 200);
    f.BeingMoved = false;
    EXPECT_TRUE(Logged("DataEntryForm.FormMove-ignored"));
    EXPECT_EQ(main->pos(), mainAt);

    // After a drop only the moved flag is kept.
    DEForm.DEFormMoved = false;
    SessionState.ConnectionLost = true;
    f.move(10, 10);
    EXPECT_TRUE(DEForm.DEFormMoved);
    EXPECT_EQ(main->pos(), mainAt);
    delete browser;
    delete main;
}

TEST_F(DEWindowTest, MenuCharIsSwallowedOnlyAfterAnAltKeyWentToTheHost)
{
    TDataEntryForm& f = Create();
    EXPECT_FALSE(f.WMMenuChar());
    // The flag serves for one answer: the first call returns true and clears it, and the call
    // after that returns false again.
    f.AltKeySent = true;
    EXPECT_TRUE(f.WMMenuChar());
    EXPECT_FALSE(f.AltKeySent);
    EXPECT_FALSE(f.WMMenuChar());
}

// ---- parameters ------------------------------------------------------------------------------------

class DEParametersTest : public DEWindowTest
{
protected:
    // The name goes into one list and "name=value" into the other, as the key map holds them: Key1
    // becomes "Key1=9,6,<ESC>[Z". Both are needed for an entry to be found.
    void AddKey(const std::string& name, const std::string& value)
    {
        KeyMap.KeyMapNames.Add(name);
        KeyMap.KeyMapValues.Add(name + "=" + value);
    }
};

TEST_F(DEParametersTest, KeySequencesFromTheKeyMap)
{
    AddKey("Key1", "9,6,<ESC>[Z");
    AddKey("Key2", "46,14,<ESC>[3~");
    AddKey("Key3", "46,14,second");
    KeyMap.FunctionKeyTable[5] = "F5seq";
    // Marks the table as complete, so the sequence put into slot 5 by hand is taken as it stands.
    KeyMap.FunctionKeyTableBuilt = true;
    WriteConfig(
        "[Keys]\nMoveDown=<F5>x<F12>\nMoveUp=<CR>\n[TerminalMode]\nFieldByNumberDelimiter=<SPACE>:\n");
    TDataEntryForm& f = Create();
    DialogRecorder dialogs;
    f.InitParameters();
    const TDEParameters& p = DEParameters;
    EXPECT_EQ(p.DelKeySequence, "\x1b[3~");  // the first of the two Delete entries
    EXPECT_EQ(p.EnterKeySequence, "\x1b\x1b"
                                  "KEn");
    EXPECT_EQ(p.MoveDown, "F5seqx<F12>");  // the one-digit token only
    EXPECT_EQ(p.MoveUp, "\r");
    EXPECT_EQ(p.BackTabSequence, "\x1b[Z");  // key tokens expanded
    EXPECT_EQ(p.FieldByNumberDelimiter, " :");
    // The <F12> left standing in MoveDown is not reported to the user.
    EXPECT_EQ(dialogs.Count(), 0);

    // A second call changes nothing, whatever the configuration says now.
    WriteConfig("[Keys]\nMoveDown=<TAB>\n");
    // The parameters are set up once. Tests that need another setup put DEParameters back to its
    // start values before calling again.
    f.InitParameters();
    EXPECT_EQ(DEParameters.MoveDown, "F5seqx<F12>");
}

TEST_F(DEParametersTest, AFunctionKeyWithoutASequenceIsReportedAndStays)
{
    KeyMap.FunctionKeyTableBuilt = true;
    // No sequence was entered for any of the three numbers, and each is the whole value of its
    // setting.
    for (const char* token : {"<F7>", "<F0>", "<F25>"}) {
        form.reset();
        ResetDEFormForTests();
        DEParameters = TDEParameters{};
        WriteConfig(std::string("[Keys]\nMoveDown=") + token + "\n");
        // A new recorder for each token starts its count at 0, so exactly one message must come
        // from each setup.
        DialogRecorder dialogs;
        Create().InitParameters();
        EXPECT_EQ(DEParameters.MoveDown, token);
        ASSERT_EQ(dialogs.Count(), 1) << token;
        // Takes the digits out of the token by dropping "<F" in front and ">" behind: "<F25>" has
        // 5 characters, so 2 are taken from position 2, giving "25".
        const std::string n = std::string(token).substr(2, std::string(token).size() - 3);
        EXPECT_EQ(
            dialogs.Last().text.toStdString(),
            "The specified Function Key \"F" + n +
                " does not \rhave a valid keyboard mapping.\r\rPlease restart this program and click on "
                "\"Application Configuration Table\", click on the \"Set Keyboard Mapping\" button and "
                "correct the problem.");
    }
}

TEST_F(DEParametersTest, UnibolMovesAreFixed)
{
    Families.AppTypeCode = 2;
    // A configured move key that must lose: for this application type the fixed sequences are used
    // and the setting is ignored.
    WriteConfig("[Keys]\nMoveDown=<TAB>\n");
    Create().InitParameters();
    EXPECT_EQ(DEParameters.MoveDown, "\x1b\x1b"
                                     "KFa");
    EXPECT_EQ(DEParameters.MoveUp, "\x1b\x1b"
                                   "KFb");
}

TEST_F(DEParametersTest, EditFieldAttribute)
{
    struct TCase
    {
        const char* Ini;
        bool Kwerin, SpeedWare;
        int Expected;
    };
    // The mask is a sum: Blink 1, Inverse 2, Bold 4, Underline 16. Bold Underline gives 4 + 16 =
    // 20, and Inverse,Blink gives 2 + 1 = 3, so a space and a comma both separate names. A
    // configured attribute beats the family, as the second row shows for Kwerin; with nothing
    // configured Kwerin gets 20, SpeedWare 18 and the rest 2.
    const TCase cases[] = {
        {"[InputFields]\nAttribute=Bold Underline\n", false, false, 20},
        {"[InputFields]\nAttribute=Inverse,Blink\n", true, false, 3},
        {"", true, false, 20},
        {"", false, true, 18},
        {"", false, false, 2},
        {"[Keys]\nEditFieldType=Underline\n", false, false, 16},
        {"[Keys]\nEditFieldType=Blink\n", false, false, 1},
        {"[Keys]\nEditFieldType=Bracket\n", false, false, 0},  // unchanged from its start value
    };
    for (const TCase& c : cases) {
        form.reset();
        ResetDEFormForTests();
        DEParameters = TDEParameters{};
        // Starting from 0 keeps one case's mask out of the next, and is what the Bracket row
        // relies on to show that nothing was written.
        FinderSettings.InputFieldAttribMask = 0;
        Families.Kwerinapp = c.Kwerin;
        Families.SpeedWare = c.SpeedWare;
        WriteConfig(c.Ini);
        Create().InitParameters();
        EXPECT_EQ(FinderSettings.InputFieldAttribMask, c.Expected) << c.Ini << c.Kwerin << c.SpeedWare;
    }
}

TEST_F(DEParametersTest, ScreenFontsSwitchesAndTheStatusBar)
{
    WriteConfig("[Fonts]\nDataEntryScreenFontName=Arial\nDataEntryScreenFontHeight=-20\n"
                "DataEntryScreenFontBold=true\nDataEntryScreenFontItalic=True\n"
                "DataEntry132ScreenFont=0|-12|Arial Narrow|0|96|9|nnnn\n"
                "[InputFields]\nExactAttribute=True\n[Colors]\nTrimbelColor=True\n");
    IdleMachine.ShowDateTimeInDE = true;
    TDataEntryForm& f = Create();
    f.InitParameters();
    const TFontDesc& s = DEAppearance.DEScreenFont;
    EXPECT_EQ(s.Name, "Arial");
    EXPECT_EQ(s.Height, -20);
    EXPECT_FALSE(s.Bold);  // "true" is not "True"
    EXPECT_TRUE(s.Italic);
    // The font for 132 columns comes as one value with parts divided by bars, and the name is its
    // third part.
    EXPECT_EQ(DEAppearance.CondensedScreenFont.Name, "Arial Narrow");
    EXPECT_TRUE(DEParameters.ExactAttribute);
    EXPECT_TRUE(FinderSettings.TrimbelColor);
    // The form was never shown, so isVisible would be false in any case; isHidden tells whether
    // the bar itself was hidden.
    EXPECT_FALSE(f.DEStatusBar->isHidden());
    // The two panels share 800 pixels, 600 for the first and 200 for the second.
    EXPECT_EQ(f.DEStatusPanels[0]->width(), 600);
    EXPECT_EQ(f.DEStatusPanels[1]->width(), 200);
    // The screen font reached the panels (ApplyUpdatedDEfont).
    EXPECT_EQ(DEForm.DEPanels[1]->font(), DEQFont(s));
    // The configured pop-up items were set up: the form pop-up's 25 and its function-key items come
    // before its three font items.
    EXPECT_EQ(f.DEFormPopup->actions().size(), 49 + 3);
    // Counting from 0, the form's own items take 0 to 24, the function keys 25 to 48 and the fonts
    // 49 to 51, so 48 is the last function key.
    EXPECT_EQ(f.DEFormPopup->actions()[48]->text(), "SF12");
}

}  // namespace
