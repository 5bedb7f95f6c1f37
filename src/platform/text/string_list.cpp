/*
 * Holds a list of text lines and offers it in several forms: by index, as name=value pairs, as one
 * delimited string, as plain text and as a file. All methods work on the same lines_ vector, and
 * the pair methods parse a line on each call, so nothing has to be kept in step with it.
 * JoinQuoted and SplitQuoted serve both the comma form and the one with configurable characters.
 * File loading and saving go through SetText and Text.
 */
#include "platform/text/string_list.h"

#include "platform/text/strings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace pf {

namespace {

bool IsBlank(char c)
{
    // The cast keeps bytes from 128 up from counting as blanks where char is signed.
    return static_cast<unsigned char>(c) <= 32;
}

std::string JoinQuoted(const std::vector<std::string>& items, char delimiter, char quote)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += delimiter;
        const std::string& s = items[i];
        // Blanks need quotes because SplitQuoted also separates at them. An empty item needs them
        // so that a list holding one empty string differs from an empty list.
        bool needsQuotes = s.empty() || std::any_of(s.begin(), s.end(), [&](char c) {
                               return IsBlank(c) || c == quote || c == delimiter;
                           });
        if (!needsQuotes) {
            out += s;
            continue;
        }
        out += quote;
        for (char c : s) {
            // A quote inside an item is doubled, so a"b is written as "a""b" with double quotes.
            if (c == quote) out += quote;
            out += c;
        }
        out += quote;
    }
    return out;
}

// Blanks separate items just as the delimiter does: with a comma, "a b,c" gives three items. Two
// delimiters in a row enclose an empty item, so "a,,b" gives a, an empty string and b.
std::vector<std::string> SplitQuoted(const std::string& text, char delimiter, char quote)
{
    std::vector<std::string> items;
    const size_t n = text.size();
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlank(text[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        std::string item;
        if (text[i] == quote) {
            ++i;
            // Inside quotes, blanks and delimiters are ordinary text. If the closing quote is
            // missing, the item runs to the end of the text.
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        item += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && !IsBlank(text[i]) && text[i] != delimiter)
                item += text[i++];
        }
        items.push_back(std::move(item));
        skipBlanks();
        if (i < n && text[i] == delimiter) {
            ++i;
            // A delimiter as the very last byte announces one more, empty item, which the loop
            // would not reach: "a," gives two items.
            if (i == n) items.emplace_back();
            skipBlanks();
        }
    }
    return items;
}

}  // namespace

const std::string& TStringList::operator[](int index) const
{
    // The static string gives an index out of range something to refer to after the call returns.
    static const std::string empty;
    return InRange(index) ? lines_[static_cast<size_t>(index)] : empty;
}

void TStringList::SetString(int index, const std::string& s)
{
    if (InRange(index)) lines_[static_cast<size_t>(index)] = s;
}

int TStringList::Add(const std::string& s)
{
    lines_.push_back(s);
    return Count() - 1;
}

void TStringList::Insert(int index, const std::string& s)
{
    // An index below 0 inserts at the front and one beyond the end appends.
    index = std::clamp(index, 0, Count());
    lines_.insert(lines_.begin() + index, s);
}

void TStringList::Delete(int index)
{
    if (InRange(index)) lines_.erase(lines_.begin() + index);
}

int TStringList::IndexOf(const std::string& s) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(lines_[static_cast<size_t>(i)], s)) return i;
    return -1;
}

int TStringList::IndexOfName(const std::string& name) const
{
    for (int i = 0; i < Count(); ++i) {
        const std::string& line = lines_[static_cast<size_t>(i)];
        size_t eq = line.find('=');
        // The name ends at the first '=', and lines without one are passed over. "a=b=c" has the
        // name a and the value b=c.
        if (eq != std::string::npos && SameText(line.substr(0, eq), name)) return i;
    }
    return -1;
}

std::string TStringList::Names(int index) const
{
    const std::string& line = (*this)[index];
    size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStringList::ValueFromIndex(int index) const
{
    const std::string& line = (*this)[index];
    size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

std::string TStringList::Values(const std::string& name) const
{
    // A missing name gives index -1, which ends as an empty string, so the result does not tell a
    // missing name from an empty value.
    return ValueFromIndex(IndexOfName(name));
}

void TStringList::SetValue(const std::string& name, const std::string& value)
{
    int i = IndexOfName(name);
    // Setting an empty value removes the line. For an unknown name, -1 reaches Delete, which acts
    // only on an index in range.
    if (value.empty()) {
        Delete(i);
        return;
    }
    if (i < 0)
        Add(name + "=" + value);
    else
        lines_[static_cast<size_t>(i)] = name + "=" + value;
}

std::string TStringList::Text() const
{
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        // The last line gets a line break too, and SetText adds no extra line for it, so lines
        // free of break characters survive the round trip.
        out += "\r\n";
    }
    return out;
}

void TStringList::SetText(const std::string& text)
{
    lines_.clear();
    size_t begin = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines_.push_back(text.substr(begin, i - begin));
        // CR LF counts as one break, while a lone CR or LF also ends a line: "a\r\nb" gives two
        // lines, "a\n\nb" three.
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    if (begin < n) lines_.push_back(text.substr(begin));
}

std::string TStringList::CommaText() const
{
    return JoinQuoted(lines_, ',', '"');
}

void TStringList::SetCommaText(const std::string& text)
{
    lines_ = SplitQuoted(text, ',', '"');
}

std::string TStringList::DelimitedText() const
{
    return JoinQuoted(lines_, Delimiter, QuoteChar);
}

void TStringList::SetDelimitedText(const std::string& text)
{
    // Reads with the current Delimiter and QuoteChar, so set them before calling.
    lines_ = SplitQuoted(text, Delimiter, QuoteChar);
}

void TStringList::Sort()
{
    // The stable sort keeps lines that compare equal in their existing order.
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
}

bool TStringList::LoadFromFile(const std::string& path)
{
    // A folder opens as a stream on Linux and then just reads as empty; that must fail, not clear.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // SetText runs only after the whole file is read, so the failures caught up to here leave the
    // list as it was.
    if (in.bad()) return false;
    SetText(bytes);
    return true;
}

bool TStringList::SaveToFile(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::string bytes = Text();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write error that appears only then still shows in fail().
    out.close();
    return !out.fail();
}

}  // namespace pf
