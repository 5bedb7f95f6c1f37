/*
 * Defines the shared session settings record and restores its in-class defaults.
 */
#include "services/records/session_settings.h"

TSessionSettings SessionSettings;

void ResetSessionSettingsForTests()
{
    SessionSettings = TSessionSettings{};
}
