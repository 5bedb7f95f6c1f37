/*
 * Shows a TBuffer as a grid of character cells, sends typed keys to the port and offers the
 * terminal's operations both as direct methods and as numbered messages. Host bytes go through
 * Write into the buffer, whose notifications lead to repaints of the cells concerned. viewRow_ and
 * viewCol_ are the buffer cell at the top left of the window; changes of size, font or buffer end
 * in UpdateScrollBars, which brings both back into range. The window exists before SetBuffer gives
 * it a buffer, so the methods check for one before using it.
 */
#include "session/terminal_window.h"

#include "platform/app/application.h"
#include "platform/app/key_events.h"
#include "platform/comm/port.h"
#include "platform/term/emulator.h"
#include "platform/text/codepage.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "session/session_terminal.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// One export for the whole program, not one per window: FinishSelection fills it and
// ClearSelection resets it.
TTermSelectionExport TermSelection;

namespace {

constexpr int BlinkInterval = 550;
constexpr int AutoScrollInterval = 50;
// Key numbers as pf::VirtualKeyOfEvent delivers them; keyPressEvent compares its result with these
// directly.
constexpr int VkShift = 16, VkControl = 17, VkMenu = 18;
constexpr int VkPrior = 33, VkNext = 34, VkEnd = 35, VkHome = 36;
constexpr int VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40;

}  // namespace

TTerminalWindow::TTerminalWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Terminal1"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not erase the background before painting with this attribute, so painting has to
    // cover the whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::ArrowCursor);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_->hide();
    hbar_->hide();
    // A click on a scroll bar must not take the keyboard away from the terminal.
    vbar_->setFocusPolicy(Qt::NoFocus);
    hbar_->setFocusPolicy(Qt::NoFocus);
    // Runs when the user moves the bar. UpdateScrollBars blocks the bars' signals while it sets
    // them, so changes made by the program do not come back through here.
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (v == viewRow_) return;
        viewRow_ = v;
        update();
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (v == viewCol_) return;
        viewCol_ = v;
        update();
    });
    blinkTimer_.SetInterval(BlinkInterval);
    blinkTimer_.OnTimer = [this] { BlinkTick(); };
    autoScrollTimer_.SetEnabled(false);
    autoScrollTimer_.SetInterval(AutoScrollInterval);
    autoScrollTimer_.OnTimer = [this] { AutoScrollTick(); };
    // Allowing proportional fonts here means the default font cannot be refused, so the cell size
    // is set from the start. The call ends in UpdateScrollBars and therefore needs both bars to
    // exist.
    SetTerminalFont(TSessionTerminal::DefaultTerminalFont(), true);
}

// The timers lose their callbacks first, as these hold this window's address. The buffer and
// Terminal1 are released only if they still point here; another window may have taken them over.
TTerminalWindow::~TTerminalWindow()
{
    blinkTimer_.OnTimer = nullptr;
    autoScrollTimer_.OnTimer = nullptr;
    if (buffer_ && buffer_->OwnerWindow() == this) buffer_->SetOwner(nullptr);
    if (Terminal1.Window == this) Terminal1.Window = nullptr;
}

// The old buffer is let go only while this window is its owner. The view starts at the page's
// first row, OriginRow, not at the oldest row, and the selection is dropped because its cells
// belonged to the old buffer.
void TTerminalWindow::SetBuffer(TBuffer* buffer)
{
    if (buffer_ && buffer_ != buffer && buffer_->OwnerWindow() == this) buffer_->SetOwner(nullptr);
    buffer_ = buffer;
    if (buffer_) buffer_->SetOwner(this);
    viewRow_ = buffer ? buffer->OriginRow() : 0;
    viewCol_ = 0;
    scrollBack_ = false;
    sel_ = TTermSelection{};
    if (buffer_) {
        buffer_->SetCharSize(cellHeight_, cellWidth_);
        buffer_->SetClientSize(width(), height());
    }
    UpdateScrollBars();
    update();
}

