#pragma once
// The one-time settings of the main window's set-up (TGUIform::InitializationStuff): read once per
// process, before the first connection, and from then on read by the data-entry form, the grids, the
// menus, the log-in prompts and the custom forms.
#include <string>

struct TInitSettings
{
    bool CRPTabStop = false;                  // [InputFields]
    bool F8beforeFieldData = false;           // [InputFields]
    bool AccountForTaskBar = true;            // [Application]
    bool NoScrollInEmbeddedBrowser = false;   // [Application]
    bool UseCustomLoginForm = false;          // [Login] useCustomLoginForm
    bool UseSingleIDpasswordForm = false;     // [Login] useSingleIDpasswordForm
    bool ForceDisabledTextBlack = false;      // [Colors]
    bool LimitCustomEditsToCUIwidth = false;  // [InputFields]
    int GridRowHeight = 21;                   // [Grids] RowHeight
    bool PutActionKeyInCol0 = false;          // [Menus] putActionKeyInCol0
    bool ShowDebugMessages = false;           // [Menus]
    bool AutoAlignNumbers = true;             // [Grids]
    int GridDefaultAlignment = 0;             // [Grids] DefaultAlignment: 0 left, 1 right, 2 anything else
    // [Borders] InterRowSpace, and the copies the 80/132-column switch restores.
    int InterRowSpace = 0;
    bool InterRowSpaceOn = false;
    int SavedInterRowSpace = 0;
    bool SavedInterRowSpaceOn = false;
    bool PendFieldData = false;                  // [Application]
    bool ShowLogo = false;                       // [Keys]: the logo runfiles\logo.bmp in the header
    bool TransparentLogo = false;                // [Keys]
    std::string MenuTitleBar = "Menu Form";      // [Keys]
    std::string DETitleBar = "Data Entry Form";  // [Keys]
};
extern TInitSettings InitSettings;

void ResetInitSettingsForTests();
