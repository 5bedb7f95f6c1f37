// The time source of the program's timers. Tests install a fake clock that moves only when told, so
// timer-driven behaviour is checked without waiting; the program runs on the real clock.
#pragma once

#include <cstdint>

namespace pf {

class TTimer;

class TClock
{
public:
    virtual ~TClock();
    // Milliseconds since some fixed start; only differences mean anything.
    virtual int64_t NowMs() = 0;
    // Starts (or starts anew) t's countdown: it falls due every intervalMs (> 0) until disarmed or armed
    // again. When it falls due the clock calls FireTimer(t).
    virtual void Arm(TTimer* t, int intervalMs) = 0;
    virtual void Disarm(TTimer* t) = 0;

protected:
    // What a clock calls when t's countdown ends; t may be disarmed, re-armed or destroyed inside.
    static void FireTimer(TTimer* t);

private:
    friend class TTimer;
    // The timers' side: remembers what is armed, so that a clock switch can carry the timers over.
    static void ArmTimer(TTimer* t, int intervalMs);
    static void DisarmTimer(TTimer* t);
};

// Installs a clock (not owned); nullptr restores the real clock. Timers armed at the switch are disarmed
// on the old clock and armed afresh on the new one, in their arming order.
void SetClock(TClock* clock);
TClock& Clock();
// Clock().NowMs(), named as the program's code calls it.
int64_t GetTickCount();

}  // namespace pf