// ---------------------------------------------------------------------------------------------------
// The component's messages.

void TTerminalWindow::SetPort(pf::TPort* port)
{
    port_ = port;
}

void TTerminalWindow::Clear(int how)
{
    if (!buffer_) return;
    if (how == 1)
        buffer_->Reset();
    else
        buffer_->ClearPage();
    buffer_->Refresh();
}

// The parameters come in another order than those of TBuffer::Init. Zero means success; on any
// other result the view and the selection stay as they were.
int TTerminalWindow::Init(int pageHeight, int rows, int cols)
{
    if (!buffer_) return TBuffer::InitFailed;
    const int result = buffer_->Init(rows, cols, pageHeight);
    if (result == 0) {
        viewRow_ = viewCol_ = 0;
        ClearSelection();
        UpdateScrollBars();
        update();
    }
    return result;
}

void TTerminalWindow::SetColors(int fg, int bg)
{
    if (buffer_) buffer_->SetColors(fg, bg);
    update();
}

void TTerminalWindow::SetSelColors(int fg, int bg)
{
    if (buffer_) buffer_->SetSelectionColors(fg, bg);
    update();
}

void TTerminalWindow::SetPalette(const uint32_t (&colours)[16])
{
    if (!buffer_) return;
    buffer_->SetPalette(colours);
    update();
}

void TTerminalWindow::CopyPalette(uint32_t (&colours)[16]) const
{
    if (buffer_) {
        buffer_->CopyPalette(colours);
    } else {
        // Without a buffer the caller still gets defined values, sixteen zeros.
        std::fill(std::begin(colours), std::end(colours), 0u);
    }
}

int TTerminalWindow::PaletteColors() const
{
    // The background goes above the low 16 bits: background 1 and foreground 7 give 65543.
    return buffer_ ? buffer_->BackColor() * 65536 + buffer_->ForeColor() : 0;
}

// Entering saves the cursor, the view, the size and both bars; leaving puts them back as far as
// nothing else changed them meanwhile. Between the two, viewRow_ may go back to row 0, whereas
// outside the scroll-back view it stops at the page's first row.
void TTerminalWindow::ToggleScrollback()
{
    if (!buffer_) return;
    TScrollbackSaved& s = saved_;
    if (!scrollBack_) {
        s.CursorRow = buffer_->CursorRow();
        s.CursorCol = buffer_->CursorCol();
        s.ViewRow = viewRow_;
        s.ViewCol = viewCol_;
        s.Size = size();
        // isHidden tells the bar's own state; isVisible would also be false whenever the whole
        // window is hidden.
        s.VBar = !vbar_->isHidden();
        s.HBar = !hbar_->isHidden();
        s.VMin = vbar_->minimum(), s.VMax = vbar_->maximum(), s.VValue = vbar_->value();
        s.HMin = hbar_->minimum(), s.HMax = hbar_->maximum(), s.HValue = hbar_->value();
        scrollBack_ = true;
        buffer_->ScrollBackActive = true;
        // The vertical bar the view needs would take its width from the columns: the window grows by it.
        if (!s.VBar) resize(width() + vbar_->sizeHint().width(), height());
        // The size this method itself produced. If the window has another size on leaving, it was
        // resized in between, and then the old size is not forced back.
        s.Widened = size();
        buffer_->SetClientSize(width(), height());
        UpdateScrollBars();
    } else {
        scrollBack_ = false;
        buffer_->ScrollBackActive = false;
        const bool userResized = size() != s.Widened;
        if (!userResized) resize(s.Size);
        buffer_->SetClientSize(width(), height());
        // Set after the resize, whose resizeEvent may have moved the view to keep the cursor
        // visible.
        viewRow_ = s.ViewRow;
        viewCol_ = s.ViewCol;
        // The host went on writing: its cursor stays in view.
        if (buffer_->CursorRow() != s.CursorRow || buffer_->CursorCol() != s.CursorCol) KeepCursorVisible();
        UpdateScrollBars();
        if (!userResized && viewRow_ == s.ViewRow && viewCol_ == s.ViewCol) {
            // Placed for the size they had: the bars take back their saved state.
            const QSignalBlocker bv(vbar_), bh(hbar_);
            vbar_->setVisible(s.VBar);
            hbar_->setVisible(s.HBar);
            vbar_->setRange(s.VMin, s.VMax);
            vbar_->setValue(s.VValue);
            hbar_->setRange(s.HMin, s.HMax);
            hbar_->setValue(s.HValue);
        }
    }
    update();
    buffer_->Refresh();
}

