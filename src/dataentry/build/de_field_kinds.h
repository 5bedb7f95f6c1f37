#pragma once
// The kinds of control a host input field can get besides its plain edit: a drop-down combo from the pool
// of 30 when a drop-down definition fits the field, or a date control when the field holds a date.
//
// The definitions (services/special_fields.h) come from [Keys] DDEnabled<n>, DDSource<n>, ... of the
// main configuration file, or, with [Keys] newDropDownModel, from the definition file [Keys] DDfileName0
// (TDataEntryForm::InitDropDowns, newInitDropDowns). "$log" in a source path becomes the user's name;
// a name that would lead the path elsewhere (a separator, a drive colon or "..") is refused and the
// definition is not loaded.
#include <string>

namespace pf {
class TIncComboBox;
}

// Lines of an item file are cut to this many characters.
constexpr int MaxComboItemChars = 80;
// [Keys] DDEnabled<n> ... are read for n = 1 to this.
constexpr int MaxIniDropDowns = 100;

// The first free combo of the pool, marked used; its component index, or -1 (logged "NoMoreComboBoxes")
// when all 30 are in use.
int TakeFreeCombo();
// TakeFreeCombo for field n: -1 when none is free, and then the field stays a plain edit (kind 0, no
// special control) and the fall-back is logged.
int TakeComboForField(int n);

// Reloads the item list of definition d (1-based) from its source file ("$path" becomes
// [Folders] GlobalPathFolder); lines cut to 80 characters, the definition's ignore lines dropped from
// the top. A missing or unreadable file leaves the list as it was.
void FillComboList(int d);
// The widest item's shown part (up to the combo's delimiter) in characters; 0 without items.
int ComboWidthInChars(const pf::TIncComboBox& combo);

// The label stands on field n's row left of it, with only blanks (and, for bracket fields, the opening
// bracket) between, in the same display panel and on no input cell.
bool LabelLeftOfField(const std::string& label, int n);
// The label stands on the row above field n, over its first column and past it, followed by a blank or a
// frame line; only with sub-windows, and in the field's display panel.
bool LabelAboveField(const std::string& label, int n);

// The ten characters have the shape of a date: "[0-3 ][0-9 ]/[0-3 ][0-9 ]/[0-9 ][0-9 ][0-9 ][0-9 ]".
bool IsDateFieldText(const std::string& text);

// The name "$log" stands for: the session's user name, or the login name before a session started.
std::string DropDownUserName();
