/*
 * Keeps armed timers in an unsorted list and lets Advance jump from one due time to the next, so a
 * handler that asks for the time sees its own due time.
 */
#include "support/fake_clock.h"

#include <algorithm>

FakeClock::FakeClock(int64_t startMs) : now_(startMs)
{
    pf::SetClock(this);
}

FakeClock::~FakeClock()
{
    pf::SetClock(nullptr);
}

int64_t FakeClock::NowMs()
{
    return now_;
}

void FakeClock::Arm(pf::TTimer* t, int intervalMs)
{
    Disarm(t);
    // The floor of 1 ms keeps Advance finite: an entry with interval 0 would stay due at the same
    // moment forever.
    entries_.push_back({t, std::max(intervalMs, 1), now_ + std::max(intervalMs, 1), nextOrder_++});
}

void FakeClock::Disarm(pf::TTimer* t)
{
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [t](const Entry& e) { return e.timer == t; }),
        entries_.end());
}

void FakeClock::Advance(int64_t ms)
{
    const int64_t end = now_ + std::max<int64_t>(ms, 0);
    for (;;) {
        // The earliest due entry, looked up afresh each round: the last handler may have changed any entry.
        auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == entries_.end() || next->due > end) break;
        now_ = next->due;
        // Rescheduled before firing, because a handler that arms or disarms may invalidate next.
        // Armed at 0 with interval 10, Advance(25) fires at 10 and 20 and leaves due at 30.
        next->due += next->interval;
        pf::TTimer* timer = next->timer;
        FireTimer(timer);
    }
    now_ = end;
}

const FakeClock::Entry* FakeClock::Find(const pf::TTimer* t) const
{
    for (const auto& e : entries_)
        if (e.timer == t) return &e;
    return nullptr;
}

bool FakeClock::IsArmed(const pf::TTimer* t) const
{
    return Find(t) != nullptr;
}

int64_t FakeClock::DueAt(const pf::TTimer* t) const
{
    const Entry* e = Find(t);
    return e ? e->due : -1;
}