int TTerminalWindow::Capture(bool on, bool append, const std::string& fileName)
{
    if (!buffer_) return 0;
    return buffer_->SetCapture(on, append, fileName);
}

// The cast keeps bytes from 128 up positive where char is signed. No Refresh is called here;
// RefreshBuffer does that separately.
void TTerminalWindow::Write(const std::string& bytes)
{
    if (!buffer_) return;
    for (char c : bytes)
        buffer_->ProcessHostChar(static_cast<unsigned char>(c));
}

void TTerminalWindow::RefreshBuffer()
{
    if (buffer_) buffer_->Refresh();
}

// Sizes the window so that the given cells fit beside the bars now visible: 80 by 25 cells of 8 by
// 16 pixels need 640 by 400 plus the bars. Returns the buffer's page height after the change,
// which is what the caller should take as the number of rows, or the requested rows without a
// buffer.
int TTerminalWindow::SizeTo(int cols, int rows)
{
    const int extraW = vbar_->isVisible() ? vbar_->sizeHint().width() : 0;
    const int extraH = hbar_->isVisible() ? hbar_->sizeHint().height() : 0;
    resize(std::max(1, cols) * cellWidth_ + extraW, std::max(1, rows) * cellHeight_ + extraH);
    // A hidden window hears of its new size only when shown; the buffer needs it now.
    if (buffer_) buffer_->SetClientSize(width(), height());
    return buffer_ ? buffer_->PageHeight() : rows;
}

void TTerminalWindow::RestoreCurrScreen()
{
    if (!buffer_) return;
    buffer_->RestoreFromCurrScreenKeepCursor();
    buffer_->Refresh();
    update();
}

void TTerminalWindow::SetRefreshOption(int value)
{
    if (buffer_) buffer_->RefreshOption = value;
}

void TTerminalWindow::SetBlinkTime(int ms)
{
    // A timer without an interval would fire on every pass of the loop.
    if (ms < 1) {
        toLog("Bad_TermBlinkTime=" + std::to_string(ms));
        return;
    }
    blinkTimer_.SetInterval(ms);
    blinkTimer_.Restart();
}

TTermPlanes TTerminalWindow::PlaneAccess() const
{
    return buffer_ ? buffer_->PlaneAccess() : TTermPlanes{};
}

void TTerminalWindow::SetAutoWrap(bool on)
{
    if (buffer_) buffer_->AutoWrap = on;
}

void TTerminalWindow::SetDestructiveBS(bool on)
{
    if (buffer_) buffer_->DestructiveBackspace = on;
}

void TTerminalWindow::SetShowCtrl(bool on)
{
    if (buffer_) buffer_->ShowControlChars = on;
}

bool TTerminalWindow::SetTerminalFont(const QFont& font, bool allowProportional)
{
    QFont f = font;
    // Kerning would shift single pairs of letters and so move text off the cell grid.
    f.setKerning(false);
    const QFontMetricsF fm(f);
    // A font whose characters differ in width cannot fill a grid of cells.
    const bool proportional =
        std::abs(fm.horizontalAdvance(QLatin1Char('i')) - fm.horizontalAdvance(QLatin1Char('W'))) > 0.01;
    // The test comes before font_ is assigned, so a refused font leaves the old font and cell size
    // in force.
    if (proportional && !allowProportional) {
        toLog("TerminalFontRefused-proportional");
        return false;
    }
    font_ = f;
    UpdateCellSize();
    return true;
}

