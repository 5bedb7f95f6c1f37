// The idle helpers: the Kelmar menu classifier on screen fixtures, the deferred menu-end triggers, the
// Haskin and Marlisk toolbars and the e-mail start, with the neighbours they ask for recorded in order.
#include "receive_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/input/de_input_services.h"
#include "dataentry/input/user_menus.h"
#include "hostcmd/email_queue.h"
#include "hostcmd/host_messages.h"
#include "services/mail_zip.h"
#include "support/dialog_recorder.h"
#include "platform/fs/app_folder.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"
#include "services/records/session_state.h"
#include "session/idle_helpers.h"
#include "support/screen_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>


#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test sets the global session records by hand, then calls one helper on Form directly or
// runs IdleStep, and reads the outcome from those same records, the log and the widgets. SetUp
// clears the helpers' own state so that nothing learned from an earlier screen carries over
// between tests.
class IdleHelpersTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        ResetIdleHelpersForTests();
        // The lambda holds this, so the observer must be taken away in TearDown before the test
        // object is destroyed.
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver(nullptr);
        ReceiveFixture::TearDown();
    }
    int Reached(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }

    // Routine names in the order they were reported; an empty list shows that a path ran through
    // without asking for a routine that is not built.
    std::vector<std::string> reached;
};

// ---- the Kelmar classifier ------------------------------------------------------------------------

// A Kelmar screen: the selection box with its top edge from column selCol of row 1, and a box from
// column 10 to 50 over rows 5 to 6 + items, one item text per row.
void KelmarScreen(int selCol, const std::vector<std::string>& items)
{
    // Index r holds screen row r + 1, so rows[4] is row 5.
    std::vector<std::string> rows(24, "");
    // Only the top edge moves with selCol; the two rows below stay at column 70. With 70 the
    // eleven characters fill columns 70 to 80, and with 69 or 71 the corners no longer line up.
    // selCol must be at least 1.
    rows[0] = std::string(selCol - 1, ' ') + "[Selection]";
    rows[1] = std::string(69, ' ') + "!         !";
    rows[2] = std::string(69, ' ') + "{=========}";
    // An empty list draws no second box at all, which the classifier treats differently from a box
    // with bad items.
    if (!items.empty()) {
        const std::string pad(9, ' ');
        // Nine blanks put the left corner in column 10, and 39 edge characters put the right one
        // in column 50.
        rows[4] = pad + "[" + std::string(39, '=') + "]";
        int r = 5;
        for (const std::string& item : items) {
            std::string inner = item;
            // Pads a short item and cuts a long one to the inner width, so the right edge stays in
            // column 50.
            inner.resize(39, ' ');
            rows[r++] = pad + "!" + inner + "!";
        }
        // After four items r is 9, so the bottom edge lands on row 10. More than 18 items would
        // run past the 24 rows.
        rows[r] = pad + "{" + std::string(39, '=') + "}";
    }
    SetFramedScreen(rows);
}

// A blank, two letters and two blanks come before each description, which gives the match length
// of 5 that the first case logs. The empty entry is a blank line inside the box and does not spoil
// the alignment.
const std::vector<std::string> AlignedItems = {" AB  Sales", " CD  Purchasing", "", " EF  Stock"};

