// Function keys: their host sequences from the key map, their tokens in texts sent to the host, the keys
// that end a field send, and the host's function-key mask.
#include "dataentry/input/function_keys.h"

#include "dataentry/build/data_entry_form.h"
#include "platform/app/virtual_key_map.h"
#include "platform/app/virtual_keys.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/message_boxes.h"
#include "session/trigger_settings.h"

#include <QToolButton>

#include <string>
#include <vector>

// FKeyEnabled is indexed by the host's function key number, from 1 to HostFKeyCount, and
// ParseUnibolFkeyMask rewrites it with each mask it accepts.
THostFKeys HostFKeys;

void ResetHostFKeysForTests()
{
    HostFKeys = THostFKeys{};
}

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The first token "<F" (with anyCase also "<f") followed by exactly `digits` digits and ">": its
// 0-based position and its number, npos when the text has none.
std::size_t FindFnToken(const std::string& text, std::size_t digits, bool anyCase, int& n)
{
    // The two characters "<F", the digits and ">": "<F12>" has 2 digits and length 5.
    const std::size_t length = digits + 3;
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        // The length test comes first and covers the reads of the letter and the digits below, so
        // a "<" near the end of the text never reads past it.
        if (at + length > text.size() || text[at + length - 1] != '>') continue;
        const char f = text[at + 1];
        if (f != 'F' && !(anyCase && f == 'f')) continue;
        bool allDigits = true;
        n = 0;
        for (std::size_t i = 0; i < digits; ++i) {
            const char c = text[at + 2 + i];
            allDigits = allDigits && IsDigit(c);
            // With a character that is no digit this value is meaningless, and it stays in n when
            // nothing is found. Callers must test the position before using n.
            n = n * 10 + (c - '0');
        }
        if (allDigits) return at;
    }
    return std::string::npos;
}

// The token must not be empty, or the search would find it at the same place for ever. The search
// runs over the original text and goes on behind each token, so a replacement that contains the
// token is not replaced again.
void ReplaceEvery(std::string& text, const std::string& token, const std::string& replacement)
{
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + token.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

void SetPageButtonShown(QToolButton* button, bool shown)
{
    if (button) button->setVisible(shown);
}

}  // namespace

// A one-digit token wins wherever it stands: "<F12><F3>" gives "<F3>" with number 3. Two digits
// are looked for only when the text has no one-digit token. Text keeps the spelling found, so a
// caller can replace it literally; it stays empty when there is no token.
TFunctionKeyToken FirstFunctionKeyToken(const std::string& text, bool anyCase)
{
    TFunctionKeyToken token;
    int n = 0;
    std::size_t at = FindFnToken(text, 1, anyCase, n);
    if (at != std::string::npos) {
        token.Text = text.substr(at, 4);
    } else {
        at = FindFnToken(text, 2, anyCase, n);
        if (at == std::string::npos) return token;
        token.Text = text.substr(at, 5);
        token.TwoDigits = true;
    }
    token.Number = n;
    return token;
}

std::string FunctionKeyNoMappingMessage(int n, const std::string& restartWording)
{
    const std::string q = "\"";
    return "The specified Function Key " + q + "F" + std::to_string(n) + " does not \r" +
           "have a valid keyboard mapping.\r\r" + "Please restart " + restartWording + " and click on " + q +
           "Application Configuration Table" + q + ", " + "then click on the " + q +
           "Function Keys and Buttons" + q + " tab and then " + "click on the " + q + "Set Keyboard Mapping" +
           q + " button and correct the problem.";
}

const char* const FunctionKeyInvalidMessage =
    "The function Key specified in the linked clicked is invalid.\rIt has no associated value.  Check the "
    "keyboard map.";

// Handles one token per call, at all its occurrences: "<F3>a<F3><F4>" gets both "<F3>" replaced
// and keeps "<F4>". If the key has no sequence, the text comes back unchanged and message says
// why; an empty message means success or no token.
std::string ReplaceFunctionKeyToken(const std::string& text, std::string& message)
{
    message.clear();
    std::string result = text;
    const TFunctionKeyToken token = FirstFunctionKeyToken(result, false);
    if (token.Text.empty()) return result;
    const std::string sequence = GetFunctionKeySequence(token.Number);
    if (sequence.empty()) {
        message = token.TwoDigits ? std::string(FunctionKeyInvalidMessage)
                                  : FunctionKeyNoMappingMessage(token.Number, "this program");
        return result;
    }
    ReplaceEvery(result, token.Text, sequence);
    return result;
}

