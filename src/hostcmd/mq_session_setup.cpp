#include "hostcmd/mq_session_setup.h"

#include "services/not_yet_built.h"

TMqSessionSettings MqSessionSettings;

void mqResetStatusPanels()
{
    NotYetBuilt("THostMessages.StatusPanels reset");
}

void mqResetProtocolTables()
{
    NotYetBuilt("THostMessages.memo, button and pop-up tables reset");
}

void ResetMqSessionSettingsForTests()
{
    MqSessionSettings = TMqSessionSettings{};
}
