#include "hostcmd/touch_control.h"

#include "services/gui_form.h"
#include "services/logging.h"

TTouchControlQueue TouchQueue;
tTouchControl NewTouchControl;

namespace {

// The next free entry, or nullptr when all 1000 are in use (the refusal is logged with the tag).
tTouchControl* NextEntry(const std::string& fullTag)
{
    TTouchControlQueue& q = TouchQueue;
    if (q.TouchControlCount >= MaxTouchControls) {
        // Overwriting entry 1000 would lose a command the host already sent: the new one is refused.
        toLog(fullTag);
        return nullptr;
    }
    ++q.TouchControlCount;
    return &q.TouchControl[static_cast<std::size_t>(q.TouchControlCount)];
}

}  // namespace

void TGUIform::addToTouchControl()
{
    tTouchControl* entry = NextEntry("TooManyTouchControlCommands");
    if (!entry) return;
    *entry = NewTouchControl;
    TouchQueue.TouchControlPending = true;
}

tTouchControl* ReserveTouchControl(int number)
{
    tTouchControl* entry = NextEntry("TooManyTouchControlCommands" + std::to_string(number));
    if (!entry) return nullptr;
    *entry = tTouchControl{};
    TouchQueue.TouchControlPending = true;
    return entry;
}

void GiveBackTouchControl()
{
    TTouchControlQueue& q = TouchQueue;
    if (q.TouchControlCount > 0) --q.TouchControlCount;
    // An empty queue has nothing for the executor.
    if (q.TouchControlCount == 0) q.TouchControlPending = false;
}

std::vector<tTouchControl> TakeTouchControls()
{
    TTouchControlQueue& q = TouchQueue;
    std::vector<tTouchControl> taken(q.TouchControl.begin() + 1, q.TouchControl.begin() + 1 + q.TouchControlCount);
    q.TouchControlCount = 0;
    q.TouchControlPending = false;
    return taken;
}

void ReserveTouchControl(const std::string& fieldID, int action, int overflowTag)
{
    tTouchControl* entry = ReserveTouchControl(overflowTag);
    if (!entry) return;
    entry->FieldID = fieldID;
    entry->Action = action;
}

void ResetTouchControlForTests()
{
    TouchQueue.TouchControlCount = 0;
    TouchQueue.TouchControlPending = false;
    for (tTouchControl& t : TouchQueue.TouchControl) t = tTouchControl{};
    NewTouchControl = tTouchControl{};
}
