#pragma once
// The data-entry form's user toolbar and user menus: the toolbar built from a toolbar file, the menu bar
// and the form pop-up menu built from user menu files (user_menu_files.h), what their items do, the
// designed toolbar buttons, and the start of external programs named in menus.
//
// Menus swap on the form without Qt deleting the one taken off: a menu bar that is not shown stays a
// hidden child of the form. Every item object made by a build is the form's and is freed by the next
// successful build of the same menu.
#include "dataentry/input/de_input_services.h"
#include "dataentry/input/de_input_steps.h"
#include "dataentry/input/user_menu_files.h"

#include <QPointer>

#include <array>
#include <string>
#include <vector>

class QAction;
class QMenuBar;
class QToolButton;
class TDataEntryForm;

struct TDEUserMenus
{
    menuItemsInfoArrayType MainItems;   // the form's main menu, items 1..count as [0..count-1]
    menuItemsInfoArrayType PopupItems;  // the form pop-up menu
    std::vector<QPointer<QAction>> MainObjects;   // made by the last main-menu build
    std::vector<QPointer<QAction>> PopupObjects;  // made by the last pop-up build
    QPointer<QMenuBar> UserDefinedMenu;
    QPointer<QMenuBar> TempMainMenu;
    QPointer<QMenuBar> DefaultMenuBar;  // the designed MainMenu1 as a bar
    // The pop-up menu holds the items of a user menu file instead of its configured ones.
    bool FormPopupFromFile = false;
    // The 12 user toolbar buttons (1..12) and their send texts.
    std::array<QPointer<QToolButton>, MaxToolbarSections + 1> ToolbarBtns;
    std::array<std::string, MaxToolbarSections + 1> ToolbarSend;
};
extern TDEUserMenus DEUserMenus;
void ResetDEUserMenusForTests();

// TDataEntryForm.updateDEmenu ("HIDE" (any case) no menu bar, "DEFAULT" the designed menu, otherwise a
// user menu file) and updateDEformPopupMenu are declared in de_input_steps.h, updateDEtoolbar in
// de_input_services.h.
// The item clicks: a top-row item of the main menu (its drop-down opening), a deeper item, a pop-up item
// (Tag = the item's index, 1-based).
void UserDefinedDEmainMenuClick(int tag);
void UserDefinedDEmenuClick(int tag);
void DEpopupMenuClick(int tag);
// TDataEntryForm.executeExternal: "program,parameters,folder"; every failure is shown in a message box.
void executeExternal(const std::string& spec);
// The menu bar the form shows now (null none).
QMenuBar* DEShownMenuBar();

// A click on user toolbar button Tag (de_toolbar.cpp).
void DEtoolbarBtnClick(int tag);
// TDataEntryForm.HideToolbarBtn: hides the button when there is one.
void HideToolbarBtn(QToolButton* button);
// The designed toolbar buttons and File menu items get their handlers (the form's creation calls it once
// the family's buttons are made).
void DEWireToolbarButtons(TDataEntryForm& form);
// TDataEntryForm.IndexSearchBtnClick: "Start Search" sends a carriage return.
void IndexSearchBtnClick();
// Adds the designed File menu ("&Printer Setup", "Print &Screen") to MainMenu1.
void DECreateFileMenu(TDataEntryForm& form);
