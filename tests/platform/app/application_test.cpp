/*
 * Checks the application object's event handling: the idle hook, posted and sent messages, the
 * message filter, form ownership, the main run and a few desktop services. All tests work on the
 * one object that Application() returns, so the fixture resets it before and after each of them. A
 * typical test installs a hook, filter or recording receiver, queues messages and then spins a
 * local event loop, because posted messages are delivered only while events are processed. The
 * loop is ended from a handler or by a timer, and the recorded order, thread and parameters are
 * compared afterwards.
 */
#include "platform/app/application.h"

#include "app_test_support.h"
#include "platform/app/key_events.h"
#include "platform/app/virtual_keys.h"

#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using apptest::Receiver;
using pf::Application;

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A hook, filter, form or terminated state left by an earlier test would otherwise still
        // act on the shared object.
        Application().Reset();
        // Let what earlier tests left in flight (deferred deletes, closing sockets) land before counting
        // idle runs.
        QTest::qWait(20);
    }
    void TearDown() override { Application().Reset(); }
};

// Runs a loop that a test ends from a handler; the guard only keeps a broken test from hanging.
// Returns false when the guard had to end it.
bool RunLoop(QEventLoop& loop, int guardMs = 2000)
{
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    // The guard is a local timer, so it dies with this call and cannot fire into a later loop. A
    // handler that quits the loop in time leaves guardFired false.
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        guardFired = true;
        loop.quit();
    });
    guard.start(guardMs);
    // A quit() issued before exec() has no effect, so whatever ends the loop has to happen while
    // it runs, such as in the handler of a posted message.
    loop.exec();
    return !guardFired;
}

// Lets the loop sit idle for a while, so that anything that should not happen has the chance to.
void RunIdleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// --- idle hook ---------------------------------------------------------------------------------------------

TEST_F(ApplicationTest, IdleRunsOnceAfterTheQueuedMessagesAndNotAgainWithoutAnEvent)
{
    std::vector<std::string> log;
    Receiver r;
    r.onMessage = [&](pf::TMessage& m) { log.push_back("m" + std::to_string(m.Msg)); };
    Application().SetOnIdle([&] { log.push_back("idle"); });
    for (unsigned msg : {1u, 2u, 3u})
        Application().PostMessage(&r, msg);

    // The three messages are already queued when the loop starts, so they are handled before it
    // first becomes idle. The rest of the 100 ms brings no event that would cause a second idle
    // run.
    RunIdleFor(100);

    EXPECT_EQ(log, (std::vector<std::string>{"m1", "m2", "m3", "idle"}));
}

TEST_F(ApplicationTest, IdleRunsAgainAfterEachNewEvent)
{
    std::vector<std::string> log;
    Receiver r;
    r.onMessage = [&](pf::TMessage& m) { log.push_back("m" + std::to_string(m.Msg)); };
    int runs = 0;
    Application().SetOnIdle([&] {
        log.push_back("idle");
        // Posting on the first run only keeps the sequence finite: m1, idle (posts 2), m2, idle
        // (posts nothing). A post on every run would feed the next one without end.
        if (++runs == 1) Application().PostMessage(&r, 2);
    });
    Application().PostMessage(&r, 1);

    RunIdleFor(100);

    EXPECT_EQ(log, (std::vector<std::string>{"m1", "idle", "m2", "idle"}));
}

TEST_F(ApplicationTest, ProcessMessagesInsideTheHookDoesNotKeepItRunning)
{
    int runs = 0;
    Application().SetOnIdle([&] {
        ++runs;
        // If processing events in the hook counted as new activity, each run would cause another
        // and the count would climb for the whole 100 ms.
        Application().ProcessMessages();
    });
    RunIdleFor(100);
    EXPECT_EQ(runs, 1);
}

TEST_F(ApplicationTest, ProcessMessagesDoesNotRunTheHook)
{
    Receiver r;
    int runs = 0;
    Application().SetOnIdle([&] { ++runs; });
    Application().PostMessage(&r, 1);
    // Delivers the queued message before returning. No event loop runs in this test, so a hook run
    // could only come from this call.
    Application().ProcessMessages();
    EXPECT_EQ(r.Numbers(), std::vector<unsigned>{1});
    EXPECT_EQ(runs, 0);
}

