// The data-entry form's keys: what each key sends to a character-mode host, by field state, family,
// system mode and emulation; the key-press rules; the resting place; the field edits; the Tab dialog key.
#include "dataentry/input/de_keys.h"

#include "de_keys_test_support.h"
#include "hostcmd/host_messages.h"
#include "platform/app/virtual_keys.h"
#include "platform/widgets/inc_combo_box.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/emulator_setup.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/raw_terminal.h"
#include "session/trigger_settings.h"

#include <functional>

namespace {

// Adds nothing to KeysFixture but a suite name. The tests rely on Sent() giving just the bytes
// sent since the previous Sent(), so one test can check several keys in turn with exact
// comparisons.
class KeysTest : public KeysFixture
{
};

// ---- the terminal keys ---------------------------------------------------------------------------------

struct TKeyCase
{
    const char* Name;
    // Runs after the resets and before the key, so a case names just the settings in which it
    // differs from the defaults.
    std::function<void()> Setup;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    std::string Expected;
};

// On the resting place (no field active): each key's bytes, exactly, with its character handled too.
TEST_F(KeysTest, TerminalKeysOnTheRestingPlaceSendTheirHostSequences)
{
    const auto none = [] {};
    // System mode 2 turns Enter and Tab into cursor down and Shift+Tab into cursor up. Ctrl with a
    // letter gives the letter's place in the alphabet, so Ctrl+U is 21, hex 15. The IBM3151
    // strings are written in two pieces because a hex escape takes in every hex digit after it:
    // joined, the A, B, C or D would become part of the escape.
    const TKeyCase cases[] = {
        {"Esc", none, Qt::Key_Escape, Qt::NoModifier, "\x1b"},
        {"Esc twice", [] { SessionSettings.issueTwoEscapes = true; }, Qt::Key_Escape, Qt::NoModifier,
         "\x1b\x1b"},
        {"Enter", none, Qt::Key_Return, Qt::NoModifier, "\r"},
        {"Enter mode 1", [] { Families.SystemMode = 1; }, Qt::Key_Return, Qt::NoModifier, "\r"},
        {"Enter mode 2", [] { Families.SystemMode = 2; }, Qt::Key_Return, Qt::NoModifier, "\x1b[B"},
        {"Tab", none, Qt::Key_Tab, Qt::NoModifier, "\t"},
        {"Tab mode 2", [] { Families.SystemMode = 2; }, Qt::Key_Tab, Qt::NoModifier, "\x1b[B"},
        {"Shift+Tab mode 0", [] { DEParameters.BackTabSequence = "\x1b[bt"; }, Qt::Key_Backtab,
         Qt::ShiftModifier, "\x1b[bt"},
        {"Shift+Tab mode 1", [] { Families.SystemMode = 1; }, Qt::Key_Backtab, Qt::ShiftModifier, "\x1b[Z"},
        {"Shift+Tab mode 2", [] { Families.SystemMode = 2; }, Qt::Key_Backtab, Qt::ShiftModifier, "\x1b[A"},
        {"Up", none, Qt::Key_Up, Qt::NoModifier, "\x1b[A"},
        {"Down", none, Qt::Key_Down, Qt::NoModifier, "\x1b[B"},
        {"Right mapped", none, Qt::Key_Right, Qt::NoModifier, "\x1b[C"},
        {"Left mapped", none, Qt::Key_Left, Qt::NoModifier, "\x1b[D"},
        {"Up 3151", [] { EmulatorSetup.EmuType = "IBM3151"; }, Qt::Key_Up, Qt::NoModifier,
         "\x1b"
         "A"},
        {"Down 3151", [] { EmulatorSetup.EmuType = "IBM3151"; }, Qt::Key_Down, Qt::NoModifier,
         "\x1b"
         "B"},
        {"Right 3151", [] { EmulatorSetup.EmuType = "IBM3151"; }, Qt::Key_Right, Qt::NoModifier,
         "\x1b"
         "C"},
        {"Left 3151", [] { EmulatorSetup.EmuType = "IBM3151"; }, Qt::Key_Left, Qt::NoModifier,
         "\x1b"
         "D"},
        {"Home", none, Qt::Key_Home, Qt::NoModifier, "\x1b[H"},
        {"Page Up", none, Qt::Key_PageUp, Qt::NoModifier, "\x1b[I"},
        {"Page Down", none, Qt::Key_PageDown, Qt::NoModifier, "\x1b[G"},
        {"End", none, Qt::Key_End, Qt::NoModifier, "\x1b[F"},
        {"Insert", none, Qt::Key_Insert, Qt::NoModifier, "\x1b[L"},
        {"F1", none, Qt::Key_F1, Qt::NoModifier, "\x1bOP"},
        {"F2", none, Qt::Key_F2, Qt::NoModifier, "\x1bOQ"},
        {"F13 has no value", none, Qt::Key_F13, Qt::NoModifier, ""},
        {"Delete", none, Qt::Key_Delete, Qt::NoModifier, "\x7f"},
        {"letter", none, Qt::Key_Q, Qt::NoModifier, "q"},
        {"Backspace", none, Qt::Key_Backspace, Qt::NoModifier, "\b"},
        {"Backspace Tenzor", [] { Families.TenzorSwitch = true; }, Qt::Key_Backspace, Qt::NoModifier, "\x7f"},
        {"pad 5 mapped, its digit eaten", none, Qt::Key_5, Qt::KeypadModifier, "\x1bOu"},
        {"Tenzor Alt+A", [] { Families.TenzorSwitch = true; }, Qt::Key_A, Qt::AltModifier, "\x81"},
        {"Tenzor Alt+9", [] { Families.TenzorSwitch = true; }, Qt::Key_9, Qt::AltModifier, "\xa4"},
        {"Tenzor Ctrl+C", [] { Families.TenzorSwitch = true; }, Qt::Key_C, Qt::ControlModifier, "\x03"},
        {"Drelling Ctrl+Z", [] { Families.DrellingSwitch = true; }, Qt::Key_Z, Qt::ControlModifier, "\x1a"},
        {"Tolva Ctrl+U", [] { Families.TolvaSwitch = true; }, Qt::Key_U, Qt::ControlModifier, "\x15"},
        {"Kelmar Ctrl+Alt+V", [] { Families.KelmarSwitch = true; }, Qt::Key_V,
         Qt::ControlModifier | Qt::AltModifier, "\x16"},
        {"Kelmar Ctrl+D", [] { Families.KelmarSwitch = true; }, Qt::Key_D, Qt::ControlModifier, "\x04"},
        {"Kelmar Ctrl+R", [] { Families.KelmarSwitch = true; }, Qt::Key_R, Qt::ControlModifier, "\x12"},
        {"Ctrl+Break", none, Qt::Key_Cancel, Qt::ControlModifier, "\x03"},
        {"Corvane Ctrl+P", [] { Families.CorvaneSwitch = true; }, Qt::Key_P, Qt::ControlModifier, "\x10"},
        {"Yorvin Ctrl+A", [] { Families.Yorvinapp = true; }, Qt::Key_A, Qt::ControlModifier, "\x01"},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The settings are globals that the cases write to, so all of them go back to their
        // defaults first. Without this, a family switch from one case would still be on in the
        // next.
        ResetFamiliesForTests();
        ResetEmulatorSetupForTests();
        ResetSessionSettingsForTests();
        // Set by the Shift+Tab case and cleared by hand here, next to the reset calls.
        DEParameters.BackTabSequence.clear();
        ResetDEInputStateForTests();
        c.Setup();
        ActivateCRP();
        // A key sent with the focus elsewhere would test another path, so the case stops here if
        // the resting place did not get the focus.
        ASSERT_EQ(form->focusWidget(), Crp());
        Key(Crp(), c.Key, c.Mods);
        EXPECT_EQ(Sent(), c.Expected);
        EXPECT_EQ(form->focusWidget(), Crp()) << "no key moves the focus off the resting place";
    }
}

TEST_F(KeysTest, ArrowsAndEndInsideAnEditMoveTheCaretAndSendNothing)
{
    QLineEdit* e = EditField(1, 3, 11, 10, "ABCDEFGHIJ");
    Enter(1, e);
    // The caret goes 4, 5, then twice left to 3, and End takes it to 10, behind the last of the
    // ten letters.
    e->setCursorPosition(4);
    Key(e, Qt::Key_Right);
    EXPECT_EQ(e->cursorPosition(), 5);
    Key(e, Qt::Key_Left);
    Key(e, Qt::Key_Left);
    EXPECT_EQ(e->cursorPosition(), 3);
    Key(e, Qt::Key_End);
    EXPECT_EQ(e->cursorPosition(), 10);
    EXPECT_EQ(Sent(), "");
    // Outside the edit region the host moves its own cursor.
    DEFieldFocus.InEditRegion = false;
    // The same key that moved the caret above now goes out as its mapped sequence.
    Key(e, Qt::Key_Right);
    EXPECT_EQ(Sent(), "\x1b[C");
}

TEST_F(KeysTest, ShiftTabWithUseShiftTabSendsThePreviousFieldString)
{
    Families.UseShiftTab = true;
    // With UseShiftTab on, Shift+Tab sends this string instead of the back-tab sequences that the
    // system modes use.
    DEParameters.MoveUp = "\x1b[prev";
    QLineEdit* e = EditField(1, 3, 11, 10, "ABC");
    Enter(1, e);
    Key(e, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Sent(), "\x1b[prev");
    EXPECT_EQ(form->focusWidget(), e) << "the Tab took no focus step";
}

TEST_F(KeysTest, KelmarEscThenHSendsTheSequenceOnce)
{
    // Esc is sent as soon as it is pressed, since the form cannot know whether an H will follow.
    // The H then sends Esc and h together, so over both keys the host receives Esc, Esc, h.
    Families.KelmarSwitch = true;
    Key(Crp(), Qt::Key_Escape);
    EXPECT_EQ(Sent(), "\x1b");
    Key(Crp(), Qt::Key_H);
    EXPECT_EQ(Sent(), "\x1bh") << "the H's own character is eaten, not sent again";
    // Another key breaks the pair.
    Key(Crp(), Qt::Key_X);
    // The X came between, so the form no longer remembers an Esc and the H is an ordinary letter.
    Key(Crp(), Qt::Key_H);
    EXPECT_EQ(Sent(), "xh");
}

TEST_F(KeysTest, TypeAheadModeSendsEveryKeyAtOnce)
{
    // In this mode keys go straight to the host even though an edit with text has the focus.
    // Without it, the letter, Backspace and Right would work inside the edit and send nothing.
    DEForm.TypeAheadMode = true;
    QLineEdit* e = EditField(1, 3, 11, 10, "ABC");
    Enter(1, e);
    e->setCursorPosition(1);
    struct TCase
    {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        std::string Expected;
    };
    // Mapped keys give their sequence, unmapped ones their plain control character, and Ctrl+E
    // gives 5. Delete depends on Shift: alone it is one byte, with Shift a full escape sequence.
    const TCase cases[] = {
        {"character", Qt::Key_X, Qt::NoModifier, "x"},
        {"Enter unmapped", Qt::Key_Return, Qt::NoModifier, "\r"},
        {"Backspace unmapped", Qt::Key_Backspace, Qt::NoModifier, "\b"},
        {"Tab unmapped", Qt::Key_Tab, Qt::NoModifier, "\t"},
        {"Home mapped", Qt::Key_Home, Qt::NoModifier, "\x1b[H"},
        {"Right mapped", Qt::Key_Right, Qt::NoModifier, "\x1b[C"},
        {"F1 with its modifiers", Qt::Key_F1, Qt::NoModifier, "\x1bOP"},
        {"Ctrl+letter", Qt::Key_E, Qt::ControlModifier, "\x05"},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, "\x1b[3;2~"},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A key such as Tab or Enter may have moved the focus, and each case has to start on the
        // edit.
        if (form->focusWidget() != e) e->setFocus();
        Key(e, c.Key, c.Mods);
        EXPECT_EQ(Sent(), c.Expected);
        EXPECT_EQ(e->text(), QString("ABC")) << "the edit's own text does not change";
    }
    // Ctrl+A is left for the raw terminal switch, which asks for the access password.
    Key(e, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Sent(), "");
    // The count shows that the key opened one form, the password prompt, instead of going to the
    // host as character 1.
    EXPECT_EQ(forms.Count(), 1);
}

