#pragma once
// The main window's own controls (shell/main_window_controls.cpp).
class TGUIform;

// Makes the window's controls as its form lays them out; the window's constructor calls it.
void CreateMainWindowControls(TGUIform& form);