TEST_F(ApplicationTest, IdleRunsInsideANestedLoop)
{
    Receiver r;
    QEventLoop outer;
    QEventLoop* nested = nullptr;
    bool ranNested = false;
    Application().SetOnIdle([&] {
        // The hook may also run while only the outer loop is active; such runs are passed over, so
        // that ranNested speaks for the inner loop alone.
        if (!nested) return;
        ranNested = true;
        nested->quit();
    });
    r.onMessage = [&](pf::TMessage&) {
        QEventLoop inner;
        nested = &inner;
        RunLoop(inner);
        // The inner loop is about to go out of scope, so the pointer is cleared before a later
        // idle run could call quit() on it.
        nested = nullptr;
        outer.quit();
    };
    Application().PostMessage(&r, 1);

    EXPECT_TRUE(RunLoop(outer));
    EXPECT_TRUE(ranNested);
}

TEST_F(ApplicationTest, HookIsNotReenteredByTheLoopItRuns)
{
    Receiver r;
    QEventLoop outer;
    int runs = 0, active = 0, maxActive = 0;
    Application().SetOnIdle([&] {
        ++runs;
        // active counts the hook calls currently on the stack. A nested call would raise it to 2,
        // and maxActive keeps that peak after the calls have returned.
        maxActive = std::max(maxActive, ++active);
        if (runs == 1) {
            // A modal wait inside the hook: the message is handled meanwhile, the hook must not nest.
            QEventLoop inner;
            Application().PostMessage(&r, 7);
            // The 30 ms give the inner loop time to handle message 7 and fall idle again, which is
            // the moment when a second hook call could nest.
            QTimer::singleShot(30, &inner, &QEventLoop::quit);
            inner.exec();
        } else {
            outer.quit();
        }
        --active;
    });

    EXPECT_TRUE(RunLoop(outer));
    EXPECT_EQ(maxActive, 1);
    EXPECT_EQ(r.Numbers(), std::vector<unsigned>{7});
    // The message handled inside the first run is a new event: the hook ran once more after returning.
    EXPECT_EQ(runs, 2);
}

TEST_F(ApplicationTest, ExceptionFromTheHookIsContained)
{
    Receiver r;
    QEventLoop loop;
    int runs = 0;
    Application().SetOnIdle([&] {
        if (++runs == 1) {
            // Posted before the throw, because the hook runs again only after a new event. The
            // second run then proves that the exception neither removed the hook nor ended the
            // loop.
            Application().PostMessage(&r, 1);
            throw std::runtime_error("idle step failed");
        }
        loop.quit();
    });
    EXPECT_TRUE(RunLoop(loop));
    EXPECT_EQ(runs, 2);
}

// An exception that leaves the hook or a message handler goes to the application's error handler, once
// per exception; without one it is only a warning.
TEST_F(ApplicationTest, ExceptionsGoToTheErrorHandler)
{
    std::vector<std::string> heard;
    // The handler gets a null pointer when the thrown object is not a std::exception, as with the
    // int thrown for message 8; that is recorded as "?".
    pf::SetExceptionHandler([&heard](const std::exception* e) { heard.push_back(e ? e->what() : "?"); });
    Receiver r;
    r.onMessage = [](pf::TMessage& m) {
        if (m.Msg == 7) throw std::runtime_error("handler failed");
        if (m.Msg == 8) throw 42;
    };
    QEventLoop loop;
    int runs = 0;
    Application().SetOnIdle([&] {
        // The hook runs first and queues 7 and 8 before it throws, so its own text is heard first,
        // then that of message 7, then "?" for message 8. The run after them ends the loop.
        if (++runs == 1) {
            Application().PostMessage(&r, 7);
            Application().PostMessage(&r, 8);
            throw std::runtime_error("idle step failed");
        }
        loop.quit();
    });
    EXPECT_TRUE(RunLoop(loop));
    EXPECT_EQ(heard, (std::vector<std::string>{"idle step failed", "handler failed", "?"}));
    Application().Reset();  // forgets the handler
    heard.clear();
    // SendMessage calls the receiver at once and it throws again. With the handler gone nothing is
    // heard, and the exception still does not leave the call.
    Application().SendMessage(&r, 7);
    EXPECT_TRUE(heard.empty());
}

