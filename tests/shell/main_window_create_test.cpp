/*
 * These tests check what creating the main window makes of the configuration file: settings spread
 * over several shared records, the terminal's colour and modes, timers, menus and buttons. The
 * pattern is to write an ini text, run FormCreate on a window and compare the shared records and
 * the window with the expected values. Routines that are not built yet report their names to an
 * observer, so a test can tell whether the creation got as far as calling them. The records are
 * global, so a test that tries several configurations calls SetUp again before each further one,
 * and anything to be preset goes between that SetUp and the creation.
 */
#include "support/bool_settings.h"
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include "platform/text/string_list.h"
#include "screen/finder_settings.h"
#include "services/file_helpers.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/startup_values.h"
#include "services/screen_capture.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/raw_terminal.h"
#include "session/receive_ring.h"
#include "session/session_terminal.h"
#include "session/session_timers.h"
#include "session/terminal_buffer.h"
#include "session/terminal_window.h"
#include "session/trigger_settings.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPalette>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The fixture holds one window per test, built with the fixture and so before the first SetUp
// runs. A repeated SetUp does not replace it: the next Create runs FormCreate again on the same
// window, which must then overwrite what the earlier configuration left there.
class MainWindowCreateTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Cleared after the base set-up because SetUp may be called again without a TearDown. The
        // earlier observer is then still installed while the base runs, and names it records there
        // would count for the next configuration.
        reached.clear();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed; a later report would otherwise write into a vector that no longer exists.
        // Removing it first also keeps the base tear-down out of the record.
        selvane::SetNotYetBuiltObserver({});
        ShellFixture::TearDown();
    }
    void Create(const std::string& ini)
    {
        // The ini must be in place before FormCreate, which takes the settings from it. The window
        // is created here but not shown.
        WriteConfig(ini);
        form.FormCreate();
    }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }

    // Declared before the window, so it is constructed first and destroyed after it.
    DialogRecorder dialogs;
    TGUIform form;
    std::vector<std::string> reached;
};

// Each row gives the section, the key, the value expected when the key is absent and a getter for
// the field it fills. A key that fills two fields has a row for each: UseTermModePanel must reach
// both RawTerminal and the saved copy in MainWindowSettings, and SoundBell both the terminal
// buffer's state and BellSoundOn.
std::vector<BoolCase> BoolCases()
{
    // m refers to the global record, so the getters read the fields when they are called, after a
    // creation, and not as they were when the list was built.
    TMainWindowSettings& m = MainWindowSettings;
    return {
        {"Application", "UseMarquenColorsInBrowse", true, [&m] { return m.UseMarquenColorsInBrowse; }},
        {"Application", "mqSuppressStatusBtns", false, [&m] { return m.mqSuppressStatusBtns; }},
        {"Application", "mqUseBevelsForProtectedFields", true,
         [&m] { return m.mqUseBevelsForProtectedFields; }},
        {"Application", "mqAddComputerNameToLogin", false, [&m] { return m.mqAddComputerNameToLogin; }},
        {"Application", "mqShowAppearanceBtn", false, [&m] { return m.mqShowAppearanceBtn; }},
        {"Connection", "Jovikapp", false, [] { return Families.Jovikapp; }},
        {"Keys", "AutoReconnect", false, [] { return TrigSettings.AutoReconnect; }},
        {"Menus", "UseStripMenus", false, [&m] { return m.UseStripMenus; }},
        {"Connection", "Brumelapp", false, [] { return Families.Brumelapp; }},
        {"Menus", "UseQadrikCustomHTML", false, [] { return CustomHTMLMapping.UseQadrikCustomHTML; }},
        {"Menus", "AutoHTMLmenu", false, [] { return DataArrival.AutoHTMLmenu; }},
        {"InputFields", "InvertCaseInEditFields", false, [&m] { return m.InvertCaseInEditFields; }},
        {"InputFields", "ForceUpperCase", false, [] { return Families.ForceUpperCase; }},
        {"Menus", "BuildHTMLHeader", false, [&m] { return m.BuildHTMLHeader; }},
        {"Menus", "ShowMenuInBrowser", false, [] { return DataArrival.ShowMenuInBrowser; }},
        {"Menus", "MenuInputFieldExists", false, [&m] { return m.MenuInputFieldExists; }},
        {"Menus", "ShowMenuInputField", false, [] { return Families.ShowMenuInputField; }},
        {"Menus", "ShowActionKeys", false, [&m] { return m.ShowActionKeys; }},
        {"Menus", "RemoveMenuScreenEndKey", false, [&m] { return m.RemoveMenuScreenEndKey; }},
        {"Menus", "PassKeysThruHTML", false, [&m] { return m.PassKeysThruHTML; }},
        {"Menus", "CascadingMenusInBox", false, [&m] { return m.CascadingMenusInBox; }},
        {"Menus", "MenuInBox", false, [&m] { return m.MenuInBox; }},
        {"TerminalMode", "UseTermModePanel", true, [] { return RawTerminal.UseTermModePanel; }},
        {"TerminalMode", "UseTermModePanel", true, [&m] { return m.UseTermModePanelSaved; }},
        {"TerminalMode", "Persistent", false, [] { return Startup.TermModePersistent; }},
        {"Application", "SoundBell", true, [] { return TermBufferState.SoundBell; }},
        {"Application", "SoundBell", true, [&m] { return m.BellSoundOn; }},
        {"Application", "PrintKey2000", false, [&m] { return m.PrintKey2000; }},
        {"Application", "PrintScreenRequestOnly", false, [&m] { return m.PrintScreenRequestOnly; }},
        {"TerminalMode", "AutoWrap", true, [] { return Terminal1.AutoWrap; }},  // the terminal's own
        {"TerminalMode", "UseFieldNumber", false, [&m] { return m.UseFieldNumber; }},
        {"Menus", "addPrintScreenToSystemMenu", true, [&m] { return m.addPrintScreenToSystemMenu; }},
        {"Menus", "addPrintScreenToCustomScreenPopupMenu", false,
         [&m] { return m.addPrintScreenToCustomScreenPopupMenu; }},
    };
}

