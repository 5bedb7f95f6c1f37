/*
 * Defines the two shared input records; the reset restores member defaults.
 */
#include "dataentry/input/de_input_state.h"

TDEFieldFocus DEFieldFocus;
TDEKeyState DEKeys;

void ResetDEInputStateForTests()
{
    DEFieldFocus = TDEFieldFocus{};
    DEKeys = TDEKeyState{};
}
