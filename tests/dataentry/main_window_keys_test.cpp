// The main window's keys on the real window with a recording port: typing in the terminal view, the
// key rules, the raw terminal switch behind the access password, the terminal control's key down and
// cell inspector, and the toolbar's function-key and clipboard buttons.
#include "session/receive_fixture.h"

#include "dataentry/input/access_check.h"
#include "dataentry/input/main_window_keys.h"
#include "platform/app/key_events.h"
#include "platform/app/virtual_key_map.h"
#include "platform/app/virtual_keys.h"
#include "platform/fs/app_folder.h"
#include "platform/text/password_hash.h"
#include "services/access_password.h"
#include "services/key_map.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_state.h"
#include "services/records/startup_values.h"
#include "session/raw_terminal.h"
#include "session/terminal_window.h"
#include "support/form_answerer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using pf::ssAlt;
using pf::ssCtrl;
using pf::ssShift;

// Each line is for a key with no modifier held (14). The function-key lines are what the toolbar
// buttons send; F10's is also sent by the key itself in the terminal. Delete has no line, as its
// sequence comes from DEParameters.
const char* kKeyboardIni = "[ANSI]\r\n"
                           "Insert=45,14,<ESC>[2~\r\n"
                           "Enter=13,14,<CR>\r\n"
                           "Up=38,14,<ESC>[A\r\n"
                           "F1=112,14,f1\r\n"
                           "F4=115,14,f4\r\n"
                           "F6=117,14,f6\r\n"
                           "F8=119,14,f8\r\n"
                           "F9=120,14,f9\r\n"
                           "F10=121,14,<ESC>[21~\r\n";

// The passwords as typed at the prompt; the configuration gets their hashes. They are in lower
// case because the prompt lower-cases what is typed, so a hash of capitals could not be matched.
const char* kSupport = "qrs";
const char* kSecond = "abc-defg";

// Runs the real main window with a recording port. Tests press keys on the terminal view or call
// the form's handlers directly, then look at the bytes sent, the log, the clipboard and the
// raw-terminal globals. SetUp puts these globals into a known state and TearDown undoes it.
class MainWindowKeysTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        ResetKeyMapForTests();
        ResetAccessPasswordForTests();
        ResetRawTerminalForTests();
        ResetMainWindowSettingsForTests();
        ResetMainWindowKeysForTests();
        ResetDEParametersForTests();
        Families = TFamilySwitches{};
        SessionState.UnibolNT = false;
        Startup.TermModePersistent = false;
        DataArrival.RawTermMode = false;
        IdleMachine.ReturnForm = 0;
        // Written before any test can open the prompt, since the access check compares the typed
        // password with these hashes.
        WriteConfig("[Keys]\r\n[Security]\r\nSupportPasswordHash=" + pf::MakePasswordHash(kSupport, 10) +
                    "\r\nSecondSupportPasswordHash=" + pf::MakePasswordHash(kSecond, 10) + "\r\n");
        // File first, then open, then the section name, then the load: each step uses what the one
        // before left.
        WriteAppFile("keyboard.ini", kKeyboardIni);
        OpenKeyMapIni(pf::AppDir() + "\\Keyboard.ini");
        KeyMap.KeyEmuType = "ANSI";
        LoadKeyMapLists();
        // The raw terminal opens in its own window in these tests: the data-entry form is not made.
        RawTerminal.UseTermModePanel = false;
        // Saved holds the configured place of the view, while RawTerminal.UseTermModePanel is the
        // place for the current spell. Both start out equal; ending a raw spell puts the
        // configured one back.
        MainWindowSettings.UseTermModePanelSaved = false;
        Form.show();
        // The window is borrowed from Terminal1 and not owned here. A null one fails SetUp, and
        // the test body is then not run.
        terminal = Terminal1.Window;
        ASSERT_NE(terminal, nullptr);
        terminal->show();
        // A marker: a test sees that something was copied when the clipboard no longer reads
        // "before".
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void TearDown() override
    {
        pf::SetKeyboardState(std::nullopt);
        ResetMainWindowKeysForTests();
        ResetAccessPasswordForTests();
        ResetRawTerminalForTests();
        ResetMainWindowSettingsForTests();
        ResetKeyMapForTests();
        ResetDEParametersForTests();
        Families = TFamilySwitches{};
        SessionState.UnibolNT = false;
        DataArrival.RawTermMode = false;
        IdleMachine.ReturnForm = 0;
        ReceiveFixture::TearDown();
    }

    // Types the password into the access prompt and presses Ok.
    static std::function<void(QDialog&)> Enter(const QString& password)
    {
        // The password is captured by value because the function runs later, when the prompt
        // opens, and by then the argument may be gone. The edit is found by its object name, so
        // renaming PWDedit breaks the tests that use this.
        return [password](QDialog& prompt) {
            QTest::keyClicks(prompt.findChild<QLineEdit*>(QStringLiteral("PWDedit")), password);
            ClickButton(prompt, QStringLiteral("Ok"));
        };
    }
    // The port keeps adding to what it has recorded, so a test clears it between steps to check
    // one key at a time.
    void ClearSent() { tcpPort->Sent.clear(); }

    TTerminalWindow* terminal = nullptr;
};

