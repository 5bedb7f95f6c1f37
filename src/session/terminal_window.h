#pragma once
// TTerminalWindow: the terminal control over a TBuffer. It paints the buffer's cells (only the invalid
// rectangle the buffer reports), keeps the caret at the cursor, blinks, scrolls (page and scroll-back
// view), lets the user select text with the mouse and copy it, and passes typed keys through the key map
// to its port. The component drives it with the numbered messages below, sent or posted through the
// application (pf::TApplication::SendMessage); each is also a method, which code of the program calls
// directly.
//
// Messages that tie the classic window to its platform are not answered; what stands in for them:
// port attach, detach, set and clear (host data reaches the buffer on the session's receive road, and
// the window sends to SetPort's port or, for Terminal1, the session's connection through PortSource);
// the default procedure (Qt's own event handling); the emulator context and entry (TBuffer's
// AttachEmulator); the keyboard emulator's context and entry (SetKeyboardEmulator and the key map).
//
// The buffer is not owned: the session's terminal (Terminal1) owns it and the window is the buffer's owner
// window (TBufferOwner). Host data reaches the buffer on the session's receive road; the window only sends.
#include "platform/app/application.h"
#include "platform/app/timer.h"
#include "platform/app/virtual_key_map.h"
#include "session/terminal_buffer.h"

#include <QFont>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QScrollBar;

namespace pf {
class TPort;
}

// The window's messages: WParam is the first parameter, LParam the second; Result the answer.
constexpr unsigned wm_TermAttachPort = 32316;  // not answered (see above)
constexpr unsigned wm_TermDetachPort = 32317;  // not answered
constexpr unsigned wm_TermSetPort = 32318;     // not answered
constexpr unsigned wm_TermClearPort = 32319;   // not answered
constexpr unsigned wm_TermSetEmulatorContext = 32320;  // not answered
constexpr unsigned wm_TermSetEmulatorEntry = 32321;    // not answered
constexpr unsigned wm_TermClear = 32322;      // first: 0 ClearPage, 1 Reset
constexpr unsigned wm_TermInit = 32323;       // first: page height; second: rows | columns << 16; 0 or -1002
constexpr unsigned wm_TermSetColors = 32324;  // foreground, background
constexpr unsigned wm_TermScrollback = 32325;  // toggles the scroll-back view
// First: bit 0 on, bit 8 append; second: the file name (a NUL-terminated byte string); result its code.
constexpr unsigned wm_TermCapture = 32326;
constexpr unsigned wm_TermWrite = 32327;    // count, bytes: each byte through TBuffer::ProcessHostChar
constexpr unsigned wm_TermRefresh = 32328;  // TBuffer::Refresh
constexpr unsigned wm_TermDefProc = 32329;  // not answered
constexpr unsigned wm_TermSelColors = 32330;  // foreground, background of selected cells
// wm_TermScreenSave (32331, terminal_buffer.h): 0: result a new snapshot block, which the caller owns;
// 1 with that block: the screen comes back and the block is freed.
// First 0 with 16 palette entries (uint32_t, 0x00RRGGBB): set; 1 with room for 16: copy out; 2: result
// background x 65536 + foreground of the current colours.
constexpr unsigned wm_TermPalette = 32332;
constexpr unsigned wm_TermSizeTo = 32333;    // columns, rows; result the page height
constexpr unsigned wm_TermCellSize = 32334;  // result cell width x 256 + cell height
// wm_RestoreCurrScreen (32335, terminal_buffer.h): TBuffer::RestoreFromCurrScreenKeepCursor.
constexpr unsigned wm_TermRefreshOption = 32384;   // value kept in the buffer
constexpr unsigned wm_TermAutoCopy = 32385;        // Boolean: the selection is copied on button release
constexpr unsigned wm_TermBlinkTime = 32386;       // milliseconds: the blink timer restarts with them
constexpr unsigned wm_TermPersistentMark = 32387;  // Boolean: a press does not mark its own cell
constexpr unsigned wm_TermSetKeyContext = 32388;   // not answered
constexpr unsigned wm_TermSetKeyEntry = 32389;     // not answered
constexpr unsigned wm_TermHalfDuplex = 32390;      // Boolean: what is sent is echoed into the buffer
constexpr unsigned wm_TermPlanes = 32391;          // second: a TTermPlanes record, filled by PlaneAccess
constexpr unsigned wm_TermOriginRow = 32392;       // result the page origin row
constexpr unsigned wm_TermAutoWrap = 32393;        // Boolean: the buffer's auto-wrap
constexpr unsigned wm_TermDestructiveBS = 32394;   // Boolean: the buffer's destructive backspace
constexpr unsigned wm_TermShowCtrl = 32395;        // Boolean: the buffer's show-control-characters

