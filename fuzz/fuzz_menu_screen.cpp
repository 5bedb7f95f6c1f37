// libFuzzer target: menu screens read into navigation slots (ParseMenuScreen with every family rewrite,
// then the single-panel order and the item columns), over a screen made of the input's bytes.
//
// Input: an option byte (bits 0-3: the family, 0 none, 1 Astrel, 2 Kwerin, 3 Dastrel, 4 Mirlow, 5 Gormel,
// 6 Haskin, 7 Luntar, 8 Plavo, 9 Marquen in block mode, 10 Pryda; bit 4: the host message protocol draws
// the screen, its menu screen the same bytes; bit 5: a 132-column screen; bit 6: system mode 2), a byte
// of title rows (first row, row count, each 0 to 15), then the screen's characters row by row, and as
// many bytes again for its extended attributes and its colour attributes.
//
// Rules after every input: at most 120 slots, each a comment or a selection in the rows read, at a column
// of at least 1, with at most 132 characters of text and 6 of keys; at most 100 entries in the order, at
// most 4 item columns, each inside the screen and none overlapping the next.
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "hostcmd/host_messages.h"
#include "hostcmd/menu_init_screen.h"
#include "navigation/menu_screen_parse.h"
#include "navigation/nav_outline.h"
#include "navigation/nav_slots.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/session_terminal.h"
#include "session/trigger_settings.h"

#include <string>

namespace {

void ResetMenuScreen()
{
    ResetNavSlotsForTests();
    ResetHostMessagesForTests();
    ResetCurrentScreenForTests();
    ResetFamiliesForTests();
    ResetTriggerSettingsForTests();
    ResetSessionTerminalForTests();
}

void SetFamily(int family)
{
    TFamilySwitches& f = Families;
    switch (family) {
    case 1: f.AstrelSwitch = true; break;
    case 2: f.Kwerinapp = true; break;
    case 3: f.DastrelSwitch = true; break;
    case 4: f.Mirlowapp = true; break;
    case 5: f.Gormelapp = true; break;
    case 6: f.HaskinSwitch = true; break;
    case 7: f.Luntarapp = true; break;
    case 8: f.PlavoSwitch = true; break;
    case 9:
        f.AppTypeCode = 1;
        f.BlockMode = true;
        break;
    case 10: f.PrydaSwitch = true; break;
    default: break;
    }
}

}  // namespace

void FuzzMenuScreenInit() {}

void FuzzMenuScreenOne(const std::uint8_t* data, std::size_t size)
{
    ResetMenuScreen();
    selvane::fuzz::TInput input(data, size);
    const std::uint8_t options = input.Byte();
    const std::uint8_t titles = input.Byte();
    SetFamily(options & 0x0F);
    HostMessages.MQMsgRawMode = !input.Bit(options, 4);
    if (input.Bit(options, 6)) Families.SystemMode = 2;
    Screen.ScreenRows = MaxScreenRows;
    Screen.ScreenCols = input.Bit(options, 5) ? 132 : 80;
    TrigSettings.FirstTitleRow = titles & 0x0F;
    TrigSettings.NumberTitleRows = titles >> 4;
    const int cols = Screen.ScreenCols;
    const std::string chars = input.Bytes(static_cast<std::size_t>(MaxScreenRows * cols));
    const std::string xattrs = input.Bytes(chars.size());
    const std::string attrs = input.Bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const int row = static_cast<int>(i) / cols + 1, col = static_cast<int>(i) % cols + 1;
        Screen.CurrScreenChars(row, col) = static_cast<unsigned char>(chars[i]);
        if (i < xattrs.size()) Screen.CurrScreenXAttribs(row, col) = static_cast<unsigned char>(xattrs[i]);
        if (i < attrs.size()) Screen.CurrScreenAttribs(row, col) = static_cast<unsigned char>(attrs[i]);
        if (col == 1) MenuInitScreen.Rows[row].clear();
        MenuInitScreen.Rows[row] += chars[i];
    }

    ParseMenuScreen(1, MaxScreenRows);
    const TNavSlotTable& nav = NavSlotTable;
    FUZZ_CHECK(nav.NavSlotCount >= 0 && nav.NavSlotCount <= MaxNavSlots, "a slot count out of the table");
    for (int s = 1; s <= nav.NavSlotCount; ++s) {
        const tNavSlot& slot = nav.NavSlots[s];
        const std::string at = "slot " + std::to_string(s);
        FUZZ_CHECK(slot.Kind == NavSlotComment || slot.Kind == NavSlotSelection, at + ": a kind the parse never makes");
        FUZZ_CHECK(slot.Row >= 1 && slot.Row <= MaxScreenRows, at + ": a row off the screen");
        FUZZ_CHECK(slot.Col >= 1, at + ": a column before the first");
        FUZZ_CHECK(slot.Text.size() <= MaxNavTextLength, at + ": a text too long");
        FUZZ_CHECK(slot.Selection.size() <= MaxNavSelectionLength, at + ": keys too long");
        FUZZ_CHECK(slot.Kind == NavSlotSelection || slot.Selection.empty(), at + ": keys on a comment");
    }

    OrderNavSlotsAndMeasureColumns();
    FUZZ_CHECK(nav.NavItemOrderCount >= 0 && nav.NavItemOrderCount <= MaxNavItemOrder, "an order too long");
    FUZZ_CHECK(nav.VColCount >= 0 && nav.VColCount <= MaxMenuColumns, "too many item columns");
    int end = 0;
    for (int c = 1; c <= nav.VColCount; ++c) {
        const TMenuColumn& column = nav.MenuColumns[c];
        FUZZ_CHECK(column.Start > end && column.Width >= 1 && column.Start + column.Width - 1 <= cols,
                   "item column " + std::to_string(c) + " out of place");
        end = column.Start + column.Width - 1;
    }
    ResetMenuScreen();
}

SELVANE_FUZZ_ENTRY(FuzzMenuScreenInit, FuzzMenuScreenOne)