TEST_F(MainWindowCreateTest, EveryBooleanHasItsDefaultAndIsOnOnlyForTrue)
{
    // The null pointer stands for an absent key, which gives the default. Of the texts only the
    // exact "True" switches a setting on, so AutoWrap, on by default, is off for "true", "1" and
    // an empty value.
    ExpectBoolSettings(BoolCases(), {nullptr, "True", "true", "TRUE", "False", "1", ""},
                       [this](const std::string& ini) {
                           // A full tear-down comes before each set-up here. The first call closes
                           // the set-up the test framework made, and the framework's own tear-down
                           // closes the last one, so the pairs stay balanced.
                           TearDown();
                           SetUp();
                           Create(ini);
                       });
}

TEST_F(MainWindowCreateTest, NumbersAndTextsWithTheirDefaults)
{
    Create("");
    EXPECT_EQ(IdleMachine.mqMsgTimeutTimeInMS, 500);
    EXPECT_EQ(MainWindowSettings.ProgressBarMinimumFileSize, 50000);
    EXPECT_EQ(Terminal1.BackgroundColor, -2147483633);
    // The response strings are numbered from 1 as in their ini keys, AutoResponseString1 to
    // AutoResponseString4, so index 0 is left out.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(DataArrival.AutoResponseString[i], "");
    EXPECT_EQ(MainWindowSettings.FieldNumberPrompt, "");
    EXPECT_EQ(MainWindowSettings.FieldNumberPromptRow, 0);

    SetUp();
    Create("[Application]\nmqMsgTimeutTimeInMS=250\nProgressBarMinimumFileSize=1000\n"
           "[Colors]\nTerminalColor=255\n"
           "[Keys]\nAutoResponseString1=yes\nAutoResponseString4=^M\n");
    EXPECT_EQ(IdleMachine.mqMsgTimeutTimeInMS, 250);
    EXPECT_EQ(MainWindowSettings.ProgressBarMinimumFileSize, 1000);
    EXPECT_EQ(Terminal1.BackgroundColor, 255);
    EXPECT_EQ(DataArrival.AutoResponseString[1], "yes");
    // Keys 1 and 4 are given and 2 is not: each string is read by its own number, and a gap does
    // not shift the later ones down.
    EXPECT_EQ(DataArrival.AutoResponseString[2], "");
    EXPECT_EQ(DataArrival.AutoResponseString[4], "^M");

    // A value that is not a whole number gives the integer default.
    SetUp();
    Create("[Application]\nmqMsgTimeutTimeInMS=abc\nProgressBarMinimumFileSize=1.5\n");
    EXPECT_EQ(IdleMachine.mqMsgTimeutTimeInMS, 500);
    // 1.5 is not cut to 1: text that is not wholly an integer counts as no value, so the result is
    // 50000.
    EXPECT_EQ(MainWindowSettings.ProgressBarMinimumFileSize, 50000);
}

