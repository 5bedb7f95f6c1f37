/*
 * Copies whole screens between the current-screen planes and the shared store. Push and pop work
 * on the last entry in, with the depth serving as both the count and the index of the top entry.
 * The display save area is a single copy that each save overwrites, while numbered slots are only
 * reserved here and are filled by their callers.
 */
#include "services/screen_stack.h"

#include "services/logging.h"

#include <new>

TScreenStackState ScreenStack;

void SaveCurrScreen()
{
    WriteLogLine("SaveCurrScreen");
    ScreenStack.SaveScreenChars = Screen.CurrScreenChars;
    ScreenStack.SaveScreenAttribs = Screen.CurrScreenAttribs;
    ScreenStack.SaveScreenXAttribs = Screen.CurrScreenXAttribs;
}

void PushScreen()
{
    TScreenStackState& s = ScreenStack;
    WriteLogLine("PushScreen-StackDepth=" + std::to_string(s.ScreenStackDepth));
    // A refused push leaves the depth at nine, so the next pop returns the ninth stored screen.
    if (s.ScreenStackDepth >= ScreenStackMax || s.ScreenStackDepth < 0) return;
    // Raised before use: the first push goes from depth 0 to entry 1.
    const int n = ++s.ScreenStackDepth;
    s.ScreenStackChars[n] = Screen.CurrScreenChars;
    s.ScreenStackAttribs[n] = Screen.CurrScreenAttribs;
    s.ScreenStackXAttribs[n] = Screen.CurrScreenXAttribs;
    s.ScreenStackCursorRow[n] = Screen.CursorRow;
    s.ScreenStackCursorCol[n] = Screen.CursorCol;
}

void PopAndDisplayScreen()
{
    TScreenStackState& s = ScreenStack;
    WriteLogLine("PopAndDisplayScreen-StackDepth=" + std::to_string(s.ScreenStackDepth));
    if (s.ScreenStackDepth <= 0 || s.ScreenStackDepth > ScreenStackMax) return;
    const int n = s.ScreenStackDepth;
    Screen.CurrScreenChars = s.ScreenStackChars[n];
    Screen.CurrScreenAttribs = s.ScreenStackAttribs[n];
    Screen.CurrScreenXAttribs = s.ScreenStackXAttribs[n];
    Screen.CursorRow = s.ScreenStackCursorRow[n];
    Screen.CursorCol = s.ScreenStackCursorCol[n];
    // Lowered only after the copy, since the depth is the index of the entry being read.
    --s.ScreenStackDepth;
}

void PopAndDiscardScreen()
{
    TScreenStackState& s = ScreenStack;
    WriteLogLine("PopAndDiscardScreen-StackDepth=" + std::to_string(s.ScreenStackDepth));
    if (s.ScreenStackDepth > 0) --s.ScreenStackDepth;
}

void ClearScreenStack()
{
    WriteLogLine("ClearScreenStack");
    ScreenStack.ScreenStackDepth = 0;
}

int AllocSavedScreen()
{
    for (int i = 1; i <= SavedScreenSlots; ++i) {
        tSavedScreens& slot = ScreenStack.SavedScreens[i];
        // A slot whose planes exist is handed out with its old cells and rectangle, so the caller
        // must set both.
        if (slot.InUse) continue;
        if (!slot.PlanesAllocated) {
            try {
                slot.Chars.assign(MaxScreenRows, {});
                slot.Attribs.assign(MaxScreenRows, {});
                slot.XAttribs.assign(MaxScreenRows, {});
            } catch (const std::bad_alloc&) {
                slot.PlanesAllocated = false;
                // The slot is not yet marked in use, so a later call can try it again.
                return -1;
            }
            // Set only once all three planes exist; after a partial failure the next attempt
            // assigns every plane anew.
            slot.PlanesAllocated = true;
        }
        slot.InUse = true;
        return i;
    }
    return -1;
}

void ResetScreenStackForTests()
{
    ScreenStack = TScreenStackState{};
}
