#include "platform/term/ibm3151_emulator.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using pf::TEmulatorCommand;
namespace ecmd = pf::ecmd;

// What one byte produced, with the switches as the buffer would read them while executing it.
struct TEvent
{
    bool Media = false;
    int Mode = 0;
    TEmulatorCommand Cmd;
    pf::TEmulatorSwitches Switches;
};

struct TRun
{
    std::vector<TEvent> Events;  // commands other than Nothing and media-copy reports, in order
    pf::TEmulatorSwitches After;
    bool EmuTypeAlwaysSet = true;
};

TRun Feed(pf::TEmulator& emu, const std::string& bytes)
{
    TRun run;
    emu.OnMediaCopy = [&run](int mode) {
        TEvent e;
        e.Media = true;
        e.Mode = mode;
        run.Events.push_back(e);
    };
    for (unsigned char b : bytes) {
        TEmulatorCommand cmd;
        cmd.EmuType = pf::etNone;
        emu.ProcessChar(b, cmd);
        if (cmd.EmuType != pf::et3151) run.EmuTypeAlwaysSet = false;
        if (cmd.Cmd == ecmd::Nothing) continue;
        TEvent e;
        e.Cmd = cmd;
        e.Switches = emu.Switches;
        run.Events.push_back(e);
    }
    run.After = emu.Switches;
    emu.OnMediaCopy = nullptr;
    return run;
}

TRun Feed(const std::string& bytes, bool gui = false)
{
    auto emu = pf::CreateIbm3151Emulator();
    emu->Switches.ZebrinGUIMode = gui;
    return Feed(*emu, bytes);
}

// Readable form of a command stream: runs of DisplayChar fold into one text line; every other command
// shows the fields that matter for it.
std::vector<std::string> Describe(const TRun& run)
{
    std::vector<std::string> lines;
    std::string text;
    auto flush = [&] {
        if (!text.empty()) lines.push_back("text " + text);
        text.clear();
    };
    for (const TEvent& e : run.Events) {
        if (e.Media) {
            flush();
            lines.push_back("media " + std::to_string(e.Mode));
            continue;
        }
        const TEmulatorCommand& c = e.Cmd;
        if (c.Cmd == ecmd::DisplayChar) {
            if (e.Switches.LineDrawActive)
                text += '{' + std::string(1, static_cast<char>(c.Ch)) + '}';
            else
                text += static_cast<char>(c.Ch);
            continue;
        }
        flush();
        std::string line = std::to_string(c.Cmd);
        switch (c.Cmd) {
        case ecmd::CursorPosition: line += " X=" + std::to_string(c.X) + " Y=" + std::to_string(c.Y); break;
        case ecmd::SetAttributes:
            line += " F=" + std::to_string(c.FColor) + " B=" + std::to_string(c.BColor) +
                    " A=" + std::to_string(c.ExtAttr);
            break;
        case ecmd::EraseDisplay:
        case ecmd::EraseLine:
        case ecmd::InsertChars:
        case ecmd::DeleteChars: line += " X=" + std::to_string(c.X); break;
        case ecmd::InsertLines:
        case ecmd::DeleteLines: line += " Y=" + std::to_string(c.Y); break;
        default: break;
        }
        lines.push_back(line);
    }
    flush();
    return lines;
}

// --- the conformance table

// \E, ^X, \xNN, \s, \\ and \^ to bytes.
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '^' && i + 1 < s.size()) {
            const char n = s[++i];
            out += n == '?' ? '\x7F' : static_cast<char>(n & 0x1F);
        } else if (c == '\\' && i + 1 < s.size()) {
            const char n = s[++i];
            switch (n) {
            case 'E': out += '\x1B'; break;
            case 's': out += ' '; break;
            case 'x':
                out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
                break;
            default: out += n; break;
            }
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(part);
    if (!s.empty() && s.back() == sep) parts.emplace_back();
    return parts;
}

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

int Value(const std::string& v)
{
    if (v.size() == 3 && v.front() == '\'' && v.back() == '\'') return static_cast<unsigned char>(v[1]);
    return std::atoi(v.c_str());
}

int SwitchValue(const pf::TEmulatorSwitches& sw, const std::string& key, bool& known)
{
    known = true;
    if (key == "LineDraw") return sw.LineDrawActive;
    if (key == "UpperHalf") return sw.UpperHalfShift;
    if (key == "Pending") return sw.AttributePending;
    if (key == "ProtectedClear") return sw.ProtectedClear;
    known = false;
    return 0;
}

