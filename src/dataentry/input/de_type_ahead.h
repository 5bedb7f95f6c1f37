#pragma once
// The type-ahead ring of the data-entry form: keys typed while the host is still busy with the last one
// wait here, in order, and are fed back through the form's key path when a field or the resting place
// can take them.
//
// A replayed key carries a mark on its virtual key so that it is never queued again: 4096 for a key fed
// to the form's key down (TDataEntryForm.FormKeyDown strips it), 8192 for a key posted to the resting
// place (its key down strips it). The replays take one entry at a time and move the read index on before
// feeding it, so a key handler that runs nested inside a replay sees a consistent ring.
//
// The ring holds at most 99 waiting keys: a further key is refused with a beep and a log line, and the
// waiting keys stay as they are.
#include <cstdint>

class QWidget;

constexpr int TypeAheadSlots = 100;
constexpr int TypeAheadCapacity = TypeAheadSlots - 1;
constexpr int FormKeyDownReplayMark = 4096;
constexpr int RestingPlaceReplayMark = 8192;

struct TTypeAheadSlot
{
    uint8_t Used = 0;
    uint16_t Key = 0;   // virtual key
    uint8_t Shift = 0;  // pf::TShiftState
};
struct TTypeAhead
{
    // [Application] KeyStrokeQueuing (forced off with TypeAheadMode): the ring is in use.
    bool KeyStrokeQueuing = false;
    TTypeAheadSlot Slots[TypeAheadSlots];
    int WriteNdx = 0;  // TypeAheadHead: the next slot to write
    int ReadNdx = 0;   // TypeAheadTail: the oldest waiting key
};
extern TTypeAhead TypeAhead;

bool TypeAheadEmpty();
// The number of waiting keys.
int TypeAheadCount();
// Drops every waiting key: a window that asks the host's question wants no key typed before it.
void EmptyTypeAhead();

// TDataEntryForm.QueueKeys: appends the key; a letter typed while Caps Lock is on is stored with its
// Shift bit flipped, so that its replay types the case that was typed. False when the ring is full (the
// key is refused).
bool QueueKeys(int key, unsigned shift);

// The replay of the whole ring: Tab and Enter go to the form's key down with 4096 added, every other key
// is posted to the resting place with 8192 added. The two log texts name the two ways; returns the number
// of letters and digits replayed, and counts the keys in `replayed`.
int ReplayWholeRing(const char* formKeyDownLog, const char* postedLog, int* replayed = nullptr);

// TDataEntryForm.DequeueKeys: replays into the field control `target` up to the first Tab, Enter or Esc;
// true when it ended with one of them.
bool DequeueKeys(QWidget* target);

// TDataEntryForm.DequeueKeysWhenNotInEditField: replays the whole ring while no field has the focus and
// tells the session how many echoed characters to expect.
void DequeueKeysWhenNotInEditField();

void ResetTypeAheadForTests();
