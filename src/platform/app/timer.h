// Timers with the classic Enabled / Interval / OnTimer semantics, driven by the installed clock and fired
// on the main thread.
#pragma once

#include <functional>

namespace pf {

class TClock;

class TTimer
{
public:
    // Enabled with an Interval of 1000 ms, as the classic component starts.
    TTimer();
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    bool Enabled() const { return enabled_; }
    // Enabling a disabled timer starts a fresh countdown; enabling an enabled one changes nothing.
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    // A different value while enabled starts a fresh countdown; the same value changes nothing.
    // 0 (and anything below) never fires.
    void SetInterval(int ms);
    // Disable, then enable: the countdown starts anew.
    void Restart();

    // Called every Interval while enabled; an empty function means the timer never fires. The handler may
    // disable, re-enable, change or (through its owner) destroy this timer.
    std::function<void()> OnTimer;

private:
    friend class TClock;
    void Update();
    void Fire();

    bool enabled_ = true;
    int interval_ = 1000;
    bool armed_ = false;
};

}  // namespace pf