TEST_F(IdleHelpersTest, KelmarScreensAreMenusOnlyWithTheSelectionBoxAndOneBoxOfAlignedItems)
{
    struct TCase
    {
        const char* Name;
        int SelCol;
        std::vector<std::string> Items;
        bool IsMenu;
        // Text expected in the log, or null where the case checks only the result.
        const char* Logged;
    };
    // The logged numbers can be read off the items: " ABCDEF  " is 1 + 6 + 2 = 9 characters before
    // the description, and "  CD" starts its code at position 3 instead of 2. The six-letter case
    // is aligned in both rows and is still no menu.
    const TCase cases[] = {
        {"aligned two-letter codes", 70, AlignedItems, true, "savedMatchLength=5"},
        {"selection box at column 69", 69, AlignedItems, false, nullptr},
        {"selection box at column 71", 71, AlignedItems, false, nullptr},
        {"one code a character wider",
         70,
         {" AB  Sales", " CDE  Purchasing", " EF  Stock"},
         false,
         "savedStart=2"},
        {"one code a column further in", 70, {" AB  Sales", "  CD  Purchasing"}, false, "savedStart=3"},
        {"a six-letter code and one letter", 70, {" ABCDEF  X", " GHIJKL  Y"}, false, "savedMatchLength=9"},
        {"a colon after the first column", 70, {" AB  Sales: today"}, false, ":_or_#_found-DEscreen"},
        {"no box at all", 70, {}, true, "ItsAMenu"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        KelmarScreen(c.SelCol, c.Items);
        // Starts as the opposite of what is expected, so a call that leaves the argument alone
        // fails the case.
        bool isMenu = !c.IsMenu;
        Form.KelmarHandleNavTriggerRcvd(isMenu);
        EXPECT_EQ(isMenu, c.IsMenu);
        if (c.Logged) {
            EXPECT_TRUE(Logged(c.Logged));
        }
    }
}

TEST_F(IdleHelpersTest, KelmarUnderlinedCellsMakeADataEntryScreenExceptUnderTheSelectionBox)
{
    KelmarScreen(70, AlignedItems);
    // Row 2 from column 71 on belongs to the selection box, where underlining does not count as an
    // edit field.
    SetXAttribs(2, 71, 10, XAttrUnderline);
    bool isMenu = false;
    Form.KelmarHandleNavTriggerRcvd(isMenu);
    EXPECT_TRUE(isMenu);
    EXPECT_TRUE(Logged("No_EditFieldFound"));

    // Row 7 is the second item row, inside the item box. The log entry below ends in 720, the row
    // 7 and the column 20 run together. isMenu is still true from the first call, so the false
    // result comes from this one.
    SetXAttribs(7, 20, 3, XAttrUnderline);
    Form.KelmarHandleNavTriggerRcvd(isMenu);
    EXPECT_FALSE(isMenu);
    EXPECT_TRUE(Logged("editFieldFound-DEscreen720"));
}

TEST_F(IdleHelpersTest, KelmarSecondBoxAndHiddenTopRightCornerAreNotMenus)
{
    KelmarScreen(70, AlignedItems);
    // The item box ends on row 10, so these two corners on row 14 can only belong to a second box.
    SetScreenRow(14,
                 std::string(3, ' ') + static_cast<char>(FrameTopLeft) + static_cast<char>(FrameTopRight));
    bool isMenu = true;
    Form.KelmarHandleNavTriggerRcvd(isMenu);
    EXPECT_FALSE(isMenu);
    EXPECT_FALSE(Logged("AtMostOneBox-CouldBeMenu"));

    // A box whose top edge runs into the selection box: its top-right corner is taken as row 2 and the
    // bottom-right corner's column, so its misaligned items are walked and found out.
    SetFramedScreen({std::string(69, ' ') + "[Selection]",
                     std::string(9, ' ') + "[" + std::string(59, '=') + "!         !",
                     std::string(9, ' ') + "!" + std::string(59, ' ') + "{=========}",
                     std::string(9, ' ') + "! AB  Sales", std::string(9, ' ') + "! CDE  Stock",
                     std::string(9, ' ') + "{" + std::string(64, '=') + "}"});
    // isMenu is already false from the call above, so it is the log line that shows this screen
    // passed the box count and was turned down later, at its items.
    Form.KelmarHandleNavTriggerRcvd(isMenu);
    EXPECT_FALSE(isMenu);
    EXPECT_TRUE(Logged("AtMostOneBox-CouldBeMenu"));
}

TEST_F(IdleHelpersTest, KelmarMarksAreDotsParenthesesAndColonsUnlessTheUserLeaves)
{
    // The only mark is on row 3, after a blank row, so the search has to go on past the first
    // rows.
    SetScreenText({"no marks here", "", "   item (1)"});
    EXPECT_TRUE(Form.KelmarMarksFound());
    EXPECT_TRUE(Logged("._or_(_or_:_found"));
    SetScreenText({"no marks here"});
    EXPECT_FALSE(Form.KelmarMarksFound());
    SetScreenText({"Total: 3."});
    // The text holds both a colon and a dot; the exit request alone makes the answer false.
    SessionState.ExitRequested = true;
    EXPECT_FALSE(Form.KelmarMarksFound());
}

// ---- deferred menu-end triggers -------------------------------------------------------------------

std::string QuickCodeRow()
{
    // The frame character lands in column 25, directly before the prompt. The tests put this text
    // on row 18.
    return std::string(24, ' ') + static_cast<char>(FrameVert) + " Quick Code:";
}

TEST_F(IdleHelpersTest, AHanvorDeferredMenuEndOnTheQuickCodeScreenBecomesAMenuTrigger)
{
    Families.HanvorSwitch = true;
    SetScreenText({});
    SetScreenRow(18, QuickCodeRow());
    // The session is in data-entry mode when the deferred mark is handled. The helper switches it
    // to 1 and keeps the 3 in PrevTermMode.
    CurrScreenRefresh.TermMode = 3;
    Pending.genericBrowseLookupPending = true;
    // The index of the mark is the number that appears in brackets in the log.
    DataArrival.MenuEndTrigFound[3] = true;
    Form.handleDeferredMenuEndTrig();
    EXPECT_FALSE(DataArrival.MenuEndTrigFound[3]);
    EXPECT_TRUE(Logged("handleDeferredMenuEndTrig[3]"));
    EXPECT_TRUE(Logged("MSEK-found"));
    EXPECT_TRUE(Logged("RTNTR:=T3"));
    EXPECT_TRUE(IdleHelpers.HanvorMenuSeen);
    EXPECT_TRUE(DataArrival.MenuTriggerReceived);
    EXPECT_TRUE(DataArrival.MenuTriggerSeen);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
    EXPECT_EQ(DataArrival.PrevTermMode, 3);
    EXPECT_FALSE(Pending.genericBrowseLookupPending);
}

TEST_F(IdleHelpersTest, DeferredMenuEndsAreOnlyConsumedOtherwise)
{
    struct TCase
    {
        const char* Name;
        bool Hanvor;
        bool QuickCodeLine;
        int Mark;
        bool PromptAsMenuEnd;
        bool Consumed;
    };
    // Mark 6 is the user-prompt one and is consumed only while UserPromptStartAsMenuEnd is set;
    // otherwise it stays up. Consuming a mark raises no menu trigger in these cases, because each
    // lacks the Hanvor family, the quick-code line or a suitable mark.
    const TCase cases[] = {
        {"Hanvor without the quick-code line", true, false, 1, true, true},
        {"another family on the quick-code screen", false, true, 4, true, true},
        {"a user-prompt menu end", true, true, 6, true, true},
        {"a user-prompt menu end not acting as one", true, true, 6, false, false},
        {"no mark at all", true, true, 0, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the marks and triggers of the case before, since one left standing would be
        // handled in place of this case's own.
        ResetDataArrivalForTests();
        Families.HanvorSwitch = c.Hanvor;
        Families.UserPromptStartAsMenuEnd = c.PromptAsMenuEnd;
        SetScreenText({});
        if (c.QuickCodeLine) SetScreenRow(18, QuickCodeRow());
        CurrScreenRefresh.TermMode = 3;
        if (c.Mark) DataArrival.MenuEndTrigFound[c.Mark] = true;
        Form.handleDeferredMenuEndTrig();
        // A mark is still up only if there was one and it was not consumed. In the case without a
        // mark this reads element 0, which must stay false.
        EXPECT_EQ(DataArrival.MenuEndTrigFound[c.Mark], !c.Consumed && c.Mark != 0);
        EXPECT_FALSE(DataArrival.MenuTriggerReceived);
        EXPECT_EQ(CurrScreenRefresh.TermMode, 3);
    }
    // The log gathers over the whole loop, so one check here covers the five cases.
    EXPECT_FALSE(Logged("MSEK-found"));
    EXPECT_FALSE(IdleHelpers.HanvorMenuSeen);
}

TEST_F(IdleHelpersTest, TheIdlePassConsumesDeferredMarksAfterEachRefresh)
{
    // With no reaction delay the pass right after a delivery refreshes the screen, without moving
    // the clock.
    SessionTimers.CurrReactionDelay = 0;
    DataArrival.MenuEndTrigFound[2] = true;
    Form.IdleStep();  // no refresh: the mark waits
    EXPECT_TRUE(DataArrival.MenuEndTrigFound[2]);
    Deliver("menu");
    Form.IdleStep();
    EXPECT_FALSE(DataArrival.MenuEndTrigFound[2]);
    EXPECT_TRUE(Logged("handleDeferredMenuEndTrig[2]"));
}

// ---- toolbars -------------------------------------------------------------------------------------

TEST_F(IdleHelpersTest, HaskinSlotsShowByTheirMarkersOnRow23)
{
    struct TCase
    {
        const char* Row23;
        std::vector<int> Shown;
    };
    // The quotes belong to the marker: 'EX' shows slot 1, while a bare EX shows nothing. One row
    // can show several slots, and their order in the text does not matter.
    const TCase cases[] = {
        {"", {}},
        {"Enter 'EX' to exit, 'DEL' to delete", {1, 8}},
        {"'AD' 'C' 'R' 'B' 'P' 'I'", {2, 3, 4, 5, 6, 7}},
        {"EX AD DEL Q 'Q'", {}},  // without the quotes, and slot 9 has no marker
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row23);
        const auto shown = HaskinSlotsShown(c.Row23);
        for (int slot = 1; slot <= HaskinSlotCount; ++slot)
            EXPECT_EQ(shown[slot], std::find(c.Shown.begin(), c.Shown.end(), slot) != c.Shown.end()) << slot;
    }
    // The slot table counts from 0 and the slot numbers from 1, so entry 8 describes slot 9, the
    // Quit button.
    EXPECT_STREQ(HaskinSlots()[0].Code, "EX");
    EXPECT_STREQ(HaskinSlots()[8].Caption, "Quit");
}

TEST_F(IdleHelpersTest, HaskinButtonsAreMadeOnceAndFollowRow23OnlyWhenItChanges)
{
    ResetDEFormForTests();
    ResetDEUserMenusForTests();
    auto de = std::make_unique<TDataEntryForm>();
    de->FormCreate();
    // Looks at twelve positions, more than the Haskin slots need, so a stray button would show up
    // too. Positions without a button are null and are passed over. The lambda refers to de and
    // must not be called after the form is released.
    const auto shownSlots = [&de] {
        std::vector<int> shown;
        for (int slot = 1; slot <= 12; ++slot)
            if (DEUserMenus.ToolbarBtns[slot] && de->ToolButtonVisible(DEUserMenus.ToolbarBtns[slot]))
                shown.push_back(slot);
        return shown;
    };
    SetScreenText({});
    SetScreenRow(23, "Enter 'EX' or 'AD'");
    Form.HaskinToolbarCheck();
    // Slot 9 gets its button although no marker on row 23 ever shows it. The assertion stops the
    // test before a null button is used below.
    ASSERT_TRUE(DEUserMenus.ToolbarBtns[9]);
    EXPECT_EQ(DEUserMenus.ToolbarBtns[1]->text().toStdString(), HaskinSlots()[0].Caption);
    EXPECT_EQ(DEUserMenus.ToolbarSend[1], "EX\r");  // each button sends its code and Enter
    EXPECT_EQ(DEUserMenus.ToolbarBtns[9]->text().toStdString(), "Quit");
    EXPECT_EQ(shownSlots(), (std::vector<int>{1, 2}));

    // Row 23 as before: a button hidden elsewhere meanwhile stays hidden.
    DESetToolbarButtonVisible(1, false);
    Form.HaskinToolbarCheck();
    EXPECT_EQ(shownSlots(), (std::vector<int>{2}));

    SetScreenRow(23, "Enter 'DEL'");
    // The QPointer turns null if the button is deleted, so the comparison below also catches a
    // rebuilt button that happens to get the same address.
    QPointer<QToolButton> first = DEUserMenus.ToolbarBtns[1].data();
    Form.HaskinToolbarCheck();
    EXPECT_EQ(DEUserMenus.ToolbarBtns[1], first);  // made once
    EXPECT_EQ(shownSlots(), (std::vector<int>{8}));
    // Compares just the 11 characters written, as the kept row may be longer.
    EXPECT_EQ(IdleHelpers.HaskinRow23Text.substr(0, 11), "Enter 'DEL'");
    // Released here and not at the end of the scope, so that the resets run with no form alive.
    de.reset();
    ResetDEFormForTests();
    ResetDEUserMenusForTests();
}

TEST_F(IdleHelpersTest, TheIdlePassRunsTheHaskinCheckOnARefreshedDataEntryScreen)
{
    SessionTimers.CurrReactionDelay = 0;
    Families.HaskinSwitch = true;
    CurrScreenRefresh.TermMode = 3;
    Form.IdleStep();  // no refresh
    EXPECT_FALSE(IdleHelpers.HaskinToolbarBuilt);
    // The escape sequence moves the cursor to row 23, column 1, and the marker is written there.
    // The delivery is what makes the next pass refresh and so run the check.
    Deliver("\x1b[23;1H'EX'");
    Form.IdleStep();
    EXPECT_TRUE(IdleHelpers.HaskinToolbarBuilt);
}

TEST_F(IdleHelpersTest, AMarliskMessageNamesItsToolbarFile)
{
    // The name is appended to the application folder as it stands, backslash included, and .tbr
    // becomes .txt.
    EXPECT_EQ(MarliskToolbarFile("\\TOOLBAR2.tbr"), pf::AppDir() + "\\TOOLBAR2.txt");
    EXPECT_EQ(MarliskToolbarFile("\\menus\\toolbar2.tbr"), "");  // "TOOLBAR" as written, case and all
    EXPECT_EQ(MarliskToolbarFile("..\\..\\TOOLBAR.tbr"), "");
    EXPECT_TRUE(Logged("MarliskToolbar-Refused:..\\..\\TOOLBAR.tbr"));
    // One folder down and two up ends above the application folder, so the name is refused
    // although it starts with a separator.
    EXPECT_EQ(MarliskToolbarFile("\\sub\\..\\..\\TOOLBAR.tbr"), "");
    // Without its leading separator the name is a file beside the application folder, not in it.
    EXPECT_EQ(MarliskToolbarFile("TOOLBAR.tbr"), "");
    EXPECT_TRUE(Logged("MarliskToolbar-Refused:TOOLBAR.tbr"));

    Families.MarliskSwitch = true;
    // A message that names no toolbar is still used up, so it cannot come round again in the next
    // pass.
    HostMessages.MarliskMsg = "\\STATUS.msg";
    HostMessages.MarliskMsgPending = true;
    Form.IdleStep();
    EXPECT_FALSE(HostMessages.MarliskMsgPending);
    EXPECT_FALSE(Logged("updateDEtoolbar("));  // the toolbar stays as it is

    HostMessages.MarliskMsg = "\\TOOLBAR1.tbr";
    HostMessages.MarliskMsgPending = true;
    Form.IdleStep();
    EXPECT_TRUE(Logged("updateDEtoolbar(" + pf::AppDir() + "\\TOOLBAR1.txt)"));
}

// A link inside the application folder that points out of it does not carry a host-named toolbar file
// out: the file there is never read, though it exists and the name has no "..".
TEST_F(IdleHelpersTest, AMarliskToolbarNameThatLeavesTheFolderByALinkIsRefused)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    // Both files get the same text, so what decides between them is where they lie.
    const std::string toolbar = "[Button1]\nCAPTION=Save\nSEND=abc\n";
    {
        // The inner scope closes the stream, so the whole text is on disk before a pass could read
        // it.
        std::ofstream out(outside.path().toStdString() + "/TOOLBAR1.txt", std::ios::binary);
        out << toolbar;
    }
    // Makes menus, inside the application folder, a link to the outside folder. It has to succeed,
    // or the refusal below would prove nothing about links.
    ASSERT_EQ(::symlink(outside.path().toStdString().c_str(), AppPath("menus").c_str()), 0);
    WriteAppFile("own/TOOLBAR1.txt", toolbar);
    ResetDEFormForTests();
    ResetDEUserMenusForTests();
    auto de = std::make_unique<TDataEntryForm>();
    de->FormCreate();

    Families.MarliskSwitch = true;
    HostMessages.MarliskMsg = "\\menus\\TOOLBAR1.tbr";
    HostMessages.MarliskMsgPending = true;
    Form.IdleStep();
    EXPECT_FALSE(HostMessages.MarliskMsgPending);
    EXPECT_TRUE(Logged("MarliskToolbar-Refused:\\menus\\TOOLBAR1.tbr"));
    EXPECT_FALSE(Logged("updateDEtoolbar("));
    // The empty send text shows that the outside file never reached the buttons.
    EXPECT_EQ(DEUserMenus.ToolbarSend[1], "");

    // The same file inside the folder is the toolbar.
    HostMessages.MarliskMsg = "\\own\\TOOLBAR1.tbr";
    HostMessages.MarliskMsgPending = true;
    Form.IdleStep();
    EXPECT_TRUE(Logged("updateDEtoolbar(" + pf::AppDir() + "\\own\\TOOLBAR1.txt)"));
    // The text is sent as the file gives it, with no Enter added, unlike the Haskin codes.
    EXPECT_EQ(DEUserMenus.ToolbarSend[1], "abc");
    de.reset();
    ResetDEFormForTests();
    ResetDEUserMenusForTests();
}

TEST_F(IdleHelpersTest, AnEmailSendCreatesTheFormThenSendsTheSlot)
{
    // No Mail.ini: the placeholder account is no address, so the send ends at once with the mail error.
    DialogRecorder dialogs;
    // Slot 0 is where sending starts. When the send is over the slot is free again and the send
    // index has moved on to 1, also after a failure.
    EmailQueue.eMailCmd[0].InUse = true;
    EmailQueue.eMailCmd[0].To = "to@x.org";
    EmailSendInProgress = true;
    Form.GenerateEmailMsg();
    EXPECT_TRUE(Logged("GenerateEmailMsg"));
    EXPECT_EQ(dialogs.Last().text, "Error sending mail (-1).");
    EXPECT_TRUE(Logged("EmailThreadDone"));
    EXPECT_FALSE(EmailSendInProgress);
    EXPECT_FALSE(EmailQueue.eMailCmd[0].InUse);
    EXPECT_EQ(EmailQueue.eMailCmdSendNdx, 1);
    EXPECT_TRUE(reached.empty());
}

}  // namespace
