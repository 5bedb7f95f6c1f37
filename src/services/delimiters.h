#pragma once
// Delimiters of the messages the program exchanges with host applications.
#include <string>

struct TDelimiterSettings
{
    std::string DelimiterD0, DelimiterD1, DelimiterD2, DelimiterD3, DelimiterD4, DelimiterD5, DelimiterD6,
        DelimiterD7;
    char GridColumnDelim = '\t';
};
extern TDelimiterSettings Delimiters;

// "#" followed by a decimal code 1..255 gives that character; a bad code shows a message and gives the
// fallback; any other value is taken as it stands. The result then goes through the key-token expansion.
std::string ParseDelimiterSetting(const std::string& value, const std::string& fallback,
                                  const std::string& keyName);
