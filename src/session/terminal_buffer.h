#pragma once
// TBuffer: the screen memory of a terminal window. Every host byte passes ProcessHostChar, which lets the
// attached emulator turn it into a command record, hides the in-band screen-stack commands, and executes
// the command on the planes. The buffer draws nothing: it collects the changed cells into one invalid
// rectangle and the scrolling into pending pixel amounts, and tells its owner window through
// TBufferOwner; the window applies both once per received block (Refresh).
#include "platform/term/emulator.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Numbers of the notifications, as the terminal window knows them.
constexpr int wm_TermScreenSave = 32331;
constexpr int wm_RestoreCurrScreen = 32335;
constexpr int wm_TermStatus = 32336;
constexpr int wm_TermError = 32338;
constexpr int wm_TermCursorReport = 32339;
constexpr int wm_TermColumns = 32340;

// Error words of wm_TermError.
constexpr int TermErrorShortWrite = 101;
constexpr int TermErrorNoClipboardMemory = 65528;

// The owner window of a buffer. Every call has a do-nothing default so a headless buffer (tests, replay)
// needs no window.
class TBufferOwner
{
public:
    virtual ~TBufferOwner();
    // wm_TermStatus (posted): cursor page row and column (1-based, 0 while the scroll-back view is
    // active) in the low two bytes of the first; page origin row + 1 and view column + 1 in the second.
    virtual void TermStatus(unsigned first, unsigned second);
    virtual void TermError(unsigned errorWord);
    virtual void TermCursorReport(int x, int y);
    virtual void TermColumns(int cols);
    // Bytes for the host through the reply port; dropped when no port is attached.
    virtual void SendToHost(const std::string& bytes);
    virtual void Beep();
    // The window must scroll its client area by these pixels (negative: upwards) between the two margin
    // rows (0-based buffer rows), then invalidate the cell rectangle; both come from Refresh.
    virtual void ScrollWindow(int dx, int dy, int topRow, int bottomRow);
    virtual void InvalidateCells(int left, int top, int right, int bottom);
};

// A cell rectangle, inclusive, 0-based buffer coordinates; Empty when Left > Right.
struct TCellRect
{
    int Left = 1;
    int Top = 1;
    int Right = 0;
    int Bottom = 0;
    bool Empty() const { return Left > Right || Top > Bottom; }
    // Once per written character: kept inline.
    void Add(int col, int row)
    {
        if (Empty()) {
            Left = Right = col;
            Top = Bottom = row;
            return;
        }
        if (col < Left) Left = col;
        if (col > Right) Right = col;
        if (row < Top) Top = row;
        if (row > Bottom) Bottom = row;
    }
    void Add(const TCellRect& other);
};

struct TBufferSnapshot;
// Frees a snapshot handed out as a bare block (the terminal window's screen-save message).
void FreeBufferSnapshot(TBufferSnapshot* snapshot);

// What PlaneAccess hands out: the character plane, the displayed colour plane and the attribute plane
// (Rows x Cols bytes each, row-major) and the page origin row. The pointers stay valid until the next
// Init, which reallocates the planes.
struct TTermPlanes
{
    const unsigned char* Chars = nullptr;
    const unsigned char* Colors = nullptr;
    const unsigned char* Attrs = nullptr;
    const int* OriginRow = nullptr;
};

class TBuffer
{
public:
    // Rows and columns of the buffer, the page 25 rows. Throws std::runtime_error("Buffer allocation
    // failed") for sizes Init refuses.
    TBuffer(TBufferOwner* owner, int rows, int cols);
    ~TBuffer();
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;

    static constexpr int InitFailed = -1002;
    // 0, or InitFailed for more than 132 columns, fewer rows than the page, or more than 65535 cells
    // (the old planes stay then).
    int Init(int rows, int cols, int pageHeight);
    void SetColors(int fg, int bg);
    void SetSelectionColors(int fg, int bg);
    // The 16 palette entries (0x00RRGGBB); a new palette repaints the whole window.
    void SetPalette(const uint32_t (&colours)[16]);
    void CopyPalette(uint32_t (&colours)[16]) const;
    TTermPlanes PlaneAccess() const;
    // 0, or the negated error code (errno) of the file system.
    int SetCapture(bool on, bool append, const std::string& fileName);
    void SetCharSize(int height, int width);
    void SetClientSize(int width, int height);

    void ProcessHostChar(unsigned char byte);
    // Each byte, then one Refresh: what the window does with a received block.
    void ProcessBlock(const unsigned char* data, std::size_t length);

