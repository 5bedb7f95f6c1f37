// replay: feeds a recorded host stream through the receive road without a window. By default it prints
// the screen a user would see (replay_screen.h), with --fields followed by what the screen recognisers
// found on it (replay_fields.h); with --commands it lists what the emulator told the
// terminal buffer instead.
#pragma once

#include "platform/term/emulator.h"

#include <cstddef>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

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

// The stream from the file, or from standard input, read a piece at a time: the replay's memory does not
// grow with the stream's length.
class TInput
{
public:
    TInput() = default;
    ~TInput();
    TInput(const TInput&) = delete;
    TInput& operator=(const TInput&) = delete;

    // False with a message when the file cannot be opened.
    bool Open(const std::string& path, std::string& error);
    // The next piece in piece (empty at the end of the stream); false with a message when it cannot be
    // read.
    bool Next(std::string_view& piece, std::string& error);

private:
    std::FILE* File = nullptr;
    bool Owned = false;
    std::string Path;
    std::vector<char> Buffer;
};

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

// The whole input through the emulator; false with a message when it cannot be read.
bool Replay(TInput& input, pf::TEmulator& emu, TSink& sink, std::string& error);

}  // namespace replay
