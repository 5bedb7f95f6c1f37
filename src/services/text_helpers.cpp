/*
 * Offers small helpers for text, key codes and lists that keep no state between calls.
 * ParseColumnList builds on NextToken, which shortens the caller's string as it takes each item
 * off.
 */
#include "services/text_helpers.h"

#include "platform/text/strings.h"
#include "services/logging.h"

#include <algorithm>

std::string NormalizeLineBreaks(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // An LF that already follows is copied by the next pass, so CR LF is not doubled.
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) out += '\n';
    }
    return out;
}

std::string HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the source, so the "&" of an inserted reference is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string BoolToTF(bool flag)
{
    return flag ? "T" : "F";
}

bool IsCharacterKey(int vk)
{
    return (vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90) || (vk >= 96 && vk <= 111) ||
           (vk >= 186 && vk <= 192) || (vk >= 219 && vk <= 222);
}

void ParseColumnList(const std::string& text, bool (&flags)[26], bool& anySet)
{
    // Flags already set in the caller's array are not cleared; anySet speaks for this call alone.
    anySet = false;
    std::string list;
    for (char c : text)
        if (c != ' ') list += c;
    std::string rest = list;
    while (!rest.empty()) {
        const std::string item = NextToken(",", rest);
        if (item.empty()) continue;
        // Positions count from 1, with 0 for no dash: "3-5" has its dash at 2 and gives 3 and 5.
        const int dash = pf::Pos("-", item);
        int from, to;
        if (dash > 0) {
            from = pf::StrToIntDef(pf::Copy(item, 1, dash - 1), 0);
            to = pf::StrToIntDef(pf::Copy(item, dash + 1, static_cast<int>(item.size())), 0);
        } else {
            from = to = pf::StrToIntDef(item, 0);
        }
        // Only the table's rows count; a bound far outside it must not walk (or overflow) the counter.
        if (from < 1 || to > 25) toLog("ColumnListOutOfRange=" + item);
        // "20-40" is logged and sets 20 to 25; "5-3" sets nothing and is not logged.
        for (int n = std::max(from, 1); n <= std::min(to, 25); ++n) {
            flags[n] = true;
            anySet = true;
        }
    }
}

std::string NextToken(const std::string& delimiters, std::string& text)
{
    std::size_t start = text.find_first_not_of(delimiters);
    if (start == std::string::npos) {
        text.clear();
        return std::string();
    }
    std::size_t end = text.find_first_of(delimiters, start);
    std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The delimiter after the token stays in text and is skipped by the next call, so ",,a,b"
    // gives "a" and leaves ",b".
    text.erase(0, end == std::string::npos ? text.size() : end);
    return token;
}

bool CharInSet(const std::string& character, const std::string& set)
{
    // An empty character needs its own test, because find would report it at position 0.
    return !character.empty() && set.find(character) != std::string::npos;
}

int MinOf(int a, int b)
{
    return a < b ? a : b;
}

int MaxOf(int a, int b)
{
    return a > b ? a : b;
}
