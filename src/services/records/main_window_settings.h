#pragma once
// Settings the main window's creation reads whose owners (the host message protocol, the menu builder
// and browser, the input fields, window capture, file transfers) are not built yet; each moves to its
// owner's record when that owner is built.
#include <string>

struct TMainWindowSettings
{
    // [Application], the host message protocol and its forms.
    bool UseMarquenColorsInBrowse = true;
    bool mqSuppressStatusBtns = false;
    bool mqUseBevelsForProtectedFields = true;
    bool mqAddComputerNameToLogin = false;  // the protocol's log-in message carries the computer name
    bool mqShowAppearanceBtn = false;

    // The intro form's [Keys] Admin (its creation reads it).
    bool AdminMode = false;
    // [Application] Designer: on only for the value "blue".
    bool DesignerEnabled = false;
    bool DesignerBtnVisible = false;  // the intro form's designer button

    // [Menus], [InputFields]
    bool UseStripMenus = false;
    bool DualPanels = true;  // the navigation and the data-entry side share the window
    bool InvertCaseInEditFields = false;
    bool BuildHTMLHeader = false;
    bool MenuInputFieldExists = false;
    bool ShowActionKeys = false;
    bool RemoveMenuScreenEndKey = false;
    bool PassKeysThruHTML = false;
    bool CascadingMenusInBox = false;
    bool MenuInBox = false;
    // The data-entry form frees its menu timer at its creation (only the Wynd NT family uses it).
    bool DEMenuTimerRemovalPending = false;

    // [TerminalMode]
    bool UseTermModePanelSaved = true;  // what the terminal view switch restores
    bool UseFieldNumber = false;
    std::string FieldNumberPrompt;  // [TerminalMode] fieldNumberPrompt, read only with UseFieldNumber
    int FieldNumberPromptRow = 0;

    // [Application] bell and window capture.
    bool BellSoundOn = false;  // the bell flag of the terminal buffer and the host message code
    bool PrintKey2000 = false;
    bool PrintScreenRequestOnly = false;
    bool addPrintScreenToSystemMenu = true;
    bool addPrintScreenToCustomScreenPopupMenu = false;
    int ProgressBarMinimumFileSize = 50000;  // bytes
};
extern TMainWindowSettings MainWindowSettings;

void ResetMainWindowSettingsForTests();