int FieldValue(const TEvent& e, const std::string& key, bool& known)
{
    known = true;
    const TEmulatorCommand& c = e.Cmd;
    if (key == "Ch") return c.Ch;
    if (key == "X") return c.X;
    if (key == "Y") return c.Y;
    if (key == "FColor") return c.FColor;
    if (key == "BColor") return c.BColor;
    if (key == "ExtAttr") return c.ExtAttr;
    return SwitchValue(e.Switches, key, known);
}

std::string DescribeEvent(const TEvent& e)
{
    if (e.Media) return "media " + std::to_string(e.Mode);
    const TEmulatorCommand& c = e.Cmd;
    return std::to_string(c.Cmd) + " Ch=" + std::to_string(c.Ch) + " X=" + std::to_string(c.X) +
           " Y=" + std::to_string(c.Y) + " FColor=" + std::to_string(c.FColor) +
           " BColor=" + std::to_string(c.BColor) + " ExtAttr=" + std::to_string(c.ExtAttr);
}

// Checks one row; every difference is reported against the row's line.
void CheckRow(int line, const std::string& name, const std::string& input, const std::string& expected)
{
    SCOPED_TRACE("ibm3151.tsv line " + std::to_string(line) + ": " + name);
    std::string bytes = input;
    bool gui = false;
    if (bytes.rfind("{zebrin}", 0) == 0) {
        gui = true;
        bytes.erase(0, 8);
    }
    const TRun run = Feed(Unescape(bytes), gui);
    EXPECT_TRUE(run.EmuTypeAlwaysSet);

    size_t next = 0;
    for (const std::string& rawItem : Split(expected, ';')) {
        const std::string item = Trim(rawItem);
        std::istringstream words(item);
        std::string head;
        words >> head;
        if (head == "none") continue;
        if (head == "after") {
            std::string kv;
            while (words >> kv) {
                const size_t eq = kv.find('=');
                bool known = false;
                const int got = SwitchValue(run.After, kv.substr(0, eq), known);
                EXPECT_TRUE(known) << "unknown switch " << kv;
                EXPECT_EQ(got, Value(kv.substr(eq + 1))) << "after: " << kv;
            }
            continue;
        }
        ASSERT_LT(next, run.Events.size()) << "missing: " << item;
        const TEvent& e = run.Events[next++];
        if (head == "media") {
            int mode = 0;
            words >> mode;
            EXPECT_TRUE(e.Media && e.Mode == mode) << "expected " << item << ", got " << DescribeEvent(e);
            continue;
        }
        ASSERT_FALSE(e.Media) << "expected " << item << ", got " << DescribeEvent(e);
        EXPECT_EQ(e.Cmd.Cmd, Value(head)) << "expected " << item << ", got " << DescribeEvent(e);
        std::string kv;
        while (words >> kv) {
            const size_t eq = kv.find('=');
            ASSERT_NE(eq, std::string::npos) << kv;
            bool known = false;
            const int got = FieldValue(e, kv.substr(0, eq), known);
            EXPECT_TRUE(known) << "unknown field " << kv;
            EXPECT_EQ(got, Value(kv.substr(eq + 1))) << "expected " << item << ", got " << DescribeEvent(e);
        }
    }
    for (; next < run.Events.size(); ++next)
        ADD_FAILURE() << "unexpected: " << DescribeEvent(run.Events[next]);
}