// After the message box the text is still returned with its token in it, so a caller cannot tell
// the failure from the result alone.
std::string TGUIform::ReplaceFx(const std::string& text)
{
    std::string message;
    const std::string result = ReplaceFunctionKeyToken(text, message);
    if (!message.empty()) ShowMessageText(message);
    return result;
}

void TGUIform::GetFKeyValue(int n, std::string& text)
{
    text.clear();
    // Function key n (1..24) is virtual key n + 111. Any other number is no function key: n + 111 would
    // name a different key (0 the keypad's divide key).
    if (n < 1 || n > 24) return;
    const std::string code = pf::IntToStr(n + 111);
    const std::string state = pf::IntToStr(KeyStateNumber(pf::LiveShiftState()));
    const pf::TStringList& lines = KeyMap.KeyMapValues;
    for (int i = 0; i < lines.Count(); ++i) {
        // The tokens are expanded before the line is split, as the map's sequences are written with them.
        const std::vector<std::string> fields = pf::SplitAt(ExpandKeyTokens(lines.ValueFromIndex(i)), ',');
        // Compared as text: function key 4 looks for "115" followed by the number of the held
        // modifiers. The first matching line ends the search, even when it has no third field and
        // gives an empty sequence. As the line is split at commas, the sequence ends before a
        // comma of its own.
        if (fields.size() >= 2 && fields[0] == code && fields[1] == state) {
            text = fields.size() >= 3 ? fields[2] : std::string();
            return;
        }
    }
}

// Sequence is filled from the key map for any key, even when the answer is false. Enter is the
// exception: it is a carriage return whatever the map holds.
bool TGUIform::SpecialKeyHandled(int& Key, unsigned, std::string& Sequence)
{
    Sequence = GetKeySequence(Key);
    switch (Key) {
    case pf::VK_RETURN: Sequence = "\r"; return true;
    case pf::VK_TAB:
    case pf::VK_PRIOR:
    case pf::VK_NEXT:
    case pf::VK_END:
    case pf::VK_SNAPSHOT:
    case pf::VK_PRINT: return true;
    default: return Key >= pf::VK_F1 && Key <= pf::VK_F24;
    }
}

void TGUIform::ParseUnibolFkeyMask(const std::string& Mask)
{
    if (TrigSettings.DisableAllKeys) return;
    // The mask is the full list of enabled keys, not a change to the last one: a number it does
    // not name goes off, and an empty mask turns them all off.
    HostFKeys.FKeyEnabled.fill(false);
    // Fields end at each ";"; a separator at the very end opens no further field.
    std::string rest = Mask;
    // "1;3;" yields the fields "1" and "3"; then the rest is empty and the loop ends. A bad field
    // is reported and skipped, and the fields after it still count.
    while (!rest.empty()) {
        const std::size_t semicolon = rest.find(';');
        const std::string field = rest.substr(0, semicolon);
        rest = semicolon == std::string::npos ? std::string() : rest.substr(semicolon + 1);
        int k = 0;
        if (pf::TryStrToInt(field, k) && k >= 1 && k <= HostFKeyCount)
            HostFKeys.FKeyEnabled[k] = true;
        else
            ShowMessageText("Invalid FunctionKey mask received.  Bad value = " + field);
    }
    TDataEntryForm* de = DataEntryForm();
    if (de) {
        SetPageButtonShown(de->DEEnterBtn, HostFKeys.FKeyEnabled[HostFKeyEnter]);
        SetPageButtonShown(de->DEUpBtn, HostFKeys.FKeyEnabled[HostFKeyRollUp]);
        SetPageButtonShown(de->DEDownBtn, HostFKeys.FKeyEnabled[HostFKeyRollDown]);
    }
    // Runs after the whole mask is read, so the menus see the final state. The main form's menu is
    // updated even when there is no data-entry form.
    SetFKeyMenuItems(MenuPopupMenu);
    SetFKeyMenuItems(de ? de->DEFormPopup : nullptr);
}
