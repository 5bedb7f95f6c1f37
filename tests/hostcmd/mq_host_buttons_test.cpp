// Clicks on the host's own buttons: their keystrokes as key messages or as the active field's leave,
// the persistent cancel button, and the removal of in-screen buttons the host has written over.
#include "hostcmd/mq_test_support.h"

#include "services/records/current_screen.h"
#include "session/session_timers.h"

#include <gtest/gtest.h>

namespace {

// The button table is global, so it is emptied before and after each test; otherwise a button
// defined in one test would still answer clicks in the next. The base set-up comes first because
// it brings the session into message mode, where key messages can go out.
class MqHostButtonsTest : public MqSendingFixture
{
protected:
    void SetUp() override
    {
        MqSendingFixture::SetUp();
        ResetmqBtnsForTests();
    }
    void TearDown() override
    {
        ResetmqBtnsForTests();
        MqSendingFixture::TearDown();
    }
    // Fills slot n with an ID equal to its number, which later checks use to see whether the
    // button is still there. Position, pop-up, set and shown state keep their reset values; the
    // returned reference lets a test set them.
    static mqBtnType& Define(int n, std::initializer_list<uint16_t> keys, const std::string& label = "OK")
    {
        mqBtnType& d = mqBtns[n];
        d.ID = static_cast<uint16_t>(n);
        d.Label = label;
        d.numKeystrokes = static_cast<int>(keys.size());
        // Keys counts from 1: {269, 13} goes to Keys[1] and Keys[2] with numKeystrokes 2, and
        // Keys[0] is left alone.
        int i = 0;
        for (uint16_t k : keys)
            d.Keys[++i] = k;
        return d;
    }
    // Field 1 of the table is host field 3 (row 5, column 11, 6 long), and it is the active one.
    static void ActiveField()
    {
        LayoutField(1, 3, 5, 11, 6, 40);
        InputFields.ActiveFieldNdx = 1;
    }
    // A field leave of the empty active field by `key`.
    static std::string LeaveMsg(unsigned key) { return Out(13, 6, 6, 20) + W(0) + W(key) + std::string(16, '\0') + "      "; }
};

TEST_F(MqHostButtonsTest, WithNoActiveFieldEveryKeystrokeGoesAsAKeyMessage)
{
    Define(3, {269, 13, 'A'});
    mqBtnClick(3);
    EXPECT_EQ(TakeSent(), KeyMsg(269) + KeyMsg(13) + KeyMsg('A'));
}

TEST_F(MqHostButtonsTest, WhileTheHostWaitsForKeysTheyGoAsKeyMessagesEvenWithAnActiveField)
{
    ActiveField();
    // The waiting flag takes precedence over the active field; without it these keys would be
    // tried as a field leave.
    HostMessages.mqWaitingForKeyboardInput = true;
    Define(0, {269, 270});
    mqBtnClick(0);
    EXPECT_EQ(TakeSent(), KeyMsg(269) + KeyMsg(270));
    EXPECT_EQ(InputFields.ActiveFieldNdx, 1) << "the field was not left";
}

TEST_F(MqHostButtonsTest, OneExitKeyLeavesTheActiveField)
{
    ActiveField();
    // ExitKeys counts from 1 as well, so a count of 1 makes ExitKeys[1] the one valid entry.
    mqFieldEnter.ExitKeyCount = 1;
    mqFieldEnter.ExitKeys[1] = 269;
    Define(7, {269});
    mqBtnClick(7);
    EXPECT_EQ(TakeSent(), LeaveMsg(269));
    EXPECT_EQ(InputFields.ActiveFieldNdx, 0);
}

TEST_F(MqHostButtonsTest, KeysThatDoNotLeaveTheFieldSendNothing)
{
    ActiveField();
    Define(7, {269});  // not an exit key of the field
    mqBtnClick(7);
    // A click has to hold exactly one keystroke to leave a field, so 13 does not get through here
    // although it is a leaving key by itself.
    Define(8, {269, 13});  // more than one keystroke
    mqBtnClick(8);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_EQ(InputFields.ActiveFieldNdx, 1);
}

TEST_F(MqHostButtonsTest, ThePersistentCancelButtonSendsTheCancelKey)
{
    // This number works without a Define, so the cancel key does not come from an entry the test
    // made.
    mqBtnClick(mqPersistentCancelBtnNo);
    EXPECT_EQ(TakeSent(), KeyMsg(32766));
    ActiveField();
    // No exit key is set here: cancel leaves the field without being listed as one.
    mqBtnClick(mqPersistentCancelBtnNo);
    EXPECT_EQ(TakeSent(), LeaveMsg(32766));
}

TEST_F(MqHostButtonsTest, AButtonOutsideTheTableDoesNothing)
{
    mqBtnClick(-1);
    mqBtnClick(mqMaxBtns);
    EXPECT_EQ(TakeSent(), "");
}

TEST_F(MqHostButtonsTest, TheCellOfADefinedButton)
{
    mqBtnType& d = Define(4, {13});
    d.Row = 12, d.Col = 30, d.Popup = 2;
    // The odd start values show that each output is really written and not just left as it was.
    int row = -5, col = -5, sub = -5;
    ASSERT_TRUE(mqHostButtonCell(4, row, col, sub));
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 30);
    EXPECT_EQ(sub, 2);
    EXPECT_FALSE(mqHostButtonCell(5, row, col, sub)) << "a free slot";
    // A failed lookup clears the row instead of leaving the 12 from the call before.
    EXPECT_EQ(row, 0);
    EXPECT_FALSE(mqHostButtonCell(50, row, col, sub));
}

