// libFuzzer target: the toolbar and user menu files (ParseToolbarLines, ParseUserMenuLines and the
// parents of UserMenuParents) over a file's bytes read back line by line as the menu reader reads them
// (assignAndResetTextFile, ReadLn). Option bit 0 set: a toolbar file, clear: a menu file.
//
// A toolbar gives at most 12 sections. A menu gives at most 300 items, each of level 1 to 11; an item's
// parent is an earlier item of a smaller level (item 1 when there is none), never the item itself, and
// the first item stands in the top row. Pictures are taken only for names ending in ".bmp" and never
// looked up on disk here.
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "dataentry/input/user_menu_files.h"
#include "platform/text/strings.h"
#include "services/key_map.h"
#include "services/text_files.h"

#include <string>
#include <vector>

void FuzzMenuFilesInit() {}

void FuzzMenuFilesOne(const std::uint8_t* data, std::size_t size)
{
    ResetKeyMapForTests();
    selvane::fuzz::TInput input(data, size);
    const std::uint8_t options = input.Byte();
    const std::string path = selvane::fuzz::FreshFolder("menu_files") + "/user.mnu";
    selvane::fuzz::WriteFile(path, input.Rest());

    TTextFile file;
    bool ok = false;
    assignAndResetTextFile(file, path, ok);
    FUZZ_CHECK(ok, "the written file cannot be read back");
    std::vector<std::string> lines;
    while (!file.Eof())
        lines.push_back(file.ReadLn());
    file.Close();

    if (input.Bit(options, 0)) {
        const std::vector<TToolbarSection> sections = ParseToolbarLines(lines);
        FUZZ_CHECK(static_cast<int>(sections.size()) <= MaxToolbarSections,
                   "more toolbar sections than slots");
        return;
    }
    const auto picture = [](const std::string& name) {
        return pf::UpperCase(name).ends_with(".BMP") ? name : std::string();
    };
    const menuItemsInfoArrayType items = ParseUserMenuLines(lines, picture);
    const int count = static_cast<int>(items.size());
    FUZZ_CHECK(count <= MaxUserMenuItems, "more menu items than the menu holds");
    for (const menuItemInfoType& item : items)
        FUZZ_CHECK(item.Level >= 1 && item.Level <= 11,
                   "a menu level out of range: " + std::to_string(item.Level));
    const std::vector<int> parents = UserMenuParents(items);
    FUZZ_CHECK(static_cast<int>(parents.size()) == count + 1, "a parent table of the wrong size");
    if (count > 0) FUZZ_CHECK(parents[1] == 0, "the first item has a parent");
    for (int i = 1; i <= count; ++i) {
        const int p = parents[static_cast<std::size_t>(i)];
        FUZZ_CHECK(p >= 0 && p < i, "item " + std::to_string(i) + " has parent " + std::to_string(p));
        // Item 1 takes in a deeper item that has no higher one before it.
        if (p > 1)
            FUZZ_CHECK(items[static_cast<std::size_t>(p - 1)].Level <
                           items[static_cast<std::size_t>(i - 1)].Level,
                       "a parent no higher than its child");
    }
}

SELVANE_FUZZ_ENTRY(FuzzMenuFilesInit, FuzzMenuFilesOne)
