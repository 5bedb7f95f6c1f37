#include "dataentry/input/de_type_ahead.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/de_keys.h"
#include "platform/app/beep.h"
#include "platform/app/key_events.h"
#include "platform/app/timer.h"
#include "platform/app/virtual_keys.h"
#include "services/logging.h"
#include "session/data_arrival.h"
#include "session/session_timers.h"
#include "session/update_curr_screen.h"

#include <string>

TTypeAhead TypeAhead;

void EmptyTypeAhead()
{
    TTypeAhead& q = TypeAhead;
    for (TTypeAheadSlot& slot : q.Slots)
        slot.Used = 0;
    q.ReadNdx = q.WriteNdx;
}

void ResetTypeAheadForTests()
{
    TypeAhead = TTypeAhead{};
}

namespace {

std::string Num(int value)
{
    return std::to_string(value);
}

// The code of a key in a log line: the ring's keys were typed on the resting place, so a character key
// is masked.
std::string KeyText(int key)
{
    return IsTypingKey(key) ? std::string("*") : Num(key);
}

int Next(int ndx)
{
    return ndx >= TypeAheadSlots - 1 ? 0 : ndx + 1;
}

// Indexes outside the ring (set from outside) count as slot 0, so a bad index never reads past it.
int& Checked(int& ndx)
{
    if (ndx < 0 || ndx >= TypeAheadSlots) ndx = 0;
    return ndx;
}

// Takes the oldest entry; false when the ring is empty.
bool TakeOldest(TTypeAheadSlot& entry)
{
    if (TypeAheadEmpty()) return false;
    int& tail = Checked(TypeAhead.ReadNdx);
    TTypeAheadSlot& slot = TypeAhead.Slots[tail];
    entry = slot;
    slot.Used = 0;
    tail = Next(tail);
    return true;
}

QWidget* RestingPlace()
{
    TDataEntryForm* form = DataEntryForm();
    return form ? form->CursorRestingPlace : nullptr;
}

bool IsLetter(int key)
{
    return key >= 'A' && key <= 'Z';
}

bool IsDigit(int key)
{
    return key >= '0' && key <= '9';
}

// The classic message loop delivers the character of the key being handled before the keys a replay
// posts; here the replayed keys run first. So the replay starts with no character to eat and leaves the
// current key's mark for its own character.
class TEatMarkScope
{
public:
    TEatMarkScope() : saved_(DEKeys.EatNextKeyPress) { DEKeys.EatNextKeyPress = false; }
    ~TEatMarkScope() { DEKeys.EatNextKeyPress = saved_; }
    TEatMarkScope(const TEatMarkScope&) = delete;
    TEatMarkScope& operator=(const TEatMarkScope&) = delete;

private:
    bool saved_;
};

}  // namespace

bool TypeAheadEmpty()
{
    return Checked(TypeAhead.WriteNdx) == Checked(TypeAhead.ReadNdx);
}

int TypeAheadCount()
{
    const int n = Checked(TypeAhead.WriteNdx) - Checked(TypeAhead.ReadNdx);
    return n < 0 ? n + TypeAheadSlots : n;
}

bool QueueKeys(int key, unsigned shift)
{
    toLog("QueueKeysStart");
    if (TypeAheadCount() >= TypeAheadCapacity) {
        // One more would make the ring look empty and lose every waiting key.
        toLog("QueueFull-KeyRefused=" + KeyText(key));
        pf::Beep();
        return false;
    }
    unsigned stored = shift;
    if (IsLetter(key) && DEKeys.CapsLockToggled) stored ^= pf::ssShift;
    int& head = Checked(TypeAhead.WriteNdx);
    TypeAhead.Slots[head] = TTypeAheadSlot{1, static_cast<uint16_t>(key), static_cast<uint8_t>(stored)};
    toLog("Queue=" + KeyText(key));
    toLog(std::string("Shift=") + ((stored & pf::ssShift) ? "True" : "False"));
    head = Next(head);
    toLog("QueueHead=" + Num(head));
    return true;
}

int ReplayWholeRing(const char* formKeyDownLog, const char* postedLog, int* replayed)
{
    TEatMarkScope eatMark;
    int lettersAndDigits = 0;
    int count = 0;
    TTypeAheadSlot entry;
    while (TakeOldest(entry)) {
        ++count;
        const int key = entry.Key;
        if (IsLetter(key) || IsDigit(key)) ++lettersAndDigits;
        if (key == pf::VK_TAB || key == pf::VK_RETURN) {
            toLog(formKeyDownLog);
            int marked = key + FormKeyDownReplayMark;
            FormKeyDown(marked, entry.Shift);
        } else {
            toLog(postedLog);
            pf::PostKeyToWindow(RestingPlace(), key + RestingPlaceReplayMark, entry.Shift);
        }
    }
    if (replayed) *replayed = count;
    return lettersAndDigits;
}

bool DequeueKeys(QWidget* target)
{
    toLog("DequeueStart");
    TEatMarkScope eatMark;
    bool finished = false;
    TTypeAheadSlot entry;
    while (!finished && !TypeAheadEmpty()) {
        toLog("Dequeue=" + KeyText(TypeAhead.Slots[Checked(TypeAhead.ReadNdx)].Key));
        toLog("DequeueTail=" + Num(TypeAhead.ReadNdx));
        TakeOldest(entry);
        const int key = entry.Key;
        if (key == pf::VK_TAB) {
            int marked = key + FormKeyDownReplayMark;
            FormKeyDown(marked, entry.Shift);
        } else {
            pf::PostKeyToWindow(target, key + FormKeyDownReplayMark, entry.Shift);
        }
        if (key == pf::VK_RETURN || key == pf::VK_TAB || key == pf::VK_ESCAPE) {
            finished = true;
            toLog("DequeueFinished");
        }
    }
    toLog(std::string("DequeueExit-") + (finished ? "True" : "False"));
    return finished;
}

void DequeueKeysWhenNotInEditField()
{
    toLog("DequeueKeysWhenNotInEditField1");
    int replayed = 0;
    const int echoed =
        ReplayWholeRing("Dequeued_msg->formKeyDown4", "Dequeued_msg->PostKeyExHWND4", &replayed);
    if (replayed > 0) {
        DataArrival.ExpectedByteCount += echoed;
        TSessionTimers& t = SessionTimers;
        if (t.CurrReactionDelay > 0) {
            t.UpdatesPaused = true;
            const int interval =
                CurrScreenRefresh.AssumeDEAfterMenuTrigGone ? t.ReactionDelay2 : 4 * t.CurrReactionDelay;
            if (t.PauseUpdatesTimer) {
                t.PauseUpdatesTimer->SetEnabled(false);
                t.PauseUpdatesTimer->SetInterval(interval);
                t.PauseUpdatesTimer->SetEnabled(true);
            }
            toLog("KeySent");
            toLog("PauseUpdates=" + Num(interval));
        }
    }
    toLog("DequeueKeysWhenNotInEditField2");
}
