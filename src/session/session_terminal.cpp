#include "session/session_terminal.h"

#include <stdexcept>

TSessionTerminal Terminal1;

bool CreateTerminal1(pf::TEmuType emulation, int rows, int cols, TBufferOwner* owner)
{
    Terminal1.Buffer.reset();
    Terminal1.Emulator = pf::CreateEmulator(emulation);
    try {
        Terminal1.Buffer = std::make_unique<TBuffer>(owner, rows < 25 ? 25 : rows, cols);
    } catch (const std::runtime_error&) {
        Terminal1.Emulator.reset();
        return false;
    }
    if (Terminal1.Buffer->Init(rows, cols, rows) != 0) {
        Terminal1 = TSessionTerminal{};
        return false;
    }
    Terminal1.Buffer->AttachEmulator(Terminal1.Emulator.get());
    return true;
}

void DestroyTerminal1()
{
    Terminal1.Buffer.reset();
    Terminal1.Emulator.reset();
}

void ResetSessionTerminalForTests()
{
    Terminal1.Buffer.reset();
    Terminal1.Emulator.reset();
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
