/*
 * Parses the command line, reads the recorded stream in pieces and turns emulator commands into a
 * text listing. Replay pulls pieces from TInput, gives each byte to the emulator and passes the
 * resulting commands to a TSink. TCommandListing is the sink used here; it holds back a run of
 * characters until something else arrives, so every other report has to flush that run first to
 * keep stream order. Finish must come last, or a closing run would be lost.
 */
#include "replay.h"

#include "emulator_commands.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <stdexcept>

namespace replay {

const char* const UsageText =
    R"(usage: replay [--emulation ansi|vt100|scoansi|ibm3151] [--rows N] [--cols N] [--ini FILE]
              [--fields | --commands [--no-fold]] [FILE | -]

Feeds the host byte stream in FILE (standard input when FILE is missing or "-") through the emulator,
the terminal buffer and the current-screen refresh, and prints the screen model:

  ROWS lines                each row as text, exactly as many characters as there are columns, trailing
                            blanks kept, code page 437 shown as UTF-8
  cursor ROW,COL            the cursor, 1-based
  colours HH                the colour byte (background x 16 + foreground, hex) most cells have
  ROW: RUNS                 for each row with other colours: runs FROM-TO=HH, or COL=HH for one cell
  xattrs                    the extended attributes:
  ROW: RUNS                 for each row with any: runs FROM-TO=LETTERS, one letter per bit: b blink,
                            I inverse, B bold, h hidden, u underline, x y z the bits 32, 64, 128

With --fields the screen recognisers then run over that screen, with the settings of the --ini file, and
their results follow, rows and columns 1-based:

  field ROW COL LEN         each entry of the input-field table, in table order
  box TOP LEFT BOTTOM RIGHT each drawn box (sub-window) found
  line ROW COL LEN          each run of hyphens taken as a drawn line

With --commands it prints, in stream order, one line per command record that is not Nothing:

  CODE NAME FIELDS          e.g. "2 CursorPosition X=10 Y=5", "16 SetAttributes FColor=1 BColor=4 ExtAttr=4"
                            (SetAttributes of scoansi also shows X/Y, the clear colours); only the
                            fields that carry the command's parameters are shown
  1 DisplayChar Ch=65 'A'   one character (with --no-fold)
  text "..."                a run of DisplayChar, folded (the default): printable ASCII as is, \" and
                            \\ escaped, other bytes as \xNN
  media-copy Mode=N         the emulator reported a media-copy sequence (5/4 transparent print on/off,
                            85 + 256 * type opens the data tunnel, 342 closes it)

A DisplayChar line or text run shown with the line-drawing set or the upper-half shift active ends in
" line-draw" or " upper-half"; a change of either starts a new text run.

Options:
  --emulation NAME   ansi (default), vt100, scoansi or ibm3151
  --rows N           screen rows, 1 to 25 shown (default 25)
  --cols N           screen columns, 1 to 132 (default 80)
  --ini FILE         a configuration file whose host-family switches the screen refresh applies,
                     and whose terminal options (destructive back-space, automatic wrap) the terminal
                     takes as the program's does
  --fields           after the screen, the input fields, drawn boxes and drawn lines found on it
  --commands         the command listing instead of the screen
  --no-fold          with --commands: one line per DisplayChar
  --help             this text

Exit status: 0 done, 2 a bad option or an unreadable file.
)";

namespace {

struct TEmulationName
{
    const char* Name;
    pf::TEmuType Type;
};
// Names are matched exactly, in lower case. A new entry also needs adding to the usage text and to
// the two messages in ParseArguments that list the names.
const TEmulationName EmulationNames[] = {
    {"ansi", pf::etANSI},
    {"vt100", pf::etVT100},
    {"scoansi", pf::etSCO},
    {"ibm3151", pf::et3151},
};

// Each word brings its own leading blank, so the result can be appended to a line as it is; it is
// empty when neither switch is on.
std::string Flags(const pf::TEmulatorSwitches& switches)
{
    std::string flags;
    if (switches.LineDrawActive) flags += " line-draw";
    if (switches.UpperHalfShift) flags += " upper-half";
    return flags;
}

// Escaping the quote and the backslash keeps the listing unambiguous: byte 0x1B prints as \x1B,
// while a typed backslash prints as two.
void AppendEscaped(std::string& out, unsigned char c)
{
    if (c == '"' || c == '\\') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
    } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
    }
}

}  // namespace