// --- messages ----------------------------------------------------------------------------------------------

TEST_F(ApplicationTest, PostedMessagesArriveInOrderWithTheirParameters)
{
    Receiver r;
    QEventLoop loop;
    r.onMessage = [&](pf::TMessage& m) {
        if (m.Msg == 0x0531) loop.quit();
    };
    Application().PostMessage(&r, 1327, 10, -20);
    Application().PostMessage(&r, 1328, 0, 0);
    // The largest intptr_t shows that parameters keep their full width, and the negative values
    // that they keep their sign. This message is posted last, so its arrival means that the others
    // came before it.
    Application().PostMessage(&r, 0x0531, -1, INTPTR_MAX);

    EXPECT_TRUE(RunLoop(loop));
    ASSERT_EQ(r.Numbers(), (std::vector<unsigned>{1327, 1328, 0x0531}));
    EXPECT_EQ(r.messages[0].WParam, 10);
    EXPECT_EQ(r.messages[0].LParam, -20);
    EXPECT_EQ(r.messages[2].WParam, -1);
    EXPECT_EQ(r.messages[2].LParam, INTPTR_MAX);
}

TEST_F(ApplicationTest, MessagesPostedFromAWorkerArriveOnTheMainThreadInOrder)
{
    constexpr unsigned kCount = 200;
    Receiver r;
    QEventLoop loop;
    r.onMessage = [&](pf::TMessage&) {
        // The receiver stores a message before it calls onMessage, so the size already includes
        // the current one and the loop ends on the 200th.
        if (r.messages.size() == kCount) loop.quit();
    };
    std::thread worker([&r] {
        // Each message carries three times its number, so message 5 has WParam 15; a mixed-up pair
        // would show as well as a wrong order.
        for (unsigned i = 1; i <= kCount; ++i)
            Application().PostMessage(&r, i, static_cast<intptr_t>(i) * 3);
    });

    // EXPECT rather than ASSERT: leaving the test here would destroy a std::thread that was not
    // joined, which ends the whole process.
    EXPECT_TRUE(RunLoop(loop));
    worker.join();
    ASSERT_EQ(r.messages.size(), kCount);
    for (unsigned i = 0; i < kCount; ++i) {
        EXPECT_EQ(r.messages[i].Msg, i + 1);
        EXPECT_EQ(r.messages[i].WParam, static_cast<intptr_t>(i + 1) * 3);
        EXPECT_TRUE(r.onMainThread[i]);
    }
}

TEST_F(ApplicationTest, MessagesToDeletedOrNonHandlerTargetsAreDropped)
{
    Receiver marker;
    QEventLoop loop;
    marker.onMessage = [&](pf::TMessage&) { loop.quit(); };
    bool deletedTargetCalled = false;
    auto doomed = std::make_unique<Receiver>();
    doomed->onMessage = [&](pf::TMessage&) { deletedTargetCalled = true; };
    // A QObject that does not implement pf::TMessageHandler, so there is nothing to hand the
    // message to.
    QObject plain;

    Application().PostMessage(doomed.get(), 1);
    Application().PostMessage(&plain, 2);
    // The target is deleted while its message is still queued. The marker is posted after that, so
    // once it arrives the two earlier messages have had their turn.
    doomed.reset();
    Application().PostMessage(&marker, 3);

    EXPECT_TRUE(RunLoop(loop));
    EXPECT_FALSE(deletedTargetCalled);
    EXPECT_EQ(marker.Numbers(), std::vector<unsigned>{3});
}

