/*
 * Holds the shared log-on record; a reset assigns a freshly defaulted one.
 */
#include "services/records/logon_settings.h"

TLogOnSettings LogOn;

void ResetLogOnSettingsForTests()
{
    LogOn = TLogOnSettings{};
}