// The selection handed to the custom-form designer: first column, first row, last column, last row
// (1-based); written on button release, cleared with the selection.
struct TTermSelectionExport
{
    bool TermSelectionPresent = false;
    int TermSelectionRect[4] = {0, 0, 0, 0};
};
extern TTermSelectionExport TermSelection;

// Selection state (the classic buffer kept it; here the window does, as only the window uses it).
struct TTermSelection
{
    bool Selecting = false;
    bool Marked = false;
    bool BeyondRight = false;
    bool AutoScroll = false;
    bool WordMode = false;        // the moving end
    bool AnchorWordMode = false;  // the anchor side
    int AnchorRow = 0, AnchorCol = 0;
    int StartRow = 0, StartCol = 0;  // start before end in text order; 0-based buffer cells
    int EndRow = 0, EndCol = 0;
};

class TTerminalWindow : public QWidget, public TBufferOwner, public pf::TMessageHandler
{
public:
    explicit TTerminalWindow(QWidget* parent = nullptr);
    ~TTerminalWindow() override;

    // The numbered messages above; false for those not answered and for any from another program (its
    // parameters may be addresses in this process).
    bool HandleMessage(pf::TMessage& m) override;

    void SetBuffer(TBuffer* buffer);
    TBuffer* Buffer() const { return buffer_; }

    // --- the component's messages -------------------------------------------------------------------
    void SetPort(pf::TPort* port);  // wm_TermSetPort; null: none
    void ClearPort() { SetPort(nullptr); }
    // The port keys go to: the one set, else the one PortSource names (Terminal1 follows the session's
    // connection, whose ports come and go).
    pf::TPort* Port() const { return port_ ? port_ : (PortSource ? PortSource() : nullptr); }
    std::function<pf::TPort*()> PortSource;
    void Clear(int how);                           // wm_TermClear: 0 ClearPage, 1 Reset
    int Init(int pageHeight, int rows, int cols);  // wm_TermInit: 0 or TBuffer::InitFailed
    void SetColors(int fg, int bg);     // wm_TermSetColors
    void SetSelColors(int fg, int bg);  // wm_TermSelColors: TBuffer::SetSelectionColors
    // wm_TermPalette: the 16 entries (0x00RRGGBB) set or copied out; the current colours as one value.
    void SetPalette(const uint32_t (&colours)[16]);
    void CopyPalette(uint32_t (&colours)[16]) const;
    int PaletteColors() const;
    // wm_TermScrollback. Entering saves the cursor, the view origin, the window's size and the scroll
    // bars, lets the vertical bar run over every row written so far and widens the window by that bar
    // when it had none, so no column goes out of view; leaving puts all of it back, the size only when
    // it is still the widened one (the user did not resize the window meanwhile), and keeps the cursor in
    // view when the host moved it meanwhile.
    void ToggleScrollback();
    bool ScrollbackView() const { return scrollBack_; }
    int Capture(bool on, bool append, const std::string& fileName);  // wm_TermCapture
    void Write(const std::string& bytes);                            // wm_TermWrite
    void RefreshBuffer();                                            // wm_TermRefresh
    // wm_TermSizeTo: the client holds exactly cols x rows cells; the result is the page height.
    int SizeTo(int cols, int rows);
    int CellSize() const { return cellWidth_ * 256 + cellHeight_; }  // wm_TermCellSize
    void RestoreCurrScreen();                                        // wm_RestoreCurrScreen
    void SetRefreshOption(int value);                  // wm_TermRefreshOption
    void SetAutoCopy(bool on) { autoCopy_ = on; }      // wm_TermAutoCopy
    void SetBlinkTime(int ms);                         // wm_TermBlinkTime: below 1 ms refused (logged)
    int BlinkTime() const { return blinkTimer_.Interval(); }
    void SetPersistentMark(bool on) { persistentMark_ = on; }  // wm_TermPersistentMark
    void SetHalfDuplex(bool on) { halfDuplex_ = on; }          // wm_TermHalfDuplex
    bool HalfDuplex() const { return halfDuplex_; }
    TTermPlanes PlaneAccess() const;                          // wm_TermPlanes
    int OriginRow() const { return buffer_ ? buffer_->OriginRow() : 0; }  // wm_TermOriginRow
    void SetAutoWrap(bool on);                                // wm_TermAutoWrap
    void SetDestructiveBS(bool on);                           // wm_TermDestructiveBS
    void SetShowCtrl(bool on);                                // wm_TermShowCtrl
    // The keyboard emulator attachment (wm_TermSetKeyContext / Entry): while on, keys that the key map
    // knows go to the port as the map's sequence.
    void SetKeyboardEmulator(bool on) { keyEmulator_ = on; }
    bool KeyboardEmulator() const { return keyEmulator_; }