TEST_F(ApplicationTest, FilterSeesPostedMessagesAndMayConsumeThem)
{
    Receiver r;
    QEventLoop loop;
    std::vector<std::pair<QObject*, unsigned>> seen;
    Application().SetMessageFilter([&](QObject* target, pf::TMessage& m) {
        seen.emplace_back(target, m.Msg);
        if (m.Msg == 99) loop.quit();
        // True consumes the message and false lets it go on to its target. 4 and 6 therefore reach
        // the receiver, while 5 shows up in seen alone.
        return m.Msg == 5 || m.Msg == 99;
    });
    Application().PostMessage(&r, 4);
    Application().PostMessage(&r, 5);
    Application().PostMessage(&r, 6);
    Application().PostMessage(nullptr, 99);  // reaches only the filter

    EXPECT_TRUE(RunLoop(loop));
    EXPECT_EQ(r.Numbers(), (std::vector<unsigned>{4, 6}));
    EXPECT_EQ(seen, (std::vector<std::pair<QObject*, unsigned>>{{&r, 4}, {&r, 5}, {&r, 6}, {nullptr, 99}}));
}

TEST_F(ApplicationTest, TheFilterSeesF10AndAltKeysAsSystemKeysOncePerPress)
{
    QWidget window;
    auto* child = new QWidget(&window);
    child->setFocusPolicy(Qt::StrongFocus);
    window.show();
    std::vector<std::pair<QObject*, intptr_t>> seen;
    std::vector<int> reachedWindow;
    // While this is true the filter swallows what it is offered; the test later clears it to see
    // the same kind of key both offered and delivered.
    bool consume = true;
    Application().SetMessageFilter([&](QObject* target, pf::TMessage& m) {
        EXPECT_EQ(m.Msg, pf::WM_SYSKEYDOWN);
        seen.emplace_back(target, m.WParam);
        return consume;
    });
    // Only the first of the three callbacks is set. It records the keys that get as far as the
    // form, including those pressed in its child.
    pf::SetFormKeyPreview(
        &window,
        {[&](QWidget*, int& key, pf::TShiftState) { reachedWindow.push_back(key); }, nullptr, nullptr});

    QTest::keyClick(&window, Qt::Key_F10);  // consumed: the form never sees it
    QTest::keyClick(&window, Qt::Key_F9);   // no system key: not offered
    consume = false;
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);  // offered, then delivered
    pf::PostKeyToWindow(&window, pf::VK_F10, 0);           // posted without Alt: an ordinary key
    pf::PostKeyToWindow(&window, 'Q', pf::ssAlt);          // posted with Alt: a system key
    // PostKeyToWindow only queues the keys, so they are delivered here before the count: F10, Alt,
    // S and Q make four. The unmodified F9 and the posted F10 are not offered.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(seen.size(), 4u);
    // A key the focused child ignores goes on to its parents: still offered once, to the child.
    child->setFocus();
    QTest::keyClick(child, Qt::Key_F10);

    // Alt itself comes first with Alt+S.
    EXPECT_EQ(seen, (std::vector<std::pair<QObject*, intptr_t>>{{&window, pf::VK_F10},
                                                                {&window, pf::VK_MENU},
                                                                {&window, 'S'},
                                                                {&window, 'Q'},
                                                                {child, pf::VK_F10}}));
    // The first F10 was consumed. The two that arrive are the posted one and the one pressed in
    // the child, which the filter let through.
    EXPECT_EQ(std::count(reachedWindow.begin(), reachedWindow.end(), pf::VK_F10), 2);
    EXPECT_EQ(std::count(reachedWindow.begin(), reachedWindow.end(), pf::VK_F9), 1);
    // The filter refers to locals that are destroyed before the window is, so it is removed while
    // they still exist.
    Application().SetMessageFilter(nullptr);
}

TEST_F(ApplicationTest, SendMessageOnTheMainThreadIsADirectCallThatBypassesTheFilter)
{
    Receiver r;
    r.onMessage = [](pf::TMessage& m) { m.Result = m.WParam * 2 + m.LParam; };
    // This filter would consume everything, so the receiver can only be reached by going past it.
    Application().SetMessageFilter([](QObject*, pf::TMessage&) { return true; });

    // The receiver's Result comes back as the return value: 20 * 2 + 2 = 42. Without a receiver,
    // as in the last two calls, it is 0.
    EXPECT_EQ(Application().SendMessage(&r, 1327, 20, 2), 42);
    EXPECT_EQ(r.Numbers(), std::vector<unsigned>{1327});
    QObject plain;
    EXPECT_EQ(Application().SendMessage(&plain, 1), 0);
    EXPECT_EQ(Application().SendMessage(nullptr, 1), 0);
}

