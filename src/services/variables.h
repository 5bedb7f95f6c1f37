#pragma once
// The program variables: named texts that files, host packets and custom screens refer to as %%name%%.
#include "platform/text/pattern.h"

#include <array>
#include <string>

constexpr int MaxQLvariables = 100;

struct QLvariableType
{
    std::string Name;
    std::string Value;
    unsigned char InUse = 0;
};

// Growth allowed to one expansion: the expanded text may be at most this many bytes longer than the text
// given. A value that holds its own placeholder twice would otherwise double the text on every round.
constexpr int MaxQLvariableExpansionGrowth = 64 * 1024;
// Work allowed to one expansion: the bytes its rounds rewrite in all may be at most this many more than
// 64 times the text given. Each round rewrites the whole text, so a value that holds its own placeholder
// once (or a cycle of values) and grows the text a little every round would otherwise cost its 1000
// rounds over a text near the growth limit: a freeze a host could cause with one variable.
constexpr int MaxQLvariableExpansionWork = 1024 * 1024;

struct TVariablesState
{
    // Slot n of the table is QLvariables[n - 1]; slots are filled from the first on and never freed.
    std::array<QLvariableType, MaxQLvariables> QLvariables;
    int QLvariableCount = 0;  // slots in use, 0..100
    // Set at log-on: look-ups compare names exactly when on, ignoring letter case when off.
    bool CaseSensitiveQLvariables = false;
    // Two percent signs, one or more bytes other than a percent sign, two percent signs.
    pf::TPattern QLvariablePattern = pf::TPattern::Compile("%%[^%][^%]*%%");
};
extern TVariablesState Variables;

// True with the value of the first in-use slot whose name matches; false with an empty value otherwise.
bool GetQLvariable(const std::string& name, std::string& value);
// Stores a value under the trimmed name, "<APPDIR>" in the value (any letter case) replaced by the
// application folder. An existing slot of exactly this name (letter case counts) is updated; a new name
// takes the next free slot; a name beyond the 100th is dropped.
void SetQLvariable(const std::string& name, const std::string& value);
// Replaces %%name%% placeholders of defined variables by their values, in place, re-expanding values that
// hold placeholders themselves. Undefined placeholders stay. Stops after 1000 rounds, when a round would
// change nothing, or when the text would grow by more than MaxQLvariableExpansionGrowth or the rounds
// would pass MaxQLvariableExpansionWork (the text is then kept as expanded so far and
// "Error:QLvariableExpansionTooLong" is logged). True when any placeholder, defined or not, was found.
bool ExpandQLvariables(std::string& text);

void ResetVariablesForTests();
