#include "platform/app/clock.h"

#include "platform/app/timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pf {

namespace {

void DropRealTimers();

// One QTimer per armed TTimer, all children of one host object on the main thread.
class TRealClock : public TClock
{
public:
    TRealClock() { elapsed_.start(); }

    int64_t NowMs() override { return elapsed_.elapsed(); }

    void Arm(TTimer* t, int intervalMs) override
    {
        if (!QCoreApplication::instance()) {
            qWarning("timer armed before the application exists: it will not fire");
            return;
        }
        if (!host_) {
            host_ = new QObject;
            qAddPostRoutine(DropRealTimers);
        }
        QTimer*& timer = timers_[t];
        if (!timer) {
            timer = new QTimer(host_);
            QObject::connect(timer, &QTimer::timeout, host_, [t] { FireTimer(t); });
        }
        timer->setInterval(intervalMs);
        timer->start();
    }

    void Disarm(TTimer* t) override
    {
        auto it = timers_.find(t);
        if (it == timers_.end()) return;
        QTimer* timer = it->second;
        timers_.erase(it);
        // Later, not now: this may run inside the timer's own timeout.
        timer->stop();
        timer->deleteLater();
    }

    void DropAll()
    {
        timers_.clear();
        delete host_;
        host_ = nullptr;
    }

private:
    QElapsedTimer elapsed_;
    QObject* host_ = nullptr;
    std::unordered_map<TTimer*, QTimer*> timers_;
};

// The clock and the armed list are never destroyed: timers held by program-wide records are destroyed at
// exit after every function-local static, and still disarm themselves then.
TRealClock& RealClock()
{
    static TRealClock* const clock = new TRealClock;
    return *clock;
}

// At the start of the application's destruction, while QObjects can still be torn down cleanly.
void DropRealTimers()
{
    RealClock().DropAll();
}

TClock* g_current = nullptr;

// Armed timers in arming order with their intervals, so that a clock switch keeps ties in order.
std::vector<std::pair<TTimer*, int>>& Armed()
{
    static auto* const armed = new std::vector<std::pair<TTimer*, int>>;
    return *armed;
}

void Forget(TTimer* t)
{
    auto& armed = Armed();
    armed.erase(std::remove_if(armed.begin(), armed.end(), [t](const auto& e) { return e.first == t; }),
                armed.end());
}

}  // namespace

TClock::~TClock() = default;

void TClock::FireTimer(TTimer* t)
{
    if (t && t->armed_) t->Fire();
}

void TClock::ArmTimer(TTimer* t, int intervalMs)
{
    Forget(t);
    Armed().emplace_back(t, intervalMs);
    t->armed_ = true;
    Clock().Arm(t, intervalMs);
}

void TClock::DisarmTimer(TTimer* t)
{
    Forget(t);
    t->armed_ = false;
    Clock().Disarm(t);
}

void SetClock(TClock* clock)
{
    TClock& from = Clock();
    TClock* to = clock ? clock : &RealClock();
    if (to == &from) return;
    const auto armed = Armed();
    for (const auto& [t, interval] : armed)
        from.Disarm(t);
    g_current = to;
    for (const auto& [t, interval] : armed)
        to->Arm(t, interval);
}

TClock& Clock()
{
    return g_current ? *g_current : RealClock();
}

int64_t GetTickCount()
{
    return Clock().NowMs();
}

}  // namespace pf