TEST_F(MqHostButtonsTest, AnInScreenButtonGoesWhenTheHostWritesOverItsLabel)
{
    mqBtnType& d = Define(2, {13}, "Save");
    // "Save" has four letters, so from column 10 the label covers columns 10 to 13, the cells
    // filled with the placeholder 254 below.
    d.BtnSet = 1, d.Shown = true, d.Row = 3, d.Col = 10;
    for (int c = 10; c <= 13; ++c)
        Screen.CurrScreenChars(3, c) = 254;
    mqDeleteShowBtns();
    EXPECT_EQ(d.ID, 2) << "every label cell still holds the button's placeholder";
    EXPECT_EQ(Reached("mqHideButton"), 0);

    // One foreign character among the four cells is enough to remove the button.
    Screen.CurrScreenChars(3, 13) = 'x';
    mqDeleteShowBtns();
    // 0xFFFF in the ID marks the slot as free.
    EXPECT_EQ(d.ID, 0xFFFF);
    EXPECT_EQ(Reached("mqHideButton"), 1);
    EXPECT_TRUE(mqProtocol.mqButtonOpDisplayPending);
}

TEST_F(MqHostButtonsTest, InScreenButtonsWithoutAPositionOrInAnotherPopupStay)
{
    mqBtnType& none = Define(1, {13}, "A");
    none.BtnSet = 1, none.Shown = true;  // Row and Col -1
    mqBtnType& popup = Define(2, {13}, "B");
    // Each button fails a different condition for removal: no position, another pop-up, another
    // button set. The cells under the last two are overwritten, so the screen content alone would
    // have removed them.
    popup.BtnSet = 1, popup.Shown = true, popup.Row = 4, popup.Col = 5, popup.Popup = 1;
    mqBtnType& status = Define(3, {13}, "C");
    status.BtnSet = 2, status.Shown = true, status.Row = 4, status.Col = 6;
    Screen.CurrScreenChars(4, 5) = 'x';  // a cell of the screen itself, not of pop-up 1
    Screen.CurrScreenChars(4, 6) = 'x';
    mqDeleteShowBtns();
    EXPECT_EQ(none.ID, 1);
    EXPECT_EQ(popup.ID, 2);
    EXPECT_EQ(status.ID, 3) << "only in-screen buttons";
    EXPECT_EQ(Reached("mqHideButton"), 0);
}

}  // namespace
