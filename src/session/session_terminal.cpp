#include "session/session_terminal.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/subsystem_calls.h"

#include <stdexcept>

TSessionTerminal Terminal1;

bool CreateTerminal1(int rows, int cols, TBufferOwner* owner)
{
    return CreateTerminal1(Terminal1.EmuKind, rows, cols, owner);
}

bool CreateTerminal1(pf::TEmuType emulation, int rows, int cols, TBufferOwner* owner)
{
    Terminal1.Buffer.reset();
    Terminal1.Emulator = pf::CreateEmulator(emulation);
    Terminal1.Emulator->Switches.ZebrinGUIMode = Terminal1.ZebrinGUIMode;
    try {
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
    return true;
}

void SetTerminal1Emulation(pf::TEmuType kind, bool zebrinGUIMode)
{
    TSessionTerminal& t = Terminal1;
    t.EmuKind = kind;
    t.ZebrinGUIMode = zebrinGUIMode;
    if (!t.Emulator) return;
    if (t.Emulator->Type() != kind) {
        std::unique_ptr<pf::TEmulator> next = pf::CreateEmulator(kind);
        next->OnMediaCopy = t.Emulator->OnMediaCopy;
        if (t.Buffer) t.Buffer->AttachEmulator(next.get());
        t.Emulator = std::move(next);
    }
    t.Emulator->Switches.ZebrinGUIMode = zebrinGUIMode;
    if (!zebrinGUIMode) t.Emulator->Switches.AttributePending = false;
}

void DestroyTerminal1()
{
    Terminal1.Buffer.reset();
    Terminal1.Emulator.reset();
}

void ResetSessionTerminalForTests()
{
    DestroyTerminal1();
    Terminal1 = TSessionTerminal{};
}

std::string TerminalRowText(int row)
{
    const TBuffer* b = Terminal1.Buffer.get();
    if (!b) return {};
    const unsigned char* p = b->CharRow(b->OriginRow() + row - 1);
    if (!p) return {};
    std::string s(reinterpret_cast<const char*>(p), static_cast<std::size_t>(b->Cols()));
    const std::size_t nul = s.find('\0');
    return nul == std::string::npos ? s : s.substr(0, nul);
}

void TGUIform::SetTerminalFont()
{
    NotYetBuilt("TGUIform.SetTerminalFont");
}
