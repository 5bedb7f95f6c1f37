/*
 * Checks a repeating timer against a fake clock that moves only when Advance is called, so the
 * firing times are exact. While it exists, a FakeClock takes the place of the real clock: timers
 * arm themselves on it, and Advance runs the handlers in due order, with the clock standing at
 * each due time. The last test uses the real clock and an event loop instead.
 */
#include "platform/app/timer.h"

#include "platform/app/clock.h"
#include "support/fake_clock.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One step of a timer script run against the fake clock.
struct Step
{
    // Only Interval and Advance use the value, as milliseconds; the other steps leave it at 0.
    enum Op { Enable, Disable, Interval, Restart, Advance } op;
    int value = 0;
};

struct ScriptCase
{
    const char* name;
    std::vector<Step> steps;
    // Counted from 0, where the fake clock of each case starts.
    std::vector<int64_t> fireTimes;  // clock time of every OnTimer call
    bool armedAtEnd;
};

TEST(TimerTest, ClassicSemanticsOnTheFakeClock)
{
    using S = Step;
    // A new timer is enabled with 1000 ms. What starts a fresh countdown decides the numbers: a
    // new interval of 80 set at 60 fires at 140, and a Restart at 60 with interval 100 fires at
    // 160. Enabling an enabled timer or setting the same interval keeps the old due time of 100.
    // An interval of 0 or less leaves the timer unarmed even while enabled.
    const std::vector<ScriptCase> cases = {
        {"starts enabled with 1000 ms", {{S::Advance, 2500}}, {1000, 2000}, true},
        {"fires repeatedly every interval", {{S::Interval, 50}, {S::Advance, 175}}, {50, 100, 150}, true},
        {"enabling an enabled timer changes nothing",
         {{S::Interval, 100}, {S::Advance, 60}, {S::Enable}, {S::Advance, 60}},
         {100},
         true},
        {"disable stops it",
         {{S::Interval, 100}, {S::Advance, 60}, {S::Disable}, {S::Advance, 500}},
         {},
         false},
        {"enabling a disabled timer starts a fresh countdown",
         {{S::Interval, 100}, {S::Advance, 60}, {S::Disable}, {S::Enable}, {S::Advance, 120}},
         {160},
         true},
        {"a new interval while enabled starts a fresh countdown",
         {{S::Interval, 100}, {S::Advance, 60}, {S::Interval, 80}, {S::Advance, 100}},
         {140},
         true},
        {"the same interval changes nothing",
         {{S::Interval, 100}, {S::Advance, 60}, {S::Interval, 100}, {S::Advance, 60}},
         {100},
         true},
        {"a new interval while disabled waits for enabling",
         {{S::Disable}, {S::Interval, 30}, {S::Advance, 100}, {S::Enable}, {S::Advance, 40}},
         {130},
         true},
        {"interval 0 never fires", {{S::Interval, 0}, {S::Advance, 5000}}, {}, false},
        {"a negative interval never fires", {{S::Interval, -10}, {S::Advance, 5000}}, {}, false},
        {"enabling with interval 0 stays unarmed",
         {{S::Disable}, {S::Interval, 0}, {S::Enable}, {S::Advance, 5000}},
         {},
         false},
        {"an interval set after 0 arms again",
         {{S::Interval, 0}, {S::Advance, 10}, {S::Interval, 20}, {S::Advance, 45}},
         {30, 50},
         true},
        {"restart starts the countdown anew",
         {{S::Interval, 100}, {S::Advance, 60}, {S::Restart}, {S::Advance, 120}},
         {160},
         true},
        {"restart enables a disabled timer",
         {{S::Interval, 100}, {S::Disable}, {S::Restart}, {S::Advance, 100}},
         {100},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the timer and so destroyed after it; each case gets a fresh pair.
        FakeClock clock;
        pf::TTimer timer;
        std::vector<int64_t> fired;
        timer.OnTimer = [&] { fired.push_back(clock.NowMs()); };
        for (const auto& s : c.steps) {
            switch (s.op) {
            case Step::Enable: timer.SetEnabled(true); break;
            case Step::Disable: timer.SetEnabled(false); break;
            case Step::Interval: timer.SetInterval(s.value); break;
            case Step::Restart: timer.Restart(); break;
            case Step::Advance: clock.Advance(s.value); break;
            }
        }
        EXPECT_EQ(fired, c.fireTimes);
        EXPECT_EQ(clock.IsArmed(&timer), c.armedAtEnd);
    }
}

// The due times from 10 to 100 pass unheard and are not made up for later. The handler set at 100
// hears only the next one, at 110.
TEST(TimerTest, TimerWithoutHandlerNeverFires)
{
    FakeClock clock;
    pf::TTimer silent;
    silent.SetInterval(10);
    clock.Advance(100);  // nothing to call, nothing breaks
    int calls = 0;
    silent.OnTimer = [&] { ++calls; };
    clock.Advance(10);
    EXPECT_EQ(calls, 1);
}

// Handlers changing timers from inside OnTimer.
TEST(TimerTest, HandlerMayDisableChangeOrDestroyItsOwnTimer)
{
    FakeClock clock;
    std::vector<std::string> log;

    pf::TTimer once;
    once.SetInterval(50);
    once.OnTimer = [&] {
        log.push_back("once@" + std::to_string(clock.NowMs()));
        // Disabling inside the handler must also keep the timer from being armed again after the
        // handler returns.
        once.SetEnabled(false);
    };

    pf::TTimer slower;
    slower.SetInterval(60);
    slower.OnTimer = [&] {
        log.push_back("slower@" + std::to_string(clock.NowMs()));
        // The change at 60 counts from that moment, giving 260. At 260 the interval is already
        // 200, so setting it again changes nothing and the next times are 460 and 660.
        slower.SetInterval(200);
    };

    auto doomed = std::make_unique<pf::TTimer>();
    doomed->SetInterval(70);
    int doomedCalls = 0;
    doomed->OnTimer = [&] {
        ++doomedCalls;
        // Kept as the last statement, because the timer that owns the running handler is gone
        // after it. The clock must not touch the timer either once the handler returns.
        doomed.reset();
    };

    pf::TTimer again;
    again.SetInterval(90);
    again.OnTimer = [&] {
        log.push_back("again@" + std::to_string(clock.NowMs()));
        // Switching off and on must leave one countdown and not two, so the times stay 90 apart.
        again.SetEnabled(false);
        again.SetEnabled(true);  // a fresh countdown from now
    };

    clock.Advance(500);

    EXPECT_EQ(log, (std::vector<std::string>{"once@50", "slower@60", "again@90", "again@180", "slower@260",
                                             "again@270", "again@360", "again@450", "slower@460"}));
    EXPECT_EQ(doomedCalls, 1);
    EXPECT_FALSE(once.Enabled());
    EXPECT_FALSE(clock.IsArmed(&once));
    // The last call was at 460, and 460 + 200 lies beyond the 500 reached.
    EXPECT_EQ(clock.DueAt(&slower), 660);
}

// At 100 both are due. Timer a was armed at 0 and b was armed again at 50, so a goes first; at 200
// it is again a, armed at 100, before b, armed at 150.
TEST(TimerTest, AdvanceFiresInDueOrderWithTiesInArmingOrder)
{
    FakeClock clock;
    std::vector<std::string> log;
    pf::TTimer a, b;
    a.SetInterval(100);
    b.SetInterval(50);
    a.OnTimer = [&] { log.push_back("a@" + std::to_string(clock.NowMs())); };
    b.OnTimer = [&] { log.push_back("b@" + std::to_string(clock.NowMs())); };

    clock.Advance(200);

    EXPECT_EQ(log, (std::vector<std::string>{"b@50", "a@100", "b@100", "b@150", "a@200", "b@200"}));
    EXPECT_EQ(clock.NowMs(), 200);
}

TEST(TimerTest, HandlerRearmingAnotherTimerIsHonouredWithinTheSameAdvance)
{
    FakeClock clock;
    int bCalls = 0;
    pf::TTimer a, b;
    a.SetInterval(100);
    b.SetInterval(150);
    b.OnTimer = [&] { ++bCalls; };
    // Each call moves b to 150 after now: at 100 to 250, at 200 to 350, at 300 to 450. The clock
    // must look up due times again after each handler, or b would still fire at 150.
    a.OnTimer = [&] { b.Restart(); };  // keeps pushing b's due time away

    clock.Advance(300);
    EXPECT_EQ(bCalls, 0);
    EXPECT_EQ(clock.DueAt(&b), 450);
    a.SetEnabled(false);
    // With a switched off nothing moves b any more, and the clock arrives at exactly 450.
    clock.Advance(150);
    EXPECT_EQ(bCalls, 1);
}

TEST(TimerTest, DestroyingATimerDisarmsIt)
{
    FakeClock clock;
    auto t = std::make_unique<pf::TTimer>();
    t->SetInterval(10);
    const pf::TTimer* address = t.get();  // only compared, never followed
    EXPECT_TRUE(clock.IsArmed(address));
    EXPECT_EQ(clock.DueAt(address), 10);
    t.reset();
    EXPECT_FALSE(clock.IsArmed(address));
    // -1 stands for a timer that is not armed.
    EXPECT_EQ(clock.DueAt(address), -1);
    clock.Advance(100);  // nothing left to fire
}

// Timers armed on the real clock move to the fake one and start a full countdown there: 5000 + 40
// = 5040, whatever real time has passed. A disabled timer stays unarmed.
TEST(TimerTest, ClockSwitchCarriesArmedTimersOver)
{
    pf::TTimer t;  // armed on the real clock
    t.SetInterval(40);
    pf::TTimer off;
    off.SetEnabled(false);
    int calls = 0;
    t.OnTimer = [&] { ++calls; };
    {
        FakeClock clock(5000);
        EXPECT_EQ(pf::GetTickCount(), 5000);
        EXPECT_TRUE(clock.IsArmed(&t));
        EXPECT_EQ(clock.DueAt(&t), 5040);
        EXPECT_FALSE(clock.IsArmed(&off));
        // Reaches 5085, so the timer fires at 5040 and 5080 but not yet at 5120.
        clock.Advance(85);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(pf::GetTickCount(), 5085);
    }
    EXPECT_NE(&pf::Clock(), nullptr);
    // The timer is destroyed after the counter its handler refers to, so it is stopped first.
    t.SetEnabled(false);
}

TEST(TimerTest, RealClockFiresRepeatedly)
{
    pf::TTimer t;
    t.SetInterval(10);
    QEventLoop loop;
    int calls = 0;
    t.OnTimer = [&] {
        // The second call is the proof that the timer repeats, so the loop ends there.
        if (++calls == 2) loop.quit();
    };
    bool guardFired = false;
    QTimer guard;  // an owned timer: nothing is left behind to fire in later tests
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        guardFired = true;
        loop.quit();
    });
    // Ends the loop after two seconds if the timer does not fire twice, so that the test fails and
    // does not hang.
    guard.start(2000);
    loop.exec();
    EXPECT_FALSE(guardFired);
    EXPECT_EQ(calls, 2);
    // The handler refers to the loop and the counter, which are destroyed before the timer.
    t.SetEnabled(false);
}

}  // namespace
