/*
 * Builds, shows and frees the one global terminal: a buffer holding the host screen, an emulator
 * attached to it by raw pointer, and an optional window that draws it. CreateTerminal1 replaces
 * buffer and emulator using the options kept in Terminal1, so those settings outlive each rebuild.
 * The window is made separately and may come before or after the buffer; whichever arrives second
 * is joined to the first. Whenever buffer or emulator goes, the window lets go of the buffer
 * first. Without a window the control functions do nothing, while the row readers still work from
 * the buffer.
 */
#include "session/session_terminal.h"

#include "platform/comm/serial_port.h"
#include "platform/comm/tcp_port.h"
#include "services/controls/form_pictures.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/subsystem_calls.h"
#include "session/ports.h"
#include "session/terminal_window.h"

#include <QFrame>
#include <QPalette>

#include <stdexcept>

TSessionTerminal Terminal1;

bool CreateTerminal1(int rows, int cols, TBufferOwner* owner)
{
    return CreateTerminal1(Terminal1.EmuKind, rows, cols, owner);
}

// The old buffer is freed before the emulator it points to is replaced. On either failure the
// window is left detached, with buffer and emulator both null.
bool CreateTerminal1(pf::TEmuType emulation, int rows, int cols, TBufferOwner* owner)
{
    if (Terminal1.Window) Terminal1.Window->SetBuffer(nullptr);
    Terminal1.Buffer.reset();
    if (!owner) owner = Terminal1.Window;
    Terminal1.Emulator = pf::CreateEmulator(emulation);
    Terminal1.Emulator->Switches.ZebrinGUIMode = Terminal1.ZebrinGUIMode;
    try {
        // The buffer is constructed with at least 25 rows, and Init then sets the size asked for:
        // a 24-row request constructs 25 rows and initialises 24.
        Terminal1.Buffer = std::make_unique<TBuffer>(owner, rows < 25 ? 25 : rows, cols);
    } catch (const std::runtime_error&) {
        Terminal1.Emulator.reset();
        return false;
    }
    if (Terminal1.Buffer->Init(rows, cols, rows) != 0) {
        DestroyTerminal1();
        return false;
    }
    Terminal1.Buffer->DestructiveBackspace = Terminal1.DestructiveBackspace;
    Terminal1.Buffer->AutoWrap = Terminal1.AutoWrap;
    Terminal1.Buffer->AttachEmulator(Terminal1.Emulator.get());
    // A buffer given to another owner is not shown in the window, which then stays without one.
    if (Terminal1.Window && owner == Terminal1.Window) {
        // The control shows the whole page, as the terminal font's sizing leaves it.
        Terminal1.Window->SetBuffer(Terminal1.Buffer.get());
        Terminal1.Window->SizeTo(cols, rows);
    }
    return true;
}

// The choice is stored even when no terminal exists, and the next CreateTerminal1 picks it up.
// With a live terminal the emulator is exchanged while the buffer stays in place.
void SetTerminal1Emulation(pf::TEmuType kind, bool zebrinGUIMode)
{
    TSessionTerminal& t = Terminal1;
    t.EmuKind = kind;
    t.ZebrinGUIMode = zebrinGUIMode;
    if (!t.Emulator) return;
    if (t.Emulator->Type() != kind) {
        std::unique_ptr<pf::TEmulator> next = pf::CreateEmulator(kind);
        next->OnMediaCopy = t.Emulator->OnMediaCopy;
        // The buffer is pointed at the new emulator before the assignment below frees the old one,
        // so it is not left with a dangling pointer.
        if (t.Buffer) t.Buffer->AttachEmulator(next.get());
        t.Emulator = std::move(next);
    }
    t.Emulator->Switches.ZebrinGUIMode = zebrinGUIMode;
    // An attribute still waiting for its cell has no meaning once the switch is off.
    if (!zebrinGUIMode) t.Emulator->Switches.AttributePending = false;
}

void DestroyTerminal1()
{
    if (Terminal1.Window) Terminal1.Window->SetBuffer(nullptr);
    Terminal1.Buffer.reset();
    Terminal1.Emulator.reset();
}

void ResetSessionTerminalForTests()
{
    // Emulator is declared before Buffer, so the assignment below would free it first; destroying
    // here keeps the buffer-first order.
    DestroyTerminal1();
    TTerminalWindow* window = Terminal1.Window;
    Terminal1 = TSessionTerminal{};
    // The control belongs to its parent widget; a test that made one keeps it until it deletes it.
    Terminal1.Window = window;
}