    void SaveToCurrScreen();
    void RestoreFromCurrScreen();
    void RestoreFromCurrScreenKeepCursor();
    void ClearPage();
    void Reset();
    void Refresh();

    std::unique_ptr<TBufferSnapshot> SaveScreen();
    // The same snapshot as a bare block for a caller that hands it back (FreeBufferSnapshot frees it).
    TBufferSnapshot* SaveScreenBlock();
    void RestoreScreen(const TBufferSnapshot& snapshot);

    // The owner window (not owned; null for none): a window that goes away first hands the buffer back.
    void SetOwner(TBufferOwner* owner) { Owner = owner; }
    TBufferOwner* OwnerWindow() const { return Owner; }

    // The attached emulator: not owned; null for none.
    void AttachEmulator(pf::TEmulator* emulator) { Emulator = emulator; }
    pf::TEmulator* AttachedEmulator() const { return Emulator; }

    // Plane access for the row readers (0-based buffer row and column; out of range reads 0).
    unsigned char CharAt(int row, int col) const;
    unsigned char ColorAt(int row, int col) const;      // the displayed colour plane
    unsigned char TrueColorAt(int row, int col) const;  // the true colour plane
    unsigned char AttrAt(int row, int col) const;
    const unsigned char* CharRow(int row) const;  // Cols bytes; null outside the buffer
    const unsigned char* TrueColorRow(int row) const;
    const unsigned char* AttrRow(int row) const;

    int Rows() const { return FRows; }
    int Cols() const { return FCols; }
    int PageHeight() const { return FPageHeight; }
    int CursorRow() const { return FCursorRow; }
    int CursorCol() const { return FCursorCol; }
    int OriginRow() const { return FOriginRow; }
    int OriginCol() const { return FOriginCol; }
    int TopMargin() const { return FTopMargin; }
    int BottomMargin() const { return FBottomMargin; }
    int HighestRow() const { return FHighestRow; }
    // The cursor stands on the last column with the wrap held for the next printable character.
    bool WrapPending() const { return FWrapPending; }
    bool InRegion() const { return FInRegion; }
    unsigned char Attribute() const { return FAttr; }
    int ForeColor() const { return FFore; }
    int BackColor() const { return FBack; }
    int ClearForeColor() const { return FClearFore; }
    int ClearBackColor() const { return FClearBack; }
    int DefaultForeColor() const { return FDefFore; }
    int DefaultBackColor() const { return FDefBack; }
    int SelectionForeColor() const { return FSelFore; }
    int SelectionBackColor() const { return FSelBack; }
    bool KeyboardLocked() const { return FKeyboardLocked; }
    bool Capturing() const { return FCaptureFile != nullptr; }
    const TCellRect& InvalidRect() const { return FInvalid; }
    int PendingScrollY() const { return FPendingScrollY; }
    // The horizontal stops (1-based columns, ascending, without the free slots).
    std::vector<int> HorizontalStops() const;
    std::vector<int> VerticalStops() const;
    uint32_t PaletteColor(int index) const { return FPalette[index & 15]; }

    // Options the terminal component sets.
    bool AutoWrap = true;
    bool DestructiveBackspace = true;
    bool ShowControlChars = false;
    bool ScrollBackActive = false;
    int RefreshOption = 0;  // kept for the terminal component, which reads it back
    bool BlinkHidden = false;  // the blink phase in which blinking cells show no glyph

