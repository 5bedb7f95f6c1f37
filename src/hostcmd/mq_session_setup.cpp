/*
 * Holds the protocol settings and returns them and the data-entry form's status panels to their
 * starting values.
 */
#include "hostcmd/mq_session_setup.h"

#include "dataentry/build/data_entry_form.h"
#include "services/not_yet_built.h"

#include <QLabel>

TMqSessionSettings MqSessionSettings;

void mqResetStatusPanels()
{
    TDataEntryForm* form = DataEntryForm();
    if (!form) return;
    for (int i = 0; i < 3; ++i) {
        // The id is reset even where the panel pointer is null.
        form->DEStatusPanelStatusId[i] = -1;
        if (QLabel* panel = form->DEStatusPanels[i]) {
            panel->setFixedWidth(266);
            panel->clear();
        }
    }
}

void mqResetProtocolTables()
{
    NotYetBuilt("THostMessages.memo, button and pop-up tables reset");
}

void ResetMqSessionSettingsForTests()
{
    MqSessionSettings = TMqSessionSettings{};
}
