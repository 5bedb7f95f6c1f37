// Function keys: their host sequences for the modifiers held, the special keys a field send ends with,
// their tokens in texts, and the host's function-key mask with the form's page buttons.
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/input/function_keys.h"
#include "platform/app/virtual_key_map.h"
#include "platform/app/virtual_keys.h"
#include "platform/fs/app_folder.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"
#include "session/trigger_settings.h"

#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using pf::ssAlt;
using pf::ssCtrl;
using pf::ssShift;

// A keyboard map whose F5 has a line for each modifier, a second plain F5 line that must never win, a
// sequence written with a token the key map's own look-up leaves alone, and lines that are no entries.
const char* kKeyboardIni = "[ANSI]\r\n"
                           "Junk=not an entry\r\n"
                           "Short=116\r\n"
                           "F5=116,14,<ESC>[15~\r\n"
                           "ShiftF5=116,6,<ESC>[28~\r\n"
                           "CtrlF5=116,12,ctrl f5\r\n"
                           "AltF5=116,10,alt f5\r\n"
                           "F5again=116,14,second plain F5\r\n"
                           "F1=112,14,<ESC>OP<TAB>\r\n"
                           "F2=113,14,<ESC>OQ\r\n"
                           "F3=114,14,<ESC>OR\r\n"
                           "F4=115,14,<ESC>OS\r\n"
                           "F12=123,14,<ESC>[24~\r\n"
                           "ShiftF1=112,6,shift f1\r\n"
                           "PadDivide=111,14,pad divide\r\n"
                           "Tab=9,14,tab seq\r\n"
                           "Enter=13,14,enter seq\r\n"
                           "PgUp=33,14,page up seq\r\n"
                           "A=65,14,letter a\r\n";

// Gives each test fresh global state, a key map loaded from a real keyboard.ini, and on request a
// data-entry form. The tests call methods of gui and then read the results from the string passed
// in, from HostFKeys, from the recorded message boxes or from the form's buttons.
class FunctionKeysTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The key map, the host's keys, the trigger settings and the family switches are globals
        // that outlive a test. They are reset here and, apart from the families, again in
        // TearDown, so a mask or a map never leaks into the next test.
        ResetKeyMapForTests();
        ResetHostFKeysForTests();
        ResetTriggerSettingsForTests();
        Families = TFamilySwitches{};
        // Pins the held modifiers to none, so a key really held on the machine running the tests
        // can't change a look-up.
        pf::SetKeyboardState(0);
        // The order matters: the file has to exist before it is opened, and KeyEmuType has to name
        // the [ANSI] section before the lists are loaded from it.
        WriteAppFile("keyboard.ini", kKeyboardIni);
        OpenKeyMapIni(pf::AppDir() + "\\Keyboard.ini");
        KeyMap.KeyEmuType = "ANSI";
        LoadKeyMapLists();
        // The observer captures this, so TearDown takes it away before the fixture is destroyed; a
        // later call would otherwise write into a dead vector.
        selvane::SetNotYetBuiltObserver([this](const char* what) { reached.emplace_back(what); });
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver(nullptr);
        // The form goes first, while the globals it may refer to are still in place; the resets
        // follow.
        de.reset();
        ResetDEFormForTests();
        pf::SetKeyboardState(std::nullopt);
        ResetKeyMapForTests();
        ResetHostFKeysForTests();
        ResetTriggerSettingsForTests();
        ShellFixture::TearDown();
    }
    // The fixture owns the form, so the returned reference is good until TearDown or until the
    // next call replaces the form. FormCreate is a step of its own after the constructor.
    TDataEntryForm& CreateDataEntryForm()
    {
        ResetDEFormForTests();
        de = std::make_unique<TDataEntryForm>();
        de->FormCreate();
        return *de;
    }
    // Runs from 0 up to and including HostFKeyCount. Index 0 is no valid mask key, but reading it
    // too would show a mask field "0" that had been let through.
    std::set<int> EnabledKeys() const
    {
        std::set<int> keys;
        for (int k = 0; k <= HostFKeyCount; ++k)
            if (HostFKeys.FKeyEnabled[k]) keys.insert(k);
        return keys;
    }

    TGUIform gui;
    std::unique_ptr<TDataEntryForm> de;
    std::vector<std::string> reached;
};

