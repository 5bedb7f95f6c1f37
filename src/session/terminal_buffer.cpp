/*
 * Turns the bytes a host sends into a grid of character, colour and attribute cells that a window
 * can paint. A byte normally goes through the emulator, which fills EmulatorCommand; AfterEmulator
 * then filters out in-band screen-stack commands and ExecuteCommand edits the cells or moves the
 * cursor. Edits only collect a dirty rectangle and a pixel scroll distance, which Refresh hands to
 * the owner, once at the end of each ProcessBlock. Rows are absolute in a buffer that may be
 * taller than the page: FOriginRow is the page's first row, and the rows above it serve as
 * scroll-back. The partly recognised in-band command and the host's snapshot live in the global
 * TermBufferState, so all buffers share them.
 */
#include "session/terminal_buffer.h"

#include "platform/fs/files.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/screen_stack.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

TTerminalBufferState TermBufferState;

namespace {

// The widest buffer, and the cell limit Init checks: at 132 columns, 496 rows give 65472 cells and
// pass, while 497 give 65604 and are refused.
constexpr int MaxCols = 132;
constexpr int MaxCells = 65535;
// Fixed slot counts for the tab stops; the default stops of a 132-column line need 132 / 8 + 1 =
// 17 of the 25.
constexpr int HStopSlots = 25;
constexpr int VStopSlots = 12;
// Captured bytes gather in memory up to this size before they are written out.
constexpr std::size_t CaptureBlock = 8192;

// Packs a colour as 0x00RRGGBB, so Rgb(128, 0, 0) is 0x800000. The top byte stays zero, the same
// form SetPalette enforces with its mask.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return (r << 16) | (g << 8) | b;
}
// ANSI order: the dark colours at 128, light grey 192, the bright ones 255.
constexpr uint32_t DefaultPalette[16] = {
    Rgb(0, 0, 0),       Rgb(128, 0, 0),   Rgb(0, 128, 0),   Rgb(128, 128, 0),
    Rgb(0, 0, 128),     Rgb(128, 0, 128), Rgb(0, 128, 128), Rgb(192, 192, 192),
    Rgb(128, 128, 128), Rgb(255, 0, 0),   Rgb(0, 255, 0),   Rgb(255, 255, 0),
    Rgb(0, 0, 255),     Rgb(255, 0, 255), Rgb(0, 255, 255), Rgb(255, 255, 255),
};

// The four private screen-stack commands that hosts embed in the stream.
const char* const InBandCommands[] = {"(@SPUSH@)", "(@SPOP@)", "(@SCLEAR@)", "(@SDISCARD@)"};
// The values are indexes into InBandCommands: InBandCommand stores the matching index and switches
// on these names, so the two lists must keep the same order.
enum TInBand { ibNone = -1, ibPush, ibPop, ibClear, ibDiscard };

// Bytes the display step neither shows nor captures.
bool SilentByte(unsigned char ch)
{
    // The bell byte 7 counts as silent because it has no cell and no capture; DisplayStep sounds
    // it in a separate test.
    if (ch == 0 || ch == 1 || ch == 2 || ch == 7 || ch == 16) return true;
    return Families.TenzorSwitch && (ch == 5 || ch == 20 || ch == 31 || ch == 127 || ch == 254);
}

// The line-drawing set's box letters as CP437 box characters; 0 for the other bytes.
unsigned char LineDrawChar(unsigned char ch)
{
    switch (ch) {
    case 'j': return 217;
    case 'k': return 191;
    case 'l': return 218;
    case 'm': return 192;
    case 'n': return 197;
    case 'q': return 196;
    case 't': return 195;
    case 'u': return 180;
    case 'v': return 193;
    case 'w': return 194;
    case 'x': return 179;
    default: return 0;
    }
}

// A zero or negative parameter counts as 1, which is how a host's omitted count or position is
// taken.
int AtLeastOne(int n)
{
    return n < 1 ? 1 : n;
}

// Commands that neither move the cursor nor edit the cells: a wrap held on the last column survives
// them, as on a VT100 (a change of rendition between the last two characters of a line is common).
// Text written by WriteString takes care of the wrap itself.
// Looked up once per command: a table by code.
constexpr std::array<bool, 256> MakeKeepsPendingWrap()
{
    namespace ec = pf::ecmd;
    // Codes not listed here stay false, and ExecuteCommand then drops the held wrap after running
    // them. A new command that leaves cursor and cells alone has to be added to the list.
    std::array<bool, 256> keep{};
    for (unsigned char code : {ec::SetMode, ec::ResetMode, ec::SetAttributes, ec::SaveCursor,
                               ec::DeviceStatusReport, ec::WriteString, ec::Bell, ec::CursorReport,
                               ec::TabControl, ec::Identify, ec::SetTabStop, ec::TabClear, ec::SetVerticalTab,
                               ec::AutoWrapOn, ec::AutoWrapOff, ec::Columns132, ec::Columns80,
                               ec::SendPosition, ec::TakeSnapshot})
        keep[code] = true;
    return keep;
}
constexpr std::array<bool, 256> KeepsPendingWrapTable = MakeKeepsPendingWrap();

bool KeepsPendingWrap(unsigned char code)
{
    return KeepsPendingWrapTable[code];
}

}  // namespace

// The block of command 253 holds the scalar state with the planes; command 252 takes back only the
// planes and the tab stops (RestoreScreen).
struct TBufferSnapshot
{
    // Rows, Cols and the size of Chars are what RestoreScreen compares before it copies anything
    // back. A wrap held on the last column is not part of the block.
    std::vector<unsigned char> Chars, Colors, TrueColors, Attrs, HStops, VStops;
    int Rows = 0, Cols = 0, PageHeight = 0;
    int CursorRow = 0, CursorCol = 0, HighestRow = 0, OriginRow = 0, OriginCol = 0;
    int TopMargin = 1, BottomMargin = 25;
    int Fore = 7, Back = 0, DefFore = 7, DefBack = 0, ClearFore = 7, ClearBack = 0;
    unsigned char Attr = 0;
    bool AutoWrap = true;
};

// The empty bodies make each notification optional: an owner supplies only the ones it wants to
// act on.
TBufferOwner::~TBufferOwner() = default;
void TBufferOwner::TermStatus(unsigned, unsigned) {}
void TBufferOwner::TermError(unsigned) {}
void TBufferOwner::TermCursorReport(int, int) {}
void TBufferOwner::TermColumns(int) {}
void TBufferOwner::SendToHost(const std::string&) {}
void TBufferOwner::Beep() {}
void TBufferOwner::ScrollWindow(int, int, int, int) {}
void TBufferOwner::InvalidateCells(int, int, int, int) {}

// Adding two opposite corners is enough to grow the box around both areas: (0,3)-(79,3) joined
// with the cell (5,10) gives (0,3)-(79,10). An empty rectangle is skipped, as its corners are not
// real cells.
void TCellRect::Add(const TCellRect& other)
{
    if (other.Empty()) return;
    Add(other.Left, other.Top);
    Add(other.Right, other.Bottom);
}

// The colours must be set before Init, because Init fills the colour planes with the clear colour
// in force. The page height is fixed at 25 here, so fewer than 25 rows makes Init refuse and the
// constructor throw.
TBuffer::TBuffer(TBufferOwner* owner, int rows, int cols) : Owner(owner)
{
    std::copy(std::begin(DefaultPalette), std::end(DefaultPalette), FPalette);
    SetColors(7, 0);
    if (Init(rows, cols, 25) != 0) throw std::runtime_error("Buffer allocation failed");
    // A new terminal forgets the snapshot of the previous one.
    TermBufferState.KeptSnapshot.reset();
}

// Closing through SetCapture writes out the bytes still waiting in the capture buffer.
TBuffer::~TBuffer()
{
    if (FCaptureFile) SetCapture(false, false, std::string());
}

