#pragma once
// Special data-entry fields: the drop-down definitions that say which host input fields become combo
// boxes, with the file each combo's items come from.
//
// The data-entry form's definition loader fills the default set and keeps a copy of it in the saved
// table, and fills the ten alternative sets (a variable name that selects the set, and its file).
// LoadSpecialDataEntryFields switches to an alternative set: its definitions, then the default ones.
#include "platform/text/string_list.h"

#include <array>
#include <string>
#include <vector>

constexpr int MaxSpecialDataEntryFields = 2000;
constexpr int MaxSavedSpecialDataEntryFields = 1000;
constexpr int SpecialFieldListPairs = 10;

struct TSpecialDataEntryField
{
    unsigned char InUse = 0;    // 1 = a drop-down definition
    std::string Label;          // text next to the field on the screen
    std::string LabelPosition;  // "Left" or "Top"
    int EntryNumber = 0;        // its position in the table (from 1), also the item list it shows
    std::string Delimiter;      // first character separates an item's shown part from the rest
    int IgnoreLines = 0;        // leading lines of the source file to drop
    std::string SourcePath;     // the item file
    int Row = 0;                // when positive, the field must be on this row
    int Col = 0;                // when positive, the field must start in this column
    std::string Title;          // heading of the combo's list
    pf::TStringList Items;      // filled from the source file when a combo is built
};

struct TSpecialFieldsState
{
    // Entry n (from 1) is SpecialDataEntryFields[n - 1]; DDdefCount == its size, the definitions in use.
    std::vector<TSpecialDataEntryField> SpecialDataEntryFields;
    int DDdefCount = 0;
    // How many of them the loaders made (the configured ones or a special field list with the default
    // set); the host's in-screen combo boxes follow them, numbered anew at every screen refresh.
    int DDCount = 0;
    // The default set as the data-entry form's loader left it.
    std::vector<TSpecialDataEntryField> SavedSpecialDataEntryFields;
    // The alternative sets: the variable name that selects each, and its file ("$appdir" allowed).
    std::array<std::string, SpecialFieldListPairs> DDlistNames;
    std::array<std::string, SpecialFieldListPairs> DDlistPaths;
};
extern TSpecialFieldsState SpecialFields;

// Loads the alternative set named listName (letter case ignored) and appends the saved default set.
// Nothing changes when the name is unknown or its file is missing.
//
// File lines: TAB, line number, TAB, then Enabled, Label, Position, Description, Full Path to File, Titles,
// Delimiter, Ignore Lines (each followed by a TAB; later fields are not read). Reading ends at the end of
// the file, an empty line or a line that does not begin with a TAB. A line is used when Enabled is "True"
// and Label and the path are not empty; "$log" in the path becomes the user name, and the line is kept
// only when that file exists or the path holds "$path" (any letter case), which is replaced later.
void LoadSpecialDataEntryFields(const std::string& listName);

void ResetSpecialFieldsForTests();

// "$log" in a source path replaced by the user's name. False, with a log line, when the name holds a
// path separator, a drive colon or "..": the caller then drops the definition.
bool ExpandLogInSourcePath(const std::string& path, const std::string& userName, std::string& out);
