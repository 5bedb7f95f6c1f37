#pragma once
// Text and list helpers shared by the shell and the forms.
#include <string>

// Every CR not followed by LF becomes CR LF, a final CR too.
std::string NormalizeLineBreaks(const std::string& text);
// Text from outside (the host screen, a host's keys) made safe to stand in a page, as element text or as
// a quoted attribute value: & < > and " become their character references; other bytes pass unchanged.
std::string HtmlEscape(const std::string& text);
std::string BoolToTF(bool flag);
// Virtual keys that type a character: digits, letters, the numeric pad and the punctuation keys.
bool IsCharacterKey(int virtualKey);
// A row list such as "2, 3-5, 30": sets flags[1..25]; anySet tells whether one was set. Other numbers and
// ranges written high to low set nothing; a range reaching past the table sets the rows inside it. An item
// outside the table is logged ("ColumnListOutOfRange=").
void ParseColumnList(const std::string& text, bool (&flags)[26], bool& anySet);
// Skips leading delimiters, then removes and returns the text up to the next delimiter.
std::string NextToken(const std::string& delimiters, std::string& text);
bool CharInSet(const std::string& character, const std::string& set);
int MinOf(int a, int b);
int MaxOf(int a, int b);