// A key that leaves an edited field sends the field first; whether the key follows depends on the
// settings that make the host advance by itself.
TEST_F(KeysTest, LeavingAnEditedFieldSendsItAndThenTheKeyWhereTheHostNeedsIt)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Setup;
        std::string Text;
        // Decides whether the field's text goes at all: for an unmodified field just the key is
        // sent, as the second case shows.
        bool Modified;
        int SelStart, SelLength;
        Qt::Key Key;
        std::string Expected;
    };
    const auto none = [] {};
    // In the padding case "AB" is filled with three spaces to the field length of 5. The host
    // moves on by itself after a full field, so a Tab as well would skip one. In the selection
    // case, start 2 and length 2 cover "CD", and Enter sends the "AB" in front of it.
    const TCase cases[] = {
        {"Tab", none, "AB", true, 0, 0, Qt::Key_Tab, "AB\t"},
        {"Tab, unchanged field", none, "AB", false, 0, 0, Qt::Key_Tab, "\t"},
        {"Enter is left", none, "AB", true, 0, 0, Qt::Key_Return, "AB"},
        {"Enter when asked for", [] { TrigSettings.SendEnterAfterDataEntryField = true; }, "AB", true, 0, 0,
         Qt::Key_Return, "AB\r"},
        {"padded field advances by itself", [] { DESettings.PadFields = true; }, "AB", true, 0, 0,
         Qt::Key_Tab, "AB   "},
        {"Yarvel mode leaves the key", [] { Families.SystemMode = 1; }, "AB", true, 0, 0, Qt::Key_Tab, "AB"},
        {"Enter drops a partial selection", none, "ABCD", true, 2, 2, Qt::Key_Return, "AB"},
        {"Page Down", none, "AB", true, 0, 0, Qt::Key_PageDown, "AB\x1b[G"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFamiliesForTests();
        // These two flags belong to other settings objects than Families, so the family reset
        // above does not cover them.
        TrigSettings.SendEnterAfterDataEntryField = false;
        DESettings.PadFields = false;
        c.Setup();
        QLineEdit* e = EditField(1, 3, 11, 5, c.Text);
        Enter(1, e);
        // Flag and selection are set after Enter() so that entering the field cannot change them
        // before the key arrives.
        e->setModified(c.Modified);
        if (c.SelLength > 0) e->setSelection(c.SelStart, c.SelLength);
        Key(e, c.Key);
        EXPECT_EQ(Sent(), c.Expected);
        EXPECT_EQ(form->focusWidget(), Crp()) << "the field is left for the resting place";
    }
}

