// libFuzzer target: the whole headless receive road. A host stream goes in blocks through the emulator
// into the terminal buffer (Terminal1); after each block the current-screen model is refreshed
// (TGUIform::UpdateCurrScreen) and the input-field, drawn-box and drawn-line finders run over it, as the
// idle machine does once the host is quiet. The emulation, the page size, the terminal's options, the
// family switches that change the refresh, the finder the settings choose and the field lists hosts send
// (Unibol packet, Zebrin data tunnel) come from the input's first bytes.
//
// After every block: what the buffer reports to its window (status, cursor reports, scrolls, invalidated
// cells) lies inside the buffer, its cursor lies on it, and every field, box and line found lies on the
// screen, each table within its bounds.
#include "fuzz_app.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "dataentry/build/de_cell_maps.h"
#include "hostcmd/data_tunnel.h"
#include "hostcmd/host_messages.h"
#include "platform/print/print_job.h"
#include "screen/custom_message_forms.h"
#include "screen/drawn_boxes.h"
#include "screen/drawn_lines.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "screen/trequa_hybrid.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <algorithm>
#include <string>

namespace {

// The buffer's window: every report is checked against the buffer's size.
class TCheckingOwner final : public TBufferOwner
{
public:
    int Rows = 0;

    void TermStatus(unsigned first, unsigned) override
    {
        if (first == 0) return;  // the scroll-back view is active
        const unsigned row = first & 0xFF, col = (first >> 8) & 0xFF;
        FUZZ_CHECK(row >= 1 && row <= static_cast<unsigned>(Rows) && col >= 1 && col <= 132,
              "status cursor " + std::to_string(row) + "," + std::to_string(col) + " off the page");
    }
    void TermColumns(int cols) override { FUZZ_CHECK(cols == 80 || cols == 132, "columns " + std::to_string(cols)); }
    void SendToHost(const std::string& bytes) override
    {
        Sent += bytes.size();
        FUZZ_CHECK(bytes.size() <= 256, "one reply of " + std::to_string(bytes.size()) + " bytes");
    }
    void ScrollWindow(int, int, int topRow, int bottomRow) override
    {
        FUZZ_CHECK(topRow >= 0 && topRow <= bottomRow && bottomRow < BufferRows, "scroll rows off the buffer");
    }
    void InvalidateCells(int left, int top, int right, int bottom) override
    {
        FUZZ_CHECK(left >= 0 && top >= 0 && left <= right && top <= bottom && right < 132 && bottom < BufferRows,
              "invalidated cells off the buffer");
    }

    int BufferRows = 0;
    std::size_t Sent = 0;
};

void ResetRoad()
{
    DestroyTerminal1();
    ResetSessionTerminalForTests();
    ResetDataTunnelForTests();
    ResetCurrentScreenForTests();
    ResetCurrScreenRefreshForTests();
    ResetFamiliesForTests();
    ResetFamilySettingsForTests();
    ResetTriggerSettingsForTests();
    ResetFinderSettingsForTests();
    ResetFieldFindersForTests();
    ResetInputFieldsForTests();
    ResetDrawnBoxesForTests();
    ResetDrawnLinesForTests();
    ResetDECellMapsForTests();
    ResetCustomMessageFormsForTests();
    ResetTrequaHybridForTests();
    ResetHostMessagesForTests();
    LogState.LoggingEnabled = false;
}

void CheckBuffer(const TBuffer& buffer)
{
    FUZZ_CHECK(buffer.CursorRow() >= 0 && buffer.CursorRow() < buffer.Rows(), "cursor row off the buffer");
    FUZZ_CHECK(buffer.CursorCol() >= 0 && buffer.CursorCol() < buffer.Cols(), "cursor column off the buffer");
    FUZZ_CHECK(buffer.OriginRow() >= 0 && buffer.OriginRow() + buffer.PageHeight() <= buffer.Rows(), "page off the buffer");
    // The margins are page rows, from 1.
    FUZZ_CHECK(buffer.TopMargin() >= 1 && buffer.TopMargin() <= buffer.BottomMargin() &&
              buffer.BottomMargin() <= buffer.PageHeight(),
          "scroll margins off the page");
}

void CheckFinders()
{
    const TInputFieldTable& t = InputFields;
    FUZZ_CHECK(t.BevelCount >= 0 && t.BevelCount <= MaxBevels, "field count " + std::to_string(t.BevelCount));
    for (int i = 1; i <= t.BevelCount; ++i) {
        const tBevels& b = t.Bevels[i];
        auto what = [&b] {
            return "field " + std::to_string(b.Row) + "," + std::to_string(b.Col) + "+" + std::to_string(b.Len);
        };
        FUZZ_CHECK(b.Row >= 1 && b.Row <= MaxScreenRows, what() + ": row off the screen");
        FUZZ_CHECK(b.Col >= 1 && b.Len >= 0 && b.Col + b.Len - 1 <= MaxScreenCols, what() + ": columns off the screen");
    }
    for (int k = 1; k <= MaxSW; ++k) {
        const tSWinfo& s = DrawnBoxes.SW[k];
        if (!s.InUse) continue;
        FUZZ_CHECK(s.TLrow >= 1 && s.TLrow <= s.BLrow && s.BLrow <= MaxScreenRows, "box rows off the screen");
        FUZZ_CHECK(s.TLcol >= 1 && s.TLcol <= s.TRcol && s.TRcol <= MaxScreenCols, "box columns off the screen");
        FUZZ_CHECK(s.Panel == 0 || (s.Panel >= 2 && s.Panel <= 11), "box panel " + std::to_string(s.Panel));
    }
    FUZZ_CHECK(DrawnBoxes.SWoverlapCount >= 0 && DrawnBoxes.SWoverlapCount <= MaxSWoverlaps, "overlap count");
    for (int k = 1; k <= MaxDrawnLines; ++k) {
        const tDrawnLine& l = DrawnLines.HorizLines[k];
        if (!l.InUse) continue;
        FUZZ_CHECK(l.FirstRow >= 1 && l.FirstRow <= MaxScreenRows, "line row off the screen");
        FUZZ_CHECK(l.FirstCol >= 1 && l.FirstCol <= l.LastCol && l.LastCol <= MaxScreenCols, "line off the screen");
    }
}

const pf::TEmuType Emulations[] = {pf::etANSI, pf::etVT100, pf::etSCO, pf::et3151};

}  // namespace