// [Colors] TerminalColor is the terminal control's colour from the window's creation on, without the
// Appearance command; a control made later takes it too. Where the control has no host screen, it shows it.
TEST_F(MainWindowCreateTest, TheTerminalShowsItsConfiguredColourFromTheStart)
{
    Create("[Colors]\nTerminalColor=255\n");  // 0x00BBGGRR: red
    ASSERT_NE(Terminal1.Window, nullptr);
    EXPECT_EQ(Terminal1.Window->palette().color(QPalette::Window), QColor(255, 0, 0));
    // Without a buffer there is no host screen to draw, so the pixel in the middle of the grabbed
    // picture is the background itself. The palette check above could pass even if the painting
    // ignored the palette.
    Terminal1.Window->SetBuffer(nullptr);
    const QImage shown = Terminal1.Window->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(255, 0, 0));

    // FormCreate is not called for this second window, so the colour has to be there as soon as
    // the window is constructed.
    TGUIform later;
    ASSERT_NE(Terminal1.Window, nullptr);
    EXPECT_EQ(Terminal1.Window->palette().color(QPalette::Window), QColor(255, 0, 0));
}

TEST_F(MainWindowCreateTest, DesignerOnlyForBlueAndItsButtonOnlyInAdminMode)
{
    struct Case
    {
        const char* Value;
        bool Admin;
        bool Enabled;
        bool ButtonVisible;
    };
    // The value must be "blue" in exactly that case: "Blue" and "True" leave the designer off even
    // in admin mode. The button needs both conditions, so "blue" without admin mode enables the
    // designer but shows no button.
    for (const Case& c : {Case{"True", true, false, false}, Case{"blue", false, true, false},
                          Case{"blue", true, true, true}, Case{"Blue", true, false, false}}) {
        SetUp();
        // Set after SetUp and before Create, because the creation works out the button's
        // visibility from it.
        MainWindowSettings.AdminMode = c.Admin;
        Create(std::string("[Application]\nDesigner=") + c.Value + "\n");
        EXPECT_EQ(MainWindowSettings.DesignerEnabled, c.Enabled) << c.Value << c.Admin;
        EXPECT_EQ(MainWindowSettings.DesignerBtnVisible, c.ButtonVisible) << c.Value << c.Admin;
    }
}

TEST_F(MainWindowCreateTest, DestructiveBackSpaceOffOnlyForFalseExactly)
{
    // This is the reverse of the other switches: anything but the exact "False" leaves it on, so
    // "false" in small letters does not turn it off.
    for (const auto& [value, on] : std::vector<std::pair<const char*, bool>>{
             {nullptr, true}, {"False", false}, {"false", true}, {"FALSE", true}, {"True", true}}) {
        SetUp();
        Create(value ? std::string("[TerminalMode]\nDestructiveBackSpace=") + value + "\n" : "");
        EXPECT_EQ(Terminal1.DestructiveBackspace, on) << (value ? value : "(absent)");
    }
}