TEST_F(FunctionKeysTest, AFunctionKeyIsLookedUpWithTheModifiersHeldNow)
{
    struct TCase
    {
        int N;
        pf::TShiftState Held;
        std::string Expected;
    };
    // The number in the map's second field starts at 14 with nothing held and drops by 8 for
    // Shift, 4 for Alt and 2 for Ctrl. Shift+Ctrl is therefore 14 - 8 - 2 = 4, for which F5 has no
    // line. The key code is N + 111, so N = 5 finds the lines with 116.
    const TCase cases[] = {
        {5, 0, "\x1b[15~"},         // state 14; the later plain F5 line never wins
        {5, ssShift, "\x1b[28~"},   // state 6
        {5, ssCtrl, "ctrl f5"},     // state 12
        {5, ssAlt, "alt f5"},       // state 10
        {5, ssShift | ssCtrl, ""},  // state 4: no line
        {1, 0, "\x1bOP\t"},         // the sequence's tokens are expanded, <TAB> too
        {1, ssShift, "shift f1"},   //
        {12, 0, "\x1b[24~"},        //
        {6, 0, ""},                 // not in the map
        {0, 0, ""},                 // 0 + 111 is the pad's divide key, no function key
        {25, 0, ""},                //
        {-1, 0, ""},                //
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.N);
        SCOPED_TRACE(c.Held);
        pf::SetKeyboardState(c.Held);
        // Filled beforehand, so the rows that expect an empty text prove that the method clears
        // its result when it finds nothing.
        std::string text = "left over";
        gui.GetFKeyValue(c.N, text);
        EXPECT_EQ(text, c.Expected);
    }
}