// Sets up the geometry and blanks everything. The limits are tested before any member changes, so
// a refused size leaves the existing buffer as it was. On success the cursor, margins and tab
// stops return to their defaults, while the current colours are kept and used for the blank cells.
int TBuffer::Init(int rows, int cols, int pageHeight)
{
    if (cols > MaxCols || cols < 1 || pageHeight < 1 || rows < pageHeight || long(rows) * cols > MaxCells)
        return InitFailed;
    const std::size_t cells = std::size_t(rows) * cols;
    FChars.assign(cells, ' ');
    FColors.assign(cells, 0);
    FTrueColors.assign(cells, 0);
    FAttrs.assign(cells, 0);
    FHStops.assign(HStopSlots, 0);
    FVStops.assign(VStopSlots, 0);
    FRows = rows;
    FCols = cols;
    FPageHeight = pageHeight;
    FCursorRow = FCursorCol = 0;
    FWrapPending = false;
    FHighestRow = pageHeight - 1;
    FOriginRow = FOriginCol = 0;
    FPendingScrollX = FPendingScrollY = 0;
    // Old dirty cells and pending scrolls refer to the previous geometry and must not reach the
    // owner after this.
    FInvalid = TCellRect{};
    FTopMargin = 1;
    FBottomMargin = pageHeight;
    std::fill(FColors.begin(), FColors.end(), ClearColorByte());
    std::fill(FTrueColors.begin(), FTrueColors.end(), ClearColorByte());
    SetDefaultTabStops(cols);
    RecomputeInRegion();
    PostStatus();
    return 0;
}

// Sets the drawing, default and erase colours together, so new text and erased cells agree; the
// selection gets the same pair reversed. Only the low four bits count, as a colour is an index
// into the 16-entry palette.
void TBuffer::SetColors(int fg, int bg)
{
    FFore = FDefFore = FClearFore = fg & 15;
    FBack = FDefBack = FClearBack = bg & 15;
    SetSelectionColors(FBack, FFore);
}

void TBuffer::SetSelectionColors(int fg, int bg)
{
    FSelFore = fg & 15;
    FSelBack = bg & 15;
}

// Cells hold palette indexes, not RGB values, so no cell changes here, yet each one may look
// different and has to be repainted. The owner hears of it at the next Refresh.
void TBuffer::SetPalette(const uint32_t (&colours)[16])
{
    for (int i = 0; i < 16; ++i)
        FPalette[i] = colours[i] & 0x00FFFFFFu;
    InvalidateAll();
}

void TBuffer::CopyPalette(uint32_t (&colours)[16]) const
{
    std::copy(std::begin(FPalette), std::end(FPalette), colours);
}

// Hands out pointers into the live planes, not copies. They go stale when Init reallocates the
// vectors, so callers must fetch them again after it. The origin is given by address and therefore
// follows the page as it moves.
TTermPlanes TBuffer::PlaneAccess() const
{
    return {FChars.data(), FColors.data(), FAttrs.data(), &FOriginRow};
}

// Both sizes are kept at 1 or more because the width is used as a divisor when tab stops are set
// from the window's width. A change of size also puts the margins back to the whole page.
void TBuffer::SetCharSize(int height, int width)
{
    FCharHeight = std::max(1, height);
    FCharWidth = std::max(1, width);
    FTopMargin = 1;
    FBottomMargin = FPageHeight;
    RecomputeInRegion();
}

// A width of 0 means that no window size is known; TabControl then uses the buffer's own columns.
void TBuffer::SetClientSize(int width, int height)
{
    FClientWidth = std::max(0, width);
    FClientHeight = std::max(0, height);
}

// ---------------------------------------------------------------------------------------------------
// Capture file.

int TBuffer::SetCapture(bool on, bool append, const std::string& fileName)
{
    // With a file already open the call closes it, whatever the other arguments say; a file is
    // opened only when none was open before.
    if (FCaptureFile) {
        FlushCapture();
        int result = 0;
        // The pointer is tested again because FlushCapture closes the file itself when a write
        // fails. That failure has gone to TermError by then, so the result here stays 0.
        if (FCaptureFile && std::fclose(FCaptureFile) != 0) result = -(errno ? errno : EIO);
        FCaptureFile = nullptr;
        FCaptureBuffer.clear();
        FCaptureBuffer.shrink_to_fit();
        return result;
    }
    if (!on) return 0;
    // The name is remembered unresolved so that RestoreScreen can reopen the same file after a
    // snapshot.
    FCaptureName = fileName.empty() ? std::string("CAPTURE.CAP") : fileName;
    const std::string path = pf::ResolveName(FCaptureName);
    // Cleared so that an older error is not reported for this open. If fopen fails without setting
    // errno, EIO stands in, which keeps the result negative.
    errno = 0;
    FCaptureFile = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (!FCaptureFile) return -(errno ? errno : EIO);
    FCaptureBuffer.clear();
    FCaptureBuffer.reserve(CaptureBlock);
    return 0;
}

// The push does not look at whether a file is open; PutRun tests that before it calls.
void TBuffer::CaptureToFile(unsigned char ch)
{
    FCaptureBuffer.push_back(ch);
    if (FCaptureBuffer.size() >= CaptureBlock) FlushCapture();
}

// Writes the gathered bytes and flushes the stream, since a full disk may show only at the flush.
// Success needs both the full count and a good flush.
void TBuffer::FlushCapture()
{
    if (!FCaptureFile || FCaptureBuffer.empty()) return;
    errno = 0;
    const std::size_t written = std::fwrite(FCaptureBuffer.data(), 1, FCaptureBuffer.size(), FCaptureFile);
    const bool flushed = std::fflush(FCaptureFile) == 0;
    if (written == FCaptureBuffer.size() && flushed) {
        FCaptureBuffer.clear();
        return;
    }
    const int err = errno;
    // The error travels as a 16-bit negative number: errno 28 becomes 65536 - 28 = 65508. With
    // errno still 0 there is nothing to encode, and the short-write code is sent.
    const unsigned word = (written < FCaptureBuffer.size() && err == 0) || err == 0 ? TermErrorShortWrite
                                                                                    : unsigned(65536 - err);
    // A failed write ends the capture and drops the waiting bytes. The file is closed and the
    // pointer cleared before the owner is told, so TermError runs with the capture already off.
    std::fclose(FCaptureFile);
    FCaptureFile = nullptr;
    FCaptureBuffer.clear();
    FCaptureBuffer.shrink_to_fit();
    if (Owner) Owner->TermError(word);
}

// ---------------------------------------------------------------------------------------------------
// Tab stops: fixed slot arrays, ascending with the free (0) slots first, no duplicates.

void TBuffer::SortStops(std::vector<unsigned char>& stops)
{
    // A repeated stop is turned into a free slot, then sorting brings the zeros to the front: {9,
    // 0, 9, 1} becomes {0, 0, 1, 9}. The searches for the next and previous stop rely on this
    // ascending order.
    for (std::size_t i = 0; i < stops.size(); ++i)
        for (std::size_t j = i + 1; j < stops.size(); ++j)
            if (stops[j] != 0 && stops[j] == stops[i]) stops[j] = 0;
    std::sort(stops.begin(), stops.end());
}

// Stops are stored in one byte and 0 marks a free slot, so only 1 to 255 can be kept. A stop that
// is already present changes nothing.
void TBuffer::AddStop(std::vector<unsigned char>& stops, int value)
{
    if (value < 1 || value > 255) return;
    if (std::find(stops.begin(), stops.end(), value) != stops.end()) return;
    // The free slots come first; when none is free the stop is not kept.
    if (stops.empty() || stops.front() != 0) return;
    // The first slot is known to be free here; sorting then carries the new value to its place.
    stops.front() = static_cast<unsigned char>(value);
    SortStops(stops);
}

// Zeroing frees the slot, and the sort puts it back among the free ones that AddStop looks for at
// the front.
void TBuffer::RemoveStop(std::vector<unsigned char>& stops, int value)
{
    for (unsigned char& s : stops)
        if (s == value) s = 0;
    SortStops(stops);
}

// Puts a stop at column 1 and then at each eighth column, filling the tail of the slots. For 80
// columns the count is 80 / 8 + 1 = 11, giving 1, 9 and so on to 81; in an 80-column buffer that
// last one lies past the edge and NextStop skips it.
void TBuffer::SetDefaultTabStops(int columns)
{
    std::fill(FHStops.begin(), FHStops.end(), 0);
    const int count = std::min(HStopSlots, columns / 8 + 1);
    for (int i = 0; i < count; ++i)
        FHStops[HStopSlots - count + i] = static_cast<unsigned char>(1 + 8 * i);
    SortStops(FHStops);
}

