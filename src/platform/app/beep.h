#pragma once
// The system's warning sound. Tests and headless runs may listen instead of hearing it.
#include <functional>

namespace pf {

// Sounds the warning beep, or calls the listener when one is set.
void Beep();
// Replaces the sound with a listener until it is cleared with an empty function.
void SetBeepListener(std::function<void()> listener);

}  // namespace pf