// Works from left to right over the defaults in TOptions, so a repeated option takes its last
// value. The first error stops the parse, with the options before it already stored. --help only
// sets a flag, so a bad option beside it still fails.
bool ParseArguments(int argc, const char* const* argv, TOptions& options, std::string& error)
{
    bool haveInput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
        } else if (arg == "--no-fold") {
            options.Fold = false;
        } else if (arg == "--commands") {
            options.Commands = true;
        } else if (arg == "--fields") {
            options.Fields = true;
        } else if (arg == "--rows" || arg == "--cols" || arg == "--ini") {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // The next argument is taken as the value whatever it looks like: "--ini --fields"
            // names a file called --fields.
            const std::string value = argv[++i];
            if (arg == "--ini") {
                options.IniPath = value;
                continue;
            }
            int n = 0;
            std::size_t used = 0;
            try {
                n = std::stoi(value, &used);
            } catch (const std::exception&) {
                // Text without a number makes stoi throw. For an empty value, 0 characters used
                // equals its size, and it is n = 0 that gets it refused below.
                used = 0;
            }
            const int most = arg == "--rows" ? 255 : 132;
            // Comparing the characters used with the whole length refuses trailing text: "25x"
            // uses 2 of 3.
            if (used != value.size() || n < 1 || n > most) {
                error = arg + " needs a number from 1 to " + std::to_string(most) + ": " + value;
                return false;
            }
            (arg == "--rows" ? options.Rows : options.Cols) = n;
        } else if (arg == "--emulation" || arg.rfind("--emulation=", 0) == 0) {
            std::string name;
            if (arg == "--emulation") {
                if (i + 1 >= argc) {
                    error = "--emulation needs a value: ansi, vt100, scoansi or ibm3151";
                    return false;
                }
                name = argv[++i];
            } else {
                // The prefix "--emulation=" is 12 characters long, so "--emulation=vt100" leaves
                // "vt100". This is the only option that accepts the form with an equals sign.
                name = arg.substr(12);
            }
            bool found = false;
            for (const TEmulationName& e : EmulationNames)
                if (name == e.Name) {
                    options.Emulation = e.Type;
                    found = true;
                }
            if (!found) {
                error = "unknown emulation \"" + name + "\": ansi, vt100, scoansi or ibm3151";
                return false;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (haveInput) {
            error = "only one input file: " + arg;
            return false;
        } else {
            // A lone "-" arrives here too, because the unknown-option test asks for more than one
            // character; TInput::Open takes it as standard input.
            options.InputPath = arg;
            haveInput = true;
        }
    }
    // Checked after the loop, so the order of the two options does not matter. The recognisers
    // need the screen, which the command listing does not build.
    if (options.Fields && options.Commands) {
        error = "--fields and --commands do not go together";
        return false;
    }
    return true;
}

TInput::~TInput()
{
    // Standard input is never marked as owned, so it is left open.
    if (File && Owned) std::fclose(File);
}

bool TInput::Open(const std::string& path, std::string& error)
{
    // Sized once to 65536 bytes and reused for every piece.
    Buffer.resize(std::size_t(1) << 16);
    if (path.empty() || path == "-") {
        File = stdin;
        Path = "standard input";
        return true;
    }
    Path = path;
    std::error_code ec;
    // A folder is refused first, because fopen can succeed on one and fail only when it is read.
    // With the error code, a missing path does not throw but goes on to fopen, which fails.
    if (std::filesystem::is_directory(path, ec) || !(File = std::fopen(path.c_str(), "rb"))) {
        error = "cannot read " + path;
        return false;
    }
    Owned = true;
    return true;
}

// The piece is a view into Buffer and holds only until the next call, which overwrites it. Without
// an open file the stream counts as empty.
bool TInput::Next(std::string_view& piece, std::string& error)
{
    piece = {};
    if (!File) return true;
    const std::size_t n = std::fread(Buffer.data(), 1, Buffer.size(), File);
    // Zero bytes mean either the end or a failure, and ferror tells them apart. A read that fails
    // after some bytes still hands those over.
    if (n == 0 && std::ferror(File)) {
        error = "cannot read " + Path;
        return false;
    }
    piece = std::string_view(Buffer.data(), n);
    return true;
}