    // The command record the emulator fills for the current byte.
    pf::TEmulatorCommand EmulatorCommand;

private:
    friend struct TBufferSnapshot;
    int Index(int row, int col) const { return row * FCols + col; }
    void AfterEmulator();
    void ExecuteCommand();
    bool PrintsPlainText() const;
    // The bytes DisplayStep would write as they are (a "(" may start an in-band command).
    static bool IsPlainText(unsigned char ch) { return ch >= 32 && ch < 127 && ch != '('; }
    void PutRun(const unsigned char* text, std::size_t length);
    void DisplayStep(unsigned char ch, bool crlf);
    void WriteText(unsigned char ch);
    void PutChar(unsigned char ch);
    void TakePendingWrap();
    void StepAfterWrite();
    void LineFeed();
    void Capture(unsigned char ch)
    {
        if (FCaptureFile) CaptureToFile(ch);
    }
    void CaptureToFile(unsigned char ch);
    void FlushCapture();
    void ClearCells(int start, int count, bool repaint);
    void BlankRows(int firstRow, int lastRow);
    void MoveRows(int fromRow, int toRow, int count);
    void Invalidate(int left, int top, int right, int bottom);
    void InvalidateAll();
    void RecomputeInRegion()
    {
        const int pageRow = FCursorRow - FOriginRow + 1;
        FInRegion = pageRow >= FTopMargin && pageRow <= FBottomMargin;
    }
    void PlaceCaret() {}
    void ClampCursor();
    void PostStatus();
    void SortStops(std::vector<unsigned char>& stops);
    void SetDefaultTabStops(int columns);
    void AddStop(std::vector<unsigned char>& stops, int value);
    void RemoveStop(std::vector<unsigned char>& stops, int value);
    int NextStop(int n) const;
    int PrevStop(int n) const;
    int PageLastRow() const { return FOriginRow + FPageHeight - 1; }
    // The buffer rows of the scroll region's margins.
    int RegionTopRow() const { return FOriginRow + FTopMargin - 1; }
    int RegionBottomRow() const { return std::min(FOriginRow + FBottomMargin - 1, FRows - 1); }
    // The vt100 entry declares xenl: a character written in the last column leaves the cursor there and
    // the wrap waits for the next printable character. The other emulations' entries have am alone, and
    // their buffer wraps at once.
    bool HoldsWrap() const { return EmulatorCommand.EmuType == pf::etVT100; }
    // The last buffer row inside the window's client area (every row while there is no window).
    int VisibleLastRow() const
    {
        if (FClientHeight <= 0) return FRows - 1;
        const int visible = FClientHeight / FCharHeight;
        const int last = FOriginRow + (visible < 1 ? 1 : visible) - 1;
        return last < FRows - 1 ? last : FRows - 1;
    }
    unsigned char ColorByte() const { return static_cast<unsigned char>((FBack & 15) * 16 + (FFore & 15)); }
    unsigned char ClearColorByte() const
    {
        return static_cast<unsigned char>((FClearBack & 15) * 16 + (FClearFore & 15));
    }
    void RestoreFromCurrScreenCells();
    bool InBandCommand(unsigned char byte);
    void ReplayHeld();

    TBufferOwner* Owner;
    pf::TEmulator* Emulator = nullptr;

    std::vector<unsigned char> FChars, FColors, FTrueColors, FAttrs;
    int FRows = 0, FCols = 0, FPageHeight = 0;
    int FCursorRow = 0, FCursorCol = 0, FHighestRow = 0;
    bool FWrapPending = false;
    int FOriginRow = 0, FOriginCol = 0;
    int FCharHeight = 16, FCharWidth = 8;
    int FClientWidth = 0, FClientHeight = 0;  // 0: no window yet, everything counts as visible
    int FPendingScrollX = 0, FPendingScrollY = 0;
    TCellRect FInvalid;
    int FTopMargin = 1, FBottomMargin = 25;
    bool FInRegion = true;
    int FFore = 7, FBack = 0, FDefFore = 7, FDefBack = 0, FClearFore = 7, FClearBack = 0;
    int FSelFore = 0, FSelBack = 7;
    uint32_t FPalette[16] = {};
    unsigned char FAttr = 0;
    int FSavedCol = 0, FSavedRow = 0;
    unsigned char FSavedColor = 7, FSavedAttr = 0;
    bool FCursorSaved = false;
    std::vector<unsigned char> FHStops, FVStops;  // 25 and 12 slots, free (0) slots first
    bool FKeyboardLocked = false;

    std::FILE* FCaptureFile = nullptr;
    std::string FCaptureName;
    std::vector<unsigned char> FCaptureBuffer;
    bool FCaptureWasOn = false;  // a snapshot closed the capture; the restore reopens it
};

// Program-wide state that every buffer shares.
struct TTerminalBufferState
{
    // The in-band command recogniser: the held bytes are a proper prefix of one of the commands.
    int HeldCount = 0;
    unsigned char Held[15] = {};
    // The snapshot of commands 253 / 252.
    std::unique_ptr<TBufferSnapshot> KeptSnapshot;
    bool SoundBell = true;  // [Application] SoundBell; the "mqinit" packet turns it off
    // The Tenzor family's erase mode, switched by the host's control sequences: while it is on, the host's
    // clear-screen packet keeps the host's field list.
    bool TenzorEraseMode = false;
};
extern TTerminalBufferState TermBufferState;

void ResetTerminalBufferForTests();