std::string TerminalRowText(int row)
{
    const TBuffer* b = Terminal1.Buffer.get();
    if (!b) return {};
    // The component's row reader: the page row of the planes the buffer hands out.
    const TTermPlanes planes = b->PlaneAccess();
    // Origin row 10 and page row 3 give buffer row 12, which at 80 columns starts at offset 960.
    const int bufferRow = *planes.OriginRow + row - 1;
    if (bufferRow < 0 || bufferRow >= b->Rows()) return {};
    const unsigned char* p = planes.Chars + static_cast<std::size_t>(bufferRow) * b->Cols();
    std::string s(reinterpret_cast<const char*>(p), static_cast<std::size_t>(b->Cols()));
    const std::size_t nul = s.find('\0');
    return nul == std::string::npos ? s : s.substr(0, nul);
}

bool TerminalRowContains(int row, const std::string& text, std::size_t from)
{
    // The row is cut at its first NUL, so text beyond that is not found; a start past the end
    // gives false.
    return TerminalRowText(row).find(text, from) != std::string::npos;
}

QFont TSessionTerminal::DefaultTerminalFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(15);
    f.setBold(true);
    return f;
}

// Refusals of the font or row count are logged and the sizing continues with what the window has.
// The buffer is initialised again only if its rows or page height differ from the screen's.
void TGUIform::SetTerminalFont()
{
    TTerminalWindow* w = Terminal1.Window;
    if (!w) return;
    if (!w->SetTerminalFont(Terminal1.Font, Families.QueskSwitch))
        toLog("TerminalFont-proportional;kept=" + w->TerminalFont().family().toStdString());
    const int rows = Screen.ScreenRows;
    TBuffer* b = Terminal1.Buffer.get();
    if (b && (b->Rows() != rows || b->PageHeight() != rows) && w->Init(rows, rows, b->Cols()) != 0)
        toLog("TerminalRowsRefused=" + std::to_string(rows));
    w->SizeTo(Screen.ScreenCols, rows);
    // The 8 extra pixels leave a 4-pixel margin on each side of the control, which is placed at
    // 4,4.
    if (RawTermPanel1) RawTermPanel1->resize(w->width() + 8, w->height() + 8);
    w->move(4, 4);
    GUIFormResize();
}

// --- Terminal1's control on the main window -----------------------------------------------------------

bool Terminal1ControlVisible()
{
    // isHidden tells whether the control itself was hidden, so this can be true while the main
    // window is not on screen.
    return Terminal1.Window && !Terminal1.Window->isHidden();
}

void ShowTerminal1Control()
{
    TTerminalWindow* w = Terminal1.Window;
    if (!w) return;
    w->show();
    w->raise();
    w->setFocus(Qt::OtherFocusReason);
}

void HideTerminal1Control()
{
    if (Terminal1.Window) Terminal1.Window->hide();
}

void DeactivateTerminal1Control()
{
    TTerminalWindow* w = Terminal1.Window;
    if (!w) return;
    w->ClearPort();
    w->setEnabled(false);
    toLog("Terminal1.Active:=F");
}

void SizeTerminal1Control(int cols, int rows)
{
    if (Terminal1.Window) Terminal1.Window->SizeTo(cols, rows);
}

void Terminal1ControlSize(int& width, int& height)
{
    width = height = 0;
    if (!Terminal1.Window) return;
    width = Terminal1.Window->width();
    height = Terminal1.Window->height();
}

void ShowTerminal1Colour()
{
    TTerminalWindow* w = Terminal1.Window;
    if (!w) return;
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, ConfigColour(Terminal1.BackgroundColor));
    w->setPalette(palette);
    w->update();
}

void CreateTerminal1Window(TGUIform& form)
{
    if (!form.RawTermPanel1) return;
    auto* w = new TTerminalWindow(form.RawTermPanel1);
    Terminal1.Window = w;
    w->move(4, 4);
    w->hide();
    // The port is looked up at each call, so a change of connection type or a remade port takes
    // effect without rebuilding the window. The result is null while that port does not exist.
    w->PortSource = []() -> pf::TPort* {
        if (UsingSerialConnection()) return SessionPorts.ApdComPort1.get();
        return SessionPorts.ApdWinsockPort1.get();
    };
    // Both handlers hold the form by reference, so the form must outlive their use.
    w->OnColsRowsChange = [&form](int cols, int rows) { form.Terminal1ColsRowsChange(cols, rows); };
    w->OnTerminalStatus = [&form](int row, int col) { form.Terminal1TerminalStatus(row, col); };
    if (Terminal1.Buffer) w->SetBuffer(Terminal1.Buffer.get());
    w->SizeTo(Screen.ScreenCols, Screen.ScreenRows);
    ShowTerminal1Colour();
}