// ---- the message rules ---------------------------------------------------------------------------------

TEST_F(KeysTest, UnderTheMessageProtocolAKeyWithoutAProtocolCodeIsConsumed)
{
    // False puts the message protocol in force; true is plain character mode, in which the other
    // tests here run.
    HostMessages.MQMsgRawMode = false;
    QLineEdit* e = EditField(1, 3, 11, 10, "ABCDEF");
    Enter(1, e);
    e->setCursorPosition(2);
    Key(e, Qt::Key_Right);
    EXPECT_TRUE(Reached("mqMapVirtualKey"));
    EXPECT_EQ(e->cursorPosition(), 2) << "consumed: the edit does not move";
    EXPECT_FALSE(Reached("mqFieldLeaveMsg"));
    // Ctrl+Home is left to the edit without asking the protocol; the Ctrl key's own press is asked.
    reached.clear();
    // Two key presses reach the edit, Ctrl and then Home, and the count of one below belongs to
    // Ctrl. The 36 in the log is the virtual key code of Home.
    Key(e, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(std::count(reached.begin(), reached.end(), "mqMapVirtualKey"), 1);
    EXPECT_TRUE(Logged("EditXKeyDown-36-"));
    EXPECT_EQ(Sent(), "");
}

// ---- the key-press rules -------------------------------------------------------------------------------

TEST_F(KeysTest, KeyPressRules)
{
    // One empty edit serves all cases. None of the keys types a visible character, so nothing
    // carries over in its text.
    QLineEdit* e = EditField(1, 3, 11, 10, "");
    struct TCase
    {
        const char* Name;
        std::function<void()> Setup;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        std::string Expected;
    };
    // These control characters are sent from the key-press step, by family or by the raw terminal
    // in the panel. Ctrl+X appears twice to show that the setting alone decides: with it the host
    // gets 24, hex 18, without it the edit keeps the key.
    const TCase cases[] = {
        {"Trequa Ctrl+G is sent and goes on", [] { Families.Trequaapp = true; }, Qt::Key_G,
         Qt::ControlModifier, "\x07"},
        {"control character in the panel's raw terminal", [] { FinderSettings.RawTermPanelMode = true; },
         Qt::Key_X, Qt::ControlModifier, "\x18"},
        {"no rule: the control gets it", [] {}, Qt::Key_X, Qt::ControlModifier, ""},
        {"Corvane Ctrl+D", [] { Families.CorvaneSwitch = true; }, Qt::Key_D, Qt::ControlModifier, "\x04"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFamiliesForTests();
        // Not part of Families, so it needs its own reset or the raw-terminal case would leak into
        // the one after it.
        FinderSettings.RawTermPanelMode = false;
        c.Setup();
        Enter(1, e);
        Key(e, c.Key, c.Mods);
        EXPECT_EQ(Sent(), c.Expected);
    }
}

TEST_F(KeysTest, TheRawTerminalKeyAsksTheAccessCheckAndOpensTheTerminalInItsOwnWindow)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Setup;
        Qt::Key Key;
        // True where the key opens the terminal outside the form. It matters in the second loop,
        // since a refused key opens nothing.
        bool OwnWindow;
    };
    const TCase cases[] = {
        {"Ctrl+A", [] {}, Qt::Key_A, false},
        {"the raw-mode key Ctrl+B", [] {}, Qt::Key_B, true},
        {"Tolva Ctrl+O becomes Ctrl+B", [] { Families.TolvaSwitch = true; }, Qt::Key_O, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetFamiliesForTests();
        // The two flags start out different, so finding the saved one true afterwards proves that
        // the key copied the current place before asking for the password.
        RawTerminal.UseTermModePanel = true;
        MainWindowSettings.UseTermModePanelSaved = false;
        // The form count runs on through the loop, so each case compares with its own starting
        // value.
        const int prompts = forms.Count();
        c.Setup();
        Key(Crp(), c.Key, Qt::ControlModifier);
        EXPECT_EQ(forms.Count(), prompts + 1) << "the access-password prompt";
        EXPECT_TRUE(MainWindowSettings.UseTermModePanelSaved);
        EXPECT_TRUE(RawTerminal.UseTermModePanel) << "refused: the terminal keeps its place in the form";
        EXPECT_FALSE(DataArrival.RawTermMode) << "the check refused: the terminal stays closed";
        EXPECT_EQ(Sent(), "");
    }
    // Accepted, the raw-mode key opens the terminal in its own window; Ctrl+A in the form's panel.
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + ", accepted");
        ResetFamiliesForTests();
        c.Setup();
        RawTerminal.UseTermModePanel = true;
        // With the password already accepted the key goes straight on to open the terminal.
        AccessPassword.SupportAccepted = true;
        Key(Crp(), c.Key, Qt::ControlModifier);
        ASSERT_TRUE(DataArrival.RawTermMode);
        // A key for the terminal's own window switches the panel flag off while the terminal is
        // open; Ctrl+A leaves it on.
        EXPECT_EQ(RawTerminal.UseTermModePanel, !c.OwnWindow);
        // Ending the terminal restores the panel flag from the saved value. If it did not, one use
        // of Ctrl+B would change where the next Ctrl+A opens.
        main->RawTermEnd();
        DataArrival.RawTermMode = false;
        EXPECT_TRUE(RawTerminal.UseTermModePanel) << "the end puts the view's place back";
        // The terminal may have taken the activation and the focus, and the next key is sent to
        // the resting place, so the form gets both back.
        form->activateWindow();
        ActivateCRP();
    }
}

