// The keystroke queue of the host message protocol, the host key codes of virtual keys, the rule that
// decides which key ends a field, and the processing of one queued key.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_protocol.h"
#include "platform/app/key_events.h"
#include "platform/app/virtual_key_map.h"
#include "services/logging.h"
#include "services/records/input_fields.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>

namespace {

using namespace pf;

constexpr int KeyQSize = 1000;
constexpr uint16_t CancelCode = 32766;  // Ctrl+C: cancel

struct TKeyQEntry
{
    uint16_t VirtualKey = 0;
    uint8_t Shift = 0;
};

struct TKeyQueue
{
    std::array<TKeyQEntry, KeyQSize> KeyQ{};
    int KeyQHead = 0;  // written next
    int KeyQTail = 0;  // read next
};
TKeyQueue KeyQueue;

void NoteQueueState()
{
    HostMessages.mqKeyQueueEmpty = KeyQueue.KeyQHead == KeyQueue.KeyQTail;
}

// Rule 1: keys that map only with no modifier held.
uint16_t PlainKey(int vk)
{
    switch (vk) {
    case 8: return 8;      // Backspace
    case 9: return 274;    // Tab
    case 13: return 13;    // Enter
    case 27: return 258;   // Esc
    case 32: return 32;    // Space
    case 33: return 276;   // Page Up
    case 34: return 277;   // Page Down
    case 36: return 264;   // Home
    case 37: return 267;   // Left
    case 38: return 265;   // Up
    case 39: return 268;   // Right
    case 40: return 266;   // Down
    case 45: return 262;   // Insert
    case 46: return 260;   // Delete
    default: return 0;
    }
}

// Rule 4: F1 to F10 without Shift or Alt (Ctrl does not change them).
constexpr uint16_t FunctionKeyCodes[10] = {262, 260, 263, 261, 269, 282, 284, 285, 286, 288};

// Rule 8: the punctuation keys, unshifted and shifted.
struct TPunctuation
{
    int VirtualKey;
    char Plain, Shifted;
};
constexpr TPunctuation Punctuation[] = {
    {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'}, {190, '.', '>'}, {191, '/', '?'},
    {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'},
};

// The line edit through which field n's text and caret are read: its edit box for kind 0, else the edit
// part of its special control.
QLineEdit* FieldLineEdit(const tBevels& b)
{
    if (b.Kind != 0) {
        if (!b.SpecialCtrl) return nullptr;
        if (auto* e = qobject_cast<QLineEdit*>(b.SpecialCtrl)) return e;
        if (auto* c = qobject_cast<QComboBox*>(b.SpecialCtrl)) return c->lineEdit();
        return b.SpecialCtrl->findChild<QLineEdit*>();
    }
    TDataEntryForm* form = DataEntryForm();
    return form ? qobject_cast<QLineEdit*>(form->Component(b.EditNdx)) : nullptr;
}

const tBevels* ActiveField()
{
    const int n = InputFields.ActiveFieldNdx;
    if (n < 1 || n > MaxBevels || n > InputFields.BevelCount) return nullptr;
    return &InputFields.Bevels[n];
}

bool IsExitKey(uint16_t code)
{
    const int count = std::min(std::max(mqFieldEnter.ExitKeyCount, 0), 50);
    for (int i = 1; i <= count; ++i)
        if (mqFieldEnter.ExitKeys[i] == code) return true;
    return false;
}

}  // namespace

uint16_t mqMapVirtualKey(int vk, unsigned shiftState)
{
    const unsigned shift = shiftState & ssModifierKeys;
    const bool withShift = shift & ssShift, withAlt = shift & ssAlt, withCtrl = shift & ssCtrl;
    // 1.
    if (shift == 0)
        if (const uint16_t code = PlainKey(vk)) return code;
    // 2., 3.
    if (withShift && vk == 9) return 275;
    if (withCtrl && vk == 35) return 259;
    // 4.
    if (vk >= 112 && vk <= 121) {
        if (withShift) return 0;
        if (withAlt) return vk == 120 ? 280 : vk == 121 ? 287 : 0;
        return FunctionKeyCodes[vk - 112];
    }
    // 5.
    if (vk >= 'A' && vk <= 'Z') {
        if (withCtrl) return vk == 'C' ? CancelCode : static_cast<uint16_t>(vk - 64);
        return static_cast<uint16_t>(withShift ? vk : vk + 32);
    }
    // 6.
    if (vk >= '0' && vk <= '9') {
        static const char ShiftedDigits[] = ")!@#$%^&*(";
        return static_cast<uint16_t>(withShift ? static_cast<unsigned char>(ShiftedDigits[vk - '0']) : vk);
    }
    // 7.
    if (vk >= 96 && vk <= 105) return static_cast<uint16_t>('0' + vk - 96);
    if (vk >= 106 && vk <= 111) return static_cast<uint16_t>(static_cast<unsigned char>("*+,-./"[vk - 106]));
    // 8.
    for (const TPunctuation& p : Punctuation)
        if (p.VirtualKey == vk) return static_cast<uint16_t>(static_cast<unsigned char>(withShift ? p.Shifted : p.Plain));
    // 9.
    return 0;
}

void enQ(int virtualKey, unsigned shift)
{
    TKeyQueue& q = KeyQueue;
    const int next = (q.KeyQHead + 1) % KeyQSize;
    // With 999 keys pending one more would make the head meet the tail, and the queue would read as empty.
    if (next == q.KeyQTail) {
        toLog("mqKeyQueueFull-KeyDropped=" + std::to_string(virtualKey));
        return;
    }
    q.KeyQ[static_cast<std::size_t>(q.KeyQHead)] = {static_cast<uint16_t>(virtualKey), static_cast<uint8_t>(shift & ssModifierKeys)};
    q.KeyQHead = next;
    NoteQueueState();
}

bool deQ(int& virtualKey, unsigned& shift)
{
    TKeyQueue& q = KeyQueue;
    if (q.KeyQHead == q.KeyQTail) {
        virtualKey = 0;
        shift = 0;
        return false;
    }
    const TKeyQEntry e = q.KeyQ[static_cast<std::size_t>(q.KeyQTail)];
    q.KeyQTail = (q.KeyQTail + 1) % KeyQSize;
    virtualKey = e.VirtualKey;
    shift = e.Shift;
    NoteQueueState();
    return true;
}

bool mqKeyQueueEmpty()
{
    return KeyQueue.KeyQHead == KeyQueue.KeyQTail;
}

void mqDumpQ()
{
    KeyQueue.KeyQTail = KeyQueue.KeyQHead;
    NoteQueueState();
}

bool mqKeyLeavesField(uint16_t code)
{
    // 1.
    if (code == 13 || code == CancelCode) return true;
    // 2.
    bool leaves = IsExitKey(code);
    const tBevels* b = ActiveField();
    QLineEdit* e = b ? FieldLineEdit(*b) : nullptr;
    // 3. Left after a blank that Right put at the end takes the blank away again.
    if (code == 267) {
        if (e) {
            const QString text = e->text();
            if (e->cursorPosition() == text.size() && !text.isEmpty() && text.back() == QLatin1Char(' '))
                enQ(46, 0);
        }
        if (leaves && b && e) {
            if (b->Kind == 0) return e->cursorPosition() == 0 && e->selectedText().size() <= 1;
            if (b->Kind == 2) return e->cursorPosition() == 0 && !e->hasSelectedText();
        }
        return leaves;
    }
    // 4. Right at the end of the typed text, inside the field, moves on by a blank.
    if (code == 268) {
        HostMessages.mqOverstrike = DEInsertToggledOn();
        const bool overstrike = HostMessages.mqOverstrike;
        if (!b || !e) return leaves;
        const int caret = e->cursorPosition();
        const int length = static_cast<int>(e->text().size());
        if (!overstrike && caret == length && length < b->Len) {
            enQ(32, 0);
            return false;
        }
        if (!overstrike) return leaves && caret >= b->Len - 1;
        if (b->Kind == 0) return caret >= length - 1;
        if (b->Kind == 2) return caret == length;
        return leaves;
    }
    return leaves;
}

void mqProcessQueuedKey()
{
    THostMessages& mq = HostMessages;
    TmqProtocol& p = mqProtocol;
    // 1. The key waits until a field or the host is ready for it.
    if (InputFields.ActiveFieldNdx == 0 && !mq.mqWaitingForKeyboardInput && !p.mqPassivelyWaitingForKeyboardInput)
        return;
    // 2.
    int vk = 0;
    unsigned shift = 0;
    if (!deQ(vk, shift)) return;
    const uint16_t code = mqMapVirtualKey(vk, shift);
    if (code == 0) {
        toLog("1mqEatKey-" + std::to_string(vk));
        return;
    }
    // 3. to 5.
    if (mq.mqWaitingForKeyboardInput) {
        mqKeyInputMsg(code);
        mq.mqWaitingForKeyboardInput = false;
        p.mqPassivelyWaitingForKeyboardInput = false;
    } else if (InputFields.ActiveFieldNdx > 0) {
        mq.mqPostedKeyPending = true;
        mq.mqPostedKey = static_cast<uint16_t>(vk);
        mq.mqPostedKeyShift = static_cast<uint8_t>(shift);
        SendKeyWithModifiers(vk, shift);
    } else if (p.mqPassivelyWaitingForKeyboardInput) {
        mqKeyInputMsg(code);
        mq.mqWaitingForKeyboardInput = false;
        p.mqPassivelyWaitingForKeyboardInput = false;
    }
}

int mqCharToVirtualKey(unsigned char c)
{
    if (c >= '0' && c <= '9') return c;
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c == 13 || c == 32) return c;
    if (c == '.') return 190;
    return 0;
}

bool mqLastMsgWasFieldEnter()
{
    return mqProtocol.mqBurstLastMsgType == 12;
}

void ResetmqKeyQueueForTests()
{
    KeyQueue = TKeyQueue{};
    NoteQueueState();
}