void FuzzRoadInit()
{
    selvane::fuzz::EnsureApplication();
    // Transparent print in the stream goes to files in a scratch folder, never to a printer.
    const std::string prints = selvane::fuzz::FreshFolder("road_prints");
    pf::SetPrintJobFactory([prints] { return pf::NewFilePrintJob(prints); });
}

void FuzzRoadOne(const std::uint8_t* data, std::size_t size)
{
    ResetRoad();
    selvane::fuzz::TInput input(data, size);
    const std::uint8_t term = input.Byte(), family = input.Byte(), finder = input.Byte();
    const std::uint8_t colour = input.Byte(), xattr = input.Byte(), blocks = input.Byte();

    const int rows = input.Bit(term, 2) ? 25 : 24;
    const int cols = input.Bit(term, 3) ? 132 : 80;
    Terminal1.ZebrinGUIMode = input.Bit(term, 4);
    Terminal1.AutoWrap = !input.Bit(term, 5);
    Terminal1.DestructiveBackspace = !input.Bit(term, 6);
    CurrScreenRefresh.ConvertDoubleLineCharsToSingle = input.Bit(term, 7);

    TFamilySwitches& f = Families;
    f.CorvaneSwitch = input.Bit(family, 0);
    f.Vennickapp = input.Bit(family, 1);
    f.QueskSwitch = input.Bit(family, 2);
    f.Brumelapp = input.Bit(family, 3);
    f.PlavoSwitch = input.Bit(family, 4);
    f.Ostricapp = input.Bit(family, 5);
    f.ProgressNT = input.Bit(family, 6);
    f.TenzorSwitch = input.Bit(family, 7);

    TFinderSettings& s = FinderSettings;
    s.EditFieldType = finder % 5;
    s.TrimbelColor = input.Bit(finder, 3);
    s.UnibolMode = input.Bit(finder, 4);
    s.UnibolFieldListChanged = s.UnibolMode;
    s.CondensedMode = input.Bit(finder, 5);
    TrigSettings.showDisabledInputFieldsByXattr = input.Bit(finder, 6);
    LogState.LoggingEnabled = input.Bit(finder, 7);
    TrigSettings.inputFieldColor = colour == 0xFF ? -1 : colour;
    TrigSettings.XattrForDisabledInputFields = xattr;
    if (s.EditFieldType == 3) s.EditFieldBracket = input.Bytes(3);
    if (s.UnibolMode) s.UnibolFieldList = input.Until('\n').substr(0, 1024);
    if (f.TenzorSwitch) s.ZebrinFieldList = input.Until('\n').substr(0, 1024);

    TCheckingOwner owner;
    owner.Rows = rows;
    owner.BufferRows = 25;
    FUZZ_CHECK(CreateTerminal1(Emulations[term & 3], rows, cols, &owner), "the terminal refuses a page size");
    Screen.ScreenRows = rows;
    Screen.ScreenCols = cols;

    // Blocks of 1 to 2048 bytes, as a port delivers them, but no more than 8 refreshes an input.
    const std::string stream = input.Rest();
    const std::size_t block = std::max(std::size_t{1} << (blocks % 12), stream.size() / 8 + 1);
    const selvane::fuzz::TInputMainWindow form;
    for (std::size_t at = 0; at < stream.size(); at += block) {
        const std::string chunk = stream.substr(at, block);
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size());
        CheckBuffer(*Terminal1.Buffer);
        Screen.NeedToUpdateCurrScreen = true;
        form->UpdateCurrScreen();
        FindInputFields();
        FindClosedSWs();
        SetupDrawnLinesInfo();
        CheckFinders();
    }
    FUZZ_CHECK(owner.Sent <= 64 * stream.size() + 64, "replies out of proportion to the stream");
    ResetRoad();
}

SELVANE_FUZZ_ENTRY(FuzzRoadInit, FuzzRoadOne)