// Finds the n-th stop to the right of the cursor as a 0-based column. With default stops and the
// cursor at column 10, n = 1 gives 16 and n = 2 gives 24. If there are fewer than n, the last one
// found is returned; if there are none, the cursor's own column, which callers use as the sign
// that no stop follows.
int TBuffer::NextStop(int n) const
{
    int found = 0;
    int column = FCursorCol;
    for (unsigned char s : FHStops) {
        const int c = int(s) - 1;
        if (s == 0 || c <= FCursorCol || c >= FCols) continue;
        column = c;
        if (++found == n) break;
    }
    return column;
}

// The same search from the far end: from column 10 with default stops, n = 1 gives 8 and n = 2
// gives 0. Without a stop on the left the cursor's column comes back.
int TBuffer::PrevStop(int n) const
{
    int found = 0;
    int column = FCursorCol;
    for (auto it = FHStops.rbegin(); it != FHStops.rend(); ++it) {
        const int c = int(*it) - 1;
        if (*it == 0 || c >= FCursorCol) continue;
        column = c;
        if (++found == n) break;
    }
    return column;
}

// The result is ascending and counts columns from 1, as the slots do.
std::vector<int> TBuffer::HorizontalStops() const
{
    std::vector<int> out;
    for (unsigned char s : FHStops)
        if (s) out.push_back(s);
    return out;
}

// Vertical stops are row numbers counted from 0, unlike the horizontal ones: VerticalTab assigns
// them to the cursor row directly.
std::vector<int> TBuffer::VerticalStops() const
{
    std::vector<int> out;
    for (unsigned char s : FVStops)
        if (s) out.push_back(s);
    return out;
}

// ---------------------------------------------------------------------------------------------------
// Cells.

void TBuffer::Invalidate(int left, int top, int right, int bottom)
{
    // Right and bottom are inclusive. The area is clipped to the buffer, so callers may pass a
    // range that runs over its edges.
    TCellRect r;
    r.Left = std::max(0, left);
    r.Top = std::max(0, top);
    r.Right = std::min(FCols - 1, right);
    r.Bottom = std::min(FRows - 1, bottom);
    FInvalid.Add(r);
}

void TBuffer::InvalidateAll()
{
    Invalidate(0, 0, FCols - 1, FRows - 1);
}

// Blanks a run of cells given by linear index, so it may span several rows. Both ends are clipped:
// a start of -5 with a count of 20 becomes 15 cells from index 0. A range with nothing left
// returns without marking anything dirty.
void TBuffer::ClearCells(int start, int count, bool repaint)
{
    const int total = FRows * FCols;
    if (start < 0) {
        count += start;
        start = 0;
    }
    count = std::min(count, total - start);
    if (count <= 0) return;
    const unsigned char colour = ClearColorByte();
    const bool protectedOnly = Emulator && Emulator->Switches.ProtectedClear;
    if (protectedOnly) {
        // With the ProtectedClear switch on, only cells carrying the bold bit are blanked and the
        // others survive the erase. Rows opened by scrolling go through BlankRows, which does not
        // look at the switch.
        for (int i = start; i < start + count; ++i) {
            if (!(FAttrs[i] & pf::AttrBold)) continue;
            FChars[i] = ' ';
            FColors[i] = FTrueColors[i] = colour;
            FAttrs[i] = 0;
        }
    } else {
        std::memset(&FChars[start], ' ', count);
        std::memset(&FColors[start], colour, count);
        std::memset(&FTrueColors[start], colour, count);
        std::memset(&FAttrs[start], 0, count);
    }
    // The window's painting is not ours: with repaint the spanned rows are invalidated like every change.
    (void)repaint;
    // The dirty area is whole rows: with 80 columns, 20 cells from index 70 end at index 89 and
    // mark rows 0 and 1.
    Invalidate(0, start / FCols, FCols - 1, (start + count - 1) / FCols);
}

// Blanks whole rows regardless of ProtectedClear. The callers use it for rows vacated by MoveRows,
// which still hold a copy of the moved text; leaving any of that would show lines twice.
void TBuffer::BlankRows(int firstRow, int lastRow)
{
    firstRow = std::max(0, firstRow);
    lastRow = std::min(FRows - 1, lastRow);
    if (firstRow > lastRow) return;
    const int start = Index(firstRow, 0);
    const int count = (lastRow - firstRow + 1) * FCols;
    const unsigned char colour = ClearColorByte();
    std::memset(&FChars[start], ' ', count);
    std::memset(&FColors[start], colour, count);
    std::memset(&FTrueColors[start], colour, count);
    std::memset(&FAttrs[start], 0, count);
    Invalidate(0, firstRow, FCols - 1, lastRow);
}

// Moves count rows starting at fromRow to toRow, one block move per plane (the ranges may overlap).
void TBuffer::MoveRows(int fromRow, int toRow, int count)
{
    // Neither range is clipped, so the caller must keep both inside the buffer; a count of zero or
    // less is accepted and does nothing. The source rows keep their content until the caller
    // blanks them. Moving 4 rows from 5 to 3 marks rows 3 to 8 dirty.
    if (count <= 0 || fromRow == toRow) return;
    const std::size_t bytes = std::size_t(count) * FCols;
    for (std::vector<unsigned char>* plane : {&FChars, &FColors, &FTrueColors, &FAttrs})
        std::memmove(plane->data() + Index(toRow, 0), plane->data() + Index(fromRow, 0), bytes);
    Invalidate(0, std::min(fromRow, toRow), FCols - 1, std::max(fromRow, toRow) + count - 1);
}

// The limits are those of the buffer, not of the page or the margins. Index relies on the cursor
// being inside them.
void TBuffer::ClampCursor()
{
    FCursorCol = std::clamp(FCursorCol, 0, FCols - 1);
    FCursorRow = std::clamp(FCursorRow, 0, FRows - 1);
}

// Packs the cursor and the page origin, counted from 1, into two words. With the origin at row 25
// and the cursor at row 30, column 4, the first word holds 6 in its low byte and 5 in the next,
// 0x0506. While the user looks at the scroll-back the first word is 0.
void TBuffer::PostStatus()
{
    unsigned first = 0;
    if (!ScrollBackActive)
        first = unsigned((FCursorRow - FOriginRow + 1) & 0xFF) | (unsigned((FCursorCol + 1) & 0xFF) << 8);
    const unsigned second = unsigned((FOriginRow + 1) & 0xFFFF) | (unsigned((FOriginCol + 1) & 0xFFFF) << 16);
    if (Owner) Owner->TermStatus(first, second);
}

// The wrap held on the last column happens before the next character is written.
void TBuffer::TakePendingWrap()
{
    // The flag is cleared even when auto-wrap has been switched off since; the wrap is then
    // dropped and the next character overwrites the last column. The region test is refreshed
    // first because LineFeed decides by it whether to scroll.
    if (FWrapPending) {
        FWrapPending = false;
        if (AutoWrap) {
            RecomputeInRegion();
            FCursorCol = 0;
            LineFeed();
        }
    }
}

// The cursor after a character written at its column.
void TBuffer::StepAfterWrite()
{
    // Only the last column is special. With auto-wrap the move to the next line is either held
    // until another character comes or done at once, as HoldsWrap says; without it the cursor
    // stays and later characters overwrite that cell.
    if (FCursorCol < FCols - 1) {
        ++FCursorCol;
    } else if (AutoWrap && HoldsWrap()) {
        FWrapPending = true;
    } else if (AutoWrap) {
        FCursorCol = 0;
        LineFeed();
    }
}

// Writes one cell in the current colours and attribute. The held wrap must be taken before the
// index is computed, since it moves the cursor and may scroll the rows.
void TBuffer::PutChar(unsigned char ch)
{
    TakePendingWrap();
    RecomputeInRegion();
    const int i = Index(FCursorRow, FCursorCol);
    FChars[i] = ch;
    FColors[i] = FTrueColors[i] = ColorByte();
    FAttrs[i] = FAttr;
    // In the hidden phase of blinking the shown colour has equal foreground and background:
    // background 4 gives 4 * 17 = 0x44. FTrueColors keeps the real pair, so the text can be
    // brought back.
    if ((FAttr & pf::AttrBlink) && BlinkHidden) FColors[i] = static_cast<unsigned char>((FBack & 15) * 17);
    // A row below the visible part still gets its cell, but needs no repaint.
    if (FCursorRow <= VisibleLastRow()) FInvalid.Add(FCursorCol, FCursorRow);
    StepAfterWrite();
}