TEST_F(MainWindowCreateTest, TerminalSettingsReachTheTerminalBuffer)
{
    Create("[TerminalMode]\nDestructiveBackSpace=False\nAutoWrap=True\n");
    // The buffer is made after the settings were read, so they must have been kept in Terminal1
    // and handed over as the buffer is created.
    ASSERT_TRUE(CreateTerminal1(25, 80));
    EXPECT_FALSE(Terminal1.Buffer->DestructiveBackspace);
    EXPECT_TRUE(Terminal1.Buffer->AutoWrap);

    // A terminal that exists already takes them at once.
    SetUp();
    // Here the order is turned round: the buffer exists before FormCreate, which must therefore
    // pass the settings on to it as well as keep them.
    ASSERT_TRUE(CreateTerminal1(25, 80));
    // DestructiveBackSpace is absent and stays on, while AutoWrap goes off although its default is
    // on, because "true" is not the exact "True".
    Create("[TerminalMode]\nAutoWrap=true\n");
    EXPECT_TRUE(Terminal1.Buffer->DestructiveBackspace);
    EXPECT_FALSE(Terminal1.Buffer->AutoWrap);
}

TEST_F(MainWindowCreateTest, PrintKey2000ForcesPrintScreenRequestOnly)
{
    // PrintScreenRequestOnly is explicitly False here, so the result shows that PrintKey2000
    // overrides the key and does not merely change its default.
    Create("[Application]\nPrintKey2000=True\nPrintScreenRequestOnly=False\n");
    EXPECT_TRUE(MainWindowSettings.PrintScreenRequestOnly);
}

TEST_F(MainWindowCreateTest, FieldNumberKeysReadOnlyWithUseFieldNumber)
{
    // UseFieldNumber is absent and so off: both keys are ignored, and the fields keep the empty
    // text and 0 even though the ini gives values.
    Create("[TerminalMode]\nfieldNumberPrompt=Field:\nfieldNumberPromptRow=24\n");
    EXPECT_EQ(MainWindowSettings.FieldNumberPrompt, "");
    EXPECT_EQ(MainWindowSettings.FieldNumberPromptRow, 0);

    SetUp();
    Create("[TerminalMode]\nUseFieldNumber=True\n");
    // With the switch on and no prompt key, the prompt becomes the text "False", not an empty
    // string. Code that tests for a missing prompt has to allow for both.
    EXPECT_EQ(MainWindowSettings.FieldNumberPrompt, "False");
    EXPECT_EQ(MainWindowSettings.FieldNumberPromptRow, 0);

    SetUp();
    Create("[TerminalMode]\nUseFieldNumber=True\nfieldNumberPrompt=Field:\nfieldNumberPromptRow=24\n");
    EXPECT_EQ(MainWindowSettings.FieldNumberPrompt, "Field:");
    EXPECT_EQ(MainWindowSettings.FieldNumberPromptRow, 24);
}

TEST_F(MainWindowCreateTest, JovikCreatesThePopupFormAndReadsNewJovik)
{
    // newJovik alone has no effect. It is read only when Jovikapp is on, and the same switch
    // decides whether the popup form is created.
    Create("[Connection]\nnewJovik=True\n");
    EXPECT_FALSE(FinderSettings.newJovik);
    EXPECT_FALSE(Reached("THTMLpop1Form.Create"));

    SetUp();
    Create("[Connection]\nJovikapp=True\nnewJovik=True\n");
    EXPECT_TRUE(FinderSettings.newJovik);
    EXPECT_TRUE(Reached("THTMLpop1Form.Create"));
}

TEST_F(MainWindowCreateTest, SystemMenuItemsByDefault)
{
    // The separator, then the two capture commands with their command ids; their command goes to the
    // window's system-command handling.
    {
        // This test uses windows of its own instead of the fixture's, so the menu checked below
        // has been through a single FormCreate. The block destroys the first window before the
        // set-up for the second configuration.
        WriteConfig("");
        TGUIform shown;
        shown.FormCreate();
        const QList<QAction*> items = shown.SystemMenu->actions();
        ASSERT_EQ(items.size(), 3);
        EXPECT_TRUE(items[0]->isSeparator());
        EXPECT_EQ(items[1]->text(), QStringLiteral("Print &Screen"));
        EXPECT_EQ(items[1]->data().toInt(), 256);
        EXPECT_EQ(items[2]->text(), QStringLiteral("&Print Window"));
        EXPECT_EQ(items[2]->data().toInt(), 272);
        // Triggering the item stands in for the user's choice. It is enough that the capture is
        // marked as pending; the test does not wait for a picture.
        items[2]->trigger();
        EXPECT_TRUE(ScreenCapture.CapturePending);
    }
    SetUp();
    WriteConfig("[Menus]\naddPrintScreenToSystemMenu=False\n");
    TGUIform without;
    without.FormCreate();
    // The separator goes too: with the switch off nothing at all is added to the menu.
    EXPECT_TRUE(without.SystemMenu->actions().isEmpty());
}