// ---- typing in the terminal view -------------------------------------------------------------------

TEST_F(MainWindowKeysTest, TypingInTheTerminalViewReachesThePortOnce)
{
    // A key passes through the window's handler as well as the terminal. Comparing the whole of
    // what was sent would show a character that both of them sent.
    QTest::keyClicks(terminal, QStringLiteral("ab1 Z"));
    EXPECT_EQ(Sent(), "ab1 Z");
    ClearSent();
    QTest::keyClick(terminal, Qt::Key_Return);
    QTest::keyClick(terminal, Qt::Key_Up);
    QTest::keyClick(terminal, Qt::Key_Backspace);
    // One byte string for three keys: CR for Return, the mapped sequence for Up, and a backspace,
    // which has no line in the map.
    EXPECT_EQ(Sent(), "\r\x1b[A\b");
    // The window's key handler saw the keys, without their characters in the log.
    EXPECT_TRUE(Logged("GUIForm.FormKeyDown-13"));
    EXPECT_TRUE(Logged("GUIform.FormKeyPress-key=#13"));
    EXPECT_TRUE(Logged("GUIform.FormKeyPress-key=*"));
    EXPECT_FALSE(Logged("GUIform.FormKeyPress-key=a"));
    EXPECT_FALSE(Logged("GUIForm.FormKeyDown-65"));
}

TEST_F(MainWindowKeysTest, InsertSendsTheMappedSequenceOnce)
{
    QTest::keyClick(terminal, Qt::Key_Insert);
    EXPECT_EQ(Sent(), "\x1b[2~");
    ClearSent();
    ResetKeyMapForTests();  // no key map: nothing goes out, and the key is still the window's
    QTest::keyClick(terminal, Qt::Key_Insert);
    EXPECT_EQ(Sent(), "");
}