// Moves the cursor down, or scrolls when it stands on the bottom margin. FInRegion must be up to
// date, as it tells whether the cursor takes part in the scroll region. Margins count from 1 and
// relate to the page: with the origin at row 10 and a bottom margin of 25 the last region row is
// 34.
void TBuffer::LineFeed()
{
    const int bottomRow = FOriginRow + FBottomMargin - 1;
    if (FInRegion && FCursorRow == bottomRow) {
        const bool wholePage = FTopMargin == 1 && FBottomMargin == FPageHeight;
        if (wholePage && PageLastRow() < FRows - 1) {
            // A buffer taller than the page: the page moves down; the lines above stay for the scroll-back.
            ++FOriginRow;
            ++FCursorRow;
            BlankRows(FCursorRow, FCursorRow);
        } else {
            // Rows above the top margin stay where they are: the window's scroll is clipped to the margins
            // too, so buffer and window agree.
            const int topRow = FOriginRow + FTopMargin - 1;
            MoveRows(topRow + 1, topRow, bottomRow - topRow);
            BlankRows(bottomRow, bottomRow);
        }
        // The distance is in pixels, negative for upward, and adds up over several line feeds, so
        // that the window is scrolled once in Refresh.
        FPendingScrollY -= FCharHeight;
    } else if (FCursorRow < FRows - 1) {
        ++FCursorRow;
    }
    FHighestRow = std::max(FHighestRow, FCursorRow);
}

// Acts on backspace, line feed and carriage return and writes any other byte as a cell. The three
// controls move the cursor, so they drop a held wrap; PutChar takes it instead.
void TBuffer::WriteText(unsigned char ch)
{
    switch (ch) {
    case 8:  // BS
        FWrapPending = false;
        if (FCursorCol > 0) --FCursorCol;
        break;
    case 10:  // LF
        FWrapPending = false;
        LineFeed();
        break;
    case 13:  // CR
        FWrapPending = false;
        FCursorCol = 0;
        break;
    default: PutChar(ch); break;
    }
}

// Shows one byte, choosing between the control-character view, the SCO console and the mapped
// character sets, and captures it. With crlf set, a line end follows the byte.
void TBuffer::DisplayStep(unsigned char ch, bool crlf)
{
    const pf::TEmulatorCommand& cmd = EmulatorCommand;
    const bool sco = cmd.EmuType == pf::etSCO;
    // The common case, a plain printable byte with no mapping in force, goes straight to the cell: what
    // the steps below would do with it, without walking them.
    if (!crlf && !sco && !ShowControlChars && ch >= 32 && ch < 127 &&
        (!Emulator || (!Emulator->Switches.UpperHalfShift && !Emulator->Switches.LineDrawActive))) {
        PutChar(ch);
        Capture(ch);
        return;
    }
    if (sco) {
        FFore = cmd.FColor & 15;
        FBack = cmd.BColor & 15;
    }
    bool shown = false;
    if (ShowControlChars) {
        // A byte of 128 or more is drawn as its low seven bits with the colours swapped, and a
        // control byte as a caret and a letter: 1 gives ^A, 129 the same in swapped colours. Plain
        // CR and LF fall through and still act, so lines keep their shape.
        const bool high = ch >= 128;
        if (high) {
            ch &= 0x7F;
            std::swap(FFore, FBack);
        }
        if (ch < 32 && (high || (ch != 13 && ch != 10))) {
            PutChar('^');
            PutChar(static_cast<unsigned char>(ch + 64));
            Capture(ch);
            shown = true;
        } else if (high) {
            PutChar(ch);
            Capture(ch);
            shown = true;
        }
        // The swap is undone at once; otherwise all later text would stay in reversed colours.
        if (high) std::swap(FFore, FBack);
    }
    // SCO bytes are written as cells without mapping, so even control codes appear as characters.
    if (!shown && sco) {
        PutChar(ch);
        Capture(ch);
        shown = true;
    }
    if (!shown) {
        const pf::TEmulatorSwitches* sw = Emulator ? &Emulator->Switches : nullptr;
        // The upper-half shift wins over line drawing. It turns 65 into 193, and as the
        // silent-byte and bell tests come afterwards, they see the mapped value.
        if (sw && sw->UpperHalfShift) {
            if (ch < 128) ch = static_cast<unsigned char>(ch + 128);
        } else if (sw && sw->LineDrawActive) {
            if (const unsigned char box = LineDrawChar(ch)) ch = box;
        }
        if (!SilentByte(ch)) {
            WriteText(ch);
            Capture(ch);
        }
        if (ch == 7 && TermBufferState.SoundBell && Owner) Owner->Beep();
    }
    if (crlf) {
        // A character on the last column may just have left a wrap held; without this reset the
        // next character would go one line too far.
        FWrapPending = false;
        FCursorCol = 0;
        Capture(13);
        LineFeed();
        Capture(10);
    }
}

// ---------------------------------------------------------------------------------------------------
// The in-band screen-stack commands.

// True when the byte was taken by the recogniser (held, or completing a command).
bool TBuffer::InBandCommand(unsigned char byte)
{
    // Compares the held bytes plus the new one with each command. After "(@S" a "P" still fits
    // both (@SPUSH@) and (@SPOP@) and is held; an "x" fits none, so "(@S" is displayed and false
    // tells the caller to display the "x" itself.
    TTerminalBufferState& s = TermBufferState;
    if (s.HeldCount == 0 && byte != '(') return false;  // only "(" starts a command
    const int length = s.HeldCount + 1;
    bool prefix = false;
    int complete = ibNone;
    for (int k = 0; k < 4; ++k) {
        const char* c = InBandCommands[k];
        const int n = int(std::strlen(c));
        if (length > n || std::memcmp(c, s.Held, s.HeldCount) != 0 || c[s.HeldCount] != char(byte)) continue;
        if (length == n)
            complete = k;
        else
            prefix = true;
    }
    if (complete != ibNone) {
        // Cleared before the command runs, so that its bytes cannot be replayed as text later.
        s.HeldCount = 0;
        switch (complete) {
        case ibPush:
            // The cells and cursor must be in the current-screen model first, because the push
            // works on that model and not on this buffer.
            SaveToCurrScreen();
            PushScreen();
            break;
        case ibPop:
            // The entry below keeps the cursor of its own push: a second pop must bring that one back.
            PopAndDisplayScreen();
            RestoreFromCurrScreen();
            break;
        case ibClear: ClearScreenStack(); break;
        case ibDiscard: PopAndDiscardScreen(); break;
        default: break;
        }
        return true;
    }
    if (prefix && s.HeldCount < int(sizeof s.Held)) {
        s.Held[s.HeldCount++] = byte;
        return true;
    }
    // Not a command: what was held is shown, and this byte is shown as usual (never a new start).
    ReplayHeld();
    return false;
}

// The bytes go directly to DisplayStep, past the recogniser, so the "(" among them cannot be held
// again. The count is zeroed before the loop for the same reason.
void TBuffer::ReplayHeld()
{
    TTerminalBufferState& s = TermBufferState;
    const int count = std::min(s.HeldCount, int(sizeof s.Held));
    s.HeldCount = 0;
    for (int i = 0; i < count; ++i)
        DisplayStep(s.Held[i], false);
}

// ---------------------------------------------------------------------------------------------------
// The character routine.

void TBuffer::ProcessHostChar(unsigned char byte)
{
    // In the control-character view, or without an emulator, each byte becomes a display command
    // and escape sequences are not interpreted. The byte path does not end with a Refresh of its
    // own; ProcessBlock adds one for the whole block.
    pf::TEmulatorCommand& cmd = EmulatorCommand;
    if (!ShowControlChars && Emulator) {
        Emulator->ProcessChar(byte, cmd);
    } else {
        cmd.Cmd = pf::ecmd::DisplayChar;
        cmd.Ch = byte;
    }
    AfterEmulator();
}

// Every command other than DisplayChar, even Nothing, ends a partly matched in-band command. The
// held text is shown before that command runs, so the output keeps the order in which the host
// sent it.
void TBuffer::AfterEmulator()
{
    pf::TEmulatorCommand& cmd = EmulatorCommand;
    if (cmd.Cmd == pf::ecmd::DisplayChar) {
        // Only "(" starts an in-band command: most bytes need no look at the recogniser.
        if ((cmd.Ch == '(' || TermBufferState.HeldCount > 0) && InBandCommand(cmd.Ch))
            cmd.Cmd = pf::ecmd::Nothing;
    } else if (TermBufferState.HeldCount > 0) {
        ReplayHeld();
    }
    ExecuteCommand();
}

