// What the main window asks of the custom forms.
#include "customforms/touch_actions.h"
#include "hostcmd/touch_control.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/subsystem_calls.h"

#include <vector>

void TGUIform::handleTouchControls()
{
    if (!TouchQueue.TouchControlPending) return;
    // The queue is taken over first: an action may queue further commands (a form's reader asks for a
    // grid load), and those wait for the next run instead of running inside this one.
    std::vector<tTouchControl> taken = TakeTouchControls();
    toLog("handleTouchControls");
    toLog("TouchControlCount=" + std::to_string(taken.size()));
    for (std::size_t i = 0; i < taken.size(); ++i) {
        tTouchControl& entry = taken[i];
        toLog("TouchControl[" + std::to_string(i + 1) + "].Action=" + std::to_string(entry.Action));
        entry.FieldID = pf::TrimRight(entry.FieldID);
        ExecuteTouchAction(*this, entry);
        toLog("inc(i)_to_" + std::to_string(i + 2));
    }
}

void ExecuteTouchAction(TGUIform&, const tTouchControl&)
{
    NotYetBuilt("TGUIform.handleTouchControls action");
}

void TGUIform::EnableCurrentCDEForm()
{
    NotYetBuilt("TGUIform.EnableCurrentCDEForm");
}

void TGUIform::CDEautoSynch(bool)
{
    NotYetBuilt("TGUIform.CDEautoSynch");
}

void TGUIform::CDEGRidRowHilite(bool)
{
    NotYetBuilt("TGUIform.CDEGRidRowHilite");
}

void TGUIform::CDEWhichRowIsTop(const std::string&)
{
    NotYetBuilt("TGUIform.CDEWhichRowIsTop");
}

// The touch-command form and the custom form details form.
void EnsureTenzorCustomForms()
{
    NotYetBuilt("TCDEForm.Create");
    NotYetBuilt("TCGUIDetailsForm.Create");
}
