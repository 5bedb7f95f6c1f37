// The host key codes of virtual keys, the keystroke queue, the field-leave rule of the arrow keys and the
// processing of a queued key, on the real data-entry form.
#include "dataentry/de_keys_test_support.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_protocol.h"
#include "platform/app/virtual_key_map.h"
#include "platform/app/virtual_keys.h"

#include <gtest/gtest.h>

namespace {

using namespace pf;

// Raw mode is switched off after the base set-up because key messages are held back while it is
// on.
class MqKeyQueueTest : public KeysFixture
{
protected:
    void SetUp() override
    {
        KeysFixture::SetUp();
        HostMessages.MQMsgRawMode = false;
    }
    // Ties the edit control to entry n of the input-field table through its component index, so
    // that code starting from the active field number can find the control.
    QLineEdit* Field(int n, int len, const std::string& text)
    {
        QLineEdit* e = EditField(n, 3, 11, len, text);
        InputFields.Bevels[n].EditNdx = form->ComponentIndex(e);
        return e;
    }
    // A 20-byte header and a 6-byte body whose last word is the key code, high byte first: 269
    // ends in the bytes 1 and 13. The length 24 is given explicitly because the literal contains
    // zero bytes and would otherwise end at the first one.
    static std::string KeyFrame(unsigned code)
    {
        return std::string("\0\0\0\x05\0\0\0\0\0\0\0\0\0\0\0\x06\0\0\0\0\0\x01\0\0", 24) +
               std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    }
    // All keys of the queue, in order.
    static std::vector<std::pair<int, unsigned>> Drain()
    {
        // Reading takes the keys out, so the queue is empty afterwards and the next step of a test
        // starts fresh.
        std::vector<std::pair<int, unsigned>> keys;
        int vk = 0;
        unsigned shift = 0;
        while (deQ(vk, shift))
            keys.emplace_back(vk, shift);
        return keys;
    }
};

TEST_F(MqKeyQueueTest, VirtualKeysMapToHostKeyCodes)
{
    struct TCase
    {
        const char* Name;
        int Key;
        unsigned Shift;
        uint16_t Code;
    };
    // Code 0 means that the key has no host code. Ctrl with a letter gives its place in the
    // alphabet, so Ctrl+Z is 26 even with Shift held, while Ctrl+C gives the cancel code 32766
    // instead of 3.
    const TCase cases[] = {
        {"Ctrl+C cancels", 'C', ssCtrl, 32766},
        {"Ctrl+A", 'A', ssCtrl, 1},
        {"Ctrl+Z", 'Z', ssCtrl | ssShift, 26},
        {"a", 'A', 0, 'a'},
        {"Shift+A", 'A', ssShift, 'A'},
        {"Alt is ignored on letters", 'Q', ssAlt, 'q'},
        {"Shift+F1 is not sent", VK_F1, ssShift, 0},
        {"Ctrl+F1 is F1", VK_F1, ssCtrl, 262},
        {"F5", VK_F5, 0, 269},
        {"F10", VK_F10, 0, 288},
        {"Alt+F9", VK_F9, ssAlt, 280},
        {"Alt+F10", VK_F10, ssAlt, 287},
        {"Alt+F1 is not sent", VK_F1, ssAlt, 0},
        {"Left", VK_LEFT, 0, 267},
        {"Left with Ctrl held is not sent", VK_LEFT, ssCtrl, 0},
        {"End alone is not sent", VK_END, 0, 0},
        {"Ctrl+End", VK_END, ssCtrl, 259},
        {"Tab", VK_TAB, 0, 274},
        {"Shift+Tab", VK_TAB, ssShift, 275},
        {"Esc", VK_ESCAPE, 0, 258},
        {"Delete", VK_DELETE, 0, 260},
        {"Shift+7", '7', ssShift, '&'},
        {"Shift+0", '0', ssShift, ')'},
        {"7", '7', 0, '7'},
        {"keypad 3", 99, 0, '3'},
        {"keypad point", 110, 0, '.'},
        {"Shift+quote", 222, ssShift, '"'},
        {"backslash", 220, 0, '\\'},
        {"F11 is not sent", 122, 0, 0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(mqMapVirtualKey(c.Key, c.Shift), c.Code) << c.Name;
}

TEST_F(MqKeyQueueTest, TheQueueKeepsOrderAndRefusesTheThousandthKey)
{
    EXPECT_TRUE(mqKeyQueueEmpty());
    // Letters repeat every 26 keys and each odd key carries Shift, so a lost or swapped entry
    // shows up. The last index, 998, gives 998 % 26 = 10, the letter K.
    for (int i = 0; i < 999; ++i)
        enQ('A' + i % 26, i % 2 ? unsigned(ssShift) : 0u);
    EXPECT_FALSE(mqKeyQueueEmpty());
    EXPECT_FALSE(HostMessages.mqKeyQueueEmpty);
    // The queue holds 999 keys; the next one is refused and logged with its key code, 90 for Z,
    // and the keys already queued stay untouched.
    enQ('Z', 0);
    EXPECT_TRUE(Logged("mqKeyQueueFull-KeyDropped=90"));
    const auto keys = Drain();
    ASSERT_EQ(keys.size(), 999u) << "the queue does not read as empty when full";
    EXPECT_EQ(keys[0], std::make_pair(int('A'), 0u));
    EXPECT_EQ(keys[1], std::make_pair(int('B'), unsigned(ssShift)));
    EXPECT_EQ(keys[998].first, 'A' + 998 % 26);
    // The flag in HostMessages has to follow the queue in both directions, since it is read
    // separately from the function.
    EXPECT_TRUE(HostMessages.mqKeyQueueEmpty);
    enQ('X', 0);
    mqDumpQ();
    EXPECT_TRUE(mqKeyQueueEmpty());
}

TEST_F(MqKeyQueueTest, AQueuedKeyWaitsForTheHostOrAField)
{
    enQ('A', ssShift);
    mqProcessQueuedKey();
    EXPECT_FALSE(mqKeyQueueEmpty()) << "nobody waits for it yet";
    EXPECT_EQ(Sent(), "");
    HostMessages.mqWaitingForKeyboardInput = true;
    mqProcessQueuedKey();
    EXPECT_EQ(Sent(), KeyFrame('A'));
    // Sending a key takes the request down, so one request from the host uses up one key.
    EXPECT_FALSE(HostMessages.mqWaitingForKeyboardInput);
    // The host waits passively: the same.
    enQ(VK_F5, 0);
    mqProtocol.mqPassivelyWaitingForKeyboardInput = true;
    mqProcessQueuedKey();
    // The comparison is with a single frame, so Sent() of this fixture has to return just what
    // went out since its previous call.
    EXPECT_EQ(Sent(), KeyFrame(269));
    EXPECT_FALSE(mqProtocol.mqPassivelyWaitingForKeyboardInput);
    // A key without a host code is dropped.
    enQ(VK_END, 0);
    // End without Ctrl maps to 0. It is taken off the queue and logged with its key code 35; left
    // in place, it would stand in front of later keys.
    HostMessages.mqWaitingForKeyboardInput = true;
    mqProcessQueuedKey();
    EXPECT_TRUE(Logged("1mqEatKey-35"));
    EXPECT_TRUE(mqKeyQueueEmpty());
    EXPECT_EQ(Sent(), "");
}

TEST_F(MqKeyQueueTest, AQueuedKeyForAnActiveFieldIsTypedIntoIt)
{
    QLineEdit* e = Field(1, 10, "");
    Enter(1, e);
    enQ('K', ssShift);
    mqProcessQueuedKey();
    // The key is posted to the form and not typed at once. The pending flag and the key code stay
    // set until the event loop delivers the key, which is why the text is checked after
    // processEvents.
    EXPECT_TRUE(HostMessages.mqPostedKeyPending);
    EXPECT_EQ(HostMessages.mqPostedKey, 'K');
    QCoreApplication::processEvents();
    EXPECT_EQ(e->text(), QString("K"));
    EXPECT_FALSE(HostMessages.mqPostedKeyPending) << "the form's key handler recognised it";
    EXPECT_EQ(Sent(), "");
}

TEST_F(MqKeyQueueTest, RightAtTheEndOfTheTypedTextMovesOnByABlank)
{
    QLineEdit* e = Field(1, 5, "AB");
    Enter(1, e);
    // Position 2 is the end of the typed text but not of the five-cell field. Right therefore
    // stays in the field and queues a blank (32), which will carry the cursor on.
    e->setCursorPosition(2);
    EXPECT_FALSE(mqKeyLeavesField(268));
    EXPECT_EQ(Drain(), (std::vector<std::pair<int, unsigned>>{{32, 0}}));
    // Left after that blank takes it away again.
    e->setText("AB ");
    e->setCursorPosition(3);
    mqKeyLeavesField(267);
    // The cursor stood behind a trailing blank, so Left queues a Delete for it.
    EXPECT_EQ(Drain(), (std::vector<std::pair<int, unsigned>>{{VK_DELETE, 0}}));
}

TEST_F(MqKeyQueueTest, ArrowsLeaveAFieldOnlyAtItsEdgesWhenTheHostMadeThemExitKeys)
{
    QLineEdit* e = Field(1, 5, "ABCDE");
    Enter(1, e);
    mqFieldEnter.ExitKeyCount = 2;
    mqFieldEnter.ExitKeys[1] = 267;
    mqFieldEnter.ExitKeys[2] = 268;
    e->setCursorPosition(0);
    EXPECT_TRUE(mqKeyLeavesField(267)) << "Left at the start";
    e->setCursorPosition(2);
    EXPECT_FALSE(mqKeyLeavesField(267)) << "Left in the middle";
    EXPECT_FALSE(mqKeyLeavesField(268)) << "Right in the middle";
    // The cells are positions 0 to 4, so the cursor is on the last character and not behind it,
    // and Right already counts as leaving.
    e->setCursorPosition(4);
    EXPECT_TRUE(mqKeyLeavesField(268)) << "Right at the field's last cell";
    // Same cursor position, but with no exit keys the arrow stays in the field. Return (13) and
    // cancel (32766) leave regardless of the list.
    mqFieldEnter.ExitKeyCount = 0;
    EXPECT_FALSE(mqKeyLeavesField(268)) << "not an exit key";
    EXPECT_TRUE(mqKeyLeavesField(13));
    EXPECT_TRUE(mqKeyLeavesField(32766));
    EXPECT_FALSE(mqKeyLeavesField(274)) << "Tab leaves only as an exit key";
    mqFieldEnter.ExitKeyCount = 1;
    mqFieldEnter.ExitKeys[1] = 274;
    EXPECT_TRUE(mqKeyLeavesField(274));
}

TEST_F(MqKeyQueueTest, AKeyTypedWithNoFieldActiveIsQueuedAndSentWhenTheHostWaits)
{
    // The form's key rules queue it; the idle machine's pass sends it once the host asks for a key.
    Key(form->CursorRestingPlace, Qt::Key_F5);
    EXPECT_FALSE(mqKeyQueueEmpty());
    EXPECT_EQ(Sent(), "");
    HostMessages.mqWaitingForKeyboardInput = true;
    // Called directly in place of the idle pass, so the test decides when the queued key is sent.
    mqProcessQueuedKey();
    EXPECT_EQ(Sent(), KeyFrame(269));
}

}  // namespace
