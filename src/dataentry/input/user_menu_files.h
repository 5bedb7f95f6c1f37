#pragma once
// The toolbar files and the user menu files: what a file's lines say, as pure functions over the lines,
// and the reading of a menu file from disk (TGUIform::readValidateMenuFile, which the menu browser and
// the custom forms use too).
//
// Toolbar file: a section starts at a line holding "[Button" (case-sensitive); its lines each hold one
// key, found anywhere in the line in any case and tested in the order ENABLED=, GLYPH=, CAPTION=, HINT=,
// SEND=; the value is the rest of the line. At most 12 sections count.
//
// User menu file: an item starts at a line with a bracketed text; its level is 1 plus its leading "^"
// (at most 10 counted), its caption the text without them. Its keys, tested in the order ENABLED=,
// SEND=, INTERNAL=, EXTERNAL=, EMAIL=, WWW=, BITMAP=, GLYPH=. At most 300 items count.
//
// In both, a header on the file's last line is no section or item, and the first line without a key ends
// one (that line is then looked at as the next header).
#include <functional>
#include <string>
#include <vector>

constexpr int MaxToolbarSections = 12;
constexpr int MaxUserMenuItems = 300;

struct TToolbarSection
{
    bool Enabled = false;  // ENABLED= upper-cased is exactly "TRUE"
    std::string Glyph;     // as written (taken under the application folder)
    std::string Caption;
    std::string Hint;
    std::string Send;  // key tokens and one function-key token expanded
};

// One user menu item.
struct menuItemInfoType
{
    int Level = 1;  // 1 to 11
    std::string BitMapStr;  // a picture found (a full name), empty none
    std::string Caption;
    std::string SendStr;  // key tokens and one function-key token expanded
    std::string InternalStr;
    std::string ExternalStr;
    std::string WWWStr;
    std::string EMailStr;
    bool Enabled = true;
    // The file the item came from lies inside the installation's folders: only then may its EXTERNAL=
    // start a program.
    bool FromInstallation = false;
};
using menuItemsInfoArrayType = std::vector<menuItemInfoType>;

// How SEND= texts are expanded at load time (ExpandKeyTokens, then TranslateFnToken); tests may replace
// it with nothing.
std::string ExpandMenuSendText(const std::string& text);

std::vector<TToolbarSection> ParseToolbarLines(const std::vector<std::string>& lines);

// A BITMAP= or GLYPH= value: the full name of the picture to use, or empty to drop it.
using TPictureResolver = std::function<std::string(const std::string& name)>;
menuItemsInfoArrayType ParseUserMenuLines(const std::vector<std::string>& lines, const TPictureResolver& picture);
// The default resolver: ResolveAppFile; a missing file is logged "BitMapStrFile_not_found=" + name, a
// name without ".bmp" dropped.
std::string ResolveMenuPicture(const std::string& name);

// The parent of each item (index 1..count, [0] unused): 0 for an item of the top row, else the index of
// the nearest earlier item of a smaller level, item 1 when there is none. An item never becomes its own
// parent: a first item deeper than level 1 stands in the top row.
std::vector<int> UserMenuParents(const menuItemsInfoArrayType& items);

// An item with something to carry out (SEND=, INTERNAL=, EXTERNAL=, WWW= or EMAIL= text).
bool MenuItemHasAction(const menuItemInfoType& item);

// The file's name as the reader looks it up: "<APPDIR>" and variables expanded, relative names under the
// application folder, then the file found (ResolveAppFile). False when there is none.
bool FindUserMenuFile(const std::string& file, std::string& found);
// The name lies inside the installation's folders (the application folder, [Folders] GlobalPathFolder).
bool IsInstallationFile(const std::string& fullName);