// The height is rounded up so that no part of a line is cut off, the width to the nearest pixel.
// An advance of 7.6 gives 8-pixel cells and wholeAdvance_ false: 80 characters at their natural
// advance span 608 pixels, their cells 640.
void TTerminalWindow::UpdateCellSize()
{
    const QFontMetricsF fm(font_);
    cellHeight_ = std::max(1, int(std::ceil(fm.height())));
    const qreal advance = fm.horizontalAdvance(QLatin1Char('W'));
    cellWidth_ = std::max(1, int(std::round(advance)));
    wholeAdvance_ = std::abs(advance - cellWidth_) < 0.001;
    if (buffer_) buffer_->SetCharSize(cellHeight_, cellWidth_);
    if (hasFocus()) update();
    UpdateScrollBars();
    update();
}

// Accepts only 80 and 132, and does nothing if the buffer already has that width. The buffer is
// set up first, since SizeTo and UpdateScrollBars work from its new column count; the callback
// comes last and finds everything in its final state.
void TTerminalWindow::SetColumns(int cols)
{
    if (!buffer_ || (cols != 80 && cols != 132) || cols == buffer_->Cols()) return;
    const int rows = buffer_->Rows();
    const int page = buffer_->PageHeight();
    if (buffer_->Init(rows, cols, page) != 0) {
        toLog("TerminalColumnsRefused=" + std::to_string(cols));
        return;
    }
    viewRow_ = viewCol_ = 0;
    ClearSelection();
    SizeTo(cols, page);
    UpdateScrollBars();
    update();
    if (OnColsRowsChange) OnColsRowsChange(cols, page);
}

// ---------------------------------------------------------------------------------------------------
// The numbered messages.

bool TTerminalWindow::HandleMessage(pf::TMessage& m)
{
    // Several parameters are addresses in this process: another program has none to give.
    if (m.FromPeer) return false;
    // The meaning of both parameters depends on the message; many take a number in the first and
    // an address in the second. The return value says whether the message was known, not whether
    // it succeeded; results go into m.Result.
    const intptr_t first = m.WParam;
    const intptr_t second = m.LParam;
    const bool on = first != 0;
    switch (m.Msg) {
    case wm_TermClear: Clear(int(first)); return true;
    case wm_TermInit:
        // The second parameter packs the rows into its low 16 bits and the columns into the next
        // 16: 200 rows and 80 columns are 80 * 65536 + 200 = 5243080.
        m.Result = Init(int(first), int(second & 0xFFFF), int((second >> 16) & 0xFFFF));
        return true;
    case wm_TermSetColors: SetColors(int(first), int(second)); return true;
    case wm_TermScrollback: ToggleScrollback(); return true;
    case wm_TermCapture: {
        const char* name = reinterpret_cast<const char*>(second);
        // The low byte switches the capture on, the next byte asks for appending, so 257 means
        // both. A null name becomes an empty one.
        m.Result = Capture(first & 0xFF, (first >> 8) & 0xFF, name ? std::string(name) : std::string());
        return true;
    }
    case wm_TermWrite: {
        const char* bytes = reinterpret_cast<const char*>(second);
        // The length comes with the address, so the data may contain zero bytes.
        if (bytes && first > 0) Write(std::string(bytes, std::size_t(first)));
        return true;
    }
    case wm_TermRefresh: RefreshBuffer(); return true;
    case wm_TermSelColors: SetSelColors(int(first), int(second)); return true;
    case wm_TermScreenSave:
        if (!buffer_) return true;
        if (first == 0) {
            // The saved block passes to the sender as an address. Sending it back restores the
            // screen and frees the block, so each block can be restored only once and must not be
            // touched afterwards.
            m.Result = reinterpret_cast<intptr_t>(buffer_->SaveScreenBlock());
        } else if (auto* block = reinterpret_cast<TBufferSnapshot*>(second)) {
            buffer_->RestoreScreen(*block);
            FreeBufferSnapshot(block);
            buffer_->Refresh();
        }
        return true;
    case wm_TermPalette: {
        auto* colours = reinterpret_cast<uint32_t(*)[16]>(second);
        // 0 sets the palette, 1 reads it into the sender's array and 2 returns the two current
        // colours; only the first two need the address.
        if (first == 0 && colours) SetPalette(*colours);
        if (first == 1 && colours) CopyPalette(*colours);
        if (first == 2) m.Result = PaletteColors();
        return true;
    }
    case wm_TermSizeTo: m.Result = SizeTo(int(first), int(second)); return true;
    case wm_TermCellSize: m.Result = CellSize(); return true;
    case wm_RestoreCurrScreen: RestoreCurrScreen(); return true;
    case wm_TermRefreshOption: SetRefreshOption(int(first)); return true;
    case wm_TermAutoCopy: SetAutoCopy(on); return true;
    case wm_TermBlinkTime: SetBlinkTime(int(first)); return true;
    case wm_TermPersistentMark: SetPersistentMark(on); return true;
    case wm_TermHalfDuplex: SetHalfDuplex(on); return true;
    case wm_TermPlanes:
        if (auto* planes = reinterpret_cast<TTermPlanes*>(second)) *planes = PlaneAccess();
        return true;
    case wm_TermOriginRow: m.Result = OriginRow(); return true;
    case wm_TermAutoWrap: SetAutoWrap(on); return true;
    case wm_TermDestructiveBS: SetDestructiveBS(on); return true;
    case wm_TermShowCtrl: SetShowCtrl(on); return true;
    default: return false;
    }
}