bool TBuffer::PrintsPlainText() const
{
    // What DisplayStep's direct path asks of a byte, but for the byte itself.
    const pf::TEmulatorSwitches& sw = Emulator->Switches;
    return !sw.UpperHalfShift && !sw.LineDrawActive;
}

// As PutChar and Capture for each byte: the row's cells are written a piece at a time.
void TBuffer::PutRun(const unsigned char* text, std::size_t length)
{
    // Each piece ends at the right edge: with 80 columns and the cursor at 70, a run of 25 becomes
    // pieces of 10 and 15 with a wrap between them. With auto-wrap off the cursor stays on the
    // last column, pieces shrink to one byte, and each overwrites the one before, as PutChar would
    // do.
    while (length > 0) {
        TakePendingWrap();
        RecomputeInRegion();
        const int count = int(std::min<std::size_t>(length, std::size_t(FCols - FCursorCol)));
        const int i = Index(FCursorRow, FCursorCol);
        const unsigned char colour = ColorByte();
        std::memcpy(&FChars[i], text, count);
        std::memset(&FTrueColors[i], colour, count);
        const bool hidden = (FAttr & pf::AttrBlink) && BlinkHidden;
        std::memset(&FColors[i], hidden ? static_cast<unsigned char>((FBack & 15) * 17) : colour, count);
        std::memset(&FAttrs[i], FAttr, count);
        if (FCursorRow <= VisibleLastRow()) {
            // The first and last cell of the piece are enough, since the dirty rectangle grows to
            // include everything between.
            FInvalid.Add(FCursorCol, FCursorRow);
            FInvalid.Add(FCursorCol + count - 1, FCursorRow);
        }
        if (FCaptureFile)
            for (int k = 0; k < count; ++k)
                CaptureToFile(text[k]);
        text += count;
        length -= std::size_t(count);
        // The cursor as the last character of the piece leaves it.
        FCursorCol += count - 1;
        StepAfterWrite();
    }
}

// Feeds a block through the fastest path each part allows: printable runs straight to the cells,
// sequences through the emulator, special cases byte by byte. The conditions are tested again on
// every turn because any command may switch a character set or start a held sequence.
void TBuffer::ProcessBlock(const unsigned char* data, std::size_t length)
{
    std::size_t i = 0;
    while (i < length) {
        // Held bytes of an in-band command and the control-character view go byte by byte.
        if (ShowControlChars || !Emulator || TermBufferState.HeldCount > 0) {
            ProcessHostChar(data[i++]);
            continue;
        }
        // Printable text goes to the cells a row piece at a time, with the records the emulator would
        // have given byte by byte (a "(" may start an in-band command: it takes the long way).
        if (PrintsPlainText()) {
            std::size_t run = 0;
            while (i + run < length && IsPlainText(data[i + run]))
                ++run;
            // The direct path is taken only when the emulator accepts the whole run; otherwise the
            // position does not advance and the same bytes go to ProcessChars below.
            if (run > 0 && Emulator->TakePrintableRun(data + i, run, EmulatorCommand) == run) {
                if (EmulatorCommand.EmuType == pf::etSCO) {
                    // The SCO console draws with the colours each byte carries.
                    FFore = EmulatorCommand.FColor & 15;
                    FBack = EmulatorCommand.BColor & 15;
                }
                PutRun(data + i, run);
                i += run;
                continue;
            }
        }
        // The bytes of a sequence up to the one that gives a command, at once.
        i += Emulator->ProcessChars(data + i, length - i, EmulatorCommand);
        AfterEmulator();
    }
    Refresh();
}

