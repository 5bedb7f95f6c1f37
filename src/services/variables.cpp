/*
 * Keeps the named program texts in a fixed table and puts them in place of %%name%% placeholders.
 * SetQLvariable fills the table from the front or updates a slot where it stands;
 * ExpandQLvariables finds placeholders with the pattern held in Variables and asks GetQLvariable
 * for each name. All of them work on the one global Variables, so a value set between two
 * expansions shows in the second.
 */
#include "services/variables.h"

#include "platform/fs/app_folder.h"
#include "platform/text/strings.h"
#include "services/logging.h"

TVariablesState Variables;

namespace {

constexpr int MaxExpansionRounds = 1000;

// Counts without overlap, since the search resumes behind each hit: "aaaa" holds "aa" twice. An
// empty sub would be found at the same place for ever, so callers must pass at least one byte.
size_t CountOccurrences(const std::string& text, const std::string& sub)
{
    size_t count = 0;
    for (size_t at = text.find(sub); at != std::string::npos; at = text.find(sub, at + sub.size()))
        ++count;
    return count;
}

}  // namespace

bool GetQLvariable(const std::string& name, std::string& value)
{
    value.clear();
    if (name.empty()) return false;
    for (const QLvariableType& slot : Variables.QLvariables) {
        if (slot.InUse == 0) continue;
        const bool same =
            Variables.CaseSensitiveQLvariables ? slot.Name == name : pf::SameText(slot.Name, name);
        if (same) {
            value = slot.Value;
            return true;
        }
    }
    return false;
}

void SetQLvariable(const std::string& name, const std::string& value)
{
    const std::string trimmed = pf::Trim(name);
    const std::string stored = pf::StringReplace(value, "<APPDIR>", pf::AppDir(), true, true);
    // Updating goes by the exact name whatever the look-up rule, so "Name" and "NAME" are two slots.
    for (QLvariableType& slot : Variables.QLvariables) {
        if (slot.InUse != 0 && slot.Name == trimmed) {
            slot.Value = stored;
            return;
        }
    }
    // Tested after the update loop, so existing names can still change when the table is full.
    if (trimmed.empty() || Variables.QLvariableCount >= MaxQLvariables) return;
    QLvariableType& slot = Variables.QLvariables[Variables.QLvariableCount++];
    slot.InUse = 1;
    slot.Name = trimmed;
    slot.Value = stored;
}

bool ExpandQLvariables(std::string& text)
{
    // Both limits come from the text as given, before a round changes it: 100 bytes allow 1048576
    // + 6400 = 1054976 bytes of work.
    const size_t limit = text.size() + MaxQLvariableExpansionGrowth;
    const size_t workLimit = MaxQLvariableExpansionWork + 64 * text.size();
    size_t work = 0;  // bytes the rounds so far rewrote
    bool found = false;
    int searchPos = 1;
    for (int round = 0; round < MaxExpansionRounds; ++round) {
        // A copy, because Search hands the match position back through it while searchPos must
        // stay.
        int start = searchPos;
        const int length = Variables.QLvariablePattern.Search(text, start);
        if (length == 0) break;
        found = true;
        const std::string placeholder = pf::Copy(text, start, length);
        // Positions count from 1: "%%AB%%" has length 6, so two bytes from position 3 give "AB".
        const std::string name = pf::Copy(placeholder, 3, length - 4);
        std::string value;
        if (!GetQLvariable(name, value)) {
            searchPos = start + length;  // an undefined placeholder stays as written
            continue;
        }
        if (text == placeholder && value.empty()) {
            text.clear();
            break;
        }
        // A variable whose value is its own placeholder would be found here again on every round.
        if (value == placeholder) break;
        if (value.size() > placeholder.size()) {
            // The replacement below changes all occurrences at once. A 20-byte text holding
            // "%%A%%" twice, with a 9-byte value, would grow to 20 + 2 * 4 = 28.
            const size_t grown =
                text.size() + CountOccurrences(text, placeholder) * (value.size() - placeholder.size());
            if (grown > limit) {
                if (LogState.LoggingEnabled) toLog("Error:QLvariableExpansionTooLong=" + name);
                break;
            }
        }
        work += text.size();
        if (work > workLimit) {
            if (LogState.LoggingEnabled) toLog("Error:QLvariableExpansionTooLong=" + name);
            break;
        }
        // The search position stays, so placeholders inside the value are expanded by the next rounds.
        text = pf::StringReplace(text, placeholder, value, true, false);
    }
    return found;
}

void ResetVariablesForTests()
{
    Variables = TVariablesState{};
}
