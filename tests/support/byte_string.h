// Byte strings written as numbers, for protocol bytes that are unreadable as text (telnet commands, 0xFF).
#pragma once

#include <initializer_list>
#include <string>

inline std::string B(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}