// ---------------------------------------------------------------------------------------------------
// Notifications from the buffer.

void TTerminalWindow::TermStatus(unsigned first, unsigned second)
{
    (void)second;
    // The row is in the low byte and the column in the next: 1283 = 5 * 256 + 3 is row 3, column
    // 5. Each can reach 255 at most, so the drawing below asks the buffer for the cursor and uses
    // these only for the callback.
    const int row = int(first & 0xFF);
    const int col = int((first >> 8) & 0xFF);
    if (buffer_ && !scrollBack_) {
        // Outside the scroll-back view the window shows the page: in a buffer taller than the page the
        // host's line feeds move the page down, and the view goes with it.
        const int origin = buffer_->OriginRow();
        if (viewRow_ < origin || viewRow_ > origin + std::max(0, buffer_->PageHeight() - VisibleRows())) {
            // UpdateScrollBars does the moving by clamping viewRow_: if the page's first row goes
            // from 0 to 1, a view at 0 is raised to 1.
            UpdateScrollBars();
            update();
        }
    }
    if (buffer_) {
        // The caret moves: the old and the new cell are drawn again.
        if (caretRow_ >= 0) InvalidateCellRect(caretCol_, caretRow_, caretCol_, caretRow_);
        InvalidateCellRect(buffer_->CursorCol(), buffer_->CursorRow(), buffer_->CursorCol(),
                           buffer_->CursorRow());
    }
    if (OnTerminalStatus) OnTerminalStatus(row, col);
}

void TTerminalWindow::TermError(unsigned errorWord)
{
    toLog("TermError=" + std::to_string(errorWord));
}

// The QPointer turns null if the window is destroyed before the queued call runs.
void TTerminalWindow::TermColumns(int cols)
{
    // The host asked for it in the middle of a block: the buffer is set up afresh once the block is done.
    QPointer<TTerminalWindow> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, cols] {
            if (self) self->SetColumns(cols);
        },
        Qt::QueuedConnection);
}

