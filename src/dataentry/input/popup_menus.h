#pragma once
// The configured pop-up menus: items that [Keys] of the main configuration file defines in the
// data-entry form's field pop-up (positions 8 to 24, after its designed items), its form pop-up
// (positions 0 to 24) and the main window's menu-screen pop-up (0 to 24), and the 24 function-key items
// ("F1".."F12", "SF1".."SF12") of the last two, shown by the host's function-key mask.
//
// The items are objects of their own, kept here by position. When a user menu file has replaced the form
// pop-up's items (user_menus.h), the configured ones are no longer in it: the set-up and the host's mask
// still update them, and they come back with nothing else.
#include <QPointer>

#include <array>
#include <string>

class QAction;
class QMenu;

constexpr int ConfiguredPopupItems = 25;  // positions 0..24
constexpr int FKeyPopupFirst = 25;        // 25..36 F1..F12, 37..48 SF1..SF12
constexpr int FKeyPopupLast = 48;

struct TConfiguredPopups
{
    std::array<QPointer<QAction>, ConfiguredPopupItems> FieldItems;  // 8..24
    std::array<std::string, ConfiguredPopupItems> FieldKeys;
    std::array<QPointer<QAction>, FKeyPopupLast + 1> FormItems;  // 0..48
    std::array<std::string, ConfiguredPopupItems> FormKeys;
    std::array<QPointer<QAction>, FKeyPopupLast + 1> MenuItems;  // the main window's, 0..48
};
extern TConfiguredPopups ConfiguredPopups;
void ResetConfiguredPopupsForTests();

// A configured key text as kept: key tokens expanded, then one function-key token replaced by the key's
// host sequence. False, with the message shown, when that key has no mapping (keys left unchanged).
bool ExpandPopupKeyText(const std::string& raw, std::string& keys);

// The item clicks (Tag = position) and the pop-ups' OnPopup events.
void DEPopupXClick(int tag);
void DEPopupFormXClick(int tag);
void DEFieldPopupPopup();
void DEFormPopupPopup();
