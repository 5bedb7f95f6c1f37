#pragma once
// TTerminalWindow: the terminal control over a TBuffer. It paints the buffer's cells (only the invalid
// rectangle the buffer reports), keeps the caret at the cursor, blinks, scrolls (page and scroll-back
// view), lets the user select text with the mouse and copy it, and passes typed keys through the key map
// to its port. The classic component drove its window with private messages; each of them is a method
// here with the same meaning, called directly.
//
// The buffer is not owned: the session's terminal (Terminal1) owns it and the window is the buffer's owner
// window (TBufferOwner). Host data reaches the buffer on the session's receive road; the window only sends.
#include "platform/app/timer.h"
#include "platform/app/virtual_key_map.h"
#include "session/terminal_buffer.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <string>

class QScrollBar;

namespace pf {
class TPort;
}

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

class TTerminalWindow : public QWidget, public TBufferOwner
{
public:
    explicit TTerminalWindow(QWidget* parent = nullptr);
    ~TTerminalWindow() override;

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
    void SetColors(int fg, int bg);
    void SetSelColors(int fg, int bg);
    void ToggleScrollback();  // wm_TermScrollback
    bool ScrollbackView() const { return scrollBack_; }
    int Capture(bool on, bool append, const std::string& fileName);  // wm_TermCapture
    void Write(const std::string& bytes);                            // wm_TermWrite
    void RefreshBuffer();                                            // wm_TermRefresh
    // wm_TermSizeTo: the client holds exactly cols x rows cells; the result is the page height.
    int SizeTo(int cols, int rows);
    int CellSize() const { return cellWidth_ * 256 + cellHeight_; }  // wm_TermCellSize
    void RestoreCurrScreen();                                        // wm_RestoreCurrScreen
    void SetAutoCopy(bool on) { autoCopy_ = on; }
    void SetBlinkTime(int ms);
    int BlinkTime() const { return blinkTimer_.Interval(); }
    void SetPersistentMark(bool on) { persistentMark_ = on; }
    void SetHalfDuplex(bool on) { halfDuplex_ = on; }
    bool HalfDuplex() const { return halfDuplex_; }
    int OriginRow() const { return buffer_ ? buffer_->OriginRow() : 0; }
    void SetAutoWrap(bool on);
    void SetDestructiveBS(bool on);
    void SetShowCtrl(bool on);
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
    int savedViewRow_ = 0, savedViewCol_ = 0;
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
