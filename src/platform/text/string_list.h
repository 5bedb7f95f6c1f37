// A list of byte strings with the classic string-list semantics the ported algorithms expect:
// name=value lines, CR LF text, comma text, case-insensitive look-ups.
#pragma once

#include <string>
#include <vector>

namespace pf {

class TStringList
{
public:
    int Count() const { return static_cast<int>(lines_.size()); }

    // 0-based. An index out of range reads as an empty string and SetString ignores it, so a stray
    // index from host data cannot crash the program.
    const std::string& operator[](int index) const;
    void SetString(int index, const std::string& s);

    int Add(const std::string& s);  // returns the new line's index
    // Inserts before `index`; an index below 0 inserts at the front, past Count appends.
    void Insert(int index, const std::string& s);
    void Delete(int index);  // out of range does nothing
    void Clear() { lines_.clear(); }

    // Look-ups fold ASCII letters; -1 when not found.
    int IndexOf(const std::string& s) const;
    // A line's name is the text before its first '='; a line without '=' has no name and never matches.
    int IndexOfName(const std::string& name) const;

    std::string Names(int index) const;           // "" when out of range or without '='
    std::string ValueFromIndex(int index) const;  // text after the first '='; "" likewise
    std::string Values(const std::string& name) const;
    // Replaces the value of the first line with that name, or appends name=value; an empty value
    // deletes the line instead.
    void SetValue(const std::string& name, const std::string& value);

    // Every line followed by CR LF.
    std::string Text() const;
    // Replaces the lines: splits on CR LF, LF or a lone CR; a final line break adds no empty line.
    void SetText(const std::string& text);

    // Items joined by ','. An empty item is written as "", and an item holding a byte <= 32, the quote
    // or the delimiter is quoted with its quotes doubled. Reading splits on the delimiter and, outside
    // quotes, on runs of bytes <= 32; blanks around delimiters are skipped, a delimiter at the very end
    // adds an empty item, text right after a closing quote starts a new item, and a quote that is never
    // closed runs to the end.
    std::string CommaText() const;
    void SetCommaText(const std::string& text);

    // The same rules with the settable Delimiter and QuoteChar (',' and '"' by default).
    std::string DelimitedText() const;
    void SetDelimitedText(const std::string& text);
    char Delimiter = ',';
    char QuoteChar = '"';

    // Case-insensitive, stable: lines equal but for case keep their order.
    void Sort();

    // Bytes pass unchanged. Both take an already resolved POSIX path and return false on failure;
    // a failed load leaves the list as it was.
    bool LoadFromFile(const std::string& path);
    bool SaveToFile(const std::string& path) const;

    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string>::const_iterator begin() const { return lines_.begin(); }
    std::vector<std::string>::const_iterator end() const { return lines_.end(); }

private:
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    std::vector<std::string> lines_;
};

}  // namespace pf
