// The type-ahead ring: keys typed while the host is busy wait in order and are replayed through the
// form's key path, the replays marked so that nothing is queued twice; a full ring refuses keys.
#include "dataentry/input/de_type_ahead.h"

#include "de_keys_test_support.h"
#include "platform/app/virtual_keys.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/records/families.h"
#include "session/data_arrival.h"
#include "session/session_timers.h"
#include "session/update_curr_screen.h"

#include <string>

namespace {

class TypeAheadTest : public KeysFixture
{
protected:
    void SetUp() override
    {
        KeysFixture::SetUp();
        TypeAhead.KeyStrokeQueuing = true;
        // The screen has a field, so keys typed on the resting place wait.
        SetField(1, 3, 11, 10);
        ActivateCRP();
    }
    static std::string RingKeys()
    {
        std::string keys;
        for (int i = TypeAhead.ReadNdx; i != TypeAhead.WriteNdx; i = (i + 1) % TypeAheadSlots)
            keys += static_cast<char>(TypeAhead.Slots[i].Key);
        return keys;
    }
};

TEST_F(TypeAheadTest, KeysTypedOnTheRestingPlaceWaitAndReplayInOrder)
{
    Type(Crp(), "ab");
    Key(Crp(), Qt::Key_Tab);
    Type(Crp(), "c");
    EXPECT_EQ(Sent(), "") << "nothing goes while the keys wait";
    EXPECT_EQ(RingKeys(), "AB\tC");
    EXPECT_EQ(Crp()->text(), QString("cursor resting place")) << "no character reached the edit";

    CreateSessionTimers(*main);
    SessionTimers.CurrReactionDelay = 50;
    DataArrival.ExpectedByteCount = 1;
    DequeueKeysWhenNotInEditField();
    EXPECT_EQ(Sent(), "ab\tc");
    EXPECT_TRUE(TypeAheadEmpty());
    EXPECT_EQ(DataArrival.ExpectedByteCount, 1 + 3) << "the letters and digits the host echoes";
    EXPECT_TRUE(SessionTimers.UpdatesPaused);
    EXPECT_EQ(SessionTimers.PauseUpdatesTimer->Interval(), 200);
    EXPECT_TRUE(Logged("PauseUpdates=200"));
    FreeSessionTimers();
}

TEST_F(TypeAheadTest, ANewKeyGoesBehindTheWaitingOnesEvenInAField)
{
    QueueKeys('A', 0);
    QLineEdit* e = EditField(1, 3, 11, 10, "");
    Enter(1, e);
    Type(e, "b");
    EXPECT_EQ(RingKeys(), "AB");
    EXPECT_EQ(e->text(), QString()) << "its character comes with the replay, not now";
    EXPECT_TRUE(Logged("Queue_exit2"));
    EXPECT_EQ(Sent(), "");
}

TEST_F(TypeAheadTest, AFunctionKeyReplaysTheWaitingKeysFirst)
{
    Type(Crp(), "xy");
    FinderSettings.ShowTheCaret = true;
    FamilySettings.DeQueueKeysDelay1 = 3000;
    const double before = ElapsedSinceFirstCall();
    Key(Crp(), Qt::Key_F1);
    EXPECT_EQ(Sent(), "xy\x1bOP");
    EXPECT_FALSE(FinderSettings.ShowTheCaret);
    EXPECT_GE(DEKeys.KeyReplayTime, before + 3000);
    // F2 waits half the delay.
    Key(Crp(), Qt::Key_F2);
    EXPECT_EQ(Sent(), "\x1bOQ");
    EXPECT_LT(DEKeys.KeyReplayTime, ElapsedSinceFirstCall() + 1500 + 1);
}

TEST_F(TypeAheadTest, ReplayMarksAreStrippedAndNeverQueuedAgain)
{
    QueueKeys('Q', 0);
    // A Tab replayed through the form's key down: handled as the typed Tab, the ring left alone.
    int tab = pf::VK_TAB + FormKeyDownReplayMark;
    FormKeyDown(tab, 0);
    EXPECT_EQ(Sent(), "\t");
    EXPECT_EQ(RingKeys(), "Q");
    EXPECT_TRUE(Logged("Dequeued_msg"));
    // A code with the resting-place mark is not the form's.
    int posted = 'Q' + RestingPlaceReplayMark;
    FormKeyDown(posted, 0);
    EXPECT_EQ(posted, 'Q' + RestingPlaceReplayMark);
    // A letter posted to the resting place loses its mark there and types its character.
    pf::PostKeyToWindow(Crp(), 'K' + RestingPlaceReplayMark, 0);
    EXPECT_EQ(Sent(), "k");
    EXPECT_EQ(RingKeys(), "Q");
}

TEST_F(TypeAheadTest, CapsLockAtQueueingTimeFlipsTheShiftOfLetters)
{
    struct TCase
    {
        const char* Name;
        bool CapsLock;
        int Key;
        unsigned Shift, Stored;
    };
    const TCase cases[] = {
        {"letter, Caps Lock off", false, 'A', 0, 0},
        {"letter, Caps Lock on", true, 'A', 0, pf::ssShift},
        {"shifted letter, Caps Lock on", true, 'A', pf::ssShift, 0},
        {"digit, Caps Lock on", true, '1', 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        DEKeys.CapsLockToggled = c.CapsLock;
        const int at = TypeAhead.WriteNdx;
        ASSERT_TRUE(QueueKeys(c.Key, c.Shift));
        EXPECT_EQ(TypeAhead.Slots[at].Shift, c.Stored);
    }
    // The key path tells Caps Lock from the case a letter types.
    QTest::sendKeyEvent(QTest::Click, Crp(), Qt::Key_G, QString("G"), Qt::NoModifier);
    EXPECT_TRUE(DEKeys.CapsLockToggled);
    QTest::sendKeyEvent(QTest::Click, Crp(), Qt::Key_G, QString("g"), Qt::NoModifier);
    EXPECT_FALSE(DEKeys.CapsLockToggled);
    // So a letter typed with Caps Lock on is replayed in capitals.
    ResetTypeAheadForTests();
    TypeAhead.KeyStrokeQueuing = true;
    QTest::sendKeyEvent(QTest::Click, Crp(), Qt::Key_G, QString("G"), Qt::NoModifier);
    DequeueKeysWhenNotInEditField();
    EXPECT_EQ(Sent(), "G");
}

TEST_F(TypeAheadTest, AFullRingRefusesTheNextKeyAndKeepsTheWaitingOnes)
{
    std::string typed;
    for (int i = 0; i < TypeAheadCapacity; ++i) {
        const int key = 'A' + i % 26;
        typed += static_cast<char>(key + 32);
        ASSERT_TRUE(QueueKeys(key, 0)) << i;
    }
    EXPECT_EQ(TypeAheadCount(), 99);
    EXPECT_EQ(beeps, 0);
    // Through the key path: refused with a beep and a log line.
    Type(Crp(), "z");
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(Logged("QueueFull-KeyRefused=*"));
    EXPECT_FALSE(QueueKeys('Z', 0));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(TypeAheadCount(), 99);
    EXPECT_EQ(Sent(), "") << "the refused key is not sent either";
    DequeueKeysWhenNotInEditField();
    EXPECT_EQ(Sent(), typed) << "every waiting key, in order";
    EXPECT_TRUE(TypeAheadEmpty());
}

TEST_F(TypeAheadTest, TheRingRunsAcrossItsEnd)
{
    TypeAhead.ReadNdx = TypeAhead.WriteNdx = 98;
    for (char c : std::string("RING"))
        ASSERT_TRUE(QueueKeys(c, 0));
    EXPECT_EQ(TypeAhead.WriteNdx, 2);
    DequeueKeysWhenNotInEditField();
    EXPECT_EQ(Sent(), "ring");
    EXPECT_EQ(TypeAhead.ReadNdx, 2);
}

TEST_F(TypeAheadTest, DequeueIntoAFieldStopsAfterTheKeyThatLeavesIt)
{
    QLineEdit* e = EditField(1, 3, 11, 10, "");
    InputFields.ActiveFieldNdx = 1;
    for (int key : {int('A'), int('B'), pf::VK_TAB, int('C')})
        QueueKeys(key, 0);
    EXPECT_TRUE(DequeueKeys(e));
    EXPECT_EQ(e->text(), QString("ab"));
    EXPECT_EQ(Sent(), "\t");
    EXPECT_EQ(RingKeys(), "C");
    EXPECT_TRUE(Logged("DequeueFinished"));
    // Without a leaving key it runs the ring dry and says so.
    EXPECT_FALSE(DequeueKeys(e));
    EXPECT_EQ(e->text(), QString("abc"));
    EXPECT_TRUE(Logged("DequeueExit-False"));
}

TEST_F(TypeAheadTest, WithTheWyndCaretKeysOnTheRestingPlaceGoAtOnceBehindTheWaitingOnes)
{
    Families.WyndSwitch = true;
    FinderSettings.ShowTheCaret = true;
    Type(Crp(), "m");
    EXPECT_EQ(Sent(), "m") << "an empty ring: typed character by character";
    QueueKeys('N', 0);
    Type(Crp(), "o");
    EXPECT_EQ(Sent(), "no");
    EXPECT_TRUE(TypeAheadEmpty());
    EXPECT_TRUE(Logged("Queue_and_eat_it1"));
}

TEST_F(TypeAheadTest, WithoutFieldsTheRestingPlaceSendsAtOnce)
{
    InputFields.BevelCount = 0;
    Type(Crp(), "q");
    EXPECT_EQ(Sent(), "q");
    EXPECT_TRUE(TypeAheadEmpty());
    EXPECT_TRUE(Logged("Dont_Queue_1"));
}

}  // namespace