TEST_F(ApplicationTest, SendMessageFromAWorkerBlocksUntilTheMainThreadHandledIt)
{
    Receiver r;
    QEventLoop loop;
    r.onMessage = [&](pf::TMessage& m) {
        m.Result = m.WParam + 1;
        loop.quit();
    };
    // Starts at -1 so that a call that never returned differs from one that returned 0.
    std::atomic<intptr_t> result{-1};
    std::thread worker([&] { result = Application().SendMessage(&r, 0x0531, 41); });

    // The loop has to run before the join: the worker is blocked until the main thread handles its
    // message, so joining first would leave both waiting for each other.
    EXPECT_TRUE(RunLoop(loop));
    worker.join();
    EXPECT_EQ(result.load(), 42);
    ASSERT_EQ(r.onMainThread.size(), 1u);
    EXPECT_TRUE(r.onMainThread[0]);
}

// --- forms -------------------------------------------------------------------------------------------------

class FormA : public QWidget
{
    Q_OBJECT
};

// Derived from FormA so that a lookup that accepted subclasses would take a FormB for a FormA.
// Q_OBJECT gives each class its own meta-object, which is what tells them apart.
class FormB : public FormA
{
    Q_OBJECT
};

class FormC : public QWidget
{
    Q_OBJECT
};

