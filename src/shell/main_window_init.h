#pragma once
// The main window's run-time parameters between its creation and the first host screen: the one-time
// set-up (TGUIform::InitializationStuff, whose settings other subsystems read in InitSettings and
// InitPatterns, services/records/), the host message protocol's state and the initialisation step
// (TGUIform::someInitializationStuff), which may run beside the main thread (shell/main_window_init.cpp).
#include <string>

namespace pf {
class TIniFile;
}

struct TMainWindowInit
{
    bool FirstInitPending = true;  // the one-time set-up has yet to run (once per process)
    bool InitStartedFlag = false;  // the session start has started the initialisation step
    bool NoInitThread = true;      // [Initialization] NoThread: the step runs on the main thread
};
extern TMainWindowInit MainWindowInit;

// The display switches TGUIform::LoadIniVariables1 reads at every session start and configuration reload
// (shell/gui_form_ini.cpp).
struct TIniVariables1
{
    bool UseTransparentDisableUIForm = true;    // [Application]
    bool AllowView = false;                     // [ComboBoxes], only with the Wynd family
    bool FlatToolbarBtns = true;                // [Borders] flatToolbarBtns
    bool SendFieldClickMsgOnEditClick = false;  // [Messages] sendFieldClickMsgOnEditClick
    std::string TmpGridFolder;                  // [Grids] tmpGridFolder, <APPDIR> replaced
    bool TmpGridFolderExists = false;
    // The colour the appearance commands' colour dialog holds: what [Colors] PanelCenter and PanelEdges
    // fall back to.
    int ColorDialogColor = 0;
};
extern TIniVariables1 IniVariables1;

namespace pf {
class TIniFile;
}
class TGUIform;
// The [Fonts] part of LoadIniVariables1: the terminal font, the navigation label fonts and NavCharWidth.
void LoadIniFonts(TGUIform& form, const pf::TIniFile& ini);
// The [Colors] panel colours of the gradient panels (and the data-entry form's).
void LoadIniPanelColors(TGUIform& form, const pf::TIniFile& ini);

// What the initialisation step reads from the configuration: pure work, safe beside the main thread.
struct TInitStepSettings
{
    std::string DEtoolbarBtnFile = "none";        // [Application]
    std::string BrowseToolbarBtnFile = "none";    // [Application] browseToolbarBtnFile
    std::string DEmenuFile = "none";              // [Menus]
    bool ConvertDoubleLineCharsToSingle = false;  // [Connection]
    bool SendCRonCDEacceptDate = false;           // [Application] sendCRonCDEacceptDate
};
TInitStepSettings ReadInitStepSettings(const pf::TIniFile& ini);
// The settings the step read, as the last step handed them to the main thread.
extern TInitStepSettings InitStepSettings;

void ResetMainWindowInitForTests();
