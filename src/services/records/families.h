#pragma once
// The host application type and the host-family switches that steer recognisers, layouts and keys.

struct TFamilySwitches
{
    int AppTypeCode =
        0;  // 0 Yarvel, 1 Marquen, 2 Unibol, 3 Progress/Qadrik, 4 Trimbel, 5 Vexmoor, 6 DataFlex, 7 other
    int SystemMode = 0;  // 1 for the type "Yarvel", else 0

    // Read by the host-requested configuration reload and by the session start (ReadFamilySwitches).
    bool TolvaSwitch = false;
    bool BrenikSwitch = false;
    bool QueskSwitch = false;
    bool SpeedWare = false;
    bool Pelkapp = false;
    bool WyndSwitch = false;
    bool WyndNT = false;
    // Also read when the main window is created.
    bool VarnelWorld = false;
    // The reload has run at least once. The switches are read early too (ReadWyndAndTolvaSwitches,
    // ReadFamilySwitches), but the packet table takes their rows only from a set-up that follows a reload.
    bool SwitchesReloaded = false;

    bool HalbekSwitch = false;
    bool DastrelSwitch = false;  // [Application] dastrel

    // Set with the host application type (SetUpAppType). Keys are in [Application] unless noted.
    bool QadrikMode = false;  // type "Qadrik"
    bool QadrikHTMLMenus = false;
    bool DataFlexMode = false;  // type "DataFlex"
    bool BlockMode = false;     // a 5250 or 3270 terminal, or the external emulator
    bool HTMLDataEntryMode = false;
    bool ShowMenuInputField = false;  // [Menus] ShowMenuInputField, read at window creation
    bool MenuFramesMode = false;
    bool ForceUpperCase = false;  // [InputFields] ForceUpperCase, read at window creation
    bool ExternalEmulatorMode = false;  // type "Vexmoor": host I/O through an external emulator window
    bool MenuInDataEntryForm = false;   // [Menus]
    bool showButtonsOnMenuInDEform = false;  // [Menus]
    bool SubstituteFromCUI = false;          // [HTML]
    bool DrellingSwitch = false;
    bool Yorvinapp = false;
    bool PrydaSwitch = false;
    bool KelmarSwitch = false;
    bool KelmarLookupPanel = false;  // on with KelmarSwitch
    bool useKeepAliveMsg = false;    // only with KelmarSwitch
    bool useMultipleEditFieldColors = false;  // [Colors]
    bool AppendCRtoComboBox = false;          // [InputFields]
    bool ForceWhiteBG4ScreenPrint = false;    // [Colors]
    bool AppendCRtoDialogButton = false;      // [Dialogs]
    bool AppendCRtoBooleanAnswer = false;     // [Messages]
    bool ReturnGridCellContents = false;      // [Grids]
    bool UseAutoDateEdits = false;            // [InputFields]
    bool Gormelapp = false;
    bool HaskinSwitch = false;
    bool Luntarapp = false;
    bool Mirlowapp = false;
    bool HanvorSwitch = false;
    bool PlavoSwitch = false;
    bool Pevra2 = false;
    bool HideFieldNumbers = false;
    bool NorbreckSwitch = false;
    bool UseGenericBrowseLookup = false;  // GenericBrowseLookupStr is not empty
    bool Ostricapp = false;
    bool Trequaapp = false;  // [Connection]
    bool Jovikapp = false;   // the Jovik family: its log-on prompts are data triggers
    bool DorvaleSwitch = false;
    bool RulkSwitch = false;
    bool UlvaroSwitch = false;                    // line-drawn embedded menus become menu pages
    bool trequaExtraLogging = false;  // [Connection], only with Trequaapp
    bool DynamicMenus = false;        // default on with Trequaapp
    bool TessmorSwitch = false;
    bool Kwerinapp = false;
    bool SkerraSwitch = false;
    bool AstrelSwitch = false;
    bool StopIncomingMessageOnEscapeBracket = false;
    bool KolvexSwitch = false;
    bool MarliskSwitch = false;
    bool pendHTMLmenuUntilAppActive = false;  // [Menus]
    bool inhibitBrowserMaximize = false;      // [Menus]
    bool showSBpanelOnLookup = false;         // [Borders]
    bool UseShiftTab = false;                 // [Keys]
    bool AppendExtraCRtoMenuAction = false;   // [menus]
    bool Vennickapp = false;                  // [Connection]
    bool QuendraSwitch = false;               // [Connection]
    bool Zerrinapp = false;
    bool NalderApp = false;
    bool ProgressNT = false;  // [Connection]
    bool Use5250 = false;
    bool Use3270 = false;
    bool UseWang = false;
    bool comboboxAllowNew = true;  // [InputFields]; default off with HalbekSwitch
    bool comboboxAutoWidth = false;           // [InputFields]
    bool plannerCalendarDisplayOnly = false;  // [InputFields]
    bool ProgressInplaceBrowseBtns = false;   // [Progress]
    bool useGraphicButtons = false;
    bool NonTransparentGraphicButtons = false;
    bool useTabShiftTab = false;             // [Progress], type 3 only
    bool Hanvor1 = false;                    // [Progress], type 3 only
    bool row23and24msgsIndependent = false;  // [Progress], type 3 only
    bool honorDEendKeyInCSmode = false;      // [Keys]
    bool ShowTemplatesInBrowser = false;     // [Menus]
    bool UserPromptStartAsMenuEnd = true;    // [Menus]; off for type 0
    bool IgnoreFocusError = true;            // [Support]
    bool HTMLheaderForDE = false;
    bool HTMLheaderForDEActive = false;  // working copy of HTMLheaderForDE

    // Set with the emulator (SetUpEmulator).
    bool IBM3151Mode = false;    // the terminal emulation is IBM 3151
    bool TenzorSwitch = false;   // [Connection] Tenzor
    bool ZebrinGUIMode = false;  // Tenzor mode with the terminal type "zebringui"
    bool UseCSforYesNoMsgs = false;     // [Messages] useCSforYesNoMsgs
    bool UseCSforProgressMsgs = false;  // [Progress] useCSforProgressMsgs
    bool UseProgressOkBtn = false;      // [Progress] UseProgressOkBtn, type 3 only
    bool EnableHalbekabortMsg = true;   // [Messages], read only with HalbekSwitch
    bool CorvaneSwitch = false;         // [Connection] Corvane
    bool Brumelapp = false;             // [Connection] Brumelapp
};
extern TFamilySwitches Families;

void ResetFamiliesForTests();
