#pragma once
// The menu screen the host message protocol writes when a menu init message arrives: 25 rows of 132
// characters, each selectable item's key followed by the character 251. The menu screen parser reads it
// while the protocol draws the screen; the message handler that fills it is not built yet.
#include <string>

constexpr unsigned char MenuItemMark = 251;

struct TMenuInitScreen
{
    std::string Rows[26];  // 1-based; row 0 unused. An empty row reads as blanks.
};
extern TMenuInitScreen MenuInitScreen;

void ResetMenuInitScreenForTests();
