// A clock that moves only when told. While it lives every timer runs on it, so tests drive timer-based
// behaviour with Advance() instead of waiting.
#pragma once

#include "platform/app/clock.h"

#include <cstdint>
#include <vector>

class FakeClock : public pf::TClock
{
public:
    // Installs itself; timers already armed carry over with a fresh countdown from startMs.
    explicit FakeClock(int64_t startMs = 0);
    // Restores the real clock.
    ~FakeClock() override;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    int64_t NowMs() override;
    void Arm(pf::TTimer* t, int intervalMs) override;
    void Disarm(pf::TTimer* t) override;

    // Moves time forward by ms, firing every timer that falls due on the way at its own due time, earliest
    // first and ties in arming order. Changes a handler makes to any timer apply within the same call.
    void Advance(int64_t ms);
    bool IsArmed(const pf::TTimer* t) const;
    // When t next falls due; -1 when it is not armed.
    int64_t DueAt(const pf::TTimer* t) const;

private:
    struct Entry
    {
        pf::TTimer* timer;
        int interval;
        int64_t due;
        uint64_t order;  // arming sequence, breaks ties
    };

    const Entry* Find(const pf::TTimer* t) const;

    int64_t now_;
    uint64_t nextOrder_ = 0;
    std::vector<Entry> entries_;
};
