/*
 * Defines the shared main-window settings record and restores its in-class defaults.
 */
#include "services/records/main_window_settings.h"

TMainWindowSettings MainWindowSettings;

void ResetMainWindowSettingsForTests()
{
    MainWindowSettings = TMainWindowSettings{};
}