// With folding on, a DisplayChar only adds to the pending run. Any other command prints that run
// and then its own line, with the fields chosen by the mask from the command table.
void TCommandListing::Command(const pf::TEmulatorCommand& cmd, const pf::TEmulatorSwitches& switches)
{
    const std::string flags = Flags(switches);
    if (cmd.Cmd == pf::ecmd::DisplayChar && Fold) {
        // One run has one set of flags. The new flags are stored after the flush, since FlushText
        // clears them.
        if (!Text.empty() && flags != TextFlags) FlushText();
        TextFlags = flags;
        AppendEscaped(Text, cmd.Ch);
        return;
    }
    // Keeps the text ahead of the command that followed it; does nothing when no run is pending.
    FlushText();

    const pf::emucheck::TCommandInfo* info = pf::emucheck::FindCommand(cmd.Cmd);
    Out << int(cmd.Cmd) << ' ' << (info ? info->Name : "Unknown");
    // A code without a table entry still prints its character and position.
    const unsigned fields = info ? info->Fields : pf::emucheck::fCh | pf::emucheck::fX | pf::emucheck::fY;
    if (fields & pf::emucheck::fCh) {
        Out << " Ch=" << int(cmd.Ch);
        if (cmd.Ch >= 0x20 && cmd.Ch < 0x7F) Out << " '" << static_cast<char>(cmd.Ch) << '\'';
    }
    if (fields & pf::emucheck::fColours)
        Out << " FColor=" << int(cmd.FColor) << " BColor=" << int(cmd.BColor)
            << " ExtAttr=" << int(cmd.ExtAttr);
    // For this emulation the command also carries the clear colours in X and Y, so both are shown
    // even if the mask leaves them out.
    const bool scoClear = cmd.Cmd == pf::ecmd::SetAttributes && cmd.EmuType == pf::etSCO;
    if ((fields & pf::emucheck::fX) || scoClear) Out << " X=" << int(cmd.X);
    if ((fields & pf::emucheck::fY) || scoClear) Out << " Y=" << int(cmd.Y);
    if (fields & pf::emucheck::fOther) {
        std::string text;
        // Goes by the stored length, so a zero byte inside the text is printed as \x00 and does
        // not end it.
        for (int i = 0; i < cmd.OtherLength; ++i)
            AppendEscaped(text, static_cast<unsigned char>(cmd.Other[i]));
        Out << " \"" << text << '"';
    }
    if (fields & pf::emucheck::fCh) Out << flags;
    Out << '\n';
}

void TCommandListing::MediaCopy(int mode)
{
    // The report comes through a callback rather than as a command, so it has to flush the pending
    // run itself.
    FlushText();
    Out << "media-copy Mode=" << mode << '\n';
}

void TCommandListing::Finish()
{
    FlushText();
    Out.flush();
}

// Prints the pending run, for example text "AB" line-draw, and resets it. An empty run prints
// nothing, so callers need not check first.
void TCommandListing::FlushText()
{
    if (Text.empty()) return;
    Out << "text \"" << Text << '"' << TextFlags << '\n';
    Text.clear();
    TextFlags.clear();
}

// Connects input, emulator and sink for one pass over the stream. The command record is reused for
// every byte, so a sink that wants to keep one must copy it.
bool Replay(TInput& input, pf::TEmulator& emu, TSink& sink, std::string& error)
{
    emu.OnMediaCopy = [&sink](int mode) { sink.MediaCopy(mode); };
    pf::TEmulatorCommand cmd;
    bool read = true;
    // Ends on an empty piece or a failed read; the variable read remembers which, and becomes the
    // result.
    for (std::string_view piece; (read = input.Next(piece, error)) && !piece.empty();)
        for (unsigned char b : piece) {
            emu.ProcessChar(b, cmd);
            // A byte in the middle of a control sequence yields Nothing and is not reported.
            if (cmd.Cmd != pf::ecmd::Nothing) sink.Command(cmd, emu.Switches);
        }
    // The callback refers to the sink, and the emulator belongs to the caller and may outlive it,
    // so the callback is removed.
    emu.OnMediaCopy = nullptr;
    // Called after a failed read as well, so whatever came before the failure is still printed.
    sink.Finish();
    return read;
}

}  // namespace replay
