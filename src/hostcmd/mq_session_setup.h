#pragma once
// The host message protocol's settings and tables as the main window's one-time set-up leaves them
// (TGUIform::mqInitializationStuff reads the settings and resets the data-entry form's status panels; the
// tables' reset is the protocol's, not built yet).

struct TMqSessionSettings
{
    // The protocol acknowledges the host's switch to raw mode.
    bool mqSendRawAcknowledge = false;
    bool mqDisplayContinualScreenUpdates = true;  // [Application]
    int mqScreenUpdateTimeoutMS = 1000;           // [Application] mqScreenUpdateTimeoutInMS
    int mqProtectedFieldColor = 14473946;         // [Colors]: the data-entry painting's protected fields
};
extern TMqSessionSettings MqSessionSettings;

// The three status panels of the data-entry form's status bar as the protocol keeps them: no status id
// (-1), 266 pixels wide, no text. Without the form nothing happens.
void mqResetStatusPanels();
// The protocol's tables: the 25 memo records unused with memo id 0, the 50 host-defined buttons without
// an id (-1), the 10 pop-ups closed with their counter at 1.
void mqResetProtocolTables();

void ResetMqSessionSettingsForTests();