// Goes straight to the port, without the local echo that SendBytes adds in half duplex; without a
// port the bytes are dropped.
void TTerminalWindow::SendToHost(const std::string& bytes)
{
    if (pf::TPort* port = Port()) port->PutString(bytes);
}

void TTerminalWindow::Beep()
{
    QApplication::beep();
}

// Pixels are not shifted; the affected rows are repainted in full, so the scroll distances are not
// needed.
void TTerminalWindow::ScrollWindow(int, int, int topRow, int bottomRow)
{
    if (!buffer_) return;
    InvalidateCellRect(0, topRow, buffer_->Cols() - 1, bottomRow);
}

void TTerminalWindow::InvalidateCells(int left, int top, int right, int bottom)
{
    InvalidateCellRect(left, top, right, bottom);
}

// All four bounds are inclusive cells of the buffer. QRect's corners are inclusive too, hence the
// + 1 on the cells and the - 1 on the pixels: with 8 by 16 cells and the view at 0, 0, column 2 of
// row 1 covers 16, 16 to 23, 31. Cells outside the view leave an empty rectangle and cause no
// repaint.
void TTerminalWindow::InvalidateCellRect(int left, int top, int right, int bottom)
{
    const int x0 = (left - viewCol_) * cellWidth_;
    const int y0 = (top - viewRow_) * cellHeight_;
    const int x1 = (right - viewCol_ + 1) * cellWidth_;
    const int y1 = (bottom - viewRow_ + 1) * cellHeight_;
    const QRect r = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(rect());
    if (!r.isEmpty()) update(r);
}

// ---------------------------------------------------------------------------------------------------
// Geometry and scrolling.

int TTerminalWindow::TextWidth() const
{
    return (buffer_ ? buffer_->Cols() : 80) * cellWidth_;
}

int TTerminalWindow::TextHeight() const
{
    // Counts the page, not all rows of the buffer, so rows kept above the page do not call for a
    // scroll bar.
    return (buffer_ ? buffer_->PageHeight() : 25) * cellHeight_;
}

// Counts whole rows only: 410 pixels at 16 a row give 25. The minimum of 1 keeps the view
// calculations valid in a tiny window.
int TTerminalWindow::VisibleRows() const
{
    const int h = height() - (hbar_->isVisible() ? hbar_->height() : 0);
    return std::max(1, h / cellHeight_);
}

int TTerminalWindow::VisibleCols() const
{
    const int w = width() - (vbar_->isVisible() ? vbar_->width() : 0);
    return std::max(1, w / cellWidth_);
}

// The largest row that may stand at the top. In the scroll-back view, with 199 as the highest row
// and 25 rows visible, it is 175, so the last screen shows rows 175 to 199. Otherwise it lies past
// the page's first row only if the window is shorter than the page.
int TTerminalWindow::ViewRowLimit() const
{
    if (!buffer_) return 0;
    if (scrollBack_) return std::max(0, buffer_->HighestRow() + 1 - VisibleRows());
    return buffer_->OriginRow() + std::max(0, buffer_->PageHeight() - VisibleRows());
}

void TTerminalWindow::UpdateScrollBars()
{
    if (!buffer_) {
        vbar_->hide();
        hbar_->hide();
        return;
    }
    // Scroll bars only where the text does not fit; a client that holds the whole text has none.
    const bool needH = width() < TextWidth() && width() > 0;
    const bool needV = scrollBack_ || (height() < TextHeight() && height() > 0);
    const int bw = vbar_->sizeHint().width();
    const int bh = hbar_->sizeHint().height();
    // The bars are shown and placed before the view is clamped, because VisibleRows and
    // VisibleCols subtract the bars that are visible.
    vbar_->setVisible(needV);
    hbar_->setVisible(needH);
    vbar_->setGeometry(width() - bw, 0, bw, height() - (needH ? bh : 0));
    hbar_->setGeometry(0, height() - bh, width() - (needV ? bw : 0), bh);
    const int firstRow = scrollBack_ ? 0 : buffer_->OriginRow();
    viewRow_ = std::clamp(viewRow_, firstRow, std::max(firstRow, ViewRowLimit()));
    viewCol_ = std::clamp(viewCol_, 0, std::max(0, buffer_->Cols() - VisibleCols()));
    // Without the blockers, setRange and setValue would fire valueChanged and could change the
    // view while it is being set.
    const QSignalBlocker bv(vbar_), bh2(hbar_);
    vbar_->setRange(firstRow, std::max(firstRow, ViewRowLimit()));
    vbar_->setPageStep(VisibleRows());
    vbar_->setValue(viewRow_);
    hbar_->setRange(0, std::max(0, buffer_->Cols() - VisibleCols()));
    hbar_->setPageStep(VisibleCols());
    hbar_->setValue(viewCol_);
}

