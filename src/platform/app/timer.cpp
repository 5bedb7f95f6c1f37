#include "platform/app/timer.h"

#include "platform/app/clock.h"

#include <algorithm>

namespace pf {

TTimer::TTimer()
{
    Update();
}

TTimer::~TTimer()
{
    if (armed_) TClock::DisarmTimer(this);
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Update();
}

void TTimer::SetInterval(int ms)
{
    ms = std::max(ms, 0);
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) Update();
}

void TTimer::Restart()
{
    SetEnabled(false);
    SetEnabled(true);
}

void TTimer::Update()
{
    if (enabled_ && interval_ > 0)
        TClock::ArmTimer(this, interval_);
    else if (armed_)
        TClock::DisarmTimer(this);
}

void TTimer::Fire()
{
    if (!OnTimer) return;
    // A copy: the handler may destroy this timer, and with it OnTimer. Nothing of *this is touched after.
    auto handler = OnTimer;
    handler();
}

}  // namespace pf