TEST_F(KeysTest, AnAcceptedPasswordOpensTheRawTerminalAndTheKeyAgainClosesIt)
{
    AccessPassword.SupportAccepted = true;
    Key(Crp(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(forms.Count(), 0) << "accepted before: no prompt";
    EXPECT_TRUE(DataArrival.RawTermMode);
    EXPECT_EQ(IdleMachine.ReturnForm, 0);
    EXPECT_FALSE(RawTerminal.RawTermStartedFromMenu);
    // An open terminal can hold the focus itself, so the second key goes to whatever widget has
    // it, and to the resting place if none does.
    Key(QApplication::focusWidget() ? QApplication::focusWidget() : Crp(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(DataArrival.RawTermMode);
    EXPECT_EQ(Sent(), "");
}

// ---- the resting place ---------------------------------------------------------------------------------

TEST_F(KeysTest, RestingPlaceSendsLeftInsideACellByCellField)
{
    // The host cursor stands on a cell marked as part of a cell-by-cell field. Left therefore goes
    // to the host although InEditRegion is true, the state in which an ordinary edit keeps the
    // arrow for its own caret.
    Screen.CursorRow = 4, Screen.CursorCol = 7;
    DEPaint.BevelFieldCells(4, 7) = true;
    DEFieldFocus.InEditRegion = true;
    Key(Crp(), Qt::Key_Left);
    EXPECT_EQ(Sent(), "\x1b[D");
    EXPECT_EQ(DEFieldFocus.LastKeySource, 1);
}

TEST_F(KeysTest, RestingPlaceUnderTheMessageProtocolSendsNothingItself)
{
    HostMessages.MQMsgRawMode = false;
    // The handlers are called directly, without a widget event. The character is passed by
    // reference, and a 0 coming back means it has been consumed and must not be handled further.
    char c = 'z';
    CursorRestingPlaceKeyPress(c);
    EXPECT_EQ(c, 0);
    int key = pf::VK_DELETE;
    CursorRestingPlaceKeyDown(key, 0);
    EXPECT_EQ(Sent(), "");
}

TEST_F(KeysTest, EnteringTheRestingPlaceMovesTheReplayTimeOn)
{
    FamilySettings.DeQueueKeysDelay1 = 5000;
    QLineEdit* e = EditField(1, 3, 11, 10, "");
    // The focus has to be elsewhere first, or activating the resting place would not count as
    // entering it.
    e->setFocus();
    // Read before the entry, so the replay time must lie at least the full delay of 5000 beyond
    // it, however long the entry itself takes.
    const double before = ElapsedSinceFirstCall();
    ActivateCRP();
    EXPECT_GE(DEKeys.KeyReplayTime, before + 5000);
    EXPECT_TRUE(Logged("_CursorRestingPlaceEnter"));
}

TEST_F(KeysTest, KeysTypedOnTheSavedKeystrokesEditAreKeptForTheNextField)
{
    // Characters typed here are collected in DEKeys.SavedKeyStrokes instead of being sent. They
    // may belong to a password field that comes next, so the log shows a star for each.
    form->SavedKeyStrokesEdit->setFocus();
    Type(form->SavedKeyStrokesEdit, "ab1");
    EXPECT_EQ(DEKeys.SavedKeyStrokes, "ab1");
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(Logged("SavedKey=*"));
    EXPECT_FALSE(Logged("SavedKey=a"));
}

// Enter reaches the host once, as the form's key; the panel or strip drops its character.
TEST_F(KeysTest, PanelsAndRowStripsSendTheirCharactersButNotEnter)
{
    ASSERT_NE(DEForm.DEPanels[1], nullptr);
    Key(DEForm.DEPanels[1], Qt::Key_K);
    Key(DEForm.DEPanels[1], Qt::Key_Return);
    // A second "\r" here would mean that both the form's key handling and the panel's character
    // handling had sent the Enter.
    EXPECT_EQ(Sent(), "k\r");
    QLineEdit* row = form->EditRow(2);
    ASSERT_NE(row, nullptr);
    row->show();
    Key(row, Qt::Key_M);
    Key(row, Qt::Key_Return);
    EXPECT_EQ(Sent(), "m\r");
    QLineEdit* e = EditField(1, 3, 11, 10, "");
    // Gives the click below a focus to take away; from the resting place the check would pass
    // without any change.
    e->setFocus();
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(form->focusWidget(), Crp()) << "a click on a row strip goes to the resting place";
}

// ---- no typed character in the log from a password field or the resting place ---------------------------

TEST_F(KeysTest, PasswordAndRestingPlaceCharactersAreNotLogged)
{
    QLineEdit* pw = EditField(1, 3, 11, 8, "");
    // The echo mode is what marks the field as a password for the log; the edit still takes the
    // character as usual.
    pw->setEchoMode(QLineEdit::Password);
    Enter(1, pw);
    Type(pw, "s");
    EXPECT_EQ(pw->text(), QString("s"));
    Type(Crp(), "k");
    EXPECT_EQ(Sent(), "k");
    const std::string log = Log();
    // Both the key-down and the key-press of each handler must be masked, since a virtual key code
    // gives a letter away as well as the character does: 83 is S and 75 is K.
    for (const char* masked : {"EditXKeyPress-*-", "DEFormKeyPress=*", "DEFormKeyDown=*", "_CRPKeyPress=*",
                               "_CRPKeyDown=*", "EditXKeyDown-*-"})
        EXPECT_NE(log.find(masked), std::string::npos) << masked;
    for (const char* clear : {"EditXKeyPress-s", "DEFormKeyPress=s", "DEFormKeyPress=k", "_CRPKeyPress=k",
                              "DEFormKeyDown=83", "DEFormKeyDown=75", "EditXKeyDown-83"})
        EXPECT_EQ(log.find(clear), std::string::npos) << clear;

    // A plain field logs what is typed.
    QLineEdit* plain = EditField(2, 5, 11, 8, "");
    // The counter-check: the same log lines do show the character for an ordinary field, so the
    // masking above is tied to the field and not to logging as a whole.
    Enter(2, plain);
    Type(plain, "n");
    EXPECT_TRUE(Logged("EditXKeyPress-n-"));
    EXPECT_TRUE(Logged("DEFormKeyPress=n"));
}

// ---- the field edits -----------------------------------------------------------------------------------

TEST_F(KeysTest, TypedLettersFollowTheCaseSettings)
{
    struct TCase
    {
        const char* Name;
        bool Upper, Invert;
        std::string Typed, Text;
    };
    // Upper case changes just the a, while inverting swaps both letters, "aB1" to "Ab1". The digit
    // stays as it is in all three.
    const TCase cases[] = {
        {"as typed", false, false, "aB1", "aB1"},
        {"upper case", true, false, "aB1", "AB1"},
        {"inverted", false, true, "aB1", "Ab1"},
    };
    QLineEdit* e = EditField(1, 3, 11, 10, "");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Families.ForceUpperCase = c.Upper;
        MainWindowSettings.InvertCaseInEditFields = c.Invert;
        e->clear();
        // Cleared before typing, so the modified flag checked at the end can come only from the
        // typed characters.
        e->setModified(false);
        Enter(1, e);
        Type(e, c.Typed);
        EXPECT_EQ(e->text().toStdString(), c.Text);
        EXPECT_TRUE(e->isModified());
    }
    // Three characters do not fill a field of 10, so they stay in the edit until the field is
    // left.
    EXPECT_EQ(Sent(), "");
}

TEST_F(KeysTest, TheCharacterThatFillsTheFieldSendsItAtOnce)
{
    // The switch is read from the configuration, so the file must be written before the settings
    // are loaded.
    WriteConfig("[Keys]\r\nSendFilled=True\r\n");
    main->LoadScreenTriggerSettings();
    struct TCase
    {
        const char* Name;
        std::string Text;
        int Max, SelStart, SelLength;
        std::string Typed;
        std::string Sent;  // what the host receives, as it does when the user leaves the field
        bool Fills;
    };
    // A character fills the field when the text length, less the selection, plus one reaches the
    // maximum. "ABCD" with one character selected gives 4 - 1 + 1 = 4 and is sent; with two
    // selected it gives 3 and the field stays active.
    const TCase cases[] = {
        {"last free position", "AB", 3, 2, 0, "C", "ABC", true},
        {"in the middle", "ABCD", 5, 2, 0, "X", "ABXCD", true},
        {"replacing one selected character", "ABCD", 4, 1, 1, "X", "AXCD", true},
        {"two free positions", "AB", 4, 2, 0, "C", "", false},
        {"replacing two of a full field", "ABCD", 4, 1, 2, "X", "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QLineEdit* e = EditField(1, 3, 11, c.Max, c.Text);
        Enter(1, e);
        if (c.SelLength > 0)
            e->setSelection(c.SelStart, c.SelLength);
        else
            e->setCursorPosition(c.SelStart);
        // The list of calls and the byte count keep their values between cases, so both are
        // emptied just before the typing.
        reached.clear();
        DataArrival.ExpectedByteCount = 0;
        Type(e, c.Typed);
        EXPECT_FALSE(Reached("mqFieldLeaveMsg")) << "a character-mode host knows no field-leave message";
        EXPECT_EQ(Sent(), c.Sent);
        if (c.Fills) {
            EXPECT_TRUE(Logged("SendFilledField-" + c.Sent + "\r\n"));
            // The form expects as many bytes back as the field is long, which for a filled field
            // is also the length of the text sent.
            EXPECT_EQ(DataArrival.ExpectedByteCount, c.Max);
            EXPECT_EQ(InputFields.ActiveFieldNdx, 0);
            EXPECT_EQ(form->focusWidget(), Crp());
            EXPECT_EQ(e->text().toStdString(), c.Sent) << "the edit shows what went to the host";
            // Leaving a field sends it again if it is still modified, so the flag must be off once
            // the text has gone.
            EXPECT_FALSE(e->isModified());
        } else {
            EXPECT_EQ(InputFields.ActiveFieldNdx, 1);
        }
    }
}

TEST_F(KeysTest, AFilledFieldGoesAsTheFieldsUpdateShapedForTheHost)
{
    WriteConfig("[Keys]\r\nSendFilled=True\r\nPadFields=True\r\n");
    main->LoadScreenTriggerSettings();
    // The host cursor two characters into the field: it holds them already, as for any field update.
    QLineEdit* e = EditField(1, 3, 11, 5, "ABCD");
    Enter(1, e);
    // The field starts in column 11, so column 13 means that the host already holds "AB". Of the
    // full "ABCDE" just "CDE" goes out, and with five characters there is nothing left to pad.
    Screen.CursorCol = 13;
    e->setCursorPosition(4);
    Type(e, "E");
    EXPECT_EQ(Sent(), "CDE");
    EXPECT_EQ(InputFields.ActiveFieldNdx, 0);

    // A click on the resting place between the typing and the fill: no field is active, nothing goes.
    QLineEdit* e2 = EditField(2, 5, 11, 3, "xy");
    Enter(2, e2);
    // The edit still has the focus and the typed z fills it, but the send takes its field from
    // this index, and 0 stands for no field.
    InputFields.ActiveFieldNdx = 0;
    e2->setCursorPosition(2);
    Type(e2, "z");
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(Logged("editField=0-so-Dont-SendFilledField-"));
}

TEST_F(KeysTest, WithTheHostMessageProtocolAFilledFieldIsTheFieldLeaveMessage)
{
    WriteConfig("[Keys]\r\nSendFilled=True\r\n");
    main->LoadScreenTriggerSettings();
    // Under the protocol the filled field is reported by a message instead of as characters, while
    // the log line and the expected byte count stay the same as in character mode.
    HostMessages.MQMsgRawMode = false;
    QLineEdit* e = EditField(1, 3, 11, 3, "AB");
    Enter(1, e);
    e->setCursorPosition(2);
    Type(e, "C");
    EXPECT_TRUE(Reached("mqFieldLeaveMsg"));
    EXPECT_TRUE(Logged("SendFilledField-ABC\r\n"));
    EXPECT_EQ(DataArrival.ExpectedByteCount, 3);
    EXPECT_EQ(e->text().toStdString(), "AB") << "the character is not typed locally: the host writes it";
    EXPECT_EQ(InputFields.ActiveFieldNdx, 0);
    EXPECT_EQ(form->focusWidget(), Crp());
    // The setting is global, so it goes back to character mode before the next test.
    HostMessages.MQMsgRawMode = true;
}

TEST_F(KeysTest, AFilledProgressFieldGoesWithTheCursorPrefixAndAFilledPasswordIsNotLogged)
{
    WriteConfig("[Keys]\r\nSendFilled=True\r\n");
    main->LoadScreenTriggerSettings();
    // Application type 3 puts a prefix in front of the field's text; the second half of the test
    // sets the type back to 0 to get the plain form.
    Families.AppTypeCode = 3;
    QLineEdit* e = EditField(1, 3, 11, 3, "AB");
    Enter(1, e);
    e->setCursorPosition(2);
    Type(e, "c");  // without Shift: the prefix's mapped Left is the key map's plain Left
    // The prefix is Esc, the mapped Left and hex 1a, followed by the text. The literal is split
    // because the A and B of the text would otherwise be read as further digits of the last
    // escape.
    EXPECT_EQ(Sent(), "\x1b\x1b[D\x1a"
                      "ABc");
    EXPECT_EQ(DataArrival.ExpectedByteCount, 3);

    Families.AppTypeCode = 0;
    QLineEdit* pw = EditField(2, 5, 11, 3, "xy");
    pw->setEchoMode(QLineEdit::Password);
    Enter(2, pw);
    pw->setCursorPosition(2);
    Key(pw, Qt::Key_Z);
    EXPECT_EQ(Sent(), "xyz");
    EXPECT_TRUE(Logged("SendFilledField-*\r\n"));
    // The bytes went to the host in full, so this looks for the whole text anywhere in the log,
    // not just in the send line.
    EXPECT_FALSE(Logged("xyz"));
}

TEST_F(KeysTest, OvertypeShowsABlockUnderTheCaretAndTypingReplacesIt)
{
    QLineEdit* e = EditField(1, 3, 11, 10, "abcd");
    Enter(1, e);
    DEFieldFocus.InEditRegion = true;
    // The caret stands before the b, and in overtype the block is a selection of the one character
    // after the caret. Typing then replaces that selection without any code of its own.
    e->setCursorPosition(1);
    Key(e, Qt::Key_Insert);  // also sent to the host: its mapped sequence
    EXPECT_EQ(Sent(), "\x1b[L");
    EXPECT_TRUE(DEKeys.InsertToggledOn);
    EXPECT_EQ(e->selectionStart(), 1);
    EXPECT_EQ(e->selectedText(), QString("b"));
    Key(e, Qt::Key_Right);
    EXPECT_EQ(e->selectedText(), QString("c")) << "the block moves right";
    Key(e, Qt::Key_Left);
    // Two steps left from c: first b, then a. Typing z over the a moves the caret on, and the
    // block has to be set again, now on the b.
    Key(e, Qt::Key_Left);
    EXPECT_EQ(e->selectedText(), QString("a")) << "and left";
    Key(e, Qt::Key_Z);
    EXPECT_EQ(e->text(), QString("zbcd")) << "typing replaces the character under the block";
    EXPECT_EQ(e->selectedText(), QString("b"));
    Key(e, Qt::Key_Insert);
    EXPECT_FALSE(DEKeys.InsertToggledOn);
    EXPECT_FALSE(e->hasSelectedText());
    // With the block gone the caret is still before the b, so the y is inserted there and the text
    // grows by one.
    Key(e, Qt::Key_Y);
    EXPECT_EQ(e->text(), QString("zybcd")) << "insert state again";
}

// ---- the Tab dialog key and the combo's Tab ---------------------------------------------------------------

TEST_F(KeysTest, TabIsTheFormsKeyNotAFocusStep)
{
    QLineEdit* e1 = EditField(1, 3, 11, 10, "AB");
    // A second field gives an ordinary focus step somewhere to go, so the check that the focus
    // stays put means something.
    EditField(2, 5, 11, 10, "CD");
    e1->setFocus();
    Key(e1, Qt::Key_Tab);
    EXPECT_EQ(Sent(), "\t");
    EXPECT_EQ(form->focusWidget(), e1) << "the host moves the cursor, not the focus chain";
    // The answer that keeps Tab for the form: a wanted key arrives as a key press instead of being
    // used up for moving the focus. Return is not claimed this way.
    EXPECT_TRUE(FormWantsSpecialKey(pf::VK_TAB));
    EXPECT_FALSE(FormWantsSpecialKey(pf::VK_RETURN));

    // Block mode takes the standard focus change, and nothing goes to the host.
    Families.BlockMode = true;
    Key(e1, Qt::Key_Tab);
    EXPECT_EQ(Sent(), "");
    EXPECT_NE(form->focusWidget(), e1);
}

TEST_F(KeysTest, TabInAnIncrementalComboMovesTheFocusOnceThenGoesToTheHostAgain)
{
    QLineEdit* e = EditField(2, 5, 11, 10, "CD");
    SetField(1, 3, 11, 10);
    TIncCombo* combo = form->PoolCombo(1);
    ASSERT_NE(combo, nullptr);
    // A pooled combo is not ready for use: it needs a parent, a focus policy and a place on the
    // panel, and must be shown before it can take the focus.
    combo->setParent(DEForm.DEPanels[1]);
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setGeometry(99, 60, 110, 20);
    combo->show();
    // The Tab needs another widget that accepts the focus, or it could not leave the combo.
    e->setFocusPolicy(Qt::StrongFocus);
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget()));
    // The focus may sit on a child of the combo, such as its line edit, so the key goes to the
    // widget that really has it.
    QWidget* inCombo = QApplication::focusWidget();
    Key(inCombo, Qt::Key_Tab);
    EXPECT_EQ(Sent(), "\t");
    // The pending flag lets one Tab move the focus as well as reach the host. If it stayed set,
    // the next Tab would move the focus too.
    EXPECT_FALSE(DEKeys.IncComboTabPending);
    QWidget* now = form->focusWidget();
    EXPECT_TRUE(now != combo && !combo->isAncestorOf(now)) << "the focus went on";
    Key(now, Qt::Key_Tab);
    EXPECT_EQ(Sent(), "\t");
    EXPECT_EQ(form->focusWidget(), now) << "the following Tab is the host's again";
}

// ---- field stepping in whole-form mode
// ----------------------------------------------------------------------

TEST_F(KeysTest, WholeFormModeStepsFieldsLocally)
{
    TrigSettings.DEeditMode = true;
    QLineEdit* e1 = EditField(1, 3, 11, 10, "A");
    QLineEdit* e2 = EditField(2, 5, 11, 10, "B");
    QLineEdit* e3 = EditField(3, 7, 11, 10, "C");
    Enter(1, e1);
    struct TStep
    {
        Qt::Key Key;
        int Field;
        QLineEdit* Focused;
    };
    // Tab and Enter step forward from 1 to 2 to 3, and Down on the last field stays at 3. Up goes
    // back to 2 and 1 and then stays, so the stepping does not wrap round at either end.
    const TStep steps[] = {{Qt::Key_Tab, 2, e2}, {Qt::Key_Return, 3, e3}, {Qt::Key_Down, 3, e3},
                           {Qt::Key_Up, 2, e2},  {Qt::Key_Up, 1, e1},     {Qt::Key_Up, 1, e1}};
    for (const TStep& s : steps) {
        // Each step moves the focus, so the next key goes to the widget that has it now and not to
        // a fixed edit.
        Key(QApplication::focusWidget(), s.Key);
        EXPECT_EQ(InputFields.ActiveFieldNdx, s.Field);
        EXPECT_EQ(form->focusWidget(), s.Focused);
    }
    EXPECT_EQ(Sent(), "") << "the fields go to the host later, as a whole";
}

// Whole-form editing, as [Keys] DEeditMode sets it: the host cursor stays where it was while the user
// steps through the fields, so each field is entered at its start, not at the host cursor's column.
TEST_F(KeysTest, AFieldSteppedToInWholeFormModeIsEnteredAtItsStart)
{
    WriteConfig("[Keys]\r\nDEeditMode=byForm\r\n");
    main->LoadScreenTriggerSettings();
    // The rest of the test makes sense only in whole-form mode, so it stops here if the value
    // "byForm" did not switch it on.
    ASSERT_TRUE(TrigSettings.DEeditMode);
    QLineEdit* e1 = EditField(1, 3, 11, 10, "ABCDEFGH");
    QLineEdit* e2 = EditField(2, 5, 11, 10, "IJKLMNOP");
    Enter(1, e1);
    Screen.CursorCol = 14;  // the host cursor three characters into field 1
    Key(e1, Qt::Key_Tab);
    ASSERT_EQ(form->focusWidget(), e2);
    // Both fields start in column 11, so using the host cursor's column here would wrongly put the
    // caret at 14 - 11 = 3.
    EXPECT_EQ(e2->cursorPosition(), 0);
    EXPECT_FALSE(e2->hasSelectedText());
    Key(e2, Qt::Key_Up);
    ASSERT_EQ(form->focusWidget(), e1);
    EXPECT_EQ(e1->cursorPosition(), 3) << "back in the field the host cursor stands in: under it";
    EXPECT_EQ(Sent(), "");
}

}  // namespace
