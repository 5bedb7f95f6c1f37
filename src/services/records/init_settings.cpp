/*
 * Holds the shared one-time settings; a reset restores the declared defaults, not zeros.
 */
#include "services/records/init_settings.h"

TInitSettings InitSettings;

void ResetInitSettingsForTests()
{
    InitSettings = TInitSettings{};
}