    // The set-font message: false (the font is not taken) for a proportional font unless allowed.
    bool SetTerminalFont(const QFont& font, bool allowProportional = false);
    const QFont& TerminalFont() const { return font_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    // The buffer's column count changes (80 / 132); the buffer is set up afresh at that width.
    void SetColumns(int cols);

    // --- selection and copy ---------------------------------------------------------------------
    const TTermSelection& Selection() const { return sel_; }
    // The selected text (trimmed: rows without trailing blanks, CR LF between; raw: rows as stored).
    std::string SelectionText(bool trimmed) const;
    // The copy message: 0 trimmed, other raw; the marked selection is cleared afterwards.
    void CopySelection(int form);
    void ClearSelection();

    // View origin (0-based buffer row and column shown at the top left).
    int ViewRow() const { return viewRow_; }
    int ViewCol() const { return viewCol_; }
    int VisibleRows() const;
    int VisibleCols() const;
    // The cell under a client pixel position (0-based buffer coordinates).
    void CellAt(int x, int y, int& row, int& col) const;

    // How many paint events ran (a full-screen change costs one).
    int PaintCount() const { return paintCount_; }

    // Notifications to the component's owner.
    std::function<void(int row, int col)> OnTerminalStatus;  // host cursor, 1-based; 0 in scroll-back
    std::function<void(int cols, int rows)> OnColsRowsChange;

    // TBufferOwner
    void TermStatus(unsigned first, unsigned second) override;
    void TermError(unsigned errorWord) override;
    void TermColumns(int cols) override;
    void SendToHost(const std::string& bytes) override;
    void Beep() override;
    void ScrollWindow(int dx, int dy, int topRow, int bottomRow) override;
    void InvalidateCells(int left, int top, int right, int bottom) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend struct TTerminalPainter;
    void BlinkTick();
    void AutoScrollTick();
    void ButtonDown(int x, int y, bool shift, bool word);
    void ExtendSelection(int row, int col);
    void FinishSelection();
    bool InSelection(int row, int col) const;
    void SendBytes(const std::string& bytes);
    void ScrollViewRows(int delta);
    void ScrollViewCols(int delta);
    void KeepCursorVisible();
    void UpdateScrollBars();
    void UpdateCellSize();
    void InvalidateCellRect(int left, int top, int right, int bottom);
    int TextWidth() const;
    int TextHeight() const;
    int ViewRowLimit() const;  // the last first-row the view may show

    TBuffer* buffer_ = nullptr;
    pf::TPort* port_ = nullptr;
    QFont font_;
    int cellWidth_ = 8, cellHeight_ = 16;
    bool wholeAdvance_ = false;  // the font's advance is exactly the cell width: a run is one text call
    int viewRow_ = 0, viewCol_ = 0;
    bool scrollBack_ = false;
    // What the scroll-back view saved on entering (ToggleScrollback).
    struct TScrollbackSaved
    {
        int CursorRow = 0, CursorCol = 0;
        int ViewRow = 0, ViewCol = 0;
        QSize Size, Widened;
        bool VBar = false, HBar = false;
        int VMin = 0, VMax = 0, VValue = 0, HMin = 0, HMax = 0, HValue = 0;
    } saved_;
    bool autoCopy_ = false;
    bool persistentMark_ = false;
    bool halfDuplex_ = false;
    bool keyEmulator_ = true;
    bool caretShown_ = false;
    int caretRow_ = -1, caretCol_ = -1;  // the buffer cell the caret was last drawn at
    TTermSelection sel_;
    int mouseY_ = 0;
    pf::TTimer blinkTimer_;
    pf::TTimer autoScrollTimer_;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    int paintCount_ = 0;
};

// --- Terminal1's control on the main window -----------------------------------------------------------

// The terminal control is visible.
bool Terminal1ControlVisible();
// Shows the terminal control and makes it the main window's active control.
void ShowTerminal1Control();
// Hides the terminal control (the raw-terminal view's end and the menu screens' start).
void HideTerminal1Control();
// Switches the terminal control off: it no longer takes host data or keys (the IBM 3151 emulation
// draws elsewhere).
void DeactivateTerminal1Control();
// The terminal control shows cols display columns and rows display rows (its size follows the font).
void SizeTerminal1Control(int cols, int rows);
// The terminal control's size in pixels (zero while it is not built).
void Terminal1ControlSize(int& width, int& height);