TEST_F(MainWindowKeysTest, TheKeyRulesInTheirOrder)
{
    // Consumed means that the handler sets the key code to 0, so nobody after it acts on the key.
    // ScreenDump means that the clipboard text was replaced.
    struct TCase
    {
        const char* Name;
        bool Admin;
        bool Password;
        bool UnibolNT;
        int Key;
        unsigned Shift;
        bool Consumed;
        bool ScreenDump;
        std::string Sent;
    };
    // The first row meets every condition of the dump; the next three each break one of them, by
    // adding Shift, dropping admin mode or dropping the password. Insert is consumed and sends its
    // sequence, but with a Unibol NT server the same key passes through unchanged and nothing is
    // sent.
    const TCase cases[] = {
        {"dump", true, true, false, pf::VK_F11, ssCtrl | ssAlt, true, true, ""},
        {"dump needs exactly Ctrl+Alt", true, true, false, pf::VK_F11, ssCtrl | ssAlt | ssShift, false, false,
         ""},
        {"dump needs admin", false, true, false, pf::VK_F11, ssCtrl | ssAlt, false, false, ""},
        {"dump needs the password", true, false, false, pf::VK_F11, ssCtrl | ssAlt, false, false, ""},
        {"Ctrl+A does nothing here", false, false, false, 'A', ssCtrl, false, false, ""},
        {"Insert", false, false, false, pf::VK_INSERT, 0, true, false, "\x1b[2~"},
        {"a Unibol NT server's keys go on", false, false, true, pf::VK_INSERT, 0, false, false, ""},
        {"other keys are left", false, false, false, 'B', 0, false, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Forgets the password entered for an earlier row; without this the row that has none
        // would still count as unlocked.
        ResetAccessPasswordForTests();
        MainWindowSettings.AdminMode = c.Admin;
        if (c.Password) SetAccessPasswordEntry(kSupport);
        SessionState.UnibolNT = c.UnibolNT;
        QApplication::clipboard()->setText(QStringLiteral("before"));
        ClearSent();
        // FormKeyDown changes its argument to report a consumed key, so it gets a copy and c.Key
        // stays as the value to compare with.
        int key = c.Key;
        Form.FormKeyDown(key, c.Shift);
        EXPECT_EQ(key, c.Consumed ? 0 : c.Key);
        EXPECT_EQ(QApplication::clipboard()->text() != QStringLiteral("before"), c.ScreenDump);
        EXPECT_EQ(Sent(), c.Sent);
    }
}

TEST_F(MainWindowKeysTest, AUnibolNTServerTakesTheRightCtrlKeyAsEnter)
{
    SessionState.UnibolNT = true;
    // The key has been handled by the time the call returns, so the port can be checked straight
    // away.
    pf::PostKeyToWindow(terminal, pf::VK_RCONTROL, ssCtrl, true);
    EXPECT_EQ(Sent(), "\r");
    // The left Ctrl key sends nothing.
    ResetMainWindowKeysForTests();
    // Drops the CR of the right Ctrl key, which the next check would otherwise take for one sent
    // by the left key.
    ClearSent();
    pf::PostKeyToWindow(terminal, pf::VK_CONTROL, ssCtrl, false);
    EXPECT_EQ(Sent(), "");
    // Nor does the right one for other hosts.
    SessionState.UnibolNT = false;
    pf::PostKeyToWindow(terminal, pf::VK_RCONTROL, ssCtrl, true);
    EXPECT_EQ(Sent(), "");
}

TEST_F(MainWindowKeysTest, TheTabOfAnEditGoesToTheKeyHandlerAndTheFocusStays)
{
    // The panel is the parent of both edits and deletes them. The second one gives Tab somewhere
    // to go: if Qt's own focus change took the key, the focus would land there.
    auto* first = new QLineEdit(Form.PanelTop);
    auto* second = new QLineEdit(Form.PanelTop);
    first->show();
    second->show();
    first->setFocus();
    ASSERT_EQ(Form.focusWidget(), first);
    // The log may already hold this line, so the test compares the count before and after.
    const int before = CountLogged("GUIForm.FormKeyDown-9");
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(Form.focusWidget(), first);
    EXPECT_EQ(CountLogged("GUIForm.FormKeyDown-9"), before + 1);
    {
        // Holds Shift for this one key and lets go at the closing brace. Qt reports Shift+Tab as
        // Key_Backtab, so the backward direction needs its own check.
        pf::TKeyboardStateScope shift(ssShift);
        QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    EXPECT_EQ(Form.focusWidget(), first);
    EXPECT_EQ(Sent(), "");
}

// ---- the raw terminal switch -----------------------------------------------------------------------

TEST_F(MainWindowKeysTest, TheAccessCheckAsksOnlyUntilAPasswordIsAccepted)
{
    struct TCase
    {
        const char* Typed;
        int SystemMode;
        bool Accepted;
    };
    // "QRS" becomes "qrs" at the prompt and matches the first hash. "abc-defg" matches the second
    // one, which is accepted with SystemMode 1 and refused with 0. An empty entry is refused as
    // well.
    const TCase cases[] = {
        {"qrs", 0, true},       {"QRS", 0, true},  // the prompt lower-cases its entry
        {"xyz", 0, false},      {"", 0, false},
        {"abc-defg", 1, true},  // the second password counts in system mode 1 only
        {"abc-defg", 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        // An accepted password is remembered, so without the reset the rows after the first would
        // get no prompt and the count would be 0.
        ResetAccessPasswordForTests();
        Families.SystemMode = c.SystemMode;
        FormAnswerer answers;
        // Queued before the check is called, because the prompt opens inside that call and has to
        // be answered there.
        answers.Queue(Enter(QString::fromLatin1(c.Typed)));
        EXPECT_EQ(RawTermAccessCheck(), c.Accepted);
        EXPECT_EQ(answers.Count(), 1);
        EXPECT_EQ(answers.Captions().front(), QStringLiteral("Enter Password"));
        // Once accepted, the next check does not ask again.
        if (c.Accepted) {
            EXPECT_TRUE(RawTermAccessCheck());
            EXPECT_EQ(answers.Count(), 1);
        }
    }
}

TEST_F(MainWindowKeysTest, CtrlAOpensTheRawTerminalBehindThePasswordAndClosesItWithAFullRebuild)
{
    FormAnswerer answers;
    answers.Queue(Enter(QStringLiteral("qrs")));
    // The same key opens and closes the raw terminal. SetUp chose the separate window, so no
    // data-entry form is needed for this spell.
    QTest::keyClick(terminal, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(answers.Count(), 1);
    EXPECT_TRUE(DataArrival.RawTermMode);
    EXPECT_EQ(IdleMachine.ReturnForm, 1);
    EXPECT_TRUE(RawTerminal.RawTermStartedFromMenu);
    EXPECT_TRUE(Logged("RawTermStart"));
    EXPECT_EQ(Sent(), "") << "the switch key does not reach the host";

    // Any value but 255 will do. Closing has to overwrite it with 255, so that the next build
    // can't take the cell for unchanged and leave it out.
    Screen.LastBuiltScreenXAttribs(1, 1) = 7;
    QTest::keyClick(terminal, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(answers.Count(), 1) << "closing needs no password";
    EXPECT_FALSE(DataArrival.RawTermMode);
    EXPECT_EQ(Screen.LastBuiltScreenXAttribs(1, 1), 255);
    EXPECT_TRUE(Logged("RawTermEnd"));
    EXPECT_EQ(Sent(), "");
}

TEST_F(MainWindowKeysTest, AWrongPasswordLeavesTheRawTerminalClosed)
{
    // Ctrl+B moves the view to its own window for one spell. With the panel configured, the checks
    // below show whether a refused password leaves that change behind.
    RawTerminal.UseTermModePanel = true;
    MainWindowSettings.UseTermModePanelSaved = true;
    for (Qt::Key key : {Qt::Key_A, Qt::Key_B}) {  // Ctrl+A, and the raw-mode key Ctrl+B
        SCOPED_TRACE(key);
        ResetAccessPasswordForTests();
        FormAnswerer answers;
        answers.Queue(Enter(QStringLiteral("nope")));
        QTest::keyClick(terminal, key, Qt::ControlModifier);
        EXPECT_EQ(answers.Count(), 1);
        EXPECT_FALSE(DataArrival.RawTermMode);
        EXPECT_EQ(IdleMachine.ReturnForm, 0);
        EXPECT_FALSE(Logged("RawTermStart"));
        // The view's place is the configured one again, for the next switch.
        EXPECT_TRUE(RawTerminal.UseTermModePanel);
        EXPECT_TRUE(MainWindowSettings.UseTermModePanelSaved);
        EXPECT_EQ(Sent(), "");
    }
}

TEST_F(MainWindowKeysTest, TheSwitchKeysPerFamily)
{
    struct TCase
    {
        const char* Name;
        bool Corvane, Tolva, Halbek;
        Qt::Key Key;
        bool Opens;
        bool OwnWindow;    // the view's place for the spell is its own window, the panel stays configured
        const char* Sent;  // null: what the terminal itself types is not this test's
    };
    // Rows with Opens expect one password prompt. Tolva's Ctrl+O acts as Ctrl+B and moves the view
    // to its own window; with no family set it opens nothing. Corvane's keys skip the prompt and
    // go out as control codes: A is the first letter and gives 1, D the fourth and gives 4.
    const TCase cases[] = {
        {"Ctrl+A", false, false, false, Qt::Key_A, true, false, ""},
        {"raw-mode key Ctrl+B", false, false, false, Qt::Key_B, true, true, ""},
        {"Halbek's Ctrl+B keeps the panel", false, false, true, Qt::Key_B, true, false, ""},
        {"Tolva's Ctrl+O is Ctrl+B", false, true, false, Qt::Key_O, true, true, ""},
        {"Ctrl+O elsewhere is no switch", false, false, false, Qt::Key_O, false, false, nullptr},
        {"Corvane's Ctrl+A goes to the host", true, false, false, Qt::Key_A, false, false, "\x01"},
        {"Corvane's Ctrl+D too", true, false, false, Qt::Key_D, false, false, "\x04"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetAccessPasswordForTests();
        // Each row starts with the raw terminal closed and the password forgotten, whatever the
        // row before it did.
        ResetRawTerminalForTests();
        DataArrival.RawTermMode = false;
        IdleMachine.ReturnForm = 0;
        Families.CorvaneSwitch = c.Corvane;
        Families.TolvaSwitch = c.Tolva;
        Families.HalbekSwitch = c.Halbek;
        // The configured place is the form's panel; a spell there would need the data-entry form, so the
        // cases that keep it only check that the switch asked for the password.
        RawTerminal.UseTermModePanel = true;
        MainWindowSettings.UseTermModePanelSaved = true;
        ClearSent();
        FormAnswerer answers;
        answers.Queue(Enter(QString::fromLatin1(c.OwnWindow ? "qrs" : "nope")));
        QTest::keyClick(terminal, c.Key, Qt::ControlModifier);
        EXPECT_EQ(answers.Count(), c.Opens ? 1 : 0);
        if (c.OwnWindow) {
            EXPECT_TRUE(DataArrival.RawTermMode);
            EXPECT_FALSE(RawTerminal.UseTermModePanel);
            EXPECT_TRUE(MainWindowSettings.UseTermModePanelSaved);
            // Ends the spell before the next row, and shows that the place comes back from the
            // saved setting.
            Form.RawTermEnd();
            EXPECT_TRUE(RawTerminal.UseTermModePanel) << "the end puts the configured place back";
        } else {
            EXPECT_FALSE(DataArrival.RawTermMode);
        }
        if (c.Sent) {
            EXPECT_EQ(Sent(), c.Sent);
        }
    }
}

// ---- the terminal control's key down -----------------------------------------------------------------

TEST_F(MainWindowKeysTest, DeleteAndF10InTheTerminalSendTheirSequencesOnce)
{
    // Delete's sequence is set here because it comes from these parameters and not from the
    // keyboard map, which has no line for it. F10 does use the map.
    DEParameters.DelKeySequence = "\x1b[3~";
    struct TCase
    {
        int AppType;
        Qt::Key Key;
        std::string Sent;
    };
    const TCase cases[] = {
        {0, Qt::Key_Delete, "\x1b[3~"},
        {0, Qt::Key_F10, "\x1b[21~"},
        {1, Qt::Key_Delete, "\x1b[3~"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        // Has to be set before the key is pressed, as it decides who answers Delete: with 0 and 1
        // the configured sequence goes out, with 2 it does not.
        Families.AppTypeCode = c.AppType;
        ClearSent();
        QTest::keyClick(terminal, c.Key);
        EXPECT_EQ(Sent(), c.Sent);
    }
    // The Unibol host gets the terminal's own Delete, not the configured sequence.
    Families.AppTypeCode = 2;
    ClearSent();
    QTest::keyClick(terminal, Qt::Key_Delete);
    // Checks just that the configured sequence is absent. What the terminal sends for Delete by
    // itself is left open.
    EXPECT_EQ(Sent().find("\x1b[3~"), std::string::npos);
}

// ---- the cell inspector ----------------------------------------------------------------------------

TEST_F(MainWindowKeysTest, TheCellInspectorNamesTheCellsBytes)
{
    // Row and Col count from 0, while the text counts from 1. HasChar false means that there is no
    // character to print before the equals sign.
    struct TCase
    {
        int Row, Col;
        bool HasChar;
        unsigned char Ch, Attr, XAttr;
        std::string Expected;
    };
    // The low half of attr is the text colour and the high half the background, each 0 to 7 in the
    // order Blk, Red, Grn, Yel, Blu, Mag, Cyan, Wht, plus 8 for bold. $1E is thus 14 = 8 + 6,
    // Bld-Cyan, on 1, Red. In xattr, 1 is Blnk, 2 is Rev and 4 is Bold, so $03 gives (Blnk)(Rev).
    const TCase cases[] = {
        {0, 0, true, 'A', 0x07, 0x00, "r1c1A=$41 xattr=$00 attr=$07(Wht/Blk)"},
        {4, 9, true, 'x', 0x1E, 0x03, "r5c10x=$78 xattr=$03(Blnk)(Rev) attr=$1E(Bld-Cyan/Red)"},
        {0, 0, true, ' ', 0xF0, 0x1F,
         "r1c1 =$20 xattr=$1F(Blnk)(Rev)(Bold)(Invi)(UndL) attr=$F0(Blk/Bld-Wht)"},
        {1, 1, true, 0xB3, 0x8F, 0x04, "r2c2\xb3=$B3 xattr=$04(Bold) attr=$8F(Bld-Wht/Bld-Blk)"},
        {0, 0, true, 'q', 0x52, 0x18, "r1c1q=$71 xattr=$18(Invi)(UndL) attr=$52(Grn/Mag)"},
        {0, 0, true, 'q', 0x61, 0x00, "r1c1q=$71 xattr=$00 attr=$61(Red/Cyan)"},
        {0, 0, true, 'q', 0x43, 0x00, "r1c1q=$71 xattr=$00 attr=$43(Yel/Blu)"},
        {24, 131, false, 0, 0x00, 0x00, "r25c132=$00 xattr=$00 attr=$00(Blk/Blk)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(CellInspectorText(c.Row, c.Col, c.HasChar, c.Ch, c.Attr, c.XAttr), c.Expected);
    }
}

TEST_F(MainWindowKeysTest, APressOnTheTerminalShowsTheCellUnderItInTheToolbar)
{
    Deliver("Hello\r\nWorld");
    ASSERT_EQ(TerminalRowText(2).substr(0, 5), "World");
    // These arrays count from 1: (2, 3) is the "r" of "World", the cell that the fifth row below
    // points at.
    Screen.CurrScreenAttribs(2, 3) = 0x1E;
    Screen.CurrScreenXAttribs(2, 3) = 0x02;
    // The cell box is shown only for some families; the inspector needs it shown.
    Form.PanelTop->show();
    Form.tRows->show();
    ASSERT_TRUE(Form.tRows->isVisible());
    const int w = terminal->CellWidth();
    const int h = terminal->CellHeight();
    // With a cell size of 0 the positions below would all fall together, so the test stops here.
    ASSERT_GT(w, 0);
    ASSERT_GT(h, 0);
    struct TCase
    {
        int X, Y;
        const char* Cell;  // the text's start
    };
    // A position belongs to the cell whose right or lower edge it hasn't passed. With cells w
    // wide, x = w is still column 1 and w + 1 is column 2; 2 * w + 1 with y = 2 * h is therefore
    // column 3 of row 2. Row 30 has no character, but the inspector still names it.
    const TCase cases[] = {
        {0, 0, "r1c1H=$48"},
        {-5, -7, "r1c1H=$48"},        // negative coordinates count as 0
        {w, h, "r1c1H=$48"},          // an exact multiple belongs to the cell before
        {w + 1, h + 1, "r2c2o=$6F"},  //
        {2 * w + 1, 2 * h, "r2c3r=$72 xattr=$02(Rev) attr=$1E(Bld-Cyan/Red)"},
        {79 * w + 1, 0, "r1c80 =$20"},  // a blank the host never wrote
        {0, 29 * h + 1, "r30c1=$00"},   // below the terminal's rows: no character
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Cell);
        // Emptied each time, because two neighbouring rows expect the same text and a press that
        // did nothing would pass on the old one.
        Form.tRows->clear();
        Form.Terminal1MouseDown(c.X, c.Y);
        EXPECT_TRUE(Form.tRows->text().startsWith(QString::fromLatin1(c.Cell)))
            << Form.tRows->text().toStdString();
    }
    // Through a real press on the control.
    Form.tRows->clear();
    // The position is relative to the terminal. Two pixels past the first cell both ways is row 2,
    // column 2, the "o" of "World".
    QTest::mouseClick(terminal, Qt::LeftButton, {}, QPoint(w + 2, h + 2));
    EXPECT_TRUE(Form.tRows->text().startsWith(QStringLiteral("r2c2o=$6F")));
    // Only while the toolbar's cell box is shown.
    Form.tRows->hide();
    // The press at 0, 0 would give "r1c1H" if the hidden box were still written to, so the old
    // text proves that it was left alone.
    Form.tRows->setText(QStringLiteral("kept"));
    Form.Terminal1MouseDown(0, 0);
    EXPECT_EQ(Form.tRows->text(), QStringLiteral("kept"));
}

// ---- the toolbar -------------------------------------------------------------------------------------

TEST_F(MainWindowKeysTest, TheHiddenFunctionButtonsSendTheirKeys)
{
    struct TCase
    {
        QAction* Button;
        const char* Hint;
        std::string Sent;
    };
    // Each button sends the map's line for one function key: F1, F4, F6, F8, F9 and F10 from top
    // to bottom. Changing a line in kKeyboardIni changes the last column here.
    const TCase cases[] = {
        {Form.goBtn, "Go forward -- Complete current operation.", "f1"},
        {Form.abortBtn, "Abort current operation.", "f4"},
        {Form.addBtn, "", "f6"},
        {Form.clearBtn, "Clear", "f8"},
        {Form.searchBtn, "Search", "f9"},
        {Form.deleteBtn, "Delete.", "\x1b[21~"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Hint);
        ASSERT_NE(c.Button, nullptr);
        EXPECT_FALSE(c.Button->isVisible());
        // The empty hint of addBtn means that its tool tip is not checked, not that it has to be
        // empty.
        if (*c.Hint) {
            EXPECT_EQ(c.Button->toolTip(), QString::fromLatin1(c.Hint));
        }
        ClearSent();
        // A hidden button can't be clicked, so the action is triggered directly.
        c.Button->trigger();
        EXPECT_EQ(Sent(), c.Sent);
    }
    // A key without a mapping sends nothing.
    ResetKeyMapForTests();
    ClearSent();
    Form.goBtn->trigger();
    EXPECT_EQ(Sent(), "");
}

TEST_F(MainWindowKeysTest, TheClipboardButtonsWorkOnTheActiveEditOnly)
{
    auto* edit = new QLineEdit(Form.PanelTop);
    edit->show();
    edit->setText(QStringLiteral("hello"));
    // Copy and Cut work on the selection of the edit that has the focus, so both have to be set
    // before the buttons are triggered.
    edit->selectAll();
    edit->setFocus();
    ASSERT_EQ(Form.focusWidget(), edit);
    Form.CopyBtn->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
    Form.CutBtn->trigger();
    EXPECT_EQ(edit->text(), QString());
    // Cut has just put "hello" on the clipboard. A different text shows that Paste reads the
    // clipboard as it is now, and the edit is empty, so the result is that text alone.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    Form.PasteBtn->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("pasted"));

    // With the terminal active the buttons do nothing.
    terminal->setFocus();
    ASSERT_EQ(Form.focusWidget(), terminal);
    // Copy or Cut would replace this marker, while Paste would change the edit or send text to the
    // host; the three checks at the end cover these effects.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    Form.CopyBtn->trigger();
    Form.CutBtn->trigger();
    Form.PasteBtn->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(edit->text(), QStringLiteral("pasted"));
    EXPECT_EQ(Sent(), "");
}

}  // namespace