TEST_F(FunctionKeysTest, SpecialKeysAreTheOnesAFieldSendEndsWith)
{
    struct TCase
    {
        int Key;
        bool Special;
        std::string Sequence;
    };
    // The two results are independent. Page Down is special without a line in the map, while 'A'
    // has a line and is not special. Enter gives a CR although the map holds "enter seq" for it.
    // F1's <TAB> stays as written here, whereas GetFKeyValue turns it into a tab character. Codes
    // 111 and F24 + 1 lie just outside the function-key range.
    const TCase cases[] = {
        {pf::VK_TAB, true, "tab seq"},
        {pf::VK_RETURN, true, "\r"},  // Enter always sends CR
        {pf::VK_PRIOR, true, "page up seq"},
        {pf::VK_NEXT, true, ""},
        {pf::VK_END, true, ""},
        {pf::VK_SNAPSHOT, true, ""},
        {pf::VK_PRINT, true, ""},
        {pf::VK_F1, true, "\x1bOP<TAB>"},  // the map's own look-up
        {pf::VK_F24, true, ""},
        {pf::VK_F24 + 1, false, ""},
        {111, false, "pad divide"},
        {'A', false, "letter a"},  // not special, still mapped
        {pf::VK_HOME, false, ""},
        {pf::VK_INSERT, false, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        // A variable of its own, so the last check can tell that the call left the key code alone
        // instead of zeroing it.
        int key = c.Key;
        std::string sequence = "left over";
        EXPECT_EQ(gui.SpecialKeyHandled(key, 0, sequence), c.Special);
        EXPECT_EQ(sequence, c.Sequence);
        EXPECT_EQ(key, c.Key);
    }
}

TEST_F(FunctionKeysTest, ReplaceFxReplacesOneKindOfTokenAndReportsAMissingMapping)
{
    const std::string q = "\"";
    const std::string noF7 =
        "The specified Function Key " + q + "F7 does not \rhave a valid keyboard mapping.\r\r" +
        "Please restart this program and click on " + q + "Application Configuration Table" + q +
        ", then click on the " + q + "Function Keys and Buttons" + q + " tab and then click on the " + q +
        "Set Keyboard Mapping" + q + " button and correct the problem.";
    const std::string badTwoDigit = "The function Key specified in the linked clicked is invalid.\rIt has no "
                                    "associated value.  Check the "
                                    "keyboard map.";
    struct TCase
    {
        std::string Text;
        std::string Expected;
        std::string Message;  // empty: no box
    };
    // A text gets one kind of token replaced: if a one-digit token is present, two-digit ones
    // stay. In "<F7><F12>" the unmapped F7 ends the work with a box, though F12 has a mapping.
    // Numbers above 12 mean shifted keys: 13 - 12 = 1 gives Shift+F1, with no Shift held. Three
    // digits, a small f or an unclosed token are plain text and raise no box.
    const TCase cases[] = {
        {"a<F3>b<F3>", "a\x1bORb\x1bOR", ""},
        {"<F3><F4>", "\x1bOR<F4>", ""},
        {"<F12>", "\x1b[24~", ""},
        {"<F2><F12>", "\x1bOQ<F12>", ""},
        {"<F12> then <F2>", "<F12> then \x1bOQ", ""},  // a one-digit token wins wherever it stands
        {"<F13>", "shift f1", ""},                     // the table's second half: Shift+F1
        {"x<F7>y", "x<F7>y", noF7},
        {"<F7><F12>", "<F7><F12>", noF7},  // no second try with the other kind
        {"<F99>", "<F99>", badTwoDigit},
        {"<F123>", "<F123>", ""},
        {"<f3> <F> <Fx> <F3", "<f3> <F> <Fx> <F3", ""},
        {"", "", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // Made anew for each row, so the count starts at 0 and a box from an earlier text can't
        // satisfy a later check.
        DialogRecorder boxes;
        EXPECT_EQ(gui.ReplaceFx(c.Text), c.Expected);
        if (c.Message.empty()) {
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, QString::fromLatin1(c.Message.c_str()));
        }
    }
}

TEST_F(FunctionKeysTest, TheMaskEnablesItsKeysReportsBadFieldsAndShowsThePageButtons)
{
    TDataEntryForm& form = CreateDataEntryForm();
    // Both pop-up menus have to be built before the first mask, because the loop below reads items
    // 25 and 48 of each.
    gui.SetupPopupMenuObject();
    form.SetupPopupMenuObject();
    ASSERT_NE(form.DEEnterBtn, nullptr);
    EXPECT_EQ(form.DEUpBtn->toolTip(), QStringLiteral("Page Up"));
    EXPECT_EQ(form.DEDownBtn->toolTip(), QStringLiteral("Page Down"));
    EXPECT_EQ(form.DEEnterBtn->toolTip(), QStringLiteral("Continue..."));
    struct TCase
    {
        std::string Mask;
        std::set<int> Enabled;
        std::vector<std::string> BadValues;
        bool Continue, PageUp, PageDown;
    };
    // Keys 1 to 49 are accepted; 0, 50, 99 and words are reported in the order they stand. Key 13
    // shows Continue, 18 Page Up and 19 Page Down. A bad field doesn't stop the rest: "13;18;99"
    // enables 13 and 18, raises one box for 99 and shows two buttons. Each mask replaces the one
    // before, so rows rely on nothing left from earlier ones.
    const TCase cases[] = {
        {"13;18;99", {13, 18}, {"99"}, true, true, false},
        {"19", {19}, {}, false, false, true},
        {"13;18;19;25;48", {13, 18, 19, 25, 48}, {}, true, true, true},
        {"1;49;50;0;abc", {1, 49}, {"50", "0", "abc"}, false, false, false},
        {"13;;18", {13, 18}, {""}, true, true, false},
        {"13;18;", {13, 18}, {}, true, true, false},  // a closing separator opens no field
        {"", {}, {}, false, false, false},            // the keys of the last mask are gone
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mask);
        DialogRecorder boxes;
        reached.clear();
        gui.ParseUnibolFkeyMask(c.Mask);
        EXPECT_EQ(EnabledKeys(), c.Enabled);
        // Fatal on purpose: the loop below indexes the recorded boxes by the number of bad values.
        ASSERT_EQ(boxes.Count(), static_cast<int>(c.BadValues.size()));
        for (std::size_t i = 0; i < c.BadValues.size(); ++i)
            EXPECT_EQ(boxes.Requests()[i].text,
                      QString::fromLatin1(
                          ("Invalid FunctionKey mask received.  Bad value = " + c.BadValues[i]).c_str()));
        // isVisibleTo asks whether the button would show if the form did, so the check works
        // without the form being on the screen.
        EXPECT_EQ(form.DEEnterBtn->isVisibleTo(&form), c.Continue);
        EXPECT_EQ(form.DEUpBtn->isVisibleTo(&form), c.PageUp);
        EXPECT_EQ(form.DEDownBtn->isVisibleTo(&form), c.PageDown);
        // Both pop-up menus' function-key items follow the mask: item 25 is F1, item 48 SF12.
        for (QMenu* popup : {gui.MenuPopupMenu, form.DEFormPopup}) {
            EXPECT_EQ(popup->actions()[25]->isVisible(), c.Enabled.count(25) == 1);
            EXPECT_EQ(popup->actions()[48]->isVisible(), c.Enabled.count(48) == 1);
        }
    }
}

TEST_F(FunctionKeysTest, WithAllKeysDisabledTheMaskIsNeverRead)
{
    TDataEntryForm& form = CreateDataEntryForm();
    gui.ParseUnibolFkeyMask("13;18");
    TrigSettings.DisableAllKeys = true;
    DialogRecorder boxes;
    // If this mask were read, it would leave key 19 alone enabled, raise a box for "bad" and swap
    // Page Down in for Continue. The checks below rule out each of these, and the state of "13;18"
    // has to survive.
    gui.ParseUnibolFkeyMask("19;bad");
    EXPECT_EQ(EnabledKeys(), (std::set<int>{13, 18}));
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(form.DEEnterBtn->isVisibleTo(&form));
    EXPECT_FALSE(form.DEDownBtn->isVisibleTo(&form));
}

TEST_F(FunctionKeysTest, AMaskBeforeTheFormExistsIsStillRead)
{
    DialogRecorder boxes;
    // No form was created, so there are no page buttons to update. The keys still have to be
    // enabled and the bad field "x" still has to raise its box.
    gui.ParseUnibolFkeyMask("13;x");
    EXPECT_EQ(EnabledKeys(), (std::set<int>{13}));
    EXPECT_EQ(boxes.Count(), 1);
}

}  // namespace
