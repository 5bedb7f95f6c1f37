// 1-based byte-string routines with the classic Pascal-library semantics, so algorithms written against
// that library port line by line. Strings are raw bytes: nothing here interprets UTF-8, and case rules
// touch ASCII letters only.
#pragma once

#include <string>
#include <vector>

namespace pf {

// Bytes from the 1-based `index`, `count` of them. An index below 1 counts as 1 (the count is not
// shortened); an index past the end or a count <= 0 gives ""; a count past the end is clipped.
std::string Copy(const std::string& s, int index, int count);

// 1-based position of the first occurrence of `sub` at or after `from`; 0 when there is none, when `sub`
// is empty or when `from` is outside 1..length.
int Pos(const std::string& sub, const std::string& s, int from = 1);

// Removes `count` bytes from the 1-based `index`. An index outside 1..length or a count <= 0 does
// nothing; a count past the end is clipped.
void Delete(std::string& s, int index, int count);

// Inserts `sub` before the 1-based `index`: below 1 inserts at the front, past the end appends.
void Insert(const std::string& sub, std::string& s, int index);

// Remove leading and/or trailing bytes <= 32 (blanks and control characters alike).
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);

// ASCII letters only; bytes >= 128 pass unchanged.
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);

// ASCII case-insensitive comparisons. CompareText is < 0, 0 or > 0 like strcmp, comparing bytes unsigned
// after folding letters to upper case; a string that is a prefix of the other sorts first.
bool SameText(const std::string& a, const std::string& b);
int CompareText(const std::string& a, const std::string& b);

// Number parsing: optional leading blanks (byte 32), an optional sign, then decimal digits or hexadecimal
// digits after "$" or "0x"/"0X". Nothing may follow, not even a blank. The value, sign included, must fit
// a signed 32-bit int for both bases ("$FFFFFFFF" is out of range, "-$80000000" is the minimum).
// StrToIntDef gives `def` for empty, malformed or out-of-range text; TryStrToInt returns false and leaves
// `out` unchanged then.
int StrToIntDef(const std::string& s, int def);
bool TryStrToInt(const std::string& s, int& out);
std::string IntToStr(long long value);

// `count` copies of `c`; "" when count <= 0.
std::string StringOfChar(char c, int count);
// `count` copies of `s` one after the other; "" when count <= 0.
std::string DupeString(const std::string& s, int count);

// Replaces the first (or every) occurrence of `from`, scanning left to right; replaced text is never
// scanned again. An empty `from` returns `s` unchanged. `ignoreCase` folds ASCII letters only.
std::string StringReplace(const std::string& s, const std::string& from, const std::string& to, bool all,
                          bool ignoreCase);

// The last / first `n` bytes; "" when n <= 0, the whole string when n >= length.
std::string RightStr(const std::string& s, int n);
std::string LeftStr(const std::string& s, int n);

// The fields of `s` between the separators: n separators give n + 1 fields, empty ones included.
std::vector<std::string> SplitAt(const std::string& s, char separator);

}  // namespace pf