// Carries out the command in EmulatorCommand. Cases that break run the common tail, which settles
// the held wrap, the region flag and the caret; cases that return must look after those
// themselves. The display cases return because DisplayStep has already decided about the wrap.
void TBuffer::ExecuteCommand()
{
    namespace ec = pf::ecmd;
    const pf::TEmulatorCommand& cmd = EmulatorCommand;
    const int X = cmd.X;
    const int Y = cmd.Y;
    const bool sco = cmd.EmuType == pf::etSCO;
    // These indexes belong to the cursor as it was on entry. A case that moves the cursor before
    // touching cells has to compute a new index, as Backspace does.
    const int lineStart = Index(FCursorRow, 0);
    const int here = Index(FCursorRow, FCursorCol);
    const int pageStart = Index(FOriginRow, 0);

    switch (cmd.Cmd) {
    case ec::Nothing: return;
    case ec::DisplayChar: DisplayStep(cmd.Ch, false); return;
    case ec::DisplayCharCrLf: DisplayStep(cmd.Ch, true); return;

    // Positions count from 1 and start at the page origin, not at the top margin: with the origin
    // at row 25, Y = 3 leads to row 27.
    case ec::CursorPosition:
        FCursorCol = FOriginCol + AtLeastOne(X) - 1;
        FCursorRow = FOriginRow + AtLeastOne(Y) - 1;
        ClampCursor();
        break;
    // The top margin stops the cursor only if it starts on or below it. With the origin at 0 and a
    // top margin of 5, going up 20 from row 10 ends at row 4, while from row 2 it ends at row 0.
    case ec::CursorUp: {
        const int topRow = FOriginRow + FTopMargin - 1;
        int target = std::max(FOriginRow, FCursorRow - Y);
        if (FCursorRow >= topRow && target < topRow) target = topRow;
        FCursorRow = target;
        break;
    }
    // Mirrors CursorUp: from inside or above the region the bottom margin is the limit, from below
    // it the visible end of the page is.
    case ec::CursorDown: {
        const int bottomRow = FOriginRow + FBottomMargin - 1;
        int target = FCursorRow + Y;
        if (FCursorRow <= bottomRow && target > bottomRow)
            target = bottomRow;
        else
            target = std::min(target, VisibleLastRow());
        FCursorRow = std::min(target, std::min(PageLastRow(), FRows - 1));
        break;
    }
    case ec::CursorRight: FCursorCol = std::min(FCols - 1, FCursorCol + AtLeastOne(X)); break;
    case ec::CursorLeft: FCursorCol = std::max(0, FCursorCol - AtLeastOne(X)); break;

    case ec::EraseDisplay:
    case 8:
    case 9:
    case 50:
        if (X == 0) {
            ClearCells(here, FRows * FCols - here, true);
        } else if (X == 1) {
            ClearCells(0, here + 1, true);
        } else if (X == 2) {
            // ClearPage sends the cursor home; for SCO the column is put back, while the row
            // remains the top of the page.
            const int col = FCursorCol;
            ClearPage();
            if (sco) FCursorCol = col;
        }
        break;
    // The cursor's cell is part of every variant. With 80 columns and the cursor at 10, X = 0
    // clears 70 cells, X = 1 clears 11 and X = 2 all 80.
    case ec::EraseLine:
    case 11:
    case 12:
    case 52:
        if (X == 0)
            ClearCells(here, FCols - FCursorCol, true);
        else if (X == 1)
            ClearCells(lineStart, FCursorCol + 1, true);
        else if (X == 2)
            ClearCells(lineStart, FCols, true);
        break;

    case ec::SetMode:
        if (X == 2) FKeyboardLocked = true;
        break;
    case ec::ResetMode:
        if (X == 2) FKeyboardLocked = false;
        break;

    case ec::SetAttributes:
        // A colour outside the palette's 16 entries makes the whole command void, attribute
        // included.
        if (cmd.FColor >= 16 || cmd.BColor >= 16) break;
        FDefFore = cmd.FColor;
        FDefBack = cmd.BColor;
        FAttr = cmd.ExtAttr;
        if (sco) {
            FFore = cmd.FColor;
            FBack = cmd.BColor;
            FClearFore = X & 15;
            FClearBack = Y & 15;
        } else {
            FFore = cmd.FColor;
            FBack = cmd.BColor;
            // Inverse swaps only the drawing colours. The erase colours below keep the unswapped
            // pair, so cells cleared during inverse text do not turn inverse.
            if (cmd.ExtAttr & pf::AttrInverse) std::swap(FFore, FBack);
            FClearFore = cmd.FColor;
            FClearBack = cmd.BColor;
        }
        if (Emulator && Emulator->Switches.ZebrinGUIMode && Emulator->Switches.AttributePending) {
            // In the GUI mode an attribute change takes one cell on the screen.
            PutChar(' ');
            Emulator->Switches.AttributePending = false;
        }
        break;

    case ec::SaveCursor:
        FSavedCol = FCursorCol;
        FSavedRow = FCursorRow;
        FSavedColor = ColorByte();
        FSavedAttr = FAttr;
        FCursorSaved = true;
        break;
    // Outside SCO a saved cursor serves once and brings its colours and attribute along; a second
    // restore finds nothing saved, and the ANSI type then goes to the page origin in grey on
    // black. SCO restores the position only and keeps it for further use.
    case ec::RestoreCursor:
        if (FCursorSaved) {
            FCursorCol = FSavedCol;
            FCursorRow = FSavedRow;
            ClampCursor();
            if (!sco) {
                FFore = FSavedColor & 15;
                FBack = FSavedColor >> 4;
                FAttr = FSavedAttr;
                FCursorSaved = false;
            }
        } else if (cmd.EmuType == pf::etSCO || cmd.EmuType == pf::etANSI) {
            FCursorCol = FOriginCol;
            FCursorRow = FOriginRow;
            ClampCursor();
            if (cmd.EmuType == pf::etANSI) {
                FFore = 7;
                FBack = 0;
                FAttr = 0;
            }
        }
        break;

    // The answer counts from 1 within the page: with the origin at row 25, a cursor at row 30 and
    // column 4 is reported as ESC [ 6 ; 5 R.
    case ec::DeviceStatusReport:
        if (X == 6 && Owner) {
            const int row = std::min(999, FCursorRow - FOriginRow + 1);
            const int col = std::min(999, FCursorCol + 1);
            Owner->SendToHost("\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'R');
        }
        break;
    // The loop is bounded by the array as well as by the given length. These bytes go straight to
    // WriteText, past the capture and the in-band recogniser.
    case ec::WriteString:
        for (int i = 0; i < cmd.OtherLength && i < int(sizeof cmd.Other); ++i)
            WriteText(static_cast<unsigned char>(cmd.Other[i]));
        break;
    case ec::HorizontalTab: {
        Capture(9);
        const int col = NextStop(1);
        // An unchanged column means that no stop follows. With auto-wrap the cursor then goes to
        // the first stop of the next line, or to column 0 if there is none; without it the cursor
        // stays.
        if (col == FCursorCol && AutoWrap) {
            int first = 0;
            for (unsigned char s : FHStops)
                if (s != 0 && int(s) - 1 < FCols) {
                    first = s - 1;
                    break;
                }
            FCursorCol = first;
            LineFeed();
        } else {
            FCursorCol = col;
        }
        break;
    }
    case ec::CarriageReturn:
        Capture(13);
        FCursorCol = 0;
        break;
    case ec::LineFeed:
        LineFeed();
        Capture(10);
        break;
    case ec::Backspace:
        Capture(8);
        if (FCursorCol > 0) {
            --FCursorCol;
            // The cursor has already moved, so a destructive backspace blanks the character it
            // stepped back onto.
            if (DestructiveBackspace) ClearCells(Index(FCursorRow, FCursorCol), 1, false);
        }
        break;
    case ec::Bell:
        Capture(7);
        if (TermBufferState.SoundBell && Owner) Owner->Beep();
        break;
    case ec::BackTab: FCursorCol = PrevStop(AtLeastOne(X)); break;
    case ec::CursorColumn:
        if (X > 0) {
            FCursorCol = FOriginCol + X - 1;
            ClampCursor();
        }
        break;
    case ec::ForwardTab: FCursorCol = NextStop(AtLeastOne(X)); break;
    case ec::CursorNextLine:
        FCursorRow = std::min(std::min(PageLastRow(), FRows - 1), FCursorRow + AtLeastOne(Y));
        FCursorCol = FOriginCol;
        ClampCursor();
        break;
    case ec::CursorPrevLine:
        FCursorRow = std::max(FOriginRow, FCursorRow - AtLeastOne(Y));
        FCursorCol = FOriginCol;
        ClampCursor();
        break;
    case ec::CursorReport:
        if (Owner) Owner->TermCursorReport(X, Y);
        break;
    // Horizontal stops are kept as columns from 1, hence the + 1, and vertical stops as rows from
    // 0. The adding and removing cases must use the same counting, or a stop could not be removed
    // again.
    case ec::TabControl:
        switch (X) {
        case 0: AddStop(FHStops, FCursorCol + 1); break;
        case 1: AddStop(FVStops, std::min(FCursorRow, FPageHeight - 1)); break;
        case 2: RemoveStop(FHStops, FCursorCol + 1); break;
        case 3: RemoveStop(FVStops, FCursorRow); break;
        case 4:
        case 5: {
            // Default stops follow what the window shows: 640 pixels at 8 per character give 80
            // columns, even if the buffer has 132.
            const int visibleCols = FClientWidth > 0 ? std::min(FCols, FClientWidth / FCharWidth) : FCols;
            SetDefaultTabStops(visibleCols);
            break;
        }
        case 6: std::fill(FVStops.begin(), FVStops.end(), 0); break;
        default: break;
        }
        break;
    case ec::VerticalTab:
        if (FCursorRow < FPageHeight - 1) {
            int found = 0;
            // The comparison uses the cursor row as it moves down, which works because the stops
            // ascend. With fewer stops than asked for, the cursor ends on the last one found.
            for (unsigned char s : FVStops) {
                if (s == 0 || int(s) <= FCursorRow || int(s) >= FRows) continue;
                FCursorRow = s;
                if (++found == AtLeastOne(Y)) break;
            }
        }
        break;
    case ec::Identify:
        if (X == 0 && Owner) {
            if (Y == 0) Owner->SendToHost("\x1b/Z");
            if (Y == 1) Owner->SendToHost("\x1b[?1;0c");
        }
        break;
    // The rest of the line slides left and blanks fill the end. With 80 columns, the cursor at 70
    // and X = 3, cells 73 to 79 move to 70 and cells 77 to 79 are cleared. The count is capped so
    // that nothing is pulled in from the next row.
    case ec::DeleteChars: {
        const int n = std::min(AtLeastOne(X), FCols - FCursorCol);
        const int keep = FCols - FCursorCol - n;
        for (std::vector<unsigned char>* plane : {&FChars, &FColors, &FTrueColors, &FAttrs})
            std::memmove(plane->data() + here, plane->data() + here + n, keep);
        ClearCells(lineStart + FCols - n, n, false);
        Invalidate(FCursorCol, FCursorRow, FCols - 1, FCursorRow);
        break;
    }
    case ec::DeleteLines: {
        // Inside the scroll region only; with the cursor outside it nothing happens, as on a VT100.
        const int top = RegionTopRow();
        const int bottom = RegionBottomRow();
        if (FCursorRow < top || FCursorRow > bottom) break;
        // Capped at the rows left in the region. With the region ending at row 24, the cursor at
        // 20 and Y = 3, rows 23 and 24 move up to 20 and 21, and rows 22 to 24 are blanked.
        const int n = std::min(AtLeastOne(Y), bottom - FCursorRow + 1);
        MoveRows(FCursorRow + n, FCursorRow, bottom - FCursorRow + 1 - n);
        BlankRows(bottom - n + 1, bottom);
        break;
    }
    case ec::EraseChars: ClearCells(here, std::min(AtLeastOne(X), FCols - FCursorCol), false); break;
    // Pushes the rest of the line right until the cursor's cell reaches the next stop: from column
    // 10 to stop 16 it opens 6 blanks, and the last 6 cells of the line are lost. Without a
    // further stop nothing happens.
    case ec::InsertToTabStop: {
        const int stop = NextStop(1);
        const int n = stop - FCursorCol;
        if (n <= 0) break;
        const int keep = FCols - FCursorCol - n;
        for (std::vector<unsigned char>* plane : {&FChars, &FColors, &FTrueColors, &FAttrs})
            std::memmove(plane->data() + here + n, plane->data() + here, keep);
        ClearCells(here, n, false);
        Invalidate(FCursorCol, FCursorRow, FCols - 1, FCursorRow);
        FCursorCol = stop;
        break;
    }
    case ec::SetTabStop: AddStop(FHStops, FCursorCol + 1); break;
    // The reverse of DeleteChars: cells pushed past the right edge are lost. The tail has to move
    // before the gap is cleared, or its first cells would be wiped.
    case ec::InsertChars: {
        const int n = std::min(AtLeastOne(X), FCols - FCursorCol);
        const int keep = FCols - FCursorCol - n;
        for (std::vector<unsigned char>* plane : {&FChars, &FColors, &FTrueColors, &FAttrs})
            std::memmove(plane->data() + here + n, plane->data() + here, keep);
        ClearCells(here, n, false);
        Invalidate(FCursorCol, FCursorRow, FCols - 1, FCursorRow);
        break;
    }
    case ec::InsertLines: {
        const int top = RegionTopRow();
        const int bottom = RegionBottomRow();
        if (FCursorRow < top || FCursorRow > bottom) break;
        const int n = std::min(AtLeastOne(Y), bottom - FCursorRow + 1);
        // If the insertion fills the rest of the region the count is 0 and MoveRows does nothing;
        // the blanking below then covers all of it.
        MoveRows(FCursorRow, FCursorRow + n, bottom - FCursorRow + 1 - n);
        BlankRows(FCursorRow, FCursorRow + n - 1);
        break;
    }
    case ec::NextLine:
        if (FCursorRow + 1 < FRows) ++FCursorRow;
        FCursorCol = 0;
        break;
    case ec::ReverseIndex: {
        // The mirror of a line feed: only on the top margin do the rows of the region move, down by one.
        const int top = RegionTopRow();
        const int bottom = RegionBottomRow();
        if (FCursorRow == top) {
            MoveRows(top, top + 1, bottom - top);
            BlankRows(top, top);
        } else if (FCursorRow > FOriginRow) {
            --FCursorRow;
        }
        break;
    }
    // The colours are set before ClearPage because it erases with them.
    case ec::TerminalReset:
        FFore = FClearFore = cmd.FColor & 15;
        FBack = FClearBack = cmd.BColor & 15;
        FAttr = cmd.ExtAttr;
        FCursorCol = 0;
        FCursorRow = FOriginRow;
        ClearPage();
        break;
    // The cursor stays where it is; rows pushed past the bottom margin are lost.
    case ec::ScrollDown: {
        // The rows of the scroll region, the whole page unless a region is set.
        const int top = RegionTopRow();
        const int bottom = RegionBottomRow();
        const int n = std::min(AtLeastOne(Y), bottom - top + 1);
        MoveRows(top, top + n, bottom - top + 1 - n);
        BlankRows(top, top + n - 1);
        break;
    }
    // Unlike a line feed on a full page, this never moves the origin, so the rows leaving at the
    // top are overwritten and do not join the scroll-back.
    case ec::ScrollUp: {
        const int top = RegionTopRow();
        const int bottom = RegionBottomRow();
        const int n = std::min(AtLeastOne(Y), bottom - top + 1);
        MoveRows(top + n, top, bottom - top + 1 - n);
        BlankRows(bottom - n + 1, bottom);
        break;
    }
    case ec::TabClear:
        switch (X) {
        case 0: RemoveStop(FHStops, FCursorCol + 1); break;
        case 1: RemoveStop(FVStops, FCursorRow); break;
        case 2: SetDefaultTabStops(FCols); break;
        case 3:
            std::fill(FHStops.begin(), FHStops.end(), 0);
            // One stop remains at column 1. It goes into the last slot so that the free slots stay
            // in front, as AddStop expects.
            FHStops.back() = 1;
            break;
        case 4: std::fill(FVStops.begin(), FVStops.end(), 0); break;
        default: break;
        }
        break;
    case ec::CursorRow:
        FCursorRow = Y == 0 ? FOriginRow : std::min(FOriginRow + Y - 1, std::min(PageLastRow(), FRows - 1));
        break;
    case ec::SetVerticalTab: AddStop(FVStops, std::min(FCursorRow, FPageHeight - 1)); break;
    case ec::ScrollRegion: {
        // Y = 255 (and anything past the page) is "the last row"; a region that is empty after that is
        // the whole page.
        int top = std::max(1, X);
        int bottom = Y == 0 ? FPageHeight : std::min(Y, FPageHeight);
        if (top > bottom) {
            top = 1;
            bottom = FPageHeight;
        }
        FTopMargin = top;
        FBottomMargin = bottom;
        FCursorCol = FOriginCol;
        FCursorRow = FOriginRow;
        ClampCursor();
        // The cursor now stands on the first page row, which belongs to the region only if the
        // region begins there. The early return skips the common tail, so the flag, the held wrap
        // and the caret are dealt with here.
        FInRegion = top == 1;
        FWrapPending = false;
        PlaceCaret();
        return;
    }
    case ec::AutoWrapOn: AutoWrap = true; break;
    case ec::AutoWrapOff: AutoWrap = false; break;
    // The buffer does not change its own width; the owner is told and decides.
    case ec::Columns132:
        if (Owner) Owner->TermColumns(132);
        break;
    case ec::Columns80:
        if (Owner) Owner->TermColumns(80);
        break;
    case ec::SendPosition:
        if (Owner) Owner->SendToHost(std::to_string(X) + ' ' + std::to_string(Y) + '\n');
        break;
    // Replaces any earlier kept snapshot, and saving suspends a running capture until the restore.
    case ec::TakeSnapshot: TermBufferState.KeptSnapshot = SaveScreen(); break;
    case ec::RestoreSnapshot:
        // The snapshot is kept after use, so the host can restore it more than once.
        if (TermBufferState.KeptSnapshot) RestoreScreen(*TermBufferState.KeptSnapshot);
        break;
    default: return;
    }
    (void)pageStart;
    // Any command that may have moved the cursor or changed cells cancels the held wrap; otherwise
    // the next character would start a line from a position that no longer applies.
    if (!KeepsPendingWrap(cmd.Cmd)) FWrapPending = false;
    RecomputeInRegion();
    PlaceCaret();
}

// ---------------------------------------------------------------------------------------------------
// Pages, reset, refresh.

void TBuffer::ClearPage()
{
    // Starts a fresh page with the cursor at its top. With ProtectedClear the page stays in place,
    // since some of its cells must survive.
    FCursorCol = 0;
    FWrapPending = false;
    const bool protectedClear = Emulator && Emulator->Switches.ProtectedClear;
    if (!protectedClear && FRows > FPageHeight) {
        // The old page stays in the scroll-back.
        if (FOriginRow + 2 * FPageHeight <= FRows) {
            FOriginRow += FPageHeight;
        } else {
            MoveRows(FPageHeight, 0, FRows - FPageHeight);
            FOriginRow = FRows - FPageHeight;
        }
    }
    FCursorRow = FOriginRow;
    ClearCells(Index(FOriginRow, 0), FPageHeight * FCols, true);
    InvalidateAll();
    RecomputeInRegion();
}

// Blanks the entire buffer, scroll-back included, and ignores ProtectedClear because it goes
// through BlankRows. Margins and tab stops are left as they are.
void TBuffer::Reset()
{
    FCursorRow = FCursorCol = 0;
    FWrapPending = false;
    FOriginRow = FOriginCol = 0;
    FHighestRow = FPageHeight - 1;
    FKeyboardLocked = false;
    FFore = FDefFore;
    FBack = FDefBack;
    BlankRows(0, FRows - 1);
    InvalidateAll();
    RecomputeInRegion();
    PostStatus();
}

// Passes the gathered changes to the owner and empties both accumulators, even when there is no
// owner, so old changes do not pile up.
void TBuffer::Refresh()
{
    if (!FInvalid.Empty()) {
        if (Owner) Owner->InvalidateCells(FInvalid.Left, FInvalid.Top, FInvalid.Right, FInvalid.Bottom);
        FInvalid = TCellRect{};
    }
    if (FPendingScrollX != 0 || FPendingScrollY != 0) {
        int top = 0;
        int bottom = FRows - 1;
        // The scroll is limited to the margins, matching the rows LineFeed moved; while the
        // scroll-back is shown the whole buffer is given instead.
        if (!ScrollBackActive) {
            top = FOriginRow + FTopMargin - 1;
            bottom = FOriginRow + FBottomMargin - 1;
        }
        if (Owner) Owner->ScrollWindow(FPendingScrollX, FPendingScrollY, top, bottom);
        FPendingScrollX = FPendingScrollY = 0;
    }
    PostStatus();
}

// ---------------------------------------------------------------------------------------------------
// Copies to and from the current-screen model.

namespace {
struct TCopyArea
{
    int Rows;
    int Cols;
};
// Takes the smaller size in each direction, so the row copies stay inside both sides: a 100 by 80
// buffer and a 25 by 132 screen share 25 by 80.
TCopyArea CopyArea(int bufferRows, int bufferCols)
{
    return {std::min(CurrScreenRowsInUse(), bufferRows), std::min(CurrScreenColsInUse(), bufferCols)};
}
}  // namespace

// The model counts rows and cursor positions from 1. The true colours are saved rather than the
// shown ones, so text caught in the hidden blink phase is not stored as invisible.
void TBuffer::SaveToCurrScreen()
{
    const TCopyArea area = CopyArea(FRows, FCols);
    for (int r = 1; r <= area.Rows; ++r) {
        const int i = Index(r - 1, 0);
        std::memcpy(Screen.CurrScreenChars.Row(r), &FChars[i], area.Cols);
        std::memcpy(Screen.CurrScreenAttribs.Row(r), &FTrueColors[i], area.Cols);
        std::memcpy(Screen.CurrScreenXAttribs.Row(r), &FAttrs[i], area.Cols);
    }
    Screen.CursorRow = FCursorRow + 1;
    Screen.CursorCol = FCursorCol + 1;
}

// Both colour planes are loaded from the one saved plane. If blinking text is currently hidden,
// the shown colour is derived again: 0x47 has background 4 and becomes 0x44.
void TBuffer::RestoreFromCurrScreenCells()
{
    const TCopyArea area = CopyArea(FRows, FCols);
    for (int r = 1; r <= area.Rows; ++r) {
        const int i = Index(r - 1, 0);
        std::memcpy(&FChars[i], Screen.CurrScreenChars.Row(r), area.Cols);
        std::memcpy(&FColors[i], Screen.CurrScreenAttribs.Row(r), area.Cols);
        std::memcpy(&FTrueColors[i], Screen.CurrScreenAttribs.Row(r), area.Cols);
        std::memcpy(&FAttrs[i], Screen.CurrScreenXAttribs.Row(r), area.Cols);
        if (BlinkHidden)
            for (int c = 0; c < area.Cols; ++c)
                if (FAttrs[i + c] & pf::AttrBlink)
                    FColors[i + c] = static_cast<unsigned char>((FTrueColors[i + c] >> 4) * 17);
    }
    if (area.Rows > 0 && area.Cols > 0) Invalidate(0, 0, area.Cols - 1, area.Rows - 1);
}

void TBuffer::RestoreFromCurrScreen()
{
    RestoreFromCurrScreenCells();
    FCursorCol = std::clamp(Screen.CursorCol + FOriginCol - 1, 0, FCols - 1);
    FCursorRow = std::clamp(Screen.CursorRow + FOriginRow - 1, 0, FRows - 1);
    // A wrap held for the previous cursor position has no meaning at the new one.
    FWrapPending = false;
    PlaceCaret();
    RecomputeInRegion();
    Refresh();
}

// For a caller that wants only the cells: the cursor and a wrap held at it stay untouched.
void TBuffer::RestoreFromCurrScreenKeepCursor()
{
    RestoreFromCurrScreenCells();
    RecomputeInRegion();
    Refresh();
}

// ---------------------------------------------------------------------------------------------------
// Snapshots.

void FreeBufferSnapshot(TBufferSnapshot* snapshot)
{
    // Counterpart of SaveScreenBlock. The struct is defined in this source file, so the deletion
    // is done here, where the compiler knows its members.
    delete snapshot;
}

// Ownership passes to the caller, who has to give the block back through FreeBufferSnapshot.
TBufferSnapshot* TBuffer::SaveScreenBlock()
{
    return SaveScreen().release();
}

// Copies the planes, the stops and the scalar state into a new block that no longer depends on the
// buffer. It also changes the buffer: an open capture file is closed.
std::unique_ptr<TBufferSnapshot> TBuffer::SaveScreen()
{
    auto s = std::make_unique<TBufferSnapshot>();
    s->Chars = FChars;
    s->Colors = FColors;
    s->TrueColors = FTrueColors;
    s->Attrs = FAttrs;
    s->HStops = FHStops;
    s->VStops = FVStops;
    s->Rows = FRows;
    s->Cols = FCols;
    s->PageHeight = FPageHeight;
    s->CursorRow = FCursorRow;
    s->CursorCol = FCursorCol;
    s->HighestRow = FHighestRow;
    s->OriginRow = FOriginRow;
    s->OriginCol = FOriginCol;
    s->TopMargin = FTopMargin;
    s->BottomMargin = FBottomMargin;
    s->Fore = FFore;
    s->Back = FBack;
    s->DefFore = FDefFore;
    s->DefBack = FDefBack;
    s->ClearFore = FClearFore;
    s->ClearBack = FClearBack;
    s->Attr = FAttr;
    s->AutoWrap = AutoWrap;
    if (FCaptureFile) {
        // Nothing is captured while a snapshot is out; the restore goes on appending.
        SetCapture(false, false, std::string());
        // Tells RestoreScreen to reopen the file. A second snapshot finds no open file and leaves
        // the flag set, so the capture still resumes.
        FCaptureWasOn = true;
    }
    return s;
}

void TBuffer::RestoreScreen(const TBufferSnapshot& s)
{
    // Only the planes and the tab stops come back: the cursor, the colours and the margins stay as the
    // host has set them since the snapshot. A snapshot of another geometry cannot be laid over this one.
    if (s.Rows == FRows && s.Cols == FCols && s.Chars.size() == FChars.size()) {
        FChars = s.Chars;
        FColors = s.Colors;
        FTrueColors = s.TrueColors;
        FAttrs = s.Attrs;
        FHStops = s.HStops;
        FVStops = s.VStops;
        InvalidateAll();
    }
    // Runs even when the geometry did not match, so the capture does not stay off. Append mode
    // keeps what was written before the snapshot.
    if (FCaptureWasOn) {
        FCaptureWasOn = false;
        SetCapture(true, true, FCaptureName);
    }
}

// ---------------------------------------------------------------------------------------------------
// Plane access.

unsigned char TBuffer::CharAt(int row, int col) const
{
    // Outside the buffer the result is 0, which differs from an erased cell, as that holds a
    // space.
    return row >= 0 && row < FRows && col >= 0 && col < FCols ? FChars[Index(row, col)] : 0;
}
// Gives the colour as currently shown, so blinking text in its hidden phase has equal halves;
// TrueColorAt gives the real pair.
unsigned char TBuffer::ColorAt(int row, int col) const
{
    return row >= 0 && row < FRows && col >= 0 && col < FCols ? FColors[Index(row, col)] : 0;
}
unsigned char TBuffer::TrueColorAt(int row, int col) const
{
    return row >= 0 && row < FRows && col >= 0 && col < FCols ? FTrueColors[Index(row, col)] : 0;
}
unsigned char TBuffer::AttrAt(int row, int col) const
{
    return row >= 0 && row < FRows && col >= 0 && col < FCols ? FAttrs[Index(row, col)] : 0;
}
// Points at FCols bytes without a terminator, inside the live plane, and is null for a row outside
// the buffer. The two functions below follow the same rule.
const unsigned char* TBuffer::CharRow(int row) const
{
    return row >= 0 && row < FRows ? &FChars[Index(row, 0)] : nullptr;
}
const unsigned char* TBuffer::TrueColorRow(int row) const
{
    return row >= 0 && row < FRows ? &FTrueColors[Index(row, 0)] : nullptr;
}
const unsigned char* TBuffer::AttrRow(int row) const
{
    return row >= 0 && row < FRows ? &FAttrs[Index(row, 0)] : nullptr;
}

// The global state outlives any single buffer, so held bytes or a snapshot from one test would
// otherwise carry over into the next.
void ResetTerminalBufferForTests()
{
    TermBufferState.HeldCount = 0;
    std::memset(TermBufferState.Held, 0, sizeof TermBufferState.Held);
    TermBufferState.KeptSnapshot.reset();
    TermBufferState.SoundBell = true;
}