// A negative delta goes towards older rows. The target is clamped, so a page up near the top stops
// at the first row, and nothing is repainted if the view does not move.
void TTerminalWindow::ScrollViewRows(int delta)
{
    if (!buffer_ || delta == 0) return;
    const int firstRow = scrollBack_ ? 0 : buffer_->OriginRow();
    const int next = std::clamp(viewRow_ + delta, firstRow, std::max(firstRow, ViewRowLimit()));
    if (next == viewRow_) return;
    viewRow_ = next;
    UpdateScrollBars();
    update();
}

void TTerminalWindow::ScrollViewCols(int delta)
{
    if (!buffer_ || delta == 0) return;
    const int next = std::clamp(viewCol_ + delta, 0, std::max(0, buffer_->Cols() - VisibleCols()));
    if (next == viewCol_) return;
    viewCol_ = next;
    UpdateScrollBars();
    update();
}

// Moves the view by the least amount that shows the cursor: with the cursor in row 24 and 20 rows
// visible from 0, the view starts at 24 - 20 + 1 = 5. It only changes the fields, so
// UpdateScrollBars has to follow to clamp them and move the bars.
void TTerminalWindow::KeepCursorVisible()
{
    if (!buffer_) return;
    const int r = buffer_->CursorRow(), c = buffer_->CursorCol();
    if (r < viewRow_) viewRow_ = r;
    if (r >= viewRow_ + VisibleRows()) viewRow_ = r - VisibleRows() + 1;
    if (c < viewCol_) viewCol_ = c;
    if (c >= viewCol_ + VisibleCols()) viewCol_ = c - VisibleCols() + 1;
}

void TTerminalWindow::resizeEvent(QResizeEvent*)
{
    if (buffer_) buffer_->SetClientSize(width(), height());
    // A minimized window has no useful size, and following the cursor then would lose the view's
    // position.
    if (!isMinimized()) KeepCursorVisible();
    UpdateScrollBars();
    update();
}

// ---------------------------------------------------------------------------------------------------
// Blink and caret.

void TTerminalWindow::BlinkTick()
{
    if (!buffer_) return;
    const bool hiddenBefore = buffer_->BlinkHidden;
    buffer_->BlinkHidden = !hiddenBefore;
    // Only the blinking cells in view are drawn again: their bounding rectangle.
    TCellRect changed;
    // Bounded by the buffer as well as the view, since the window may be larger than the text.
    const int lastRow = std::min(buffer_->Rows() - 1, viewRow_ + VisibleRows() - 1);
    const int lastCol = std::min(buffer_->Cols() - 1, viewCol_ + VisibleCols() - 1);
    for (int r = viewRow_; r <= lastRow; ++r) {
        const unsigned char* attrs = buffer_->AttrRow(r);
        if (!attrs) continue;
        for (int c = viewCol_; c <= lastCol; ++c)
            if (attrs[c] & pf::AttrBlink) changed.Add(c, r);
    }
    if (!changed.Empty()) InvalidateCellRect(changed.Left, changed.Top, changed.Right, changed.Bottom);
}

