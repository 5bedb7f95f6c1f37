/*
 * Defines the shared screen model and resets it for tests.
 */
#include "session/current_screen.h"

TCurrentScreenModel Screen;

void ResetCurrentScreenForTests()
{
    Screen = TCurrentScreenModel{};
}