// Ignoring the close event makes QWidget::close() fail and leaves the window open.
class StubbornForm : public QWidget
{
    Q_OBJECT

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

TEST_F(ApplicationTest, FirstRegisteredFormIsMainAndFindFormMatchesTheExactClass)
{
    auto* b = new FormB;
    auto* a = new FormA;
    Application().AdoptForm(new FormA);  // adopted later: findable after a, never the main form
    Application().RegisterForm(b);
    Application().RegisterForm(a);
    Application().RegisterForm(a);  // twice changes nothing

    EXPECT_EQ(Application().MainForm(), b);
    ASSERT_EQ(Application().Forms().size(), 3u);
    // The adopted form holds index 0, so being first in the list does not make a form the main
    // one; b is main as the first registered.
    EXPECT_EQ(Application().Forms()[1], b);
    EXPECT_EQ(Application().Forms()[2], a);
    EXPECT_EQ(Application().FindForm<FormB>(), b);
    EXPECT_NE(Application().FindForm<FormA>(), nullptr);
    // Two forms of class FormA exist and either will do here; what matters is that FormB, their
    // subclass, is not returned.
    EXPECT_EQ(Application().FindForm<FormA>()->metaObject(), &FormA::staticMetaObject);
    EXPECT_EQ(Application().FindForm<FormC>(), nullptr);
}

TEST_F(ApplicationTest, ShutdownDeletesFormsLastFirstAndSkipsDeletedOnes)
{
    std::vector<std::string> destroyed;
    std::vector<QWidget*> forms;
    for (const char* name : {"first", "second", "third"}) {
        auto* form = new QWidget;
        QObject::connect(form, &QObject::destroyed, [&destroyed, name] { destroyed.push_back(name); });
        Application().RegisterForm(form);
        forms.push_back(form);
    }
    // Deleted by the test, so "second" is recorded now and Shutdown has to pass over it. Of the
    // remaining two, third goes before first, and so the main form goes last.
    delete forms[1];
    Application().Shutdown();

    EXPECT_EQ(destroyed, (std::vector<std::string>{"second", "third", "first"}));
    EXPECT_TRUE(Application().Forms().empty());
    EXPECT_EQ(Application().MainForm(), nullptr);
}

// How a run ends: the action a timer takes while Run() is running, and whether that ends the run.
struct RunEndCase
{
    const char* name;
    bool stubborn;  // the main form refuses to close
    std::function<void(QWidget* main)> action;
    bool ends;
};

TEST_F(ApplicationTest, RunEndsWhenTheMainFormClosesOrDies)
{
    const std::vector<RunEndCase> cases = {
        {"accepted close", false, [](QWidget* main) { main->close(); }, true},
        {"refused close", true, [](QWidget* main) { main->close(); }, false},
        {"main form deleted", false, [](QWidget* main) { delete main; }, true},
        {"terminate", false, [](QWidget*) { Application().Terminate(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the terminated state of the case before, which would make Run() return at once.
        Application().Reset();
        QWidget* main = c.stubborn ? new StubbornForm : new QWidget;
        Application().RegisterForm(main);
        // A second form shows that the end of the main form is enough to end the run, even with
        // another one still registered.
        Application().RegisterForm(new QWidget);
        // One case deletes the main form, and a QPointer turns null by itself when that happens.
        QPointer<QWidget> watched = main;
        bool shownDuringRun = false;
        bool guardFired = false;
        // Owned timers, stopped with the case, so that none fires into a later test.
        QTimer act, guard;
        act.setSingleShot(true);
        guard.setSingleShot(true);
        QObject::connect(&act, &QTimer::timeout, [&] {
            shownDuringRun = watched && watched->isVisible();
            c.action(watched.data());
        });
        QObject::connect(&guard, &QTimer::timeout, [&] {
            guardFired = true;
            Application().Terminate();
        });
        // Both timers are started before Run() because it blocks; their timeouts are handled by
        // the loop inside it.
        act.start(0);
        guard.start(300);

        Application().Run();

        EXPECT_TRUE(Application().Terminated());
        EXPECT_TRUE(shownDuringRun);
        // The guard has to fire exactly where the action does not end the run: after the refused
        // close it calls Terminate() at 300 ms, and in the other cases the run is over by then.
        EXPECT_EQ(guardFired, !c.ends);
    }
}

TEST_F(ApplicationTest, RunReturnsAtOnceWhenTerminatedBefore)
{
    Application().RegisterForm(new QWidget);
    Application().Terminate();
    bool loopRan = false;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] { loopRan = true; });
    // A zero timer fires as soon as an event loop turns, so loopRan staying false shows that Run()
    // did not enter one.
    probe.start(0);
    EXPECT_EQ(Application().Run(), 0);
    EXPECT_FALSE(loopRan);
    EXPECT_FALSE(Application().MainForm()->isVisible());
}

// --- services ----------------------------------------------------------------------------------------------

TEST_F(ApplicationTest, WaitCursorNests)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Application().SetWaitCursor(true);
    Application().SetWaitCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Two requests were made, so the first release leaves the cursor in place and only the second
    // takes it away.
    Application().SetWaitCursor(false);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    Application().SetWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Application().SetWaitCursor(false);  // one too many is ignored
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ApplicationTest, ScreenAndClipboard)
{
    const int width = Application().ScreenWidth();
    const int height = Application().ScreenHeight();
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    Application().SetScreenSizeForTests(640, 480);
    EXPECT_EQ(Application().ScreenWidth(), 640);
    EXPECT_EQ(Application().ScreenHeight(), 480);
    // Zero for both sizes drops the override and the real screen size is reported again.
    Application().SetScreenSizeForTests(0, 0);
    EXPECT_EQ(Application().ScreenWidth(), width);
    EXPECT_EQ(Application().ScreenHeight(), height);
    Application().SetClipboardText(QStringLiteral("host: 10.0.0.1 \u00e9"));
    EXPECT_EQ(Application().ClipboardText(), QStringLiteral("host: 10.0.0.1 \u00e9"));
    Application().SetTitle(QStringLiteral("Selvane"));
    EXPECT_EQ(Application().Title(), QStringLiteral("Selvane"));
}

TEST_F(ApplicationTest, ActiveFollowsQtsApplicationStateUnlessATestFixesIt)
{
    // The real state depends on where the tests run, so it is read rather than assumed. 1 fixes
    // the answer to active, 0 to inactive, and Reset() goes back to following Qt.
    const bool real = QGuiApplication::applicationState() == Qt::ApplicationActive;
    EXPECT_EQ(Application().Active(), real);
    Application().SetActiveForTests(1);
    EXPECT_TRUE(Application().Active());
    Application().SetActiveForTests(0);
    EXPECT_FALSE(Application().Active());
    Application().Reset();
    EXPECT_EQ(Application().Active(), real);
}

}  // namespace

#include "application_test.moc"
