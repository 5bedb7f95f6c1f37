#pragma once
// The raw terminal view's state (TGUIform::RawTermStart and RawTermEnd, session/raw_terminal.cpp).
//
// A spell of the raw view: RawTermStart saves what it changes and shows the host screen as a plain
// terminal (in the data-entry form's panel, or as the main window's Terminal1 control); RawTermEnd puts
// it back and hands the screen to the window named by IdleMachine.ReturnForm: 0 the data-entry form,
// 1 the main window, 2 the menu browser, 3 the custom form in front, 4 none (the main window closes).

struct TRawTerminalState
{
    // [TerminalMode] UseTermModePanel: the raw terminal is drawn inside the data-entry form's panel
    // rather than in the terminal window; a key handler may change it for one spell
    // (MainWindowSettings.UseTermModePanelSaved is the configured value).
    bool UseTermModePanel = true;
    bool RawTermStartedFromMenu = false;  // set by the key handlers before RawTermStart
    int SavedDECharWidth = 0;
    bool TopViewerOn = false;
    bool TopViewerOnSaved = false;
    // The panel layout a panel-mode spell changes.
    int SavedPanelWidth = 0, SavedPanelHeight = 0, SavedPanelTop = 0, SavedPanelLeft = 0;
    int SavedDELastRow = 0;
    // The header panel's height before a window-mode spell hid it.
    int SavedHeaderHeight = -1;
    bool CursorOnRow22 = false;  // the last cursor event was on row 22
};
extern TRawTerminalState RawTerminal;

void ResetRawTerminalForTests();
