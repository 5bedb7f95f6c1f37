/*
 * Converts alignment and bevel properties between numbers and the words kept in screen files. Both
 * directions of a property use the same table, where a word's position is its number, so they
 * cannot disagree. Two templates do the lookups and take the caller's fallback for unknown input.
 */
#include "services/screen_file_names.h"

#include <array>
#include <string_view>

namespace {

template <std::size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int value, int fallback)
{
    // The fallback must itself be a valid index, because the table is then read without another
    // check.
    if (value < 0 || value >= static_cast<int>(N)) value = fallback;
    return std::string(names[value]);
}

template <std::size_t N>
int ValueOf(const std::array<std::string_view, N>& names, const std::string& text, int fallback)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<int>(i);
    return fallback;
}

// Reordering a table would change what existing numbers mean.
constexpr std::array<std::string_view, 3> Alignments{"L", "R", "C"};
constexpr std::array<std::string_view, 2> BevelStyles{"Lowered", "Raised"};
constexpr std::array<std::string_view, 6> BevelShapes{"Box", "Frame", "Top", "Bottom", "Left", "Right"};
constexpr std::array<std::string_view, 3> BevelCuts{"None", "Lowered", "Raised"};

}  // namespace

std::string AlignmentToStr(int value)
{
    return NameOf(Alignments, value, 0);
}
int StrToAlignment(const std::string& text)
{
    return ValueOf(Alignments, text, 0);
}
std::string BevelStyleToStr(int value)
{
    return NameOf(BevelStyles, value, 0);
}
int StrToBevelStyle(const std::string& text)
{
    return ValueOf(BevelStyles, text, 0);
}
std::string BevelShapeToStr(int value)
{
    return NameOf(BevelShapes, value, 0);
}
int StrToBevelShape(const std::string& text)
{
    return ValueOf(BevelShapes, text, 0);
}
std::string BevelCutToStr(int value)
{
    // An unknown cut becomes "Raised"; the other properties fall back to their first word.
    return NameOf(BevelCuts, value, 2);
}
int StrToBevelCut(const std::string& text)
{
    return ValueOf(BevelCuts, text, 2);
}
