// replay: feeds a recorded host stream through the receive road without a window. By default it prints
// the screen a user would see (replay_screen.h), with --fields followed by what the screen recognisers
// found on it (replay_fields.h); with --commands it lists what the emulator told the
// terminal buffer instead.
#pragma once

#include "platform/term/emulator.h"

#include <cstddef>
#include <iosfwd>
#include <string>

namespace replay {

struct TOptions
{
    pf::TEmuType Emulation = pf::etANSI;
    std::string InputPath;  // empty or "-": standard input
    bool Fold = true;       // runs of DisplayChar as one text line
    bool Help = false;
    bool Commands = false;  // the command listing instead of the screen
    int Rows = 25;
    int Cols = 80;
    std::string IniPath;  // the family switches
    bool Fields = false;  // the recognisers' fields, boxes and lines after the screen
};

extern const char* const UsageText;

// False with a message for an unknown option, a missing value or an unknown emulation.
bool ParseArguments(int argc, const char* const* argv, TOptions& options, std::string& error);

// The whole stream from the file, or from standard input; false with a message when it cannot be read.
bool ReadInput(const std::string& path, std::string& bytes, std::string& error);

// What a replay reports, in stream order.
class TSink
{
public:
    virtual ~TSink() = default;
    // A command that is not Nothing, with the switches as the buffer would read them while executing it.
    virtual void Command(const pf::TEmulatorCommand& cmd, const pf::TEmulatorSwitches& switches) = 0;
    virtual void MediaCopy(int mode) = 0;
    virtual void Finish() = 0;
};

// One line per command (format in UsageText).
class TCommandListing final : public TSink
{
public:
    TCommandListing(std::ostream& out, bool fold) : Out(out), Fold(fold) {}
    void Command(const pf::TEmulatorCommand& cmd, const pf::TEmulatorSwitches& switches) override;
    void MediaCopy(int mode) override;
    void Finish() override;

private:
    void FlushText();

    std::ostream& Out;
    bool Fold;
    std::string Text;       // the DisplayChar run not yet printed
    std::string TextFlags;  // the switches that run was shown with
};

void Replay(const std::string& bytes, pf::TEmulator& emu, TSink& sink);

}  // namespace replay
