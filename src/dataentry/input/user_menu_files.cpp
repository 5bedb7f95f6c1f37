/*
 * Turns the lines of toolbar files and user menu files into sections and items, and answers
 * questions about them. Both parsers pass their own key list and header test to one block reader,
 * which collects key indexes and raw values in file order; the parsers then switch on the index to
 * fill the fields. Reading from disk finds the file, parses its lines with the default picture
 * resolver and marks the items by where the file lies. Parents are not stored in an item but
 * worked out from the levels when asked for. Nothing is kept between calls except the constant key
 * lists.
 */
#include "dataentry/input/user_menu_files.h"

#include "platform/fs/app_folder.h"
#include "platform/text/strings.h"
#include "services/file_helpers.h"
#include "services/gui_form.h"
#include "services/key_tokens.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/session_settings.h"
#include "services/text_files.h"

#include <algorithm>
#include <cstring>

namespace {

// The key found anywhere in the line in any case; value is the rest of the line after it.
bool HasKey(const std::string& upperLine, const std::string& line, const char* key, std::string& value)
{
    // The position found in the upper-cased copy is used on the original line, so both must have
    // the same length. The value keeps the case it was written in.
    const std::size_t at = upperLine.find(key);
    if (at == std::string::npos) return false;
    value = line.substr(at + std::strlen(key));
    return true;
}

// The first of the keys the line holds (its index), -1 none.
int KeyOfLine(const std::string& line, const std::vector<const char*>& keys, std::string& value)
{
    // The order of the key list decides, not the place in the line: with the toolbar keys,
    // "SEND=CAPTION=x" is a CAPTION= line with the value "x".
    const std::string upper = pf::UpperCase(line);
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (HasKey(upper, line, keys[k], value)) return static_cast<int>(k);
    return -1;
}

bool IsToolbarHeader(const std::string& line, std::string& text)
{
    // A toolbar section has no header text; the parameter is there so that both header tests fit
    // the same function pointer.
    text.clear();
    return line.find("[Button") != std::string::npos;
}

// The bracketed text of an item header: from the first "[" to the first "]" after it with at least one
// character between.
bool MenuItemHeader(const std::string& line, std::string& text)
{
    const std::size_t open = line.find('[');
    if (open == std::string::npos) return false;
    // The search starts two past the "[", which forces at least one character between: "[]" is no
    // header, while "[]]" gives the text "]".
    const std::size_t close = line.find(']', open + 2);
    if (close == std::string::npos) return false;
    text = line.substr(open + 1, close - open - 1);
    return true;
}

// One section or item: its header's text and its keys (index into the key list, value) in file order.
struct TBlock
{
    std::string Header;
    std::vector<std::pair<int, std::string>> Keys;
};

// A header that is not the file's last line opens a block; the first line after it without a key ends
// the block and is looked at as the next header. Lines outside blocks are skipped.
std::vector<TBlock> ReadBlocks(const std::vector<std::string>& lines, const std::vector<const char*>& keys,
                               int max, bool (*isHeader)(const std::string& line, std::string& text))
{
    std::vector<TBlock> blocks;
    std::size_t i = 0;
    while (i < lines.size() && static_cast<int>(blocks.size()) < max) {
        TBlock block;
        if (!isHeader(lines[i], block.Header) || i + 1 >= lines.size()) {
            ++i;
            continue;
        }
        std::string value;
        for (++i; i < lines.size(); ++i) {
            // Inside a block the key test comes before the header test, so "[SEND=x]" is read here
            // as a SEND= key with the value "x]" and opens no item. On a break, i stays on the
            // line without a key, and the outer loop tests that line as a header.
            const int key = KeyOfLine(lines[i], keys, value);
            if (key < 0) break;
            // Repeated keys are all kept, so the parsers, which assign in this order, let the last
            // one win.
            block.Keys.emplace_back(key, value);
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

}  // namespace

std::string ExpandMenuSendText(const std::string& text)
{
    std::string keys = ExpandKeyTokens(text);
    TranslateFnToken(keys);
    return keys;
}

std::vector<TToolbarSection> ParseToolbarLines(const std::vector<std::string>& lines)
{
    // The position in this list is the case number in the switch below, so a key added or moved
    // here must be moved there too.
    static const std::vector<const char*> keys = {"ENABLED=", "GLYPH=", "CAPTION=", "HINT=", "SEND="};
    std::vector<TToolbarSection> sections;
    for (const TBlock& block : ReadBlocks(lines, keys, MaxToolbarSections, IsToolbarHeader)) {
        TToolbarSection s;
        for (const auto& [key, value] : block.Keys) {
            switch (key) {
            // The value is not trimmed: "True" enables the button, "TRUE " with a trailing space
            // does not.
            case 0: s.Enabled = pf::UpperCase(value) == "TRUE"; break;
            case 1: s.Glyph = value; break;
            case 2: s.Caption = value; break;
            case 3: s.Hint = value; break;
            default: s.Send = ExpandMenuSendText(value); break;
            }
        }
        sections.push_back(std::move(s));
    }
    return sections;
}

menuItemsInfoArrayType ParseUserMenuLines(const std::vector<std::string>& lines, const TPictureResolver& picture)
{
    static const std::vector<const char*> keys = {"ENABLED=", "SEND=", "INTERNAL=", "EXTERNAL=",
                                                  "EMAIL=",   "WWW=",  "BITMAP=",   "GLYPH="};
    menuItemsInfoArrayType items;
    for (const TBlock& block : ReadBlocks(lines, keys, MaxUserMenuItems, MenuItemHeader)) {
        menuItemInfoType item;
        const std::string& text = block.Header;
        const std::size_t first = text.find_first_not_of('^');
        // "^^Copy" has 2 carets, giving level 3 and the caption "Copy". With 12 carets the level
        // stops at 11, yet all 12 are cut from the caption; a text of carets alone leaves an empty
        // caption.
        const std::size_t carets = first == std::string::npos ? text.size() : first;
        item.Level = 1 + static_cast<int>(std::min<std::size_t>(carets, 10));
        item.Caption = text.substr(carets);
        for (const auto& [key, value] : block.Keys) {
            switch (key) {
            // Only the first character counts, unlike in the toolbar files: an empty value, "T" or
            // "true" enables, anything else disables, even " TRUE" with its leading space.
            case 0: item.Enabled = value.empty() || value[0] == 'T' || value[0] == 't'; break;
            case 1: item.SendStr = ExpandMenuSendText(value); break;
            case 2: item.InternalStr = value; break;
            case 3: item.ExternalStr = value; break;
            case 4: item.EMailStr = value; break;
            case 5: item.WWWStr = value; break;
            default: {
                // BITMAP= and GLYPH= mean the same; a later picture that is found replaces an earlier one.
                const std::string found = picture ? picture(value) : std::string();
                if (!found.empty()) item.BitMapStr = found;
                break;
            }
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::string ResolveMenuPicture(const std::string& name)
{
    std::string full = name;
    // ResolveAppFile works on the name in place, so from here on full is the name found; the log
    // line needs the name as written.
    if (!ResolveAppFile(full)) {
        toLog("BitMapStrFile_not_found=" + name);
        return std::string();
    }
    if (full.find(".bmp") == std::string::npos) return std::string();
    return full;
}

std::vector<int> UserMenuParents(const menuItemsInfoArrayType& items)
{
    const int count = static_cast<int>(items.size());
    // Levels 1, 2, 3, 2, 1 give the parents 0, 1, 2, 1, 0. A parent's index is always smaller than
    // its item's, and BuildItems relies on that to have the parent's menu ready.
    std::vector<int> parents(count + 1, 0);
    for (int i = 2; i <= count; ++i) {
        const int level = items[i - 1].Level;
        if (level <= 1) continue;
        int parent = 1;
        for (int j = i - 1; j >= 1; --j)
            if (items[j - 1].Level < level) {
                parent = j;
                break;
            }
        parents[i] = parent;
    }
    // Item 1 stays in the top row whatever its level: under the rule it would be its own parent.
    return parents;
}

bool MenuItemHasAction(const menuItemInfoType& item)
{
    return !item.SendStr.empty() || !item.InternalStr.empty() || !item.ExternalStr.empty() ||
           !item.WWWStr.empty() || !item.EMailStr.empty();
}

bool FindUserMenuFile(const std::string& file, std::string& found)
{
    // The looked-up name is handed back even when no file is found, so that the caller can log it.
    found = ResolvePath(file, pf::AppDir());
    return ResolveAppFile(found);
}

bool IsInstallationFile(const std::string& fullName)
{
    std::vector<std::string> folders;
    // An unset folder adds nothing to the list, and a relative GlobalPathFolder is taken under the
    // application folder.
    if (!pf::AppDir().empty()) folders.push_back(pf::AppDir());
    const std::string& global = SessionSettings.GlobalPathFolder;
    if (!global.empty()) folders.push_back(IsAbsolutePath(global) ? global : pf::AppDir() + "\\" + global);
    return InsideAnyFolder(fullName, folders);
}

bool TGUIform::readValidateMenuFile(const std::string& file, menuItemsInfoArrayType& items, int& count)
{
    toLog("readValidateMenuFile(" + file + ")");
    try {
        std::string name;
        if (!FindUserMenuFile(file, name)) {
            toLog("File_not_found-\"" + name + "\"");
            return false;
        }
        TTextFile f;
        bool ok = false;
        assignAndResetTextFile(f, name, ok);
        if (!ok) return false;
        std::vector<std::string> lines;
        while (!f.Eof())
            lines.push_back(f.ReadLn());
        f.Close();
        // Until this point items and count are untouched, so a missing or unopened file leaves the
        // caller's values as they were.
        items = ParseUserMenuLines(lines, ResolveMenuPicture);
        // The test uses the resolved name, not the text the caller passed, and the answer holds
        // for the whole file. The parser leaves the flag false, so without this step
        // handleMenuChoice would refuse every EXTERNAL= item.
        const bool installed = IsInstallationFile(name);
        for (menuItemInfoType& item : items)
            item.FromInstallation = installed;
        count = static_cast<int>(items.size());
        return true;
    } catch (const std::exception&) {
        toLog("Exception-readValidateMenuFile(" + file + ")");
        return false;
    }
}
