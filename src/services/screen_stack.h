#pragma once
// The three stores of whole-screen copies: the screen stack driven by the host's in-band push, pop,
// discard and clear commands; the numbered saved-screen slots of the packet commands that save and
// restore a rectangle; and the display save area the data-entry form compares against. All of them copy
// the current-screen planes byte for byte and never touch the terminal: redrawing is the caller's job.
#include "services/records/current_screen.h"

#include <array>
#include <string>
#include <vector>

constexpr int ScreenStackMax = 9;
constexpr int SavedScreenSlots = 100;

// One saved-screen slot. The planes are indexed 0-based ([row - 1][col - 1]) against the 1-based
// rectangle fields; only the cells inside the rectangle mean anything.
struct tSavedScreens
{
    using TRowPlane = std::vector<std::array<unsigned char, MaxScreenCols>>;

    bool InUse = false;
    bool PlanesAllocated = false;
    TRowPlane Chars;
    TRowPlane Attribs;
    TRowPlane XAttribs;
    int TopRow = 0;
    int LeftCol = 0;
    int BottomRow = 0;
    int RightCol = 0;
    char SaveCode = 0;
    std::string SaveId;
    std::string SaveTag;
};

struct TScreenStackState
{
    int ScreenStackDepth = 0;  // 0..9
    // Entry n (1-based) holds the screen pushed when the depth became n; index 0 is unused.
    TScreenPlane ScreenStackChars[ScreenStackMax + 1];
    TScreenPlane ScreenStackAttribs[ScreenStackMax + 1];
    TScreenPlane ScreenStackXAttribs[ScreenStackMax + 1];
    int ScreenStackCursorRow[ScreenStackMax + 1] = {};
    int ScreenStackCursorCol[ScreenStackMax + 1] = {};

    TScreenPlane SaveScreenChars;
    TScreenPlane SaveScreenAttribs;
    TScreenPlane SaveScreenXAttribs;

    tSavedScreens SavedScreens[SavedScreenSlots + 1];  // 1..100; index 0 is unused
};
extern TScreenStackState ScreenStack;

// Copies the current-screen planes into the display save area.
void SaveCurrScreen();
// Pushes the current-screen planes and cursor; refused (logged, nothing else) when nine are stacked.
void PushScreen();
// Pops the top entry back into the current-screen planes and cursor; nothing on an empty stack.
void PopAndDisplayScreen();
// Drops the top entry without touching the current-screen planes.
void PopAndDiscardScreen();
// Empties the stack; the stored entries are kept as they are.
void ClearScreenStack();
// The lowest free slot (1..100), reserved, its planes allocated on first use; -1 when none is free or
// the planes cannot be had.
int AllocSavedScreen();

void ResetScreenStackForTests();