void TTerminalWindow::focusInEvent(QFocusEvent*)
{
    caretShown_ = true;
    if (buffer_)
        InvalidateCellRect(buffer_->CursorCol(), buffer_->CursorRow(), buffer_->CursorCol(),
                           buffer_->CursorRow());
}

// Redraws the cell where the caret was last, which may differ from the buffer's present cursor; a
// negative caretRow_ means there is none.
void TTerminalWindow::focusOutEvent(QFocusEvent*)
{
    caretShown_ = false;
    if (caretRow_ >= 0) InvalidateCellRect(caretCol_, caretRow_, caretCol_, caretRow_);
}

bool TTerminalWindow::focusNextPrevChild(bool)
{
    // The terminal wants its tabs: Tab goes to the host, not to the next control.
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Keyboard.

void TTerminalWindow::SendBytes(const std::string& bytes)
{
    pf::TPort* port = Port();
    if (!port || bytes.empty()) return;
    if (!halfDuplex_) {
        port->PutString(bytes);
        return;
    }
    // In half duplex the host does not echo, so each byte is also given to the buffer as if it had
    // come from there, and shown at once. Without a port nothing is echoed either.
    for (char c : bytes) {
        port->PutString(std::string(1, c));
        if (buffer_) {
            buffer_->ProcessHostChar(static_cast<unsigned char>(c));
            buffer_->Refresh();
        }
    }
}

// A key passes through up to three stages: in the scroll-back view the navigation keys only move
// the view, then the key emulator may supply a sequence, and last the event's own text is sent as
// one byte. A stage that handles the key ends the method.
void TTerminalWindow::keyPressEvent(QKeyEvent* event)
{
    const int vk = pf::VirtualKeyOfEvent(*event);
    const pf::TShiftState shift = pf::ShiftStateFromQt(event->modifiers());
    if (scrollBack_ && buffer_) {
        switch (vk) {
        case VkPrior: ScrollViewRows(-VisibleRows()); return;
        case VkNext: ScrollViewRows(VisibleRows()); return;
        case VkHome: ScrollViewCols(-viewCol_); return;
        case VkEnd: {
            const unsigned char* row = buffer_->CharRow(buffer_->CursorRow());
            int last = buffer_->Cols() - 1;
            while (row && last > 0 && (row[last] == ' ' || row[last] == 0))
                --last;
            ScrollViewCols(last - buffer_->CursorCol());
            return;
        }
        case VkUp: ScrollViewRows(-1); return;
        case VkDown: ScrollViewRows(1); return;
        case VkLeft: ScrollViewCols(-1); return;
        case VkRight: ScrollViewCols(1); return;
        default: break;
        }
    }
    // Shift, Control and Alt pressed alone keep the mark, so that a key combination can begin
    // without losing it.
    if (sel_.Marked && vk != VkShift && vk != VkControl && vk != VkMenu) {
        ClearSelection();
        update();
    }
    if (keyEmulator_ && vk != 0) {
        const std::string sequence = GetKeySequenceShift(vk, shift);
        if (Port() && !sequence.empty()) {
            SendBytes(sequence);
            event->accept();
            return;
        }
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        event->ignore();
        return;
    }
    event->accept();
    // A locked keyboard holds back plain text only; sequences of the key emulator have already
    // been sent above. The event counts as accepted even if nothing goes out.
    if (!Port() || (buffer_ && buffer_->KeyboardLocked())) return;
    const char32_t cp = text.at(0).unicode();
    // ASCII goes unchanged, other characters by code page 1252: the euro sign becomes byte 128. A
    // character the code page lacks gives a negative value and is dropped.
    int byte = cp < 128 ? int(cp) : pf::UnicodeToCp1252(cp);
    if (byte < 0) return;
    SendBytes(std::string(1, static_cast<char>(byte)));
}

// Terminal1's control: Terminal1ControlVisible and the rest are in session/session_terminal.cpp.