TEST_F(MainWindowCreateTest, WorkListAndSnapshotButtonComeWithTheWindow)
{
    // Constructing the window does not make the work list; FormCreate does. Code that runs between
    // the two has to expect a null pointer.
    EXPECT_EQ(form.NavFromTEList, nullptr);
    EXPECT_FALSE(form.SnapshotLogfileBtn->isVisible());
    Create("");
    ASSERT_NE(form.NavFromTEList, nullptr);
    EXPECT_EQ(form.NavFromTEList->Count(), 0);
    EXPECT_TRUE(form.SnapshotLogfileBtn->isVisible());
}

TEST_F(MainWindowCreateTest, AutoHTMLmenuEndsDualPanels)
{
    Create("");
    EXPECT_TRUE(MainWindowSettings.DualPanels);
    SetUp();
    // The ini says nothing about panels, so it is AutoHTMLmenu alone that turns the two panels of
    // the default configuration into one.
    Create("[Menus]\nAutoHTMLmenu=True\n");
    EXPECT_FALSE(MainWindowSettings.DualPanels);
}

TEST_F(MainWindowCreateTest, TimersAndHiddenFormsOfTheCreation)
{
    // Without AutoReconnect the reconnect timer stays, stopped; a non-Unibol type frees the Unibol timer.
    Create("");
    // The two timers end differently: the reconnect timer object remains and is only stopped,
    // while the Unibol timer's pointer is null, so users of that one must check it first.
    ASSERT_NE(SessionTimers.ReStartTimer, nullptr);
    EXPECT_FALSE(SessionTimers.ReStartTimer->Enabled());
    EXPECT_EQ(SessionTimers.UnibolScrEndDelayTimer, nullptr);
    EXPECT_TRUE(Reached("TMQmsgForm.Create"));
    EXPECT_TRUE(Families.KelmarLookupPanel);
    EXPECT_TRUE(ReceiveRing.Empty());
    // The data-entry form does not exist yet: its creation is told to free the menu timer.
    EXPECT_TRUE(MainWindowSettings.DEMenuTimerRemovalPending);
}

TEST_F(MainWindowCreateTest, CaptionAndTimersByApplicationType)
{
    struct Case
    {
        const char* Type;
        const char* Caption;
        bool UnibolTimer;
    };
    // The cases share one window, so each title and button state must replace the one before.
    // Yarvel comes last: its creation has to hide the clipboard buttons that the Vexmoor case left
    // visible, and not just leave them alone.
    for (const Case& c :
         {Case{"other", "Quillon Navigator", false}, Case{"Unibol", "Quillon Navigator", true},
          Case{"Vexmoor", "Quillon", false}, Case{"Yarvel", "Quillon", false}}) {
        SetUp();
        Create(std::string("[Application]\nType=") + c.Type + "\n");
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.Caption)) << c.Type;
        EXPECT_EQ(SessionTimers.UnibolScrEndDelayTimer != nullptr, c.UnibolTimer) << c.Type;
        // System mode 1 has a file menu and a print server but no help documents and no clipboard
        // buttons; the other modes have the clipboard buttons.
        const bool modeOne = std::string(c.Type) == "Yarvel";
        EXPECT_EQ(form.CutBtn->isVisible(), !modeOne) << c.Type;
        EXPECT_EQ(form.CopyBtn->isVisible(), !modeOne) << c.Type;
        EXPECT_EQ(form.PasteBtn->isVisible(), !modeOne) << c.Type;
        // The print server, the file menu and the help documents are checked for this mode alone;
        // the test says nothing about them for the other types.
        if (modeOne) {
            EXPECT_TRUE(form.PrintServerBtn->isVisible());
            EXPECT_TRUE(form.FileMenuItem->menuAction()->isVisible());
            EXPECT_FALSE(form.UsersGuide1->isVisible());
            EXPECT_FALSE(form.Tutorial1->isVisible());
        }
    }
}

}  // namespace