TEST(Ibm3151Conformance, EveryRowOfTheTable)
{
    const std::string path = std::string(SELVANE_TERM_CONFORMANCE_DIR) + "/ibm3151.tsv";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string text;
    int line = 0;
    int rows = 0;
    while (std::getline(in, text)) {
        ++line;
        if (Trim(text).empty() || text[0] == '#') continue;
        const std::vector<std::string> cols = Split(text, '\t');
        ASSERT_GE(cols.size(), 3u) << "line " << line << " needs name, input and expected";
        CheckRow(line, cols[0], cols[1], cols[2]);
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

// The table covers every capability of the terminfo entry that the host sends.
TEST(Ibm3151Conformance, TableNamesEveryHostCapability)
{
    const std::string path = std::string(SELVANE_TERM_CONFORMANCE_DIR) + "/ibm3151.tsv";
    std::ifstream in(path);
    ASSERT_TRUE(in);
    std::vector<std::string> names;
    std::string text;
    while (std::getline(in, text))
        if (!text.empty() && text[0] != '#') names.push_back(Split(text, '\t')[0]);
    const char* caps[] = {"bel",  "blink", "bold",  "clear", "cr",    "cub1", "cud1", "cuf1", "cup",   "cuu1",
                          "dch1", "dl1",   "ed",    "el",    "home",  "ich1", "il1",  "ind",  "invis", "is2",
                          "mc4",  "mc5",   "rev",   "rmacs", "rmcup", "rmso", "rmul", "rs2",  "s0ds",  "s1ds",
                          "sgr",  "sgr0",  "smacs", "smcup", "smso",  "smul", "acsc"};
    for (const char* cap : caps) {
        bool found = false;
        for (const std::string& n : names)
            if (n == cap || n.rfind(std::string(cap) + " ", 0) == 0) found = true;
        EXPECT_TRUE(found) << cap;
    }
}

// --- whole screens

const std::string E = "\x1B";

// ESC Y with the 0-based row and column as the host encodes them.
std::string Cup(int row, int col)
{
    return E + "Y" + static_cast<char>(row + 32) + static_cast<char>(col + 32);
}

// A maintenance form as a 3151 host paints it: clear, a boxed title in the alternate set, labels,
// underlined input fields, a reverse-video message line, and the cursor parked in the first field.
TEST(Ibm3151Screens, FormWithFields)
{
    std::string s;
    s += E + "H" + E + "J";                                                // clear
    s += E + ">A" + Cup(0, 0) + "\xEC\xF1\xF1\xEB" + E + ">B";             // box top
    s += Cup(1, 0) + E + ">A\xF8" + E + ">BID" + E + ">A\xF8" + E + ">B";  // box sides, title
    s += Cup(3, 2) + "Name:" + Cup(3, 8) + E + "4\"a     " + E + "4=b";    // 5 cells underlined
    s += Cup(4, 2) + "City:" + Cup(4, 8) + E + "4\"aLONDON" + E + "4=b";   // a filled field
    s += Cup(23, 0) + E + "4!aF3=Exit" + E + "4@" + E + "I";               // message, rest erased
    s += Cup(3, 8);                                                        // into the first field

    const std::vector<std::string> expected = {
        "2 X=1 Y=1",    "7 X=0",              // clear
        "2 X=1 Y=1",    "text {l}{q}{q}{k}",  // box top
        "2 X=1 Y=2",    "text {x}ID{x}",      // box sides, title
        "2 X=3 Y=4",    "text Name:",
        "2 X=9 Y=4",    "16 F=7 B=0 A=16",
        "text      ",   "16 F=7 B=0 A=0",
        "2 X=3 Y=5",    "text City:",
        "2 X=9 Y=5",    "16 F=7 B=0 A=16",
        "text LONDON",  "16 F=7 B=0 A=0",
        "2 X=1 Y=24",   "16 F=7 B=0 A=2",
        "text F3=Exit", "16 F=7 B=0 A=0",
        "10 X=0",       "2 X=9 Y=4",
    };
    EXPECT_EQ(Describe(Feed(s)), expected);
}

// Editing a list in place: a line is deleted, the rest moves up, a line is inserted at the bottom
// and a character is inserted into a field.
TEST(Ibm3151Screens, InPlaceEditing)
{
    std::string s;
    s += Cup(5, 0) + E + "O";                         // delete line 5
    s += Cup(22, 0) + E + "NNEW ITEM";                // insert a line at 22, write it
    s += Cup(2, 10) + E + "P \b" + E + "Q" + "\r\n";  // ich1 then dch1
    const std::vector<std::string> expected = {
        "2 X=1 Y=6", "45 Y=1", "2 X=1 Y=23", "67 Y=1", "text NEW ITEM", "2 X=11 Y=3", "66 X=1", "text  ",
        "24",        "43 X=1", "22",         "23",
    };
    EXPECT_EQ(Describe(Feed(s)), expected);
}

// A screen printed to the local printer between two redraws: the print data is reported and the
// emulator goes on parsing after it (the transparent-print handler takes the bytes in between).
TEST(Ibm3151Screens, TransparentPrintAroundAScreen)
{
    const TRun run = Feed(E + "H" + E + "J" + "\x10\x12" + "\x10\x14" + Cup(0, 0) + "OK");
    const std::vector<std::string> expected = {"2 X=1 Y=1", "7 X=0",     "media 5",
                                               "media 4",   "2 X=1 Y=1", "text OK"};
    EXPECT_EQ(Describe(run), expected);
}

// The ANSI-family sequences that the host applications send to every terminal, mixed into a 3151
// screen: the tunnel opens and closes, the colours of an ANSI SGR stay with later 3151 attributes.
TEST(Ibm3151Screens, MixedWithAnsiStyleSequences)
{
    const TRun run =
        Feed(E + "[85;3i" + E + "[86;1i" + E + "[1;33;44m" + Cup(0, 0) + "Hi" + E + "4\"a!" + E + "[0m");
    const std::vector<std::string> expected = {"media 853", "media 342",     "16 F=3 B=4 A=4",
                                               "2 X=1 Y=1", "text Hi",       "16 F=3 B=4 A=20",
                                               "text !",    "16 F=7 B=0 A=0"};
    EXPECT_EQ(Describe(run), expected);
}

// --- state across calls

TEST(Ibm3151Emulator, ReportsItsType)
{
    EXPECT_EQ(pf::CreateIbm3151Emulator()->Type(), pf::et3151);
}

TEST(Ibm3151Emulator, ResetReturnsToPowerOnStateButKeepsGuiMode)
{
    auto emu = pf::CreateIbm3151Emulator();
    emu->Switches.ZebrinGUIMode = true;
    Feed(*emu, "\x1B[12m\x1B[?6h\x1B>A\x1B\x34!a\x1B[31m\x1BY");  // ends inside a cursor address
    emu->Reset();
    EXPECT_TRUE(emu->Switches.ZebrinGUIMode);
    EXPECT_FALSE(emu->Switches.LineDrawActive);
    EXPECT_FALSE(emu->Switches.UpperHalfShift);
    EXPECT_FALSE(emu->Switches.ProtectedClear);
    EXPECT_FALSE(emu->Switches.AttributePending);

    // Ground state, default rendition, normal set: the bytes are text again.
    const TRun run = Feed(*emu, std::string("\xF1") + "A");
    ASSERT_EQ(run.Events.size(), 2u);
    EXPECT_EQ(run.Events[0].Cmd.Ch, 0xF1);
    EXPECT_EQ(run.Events[1].Cmd.Ch, 'A');
    EXPECT_EQ(run.Events[1].Cmd.FColor, 7);
    EXPECT_EQ(run.Events[1].Cmd.BColor, 0);
    EXPECT_EQ(run.Events[1].Cmd.ExtAttr, 0);
}

// A sequence split anywhere between two received blocks gives the same commands.
TEST(Ibm3151Emulator, SequencesSurviveBlockBoundaries)
{
    const std::string s = "\x1BY\x25\x2A\x1B\x34\"a\x1B[1;31m\x10\x12\x1B>A\xF1";
    const std::vector<std::string> whole = Describe(Feed(s));
    for (size_t cut = 1; cut < s.size(); ++cut) {
        auto emu = pf::CreateIbm3151Emulator();
        TRun a = Feed(*emu, s.substr(0, cut));
        const TRun b = Feed(*emu, s.substr(cut));
        a.Events.insert(a.Events.end(), b.Events.begin(), b.Events.end());
        EXPECT_EQ(Describe(a), whole) << "cut at " << cut;
    }
}

// Each command carries the rendition in force, so a buffer that only looks at DisplayChar still
// writes the right cells.
TEST(Ibm3151Emulator, DisplayCharCarriesCurrentRendition)
{
    const TRun run = Feed("\x1B[32;41m\x1B\x34\"aX");
    ASSERT_EQ(run.Events.size(), 3u);
    const TEmulatorCommand& x = run.Events[2].Cmd;
    EXPECT_EQ(x.Cmd, ecmd::DisplayChar);
    EXPECT_EQ(x.FColor, 2);
    EXPECT_EQ(x.BColor, 1);
    EXPECT_EQ(x.ExtAttr, pf::AttrUnderline);
}

// --- robustness

bool IsKnownCommand(unsigned char c)
{
    static const unsigned char known[] = {
        ecmd::Nothing,       ecmd::DisplayChar,    ecmd::CursorPosition, ecmd::CursorUp,
        ecmd::CursorDown,    ecmd::CursorRight,    ecmd::CursorLeft,     ecmd::EraseDisplay,
        ecmd::EraseLine,     ecmd::SetMode,        ecmd::SetAttributes,  ecmd::DeviceStatusReport,
        ecmd::HorizontalTab, ecmd::CarriageReturn, ecmd::LineFeed,       ecmd::Backspace,
        ecmd::Bell,          ecmd::BackTab,        ecmd::Identify,       ecmd::DeleteChars,
        ecmd::DeleteLines,   ecmd::SetTabStop,     ecmd::InsertChars,    ecmd::InsertLines,
        ecmd::TerminalReset, ecmd::ResetMode,      ecmd::TabClear,       ecmd::AutoWrapOn,
        ecmd::AutoWrapOff,   ecmd::Columns132,     ecmd::Columns80,
    };
    for (unsigned char k : known)
        if (k == c) return true;
    return false;
}

void ExpectValid(const TEmulatorCommand& cmd)
{
    ASSERT_TRUE(IsKnownCommand(cmd.Cmd)) << int(cmd.Cmd);
    ASSERT_EQ(cmd.EmuType, pf::et3151);
    ASSERT_EQ(cmd.OtherLength, 0);
    if (cmd.Cmd == ecmd::SetAttributes || cmd.Cmd == ecmd::TerminalReset) {
        ASSERT_LT(cmd.FColor, 16);
        ASSERT_LT(cmd.BColor, 16);
    }
}

TEST(Ibm3151Robustness, RandomBytesGiveOnlyValidCommands)
{
    std::mt19937 rng(3151);
    // Random binary, and random draws from the bytes the parser cares about, which reach deep states.
    const std::string interesting =
        "\x1B\x10\x12\x14\x18\x1A\x00Y4>< ![;?0123456789aAbBhilmnHJK\xF1\x7F\xFF"s;
    auto emu = pf::CreateIbm3151Emulator();
    emu->Switches.ZebrinGUIMode = true;
    int media = 0;
    emu->OnMediaCopy = [&media](int) { ++media; };
    TEmulatorCommand cmd;
    for (int round = 0; round < 200000; ++round) {
        const unsigned char b = (round / 50000) % 2 == 0
                                    ? static_cast<unsigned char>(rng())
                                    : static_cast<unsigned char>(interesting[rng() % interesting.size()]);
        emu->ProcessChar(b, cmd);
        ExpectValid(cmd);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(media, 0);
}

// Every byte in every state: each prefix of a sequence followed by each of the 256 bytes.
TEST(Ibm3151Robustness, EveryByteAfterEveryPrefix)
{
    const char* prefixes[] = {"",      "\x1B",  "\x1BY", "\x1BY!", "\x1BP", "\x1B\x34", "\x1B\x34!", "\x1B>",
                              "\x1B<", "\x1B ", "\x1B!", "\x1B!9", "\x1B[", "\x1B[?",   "\x1B[12;",  "\x10"};
    for (const char* prefix : prefixes) {
        for (int b = 0; b < 256; ++b) {
            auto emu = pf::CreateIbm3151Emulator();
            TEmulatorCommand cmd;
            for (const char* p = prefix; *p; ++p)
                emu->ProcessChar(static_cast<unsigned char>(*p), cmd);
            emu->ProcessChar(static_cast<unsigned char>(b), cmd);
            ExpectValid(cmd);
            // Whatever the byte did, the parser is back where "A" is text or inside a sequence that a
            // CAN ends: CAN then "A" always shows the A.
            emu->ProcessChar(0x18, cmd);
            emu->ProcessChar('A', cmd);
            EXPECT_EQ(cmd.Cmd, ecmd::DisplayChar) << "prefix " << prefix << " byte " << b;
            EXPECT_EQ(cmd.Ch, 'A');
        }
    }
}

// Endless parameters and endless attribute bytes neither grow anything nor keep the parser stuck.
TEST(Ibm3151Robustness, LongSequencesEnd)
{
    const struct
    {
        std::string Body;
        unsigned char Final;
    } cases[] = {
        {"\x1B[" + std::string(100000, '9'), 'H'},
        {"\x1B[" + std::string(100000, ';'), 'm'},
        {"\x1B\x34" + std::string(100000, '!'), 'a'},
        {"\x1B!" + std::string(100000, '9'), 'N'},
    };
    for (const auto& c : cases) {
        auto emu = pf::CreateIbm3151Emulator();
        const TRun run = Feed(*emu, c.Body + static_cast<char>(c.Final) + "Z");
        ASSERT_FALSE(run.Events.empty());
        EXPECT_EQ(run.Events.back().Cmd.Cmd, ecmd::DisplayChar);
        EXPECT_EQ(run.Events.back().Cmd.Ch, 'Z');
    }
}

}  // namespace
