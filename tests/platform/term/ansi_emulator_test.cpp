/*
 * Drives the ANSI, VT100 and SCO emulators byte by byte and compares the commands, media-copy
 * reports and switches they give with expected values. Most tests build an emulator with
 * CreateAnsiFamilyEmulator, write their input in an escape notation that Decode turns into bytes,
 * and pass it through Record, which returns an ordered list of events. The conformance tests check
 * those events against tab-separated tables on disk, one fresh emulator per row, and the stream
 * tests turn them into a transcript compared as a single string. The later tests cover the
 * factory, reset, listeners and record reuse directly, then feed random and oversized input under
 * a general well-formedness check. One test also requires block feeding to match byte-by-byte
 * feeding exactly.
 */
#include "platform/term/ansi_emulator.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
namespace {

// ---------------------------------------------------------------------------------------------------
// Recording double: every command that is not Nothing and every media-copy report, in order, with the
// switches as the byte left them.

struct TEvent
{
    // Tells which half of the event counts: when true only Mode is filled in and Cmd and Switches
    // keep their defaults, when false Mode stays 0.
    bool MediaCopy = false;
    int Mode = 0;
    TEmulatorCommand Cmd;
    // A copy, not a reference, so a later byte that flips a switch does not alter events already
    // recorded.
    TEmulatorSwitches Switches;
};

// Takes over OnMediaCopy for the length of the call and clears it at the end, so a listener the
// caller had set is gone afterwards. Parser state is left in the emulator, which lets a test feed
// one stream in several calls.
std::vector<TEvent> Record(TEmulator& emu, std::string_view bytes)
{
    std::vector<TEvent> events;
    // The report arrives while ProcessChar is still running, so it lands in the list ahead of a
    // command given by the same byte.
    emu.OnMediaCopy = [&events](int mode) {
        TEvent e;
        e.MediaCopy = true;
        e.Mode = mode;
        events.push_back(e);
    };
    for (char c : bytes) {
        TEmulatorCommand cmd;
        // The cast keeps bytes from 0x80 up positive where char is signed.
        emu.ProcessChar(static_cast<unsigned char>(c), cmd);
        if (cmd.Cmd != ecmd::Nothing) events.push_back({false, 0, cmd, emu.Switches});
    }
    // The lambda holds a reference to the local vector, so it must not outlive this call.
    emu.OnMediaCopy = nullptr;
    return events;
}

// "\E[5;10H", "^G", "\x9b": the notation of the conformance tables.
bool Decode(std::string_view text, std::string& out)
{
    // On a false return, out holds whatever was decoded before the bad spot.
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '^') {
            if (++i >= text.size()) return false;
            // Masking with 0x1F gives the control code: G is 0x47, so ^G becomes 0x07, and ^N
            // becomes 0x0E. The question mark needs its own case because the mask would turn it
            // into 0x1F and not DEL.
            out += text[i] == '?' ? '\x7f' : static_cast<char>(text[i] & 0x1F);
        } else if (c == '\\') {
            if (++i >= text.size()) return false;
            switch (text[i]) {
            case 'E':
            case 'e': out += '\x1b'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            case '^': out += '^'; break;
            case 'x':
                // Takes exactly two hex digits, unlike a C++ literal, which reads on as long as
                // digits follow. So "\xcdb" in a table is the byte 0xCD and then the letter b.
                if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                    !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                    return false;
                out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
                // Skips the two digits; the loop's own increment then steps past the last of them.
                i += 2;
                break;
            // An unknown escape fails the whole text, so a typing slip in a table shows up as an
            // error and not as odd input.
            default: return false;
            }
        } else {
            out += c;
        }
    }
    return true;
}

// Makes bytes readable for failure messages and transcripts. A caret is copied as it is, so the
// result is meant for comparing and reading, not for passing back through Decode.
std::string Escaped(std::string_view bytes)
{
    std::string s;
    char hex[8];
    for (char c : bytes) {
        // Without this cast a signed char such as 0xC9 would be negative, count as below 0x20 and
        // print with leading ff digits.
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1b) {
            s += "\\E";
        } else if (b < 0x20 || b >= 0x7f || b == '\\') {
            std::snprintf(hex, sizeof hex, "\\x%02x", b);
            s += hex;
        } else {
            s += c;
        }
    }
    return s;
}

// Uses the key names of the tables' third column, so the "got" text of a failure can be compared
// field by field with the row. Ch is printed as a number here, while a row may also write it as a
// quoted character.
std::string Describe(const TEvent& e)
{
    if (e.MediaCopy) return "MC=" + std::to_string(e.Mode);
    const TEmulatorCommand& c = e.Cmd;
    std::ostringstream s;
    s << int(c.Cmd) << " Ch=" << int(c.Ch) << " X=" << int(c.X) << " Y=" << int(c.Y) << " F=" << int(c.FColor)
      << " B=" << int(c.BColor) << " A=" << int(c.ExtAttr);
    // Left out when empty, so only commands that carry text show it.
    if (c.OtherLength > 0) s << " Other=" << Escaped(std::string_view(c.Other, c.OtherLength));
    return s.str();
}

// Keeps empty parts: "a||b" gives three parts and an empty text gives one empty part. The column
// positions of a table row depend on this.
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // For the last part the length is npos, which substr takes as "up to the end". A separator
        // at the very end leaves start equal to the size, which is still valid and gives an empty
        // part.
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Unlike Split, this drops empty pieces and accepts any white space, so the blanks around a "|" in
// the commands column do no harm.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Accepts unsigned decimal digits only, and leaves value alone when it returns false.
bool ToInt(const std::string& text, int& value)
{
    // Nine digits is the limit because 999999999 still fits a 32-bit int, while ten digits could
    // make std::stoi throw.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// One expected item of column 3 against one recorded event; the mismatch, or empty.
std::string Mismatch(const std::string& expected, const TEvent& e)
{
    // Only the fields an item names are compared. An item with just a command number accepts
    // whatever X, Y, colours and attributes came with it.
    const std::vector<std::string> words = Words(expected);
    // Reached when a row has two bars with nothing between them, since Split passes the empty part
    // on.
    if (words.empty()) return "empty item";
    int number = 0;
    // Searching backwards from position 0 is a prefix test. It must come before ToInt, which would
    // reject "MC=5" as a bad command.
    if (words[0].rfind("MC=", 0) == 0) {
        if (!ToInt(words[0].substr(3), number)) return "bad mode " + words[0];
        if (!e.MediaCopy || e.Mode != number) return "not " + words[0];
        return {};
    }
    if (!ToInt(words[0], number)) return "bad command " + words[0];
    // A report holds a default command, so the MediaCopy flag is tested as well; otherwise a
    // report could match an item by accident.
    if (e.MediaCopy || e.Cmd.Cmd != number) return "not command " + words[0];
    for (size_t i = 1; i < words.size(); ++i) {
        // Splits at the first equals sign only, so the value after it may contain more of them.
        const size_t eq = words[i].find('=');
        if (eq == std::string::npos) return "bad field " + words[i];
        const std::string key = words[i].substr(0, eq);
        const std::string value = words[i].substr(eq + 1);
        // The value goes through Decode, as the input column does. The item was already cut at
        // bars and white space, so those characters have to be written as \x7c and \x20 inside
        // Other.
        if (key == "Other") {
            std::string text;
            if (!Decode(value, text)) return "bad text " + value;
            if (std::string(e.Cmd.Other, e.Cmd.OtherLength) != text) return "Other differs";
            continue;
        }
        int want = 0;
        // A quoted single character stands for its byte value: 'A' means 65. A blank cannot be
        // written this way because Words has split the item there, so a row uses Ch=32.
        if (value.size() == 3 && value[0] == '\'' && value[2] == '\'')
            want = static_cast<unsigned char>(value[1]);
        else if (!ToInt(value, want))
            return "bad value " + words[i];
        int got = -1;
        if (key == "Ch")
            got = e.Cmd.Ch;
        else if (key == "X")
            got = e.Cmd.X;
        else if (key == "Y")
            got = e.Cmd.Y;
        else if (key == "F")
            got = e.Cmd.FColor;
        else if (key == "B")
            got = e.Cmd.BColor;
        else if (key == "A")
            got = e.Cmd.ExtAttr;
        else
            return "unknown field " + key;
        // Stops at the first field that differs and reports the value received; the caller's
        // message prints the whole expected item beside it.
        if (got != want) return key + " is " + std::to_string(got);
    }
    return {};
}

// Checks the listed switches only, and "-" checks none of them. The result is empty when
// everything listed agrees.
std::string SwitchMismatch(const std::string& expected, const TEmulatorSwitches& sw)
{
    if (expected == "-") return {};
    for (const std::string& w : Words(expected)) {
        const size_t eq = w.find('=');
        if (eq == std::string::npos) return "bad switch " + w;
        const std::string key = w.substr(0, eq);
        // Only the text "1" means on; whatever else follows the equals sign is read as off.
        const bool want = w.substr(eq + 1) == "1";
        bool got = false;
        if (key == "LD")
            got = sw.LineDrawActive;
        else if (key == "UH")
            got = sw.UpperHalfShift;
        else if (key == "PC")
            got = sw.ProtectedClear;
        else if (key == "AP")
            got = sw.AttributePending;
        else
            return "unknown switch " + key;
        if (got != want) return key + " is " + (got ? "1" : "0");
    }
    return {};
}

struct TRow
{
    // Counted from 1 over the whole file, including skipped lines, so that the trace points at the
    // right place in an editor.
    int Line = 0;
    // Name, input, expected commands and expected switches, in that order. Further columns are
    // allowed and not looked at.
    std::vector<std::string> Columns;
};

// A file that cannot be opened gives an empty list and no error here, which is why the row test
// asserts that there are rows.
std::vector<TRow> LoadTable(const std::string& name)
{
    std::ifstream in(std::string(SELVANE_TERM_CONFORMANCE_DIR) + "/" + name);
    std::vector<TRow> rows;
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        // Counts before the skip below, or comments and blank lines would shift the numbers of all
        // later rows.
        ++line;
        if (text.empty() || text[0] == '#') continue;
        rows.push_back({line, Split(text, '\t')});
    }
    return rows;
}

struct TTable
{
    // Names the table to load and, cut at the dot, the test instance, so the part before the dot
    // has to be valid in a test name.
    const char* File;
    // Used twice: to build the emulator, and as the EmuType that each recorded command must carry.
    TEmuType Kind;
    // The capabilities of the terminfo entry that a host sends (keys left out): each needs a row.
    std::vector<std::string> Capabilities;
};

// A capability added to a list here needs a row whose name column starts with that word, or
// EveryHostCapabilityHasARow fails.
const TTable Tables[] = {
    {"vt100.tsv", etVT100, {"acsc",  "bel",  "blink", "bold", "clear", "cr",   "csr", "cub", "cub1", "cud",
                            "cud1",  "cuf",  "cuf1",  "cup",  "cuu",   "cuu1", "ed",  "el",  "el1",  "enacs",
                            "home",  "ht",   "hts",   "ind",  "mc0",   "mc4",  "mc5", "rc",  "rev",  "ri",
                            "rmacs", "rmam", "rmkx",  "rmso", "rmul",  "rs2",  "sc",  "sgr", "sgr0", "smacs",
                            "smam",  "smkx", "smso",  "smul", "tbc",   "u6",   "u7",  "u8",  "u9"}},
    {"ansi.tsv", etANSI, {"acsc",  "bel",  "blink", "bold", "cbt",   "clear", "cr",    "cub",  "cub1",
                          "cud",   "cud1", "cuf",   "cuf1", "cup",   "cuu",   "cuu1",  "dch",  "dch1",
                          "dl",    "dl1",  "ech",   "ed",   "el",    "el1",   "home",  "hpa",  "ht",
                          "hts",   "ich",  "il",    "il1",  "ind",   "indn",  "invis", "mc4",  "mc5",
                          "nel",   "op",   "rep",   "rev",  "rin",   "rmacs", "rmpch", "rmso", "rmul",
                          "s0ds",  "s1ds", "s2ds",  "s3ds", "setab", "setaf", "sgr",   "sgr0", "smacs",
                          "smpch", "smso", "smul",  "tbc",  "u6",    "u7",    "u8",    "u9",   "vpa"}},
    {"scoansi.tsv", etSCO, {"acsc", "bel",   "blink", "bold", "cbt",   "civis", "clear", "cnorm", "cub",
                            "cub1", "cud",   "cud1",  "cuf",  "cuf1",  "cup",   "cuu",   "cuu1",  "cvvis",
                            "dch",  "dch1",  "dispc", "dl",   "dl1",   "ed",    "el",    "el1",   "home",
                            "ht",   "hts",   "ich",   "ich1", "il",    "il1",   "ind",   "indn",  "invis",
                            "op",   "rc",    "rev",   "ri",   "rin",   "rmacs", "rmam",  "rmso",  "rmul",
                            "sc",   "setab", "setaf", "sgr0", "smacs", "smam",  "smso",  "smul"}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TTable. Without it, failure messages would show the parameter as raw bytes.
void PrintTo(const TTable& table, std::ostream* out)
{
    *out << table.File;
}

// Holds nothing of its own; it only ties the table parameter to the two tests below.
class AnsiConformance : public testing::TestWithParam<TTable>
{
};

TEST_P(AnsiConformance, EveryRowGivesItsCommands)
{
    const TTable& table = GetParam();
    const std::vector<TRow> rows = LoadTable(table.File);
    ASSERT_FALSE(rows.empty()) << table.File;
    for (const TRow& row : rows) {
        // The trace lives until the end of the loop body, so every failure in this iteration
        // carries the file name and line.
        SCOPED_TRACE(std::string(table.File) + ":" + std::to_string(row.Line));
        // This assertion guards the fixed column indexes used below, and a short row ends the test
        // for the whole table.
        ASSERT_GE(row.Columns.size(), 4u) << "a row needs name, input, commands and switches";
        std::string input;
        ASSERT_TRUE(Decode(row.Columns[1], input)) << row.Columns[1];
        // A new emulator per row keeps colours, character sets and half-read sequences of one row
        // out of the next, so the rows can be reordered freely.
        auto emu = CreateAnsiFamilyEmulator(table.Kind);
        const std::vector<TEvent> events = Record(*emu, input);

        std::vector<std::string> expected;
        // A dash means that no command is expected. It cannot go through Split, which would return
        // one item holding the dash.
        if (row.Columns[2] != "-") expected = Split(row.Columns[2], '|');
        std::string actual;
        for (const TEvent& e : events)
            actual += (actual.empty() ? "" : " | ") + Describe(e);
        // Pairs can only be compared when the counts agree, since the loop below uses one index
        // for both lists. The row's switch check is skipped too, but the following rows still run.
        if (events.size() != expected.size()) {
            ADD_FAILURE() << row.Columns[0] << ": " << events.size() << " commands, not " << expected.size()
                          << "\n  got: " << actual;
            continue;
        }
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(Mismatch(expected[i], events[i]), "")
                << row.Columns[0] << ", item " << i + 1 << " (" << expected[i] << ")\n  got: " << actual;
            // A media-copy event has a default command that no emulator stamped, so its EmuType
            // says nothing.
            if (!events[i].MediaCopy) {
                EXPECT_EQ(events[i].Cmd.EmuType, table.Kind) << row.Columns[0];
            }
        }
        // Looks at the switches once, after the last byte of the row, and not at the copies stored
        // with each event.
        EXPECT_EQ(SwitchMismatch(row.Columns[3], emu->Switches), "") << row.Columns[0];
    }
}

TEST_P(AnsiConformance, EveryHostCapabilityHasARow)
{
    const TTable& table = GetParam();
    std::set<std::string> named;
    // Only the first word of the name column counts, so several rows can cover one capability,
    // each with a remark after the word.
    for (const TRow& row : LoadTable(table.File))
        named.insert(Words(row.Columns[0]).empty() ? "" : Words(row.Columns[0])[0]);
    for (const std::string& cap : table.Capabilities)
        EXPECT_TRUE(named.count(cap)) << table.File << " has no row for " << cap;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, AnsiConformance, testing::ValuesIn(Tables), [](const testing::TestParamInfo<TTable>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "vt100.tsv" is
        // cut to "vt100".
        return std::string(info.param.File).substr(0, std::string(info.param.File).find('.'));
    });

// ---------------------------------------------------------------------------------------------------
// Whole streams: a host redrawing a form, as a readable transcript of the commands.

const char* NameOf(unsigned char cmd)
{
    // Lists only the commands that the streams below expect. A different one appears as "?" in the
    // transcript and makes the comparison fail, so a new stream may need a new case here.
    switch (cmd) {
    case ecmd::CursorPosition: return "CursorPosition";
    case ecmd::EraseDisplay: return "EraseDisplay";
    case ecmd::EraseLine: return "EraseLine";
    case ecmd::SetAttributes: return "SetAttributes";
    case ecmd::SaveCursor: return "SaveCursor";
    case ecmd::RestoreCursor: return "RestoreCursor";
    case ecmd::CarriageReturn: return "CarriageReturn";
    case ecmd::LineFeed: return "LineFeed";
    case ecmd::CursorRight: return "CursorRight";
    case ecmd::WriteString: return "WriteString";
    case ecmd::ScrollRegion: return "ScrollRegion";
    default: return "?";
    }
}

// Text runs are joined ("lines" marks the line-drawing set, "fg/bg" the SCO cell colours); the
// other commands show the fields that matter for them.
std::string Transcript(const std::vector<TEvent>& events, bool cellColours = false)
{
    std::string out;
    std::string run;
    // The prefix belonging to the text collected so far; it is written only when the run is
    // flushed.
    std::string runHead;
    // Writes nothing when no text is waiting, so it can be called before each event and once more
    // at the end.
    auto flush = [&] {
        if (!run.empty()) out += runHead + "\"" + Escaped(run) + "\"\n";
        run.clear();
    };
    for (const TEvent& e : events) {
        const TEmulatorCommand& c = e.Cmd;
        // The switches stored with the event are used, because by now the emulator itself has
        // moved on to the end of the stream.
        if (!e.MediaCopy && c.Cmd == ecmd::DisplayChar) {
            std::string head = e.Switches.LineDrawActive ? "lines " : "";
            if (cellColours) head += std::to_string(c.FColor) + "/" + std::to_string(c.BColor) + " ";
            // A change of prefix ends the run. The flush has to come before runHead is replaced,
            // or the old text would be printed under the new prefix.
            if (head != runHead) flush();
            runHead = head;
            run += static_cast<char>(c.Ch);
            continue;
        }
        // Pending text must be written before any other event, or the transcript would lose the
        // order of the stream.
        flush();
        if (e.MediaCopy) {
            out += "MediaCopy " + std::to_string(e.Mode) + "\n";
            continue;
        }
        out += NameOf(c.Cmd);
        switch (c.Cmd) {
        case ecmd::CursorPosition:
        // X is the column and Y the row, so the transcript reads the other way round from the
        // sequence: "\E[4;8H" shows as "CursorPosition 8,4".
        case ecmd::ScrollRegion: out += " " + std::to_string(c.X) + "," + std::to_string(c.Y); break;
        case ecmd::EraseDisplay:
        case ecmd::EraseLine:
        case ecmd::CursorRight: out += " " + std::to_string(c.X); break;
        case ecmd::WriteString:
            out += " \"" + Escaped(std::string_view(c.Other, c.OtherLength)) + "\"";
            break;
        case ecmd::SetAttributes:
            out += " " + std::to_string(c.FColor) + "/" + std::to_string(c.BColor);
            if (c.ExtAttr & AttrBold) out += " bold";
            if (c.ExtAttr & AttrUnderline) out += " underline";
            if (c.ExtAttr & AttrBlink) out += " blink";
            if (c.ExtAttr & AttrInverse) out += " inverse";
            // The SCO emulator uses X and Y of this command for the colours that erasing fills
            // with; the other two kinds get no such suffix.
            if (c.EmuType == etSCO) out += " clear " + std::to_string(c.X) + "/" + std::to_string(c.Y);
            break;
        default: break;
        }
        out += "\n";
    }
    // Text at the very end of the stream has no later event to push it out.
    flush();
    return out;
}

// A bad notation is recorded as a test failure, but the part decoded so far is still returned and
// the test goes on.
std::string Bytes(std::string_view notation)
{
    std::string bytes;
    EXPECT_TRUE(Decode(notation, bytes)) << notation;
    return bytes;
}

TEST(AnsiStreams, Vt100FormWithBoxAndFields)
{
    auto emu = CreateAnsiFamilyEmulator(etVT100);
    // Choosing the character sets with "\E(B\E)0" gives no command, and neither do ^N and ^O. They
    // show only as the "lines" prefix on the text between them. Decode takes one character after a
    // caret, so "^Nlqq" is a shift followed by the text "lqq".
    const std::string stream = Bytes("\\E[H\\E[2J\\E(B\\E)0"
                                     "\\E[1;1H\\E[7m Customer maintenance \\E[m"
                                     "\\E[3;1H^Nlqqqqqqqqqqqqqqqqqqqk^O"
                                     "\\E[4;1H^Nx^O Name: \\E[4m          \\E[m ^Nx^O"
                                     "\\E[5;1H^Nmqqqqqqqqqqqqqqqqqqqj^O"
                                     "\\E[24;1H\\E[1mF3\\E[m=Exit\\E[K"
                                     "\\E[4;8H");
    EXPECT_EQ(Transcript(Record(*emu, stream)), "CursorPosition 1,1\n"
                                                "EraseDisplay 2\n"
                                                "CursorPosition 1,1\n"
                                                "SetAttributes 7/0 inverse\n"
                                                "\" Customer maintenance \"\n"
                                                "SetAttributes 7/0\n"
                                                "CursorPosition 1,3\n"
                                                "lines \"lqqqqqqqqqqqqqqqqqqqk\"\n"
                                                "CursorPosition 1,4\n"
                                                "lines \"x\"\n"
                                                "\" Name: \"\n"
                                                "SetAttributes 7/0 underline\n"
                                                "\"          \"\n"
                                                "SetAttributes 7/0\n"
                                                "\" \"\n"
                                                "lines \"x\"\n"
                                                "CursorPosition 1,5\n"
                                                "lines \"mqqqqqqqqqqqqqqqqqqqj\"\n"
                                                "CursorPosition 1,24\n"
                                                "SetAttributes 7/0 bold\n"
                                                "\"F3\"\n"
                                                "SetAttributes 7/0\n"
                                                "\"=Exit\"\n"
                                                "EraseLine 0\n"
                                                "CursorPosition 8,4\n");
    // The last ^O must have switched line drawing off, even though cursor and attribute sequences
    // came after it.
    EXPECT_FALSE(emu->Switches.LineDrawActive);
}

TEST(AnsiStreams, AnsiColourMenuWithCp437Box)
{
    auto emu = CreateAnsiFamilyEmulator(etANSI);
    // The box is nine cells wide. Its top is a corner, one 0xCD, six more from the repeat "\E[6b"
    // and the other corner, which matches the seven characters between the bars of the menu line.
    // The repeat arrives as a single WriteString, not as six characters.
    const std::string stream = Bytes("\\E[0m\\E[2J\\E[1;37;44m"
                                     "\\E[1;1H\\xc9\\xcd\\E[6b\\xbb"
                                     "\\E[2;1H\\xba Menu  \\xba"
                                     "\\E[3;1H\\xc8\\xcd\\E[6b\\xbc"
                                     "\\E[0;33m\\E[5;3H1) Orders\\E[K\\r\\n"
                                     "\\E[s\\E[25;1H\\E[31;47mReady\\E[u"
                                     "\\E[5i");
    // "\E[0;33m" has to drop both the bold and the blue background set earlier, hence 3/0.
    // RestoreCursor is expected alone, with no SetAttributes after it.
    EXPECT_EQ(Transcript(Record(*emu, stream)), "SetAttributes 7/0\n"
                                                "EraseDisplay 2\n"
                                                "SetAttributes 7/4 bold\n"
                                                "CursorPosition 1,1\n"
                                                "\"\\xc9\\xcd\"\n"
                                                "WriteString \"\\xcd\\xcd\\xcd\\xcd\\xcd\\xcd\"\n"
                                                "\"\\xbb\"\n"
                                                "CursorPosition 1,2\n"
                                                "\"\\xba Menu  \\xba\"\n"
                                                "CursorPosition 1,3\n"
                                                "\"\\xc8\\xcd\"\n"
                                                "WriteString \"\\xcd\\xcd\\xcd\\xcd\\xcd\\xcd\"\n"
                                                "\"\\xbc\"\n"
                                                "SetAttributes 3/0\n"
                                                "CursorPosition 3,5\n"
                                                "\"1) Orders\"\n"
                                                "EraseLine 0\n"
                                                "CarriageReturn\n"
                                                "LineFeed\n"
                                                "SaveCursor\n"
                                                "CursorPosition 1,25\n"
                                                "SetAttributes 1/7\n"
                                                "\"Ready\"\n"
                                                "RestoreCursor\n"
                                                "MediaCopy 5\n");
}

TEST(AnsiStreams, ScoColouredWindowWithLineDrawing)
{
    // The SCO order has red and blue swapped compared with the command's palette. Colour 1 (binary
    // 0001) therefore becomes 4 (0100), and 14 (1110) becomes 11 (1011), which are the numbers in
    // the transcript.
    auto emu = CreateAnsiFamilyEmulator(etSCO);
    // A blue window (SCO colour 1) with yellow text (SCO 14), boxed with the second alternate font.
    const std::string stream = Bytes("\\E[=7F\\E[=1G\\E[0m\\E[H\\E[2J"
                                     "\\E[2;2H\\E[12mZDDDDDD?\\E[10m"
                                     "\\E[3;2H\\E[12m3\\E[10m\\E[=14F Items\\E[=7F\\E[12m3\\E[10m"
                                     "\\E[4;2H\\E[12m@DDDDDD\\xd9\\E[10m"
                                     "\\E[7m\\E[5;2H Help \\E[m");
    // In the font chosen by "\E[12m" the top bit of each byte is flipped: Z (0x5A) is shown as
    // 0xDA, D as 0xC4, and 0xD9 comes out as Y (0x59). Each font change also gives a SetAttributes
    // although the colours stay the same. "\E[m" returns to 7/4 and not to 7/0, because the
    // colours set with "\E[=7F" and "\E[=1G" are the new normal ones.
    EXPECT_EQ(Transcript(Record(*emu, stream), true), "SetAttributes 7/0 clear 7/0\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "CursorPosition 1,1\n"
                                                      "EraseDisplay 2\n"
                                                      "CursorPosition 2,2\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "7/4 \"\\xda\\xc4\\xc4\\xc4\\xc4\\xc4\\xc4\\xbf\"\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "CursorPosition 2,3\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "7/4 \"\\xb3\"\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "SetAttributes 11/4 clear 11/4\n"
                                                      "11/4 \" Items\"\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "7/4 \"\\xb3\"\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "CursorPosition 2,4\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "7/4 \"\\xc0\\xc4\\xc4\\xc4\\xc4\\xc4\\xc4Y\"\n"
                                                      "SetAttributes 7/4 clear 7/4\n"
                                                      "SetAttributes 4/7 inverse clear 4/7\n"
                                                      "CursorPosition 2,5\n"
                                                      "4/7 \" Help \"\n"
                                                      "SetAttributes 7/4 clear 7/4\n");
}

// ---------------------------------------------------------------------------------------------------
// Switches and set-up that the tables cannot express.

TEST(AnsiEmulator, FactoryGivesTheFamilyMemberOrAnsi)
{
    // Kinds outside the family, etNone and a bare 200 cast to the enum must all give a working
    // ANSI emulator, not a null pointer.
    const struct
    {
        TEmuType Asked;
        TEmuType Built;
    } cases[] = {
        {etANSI, etANSI}, {etVT100, etVT100}, {etSCO, etSCO},   {etANSIBBS, etANSI},
        {etVT52, etANSI}, {etNone, etANSI},   {et3151, etANSI}, {static_cast<TEmuType>(200), etANSI}};
    for (const auto& c : cases) {
        auto emu = CreateAnsiFamilyEmulator(c.Asked);
        // An assertion and not an expectation, because the next line dereferences the pointer.
        ASSERT_TRUE(emu);
        EXPECT_EQ(emu->Type(), c.Built) << int(c.Asked);
        TEmulatorCommand cmd;
        emu->ProcessChar('A', cmd);
        // The command is stamped with the kind that was built, not the one asked for, so a request
        // for etVT52 gives records marked etANSI.
        EXPECT_EQ(cmd.EmuType, c.Built);
    }
}

TEST(AnsiEmulator, AttributePendingFollowsColourParametersInGuiMode)
{
    // The switch follows the latest attribute sequence: "\E[31m\E[1m" ends with it off, since the
    // second sequence has no colour, while plain text after "\E[31m" leaves it on. "\E[91m" and
    // "\E[=1F" do not set it, and outside GUI mode "\E[31m" does not either.
    const struct
    {
        const char* Input;
        bool Gui;
        bool Pending;
    } cases[] = {
        {"\\E[31m", true, true},   {"\\E[44m", true, true},   {"\\E[39;49m", true, true},
        {"\\E[1;4m", true, false}, {"\\E[91m", true, false},  {"\\E[31m\\E[1m", true, false},
        {"\\E[31mAB", true, true}, {"\\E[31m", false, false}, {"\\E[=1F", true, false},
    };
    for (TEmuType kind : {etANSI, etVT100, etSCO}) {
        for (const auto& c : cases) {
            auto emu = CreateAnsiFamilyEmulator(kind);
            emu->Switches.ZebrinGUIMode = c.Gui;
            // The events are dropped; the call serves only to feed the bytes.
            Record(*emu, Bytes(c.Input));
            EXPECT_EQ(emu->Switches.AttributePending, c.Pending) << c.Input << " kind " << int(kind);
            EXPECT_EQ(emu->Switches.ZebrinGUIMode, c.Gui);
        }
    }
}

TEST(AnsiEmulator, ResetReturnsToPowerOnButKeepsGuiMode)
{
    for (TEmuType kind : {etANSI, etVT100, etSCO}) {
        auto emu = CreateAnsiFamilyEmulator(kind);
        emu->Switches.ZebrinGUIMode = true;
        // Leaves as much behind as it can: colours, bold, a line-drawing set, a shift, another
        // font and a mode, and it stops in the middle of "\E[5;".
        Record(*emu, Bytes("\\E[1;31;44m\\E[=2F\\E(0^N\\E[12m\\E[?6h\\E[31m\\E[5;"));
        emu->Reset();
        EXPECT_FALSE(emu->Switches.LineDrawActive);
        EXPECT_FALSE(emu->Switches.UpperHalfShift);
        EXPECT_FALSE(emu->Switches.ProtectedClear);
        EXPECT_FALSE(emu->Switches.AttributePending);
        EXPECT_TRUE(emu->Switches.ZebrinGUIMode);
        // The half-read sequence is gone and the colours are the defaults again.
        const std::vector<TEvent> events = Record(*emu, "Hq\x1b[m");
        // H is a telling first byte: had "\E[5;" survived the reset, H would have completed it as
        // a cursor position and no character would be seen.
        ASSERT_EQ(events.size(), 3u) << kind;
        EXPECT_EQ(events[0].Cmd.Ch, 'H');
        EXPECT_EQ(events[1].Cmd.Ch, 'q');
        EXPECT_EQ(events[2].Cmd.FColor, 7);
        EXPECT_EQ(events[2].Cmd.BColor, 0);
        EXPECT_EQ(events[2].Cmd.ExtAttr, 0);
        // Nothing saved any more: the ANSI restore gives 7 on 0, the others keep the colours.
        Record(*emu, "\x1b[32m");
        // An octal escape takes at most three digits, so this is ESC followed by the digit 8.
        // Written as "\x1b8", the 8 would be read as part of the hex number.
        const std::vector<TEvent> restored = Record(*emu, "\0338");
        ASSERT_EQ(restored.size(), 1u);
        EXPECT_EQ(restored[0].Cmd.FColor, kind == etANSI ? 7 : 2) << kind;
    }
}

TEST(AnsiEmulator, MediaCopyWithoutListenerIsHarmless)
{
    auto emu = CreateAnsiFamilyEmulator(etANSI);
    TEmulatorCommand cmd;
    // No listener is set here, so the final i makes a report that has nowhere to go.
    for (char c : std::string_view("\x1b[5i"))
        emu->ProcessChar(static_cast<unsigned char>(c), cmd);
    EXPECT_EQ(cmd.Cmd, ecmd::Nothing);
    // Shows that the sequence has ended and that text is displayed as usual after the unheard
    // report.
    emu->ProcessChar('x', cmd);
    EXPECT_EQ(cmd.Cmd, ecmd::DisplayChar);
}

TEST(AnsiEmulator, MediaCopyListenerSeesTheEmulatorBetweenSequences)
{
    // The owner diverts the stream on the tunnel report; the emulator must not be mid-sequence then.
    auto emu = CreateAnsiFamilyEmulator(etVT100);
    std::vector<int> modes;
    // The lambda needs the emulator it is stored in; a plain pointer avoids giving that emulator
    // any ownership of itself.
    TEmulator* raw = emu.get();
    emu->OnMediaCopy = [&modes, raw](int mode) {
        modes.push_back(mode);
        // A separate record, so the nested call does not write into the one that the outer
        // ProcessChar is still filling.
        TEmulatorCommand inner;
        // Calls back into the emulator from inside its own report. The Z is displayed only if the
        // parser has already left the sequence when it calls the listener.
        raw->ProcessChar('Z', inner);
        EXPECT_EQ(inner.Cmd, ecmd::DisplayChar);
    };
    TEmulatorCommand cmd;
    for (char c : std::string_view("\x1b[85;7i"))
        emu->ProcessChar(static_cast<unsigned char>(c), cmd);
    // Two parameters are packed into one number, the first plus 256 times the second. "\E[85;7i"
    // therefore reports 85 + 1792 = 1877, and once only.
    EXPECT_EQ(modes, std::vector<int>{85 + 256 * 7});
}

TEST(AnsiEmulator, CommandRecordIsOverwrittenEachByte)
{
    auto emu = CreateAnsiFamilyEmulator(etANSI);
    TEmulatorCommand cmd;
    // Starts from leftover values so that the checks below prove a reset, not just a default.
    // Because of this rule callers can use one record for a whole stream.
    cmd.Ch = 'q';
    cmd.X = 9;
    cmd.Y = 9;
    cmd.OtherLength = 5;
    // A lone ESC gives no command, yet it still has to clear the record and stamp its EmuType.
    emu->ProcessChar(0x1b, cmd);
    EXPECT_EQ(cmd.Cmd, ecmd::Nothing);
    EXPECT_EQ(cmd.Ch, 0);
    EXPECT_EQ(cmd.X, 0);
    EXPECT_EQ(cmd.Y, 0);
    EXPECT_EQ(cmd.OtherLength, 0);
    EXPECT_EQ(cmd.EmuType, etANSI);
}

// ---------------------------------------------------------------------------------------------------
// Robustness: whatever arrives, every command is well formed and the emulator recovers.

const std::set<unsigned char>& KnownCommands()
{
    // Built once, on first use, so the random test can look it up for each command cheaply.
    // Nothing is not in the set because Malformed returns before the lookup. A new command must be
    // added here, or that test reports it as unknown.
    static const std::set<unsigned char> known = {
        ecmd::DisplayChar,
        ecmd::CursorPosition,
        ecmd::CursorUp,
        ecmd::CursorDown,
        ecmd::CursorRight,
        ecmd::CursorLeft,
        ecmd::EraseDisplay,
        ecmd::EraseLine,
        ecmd::SetMode,
        ecmd::SetAttributes,
        ecmd::SaveCursor,
        ecmd::RestoreCursor,
        ecmd::DeviceStatusReport,
        ecmd::WriteString,
        ecmd::HorizontalTab,
        ecmd::CarriageReturn,
        ecmd::LineFeed,
        ecmd::Backspace,
        ecmd::Bell,
        ecmd::BackTab,
        ecmd::CursorColumn,
        ecmd::ForwardTab,
        ecmd::CursorNextLine,
        ecmd::CursorPrevLine,
        ecmd::TabControl,
        ecmd::Identify,
        ecmd::DeleteChars,
        ecmd::DeleteLines,
        ecmd::EraseChars,
        ecmd::SetTabStop,
        ecmd::InsertChars,
        ecmd::InsertLines,
        ecmd::NextLine,
        ecmd::ReverseIndex,
        ecmd::TerminalReset,
        ecmd::ResetMode,
        ecmd::ScrollDown,
        ecmd::ScrollUp,
        ecmd::TabClear,
        ecmd::CursorRow,
        ecmd::ScrollRegion,
        ecmd::AutoWrapOn,
        ecmd::AutoWrapOff,
        ecmd::Columns132,
        ecmd::Columns80,
    };
    return known;
}

// The problems of one command, or empty.
std::string Malformed(const TEmulatorCommand& c, TEmuType kind)
{
    // Tested before the early return for Nothing, since even a byte that gives no command must
    // leave its kind in the record.
    if (c.EmuType != kind) return "EmuType";
    if (c.Cmd == ecmd::Nothing) return {};
    if (!KnownCommands().count(c.Cmd)) return "unknown command " + std::to_string(c.Cmd);
    if (c.FColor > 15 || c.BColor > 15) return "colour out of the palette";
    if (c.ExtAttr & ~(AttrBlink | AttrInverse | AttrBold | AttrUnderline)) return "stray attribute bits";
    // Together with the next line this ties Other to WriteString in both directions: that command
    // has text, and no other command does.
    if (c.Cmd == ecmd::WriteString && c.OtherLength == 0) return "empty WriteString";
    if (c.Cmd != ecmd::WriteString && c.OtherLength != 0) return "Other without WriteString";
    // Only the SCO kind keeps colours in X and Y here, so the limit of 15 is not applied to the
    // others.
    if (c.Cmd == ecmd::SetAttributes && kind == etSCO && (c.X > 15 || c.Y > 15)) return "clear colours";
    // Only both fields being zero is wrong. A vertical move has X at 0 as a matter of course, as
    // in the CursorDown with 0 and 255 expected further down.
    if ((c.Cmd == ecmd::CursorPosition || c.Cmd == ecmd::CursorUp || c.Cmd == ecmd::CursorDown ||
         c.Cmd == ecmd::CursorRight || c.Cmd == ecmd::CursorLeft) &&
        c.X == 0 && c.Y == 0)
        return "a move of nothing";
    return {};
}

TEST(AnsiRobustness, RandomBytesForAWhile)
{
    // Half the bytes from the alphabet of escape sequences, so that long and nested sequences happen.
    const std::string alphabet = "\x1b\x1b\x1b[[[;;;;0123456789?=>!\" ()#mHJKhlrcnigsubPX]\\\x07\x18\x1a\r\n";
    // The seed is fixed, so the bytes come in the same order on each run, but the clock decides
    // how far the test gets. The generator is shared, so each kind continues where the one before
    // it stopped.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<int> fromAlphabet(0, static_cast<int>(alphabet.size()) - 1);
    for (TEmuType kind : {etANSI, etVT100, etSCO}) {
        auto emu = CreateAnsiFamilyEmulator(kind);
        emu->Switches.ZebrinGUIMode = kind == etSCO;
        long reports = 0;
        // Reports can come at any byte of the stream; a negative mode would mean that packing the
        // parameters had overflowed.
        emu->OnMediaCopy = [&reports](int mode) {
            EXPECT_GE(mode, 0);
            ++reports;
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
        long bytes = 0;
        int failures = 0;
        TEmulatorCommand cmd;
        while (std::chrono::steady_clock::now() < until && failures < 5) {
            // Works in batches of 4096 so that the clock is read rarely compared with the bytes
            // processed.
            for (int i = 0; i < 4096; ++i, ++bytes) {
                const auto b = static_cast<unsigned char>(random() % 2 ? anyByte(random)
                                                                       : alphabet[fromAlphabet(random)]);
                emu->ProcessChar(b, cmd);
                const std::string problem = Malformed(cmd, kind);
                // The loop condition is checked only between batches, so the counter also limits
                // the messages within a batch to five.
                if (!problem.empty() && ++failures <= 5) ADD_FAILURE() << problem << " after byte " << bytes;
            }
        }
        // Guards against a pass in which hardly anything was fed.
        EXPECT_GT(bytes, 100000) << kind;
        // Whatever state the stream left, CAN and a clean SGR bring plain text back.
        Record(*emu, "\x18\x1b[0;10m\x1b(B\x0f");
        // The events of the clean-up bytes were dropped, so whatever they gave does not count;
        // from here the Z must give exactly one character.
        const std::vector<TEvent> tail = Record(*emu, "Z");
        ASSERT_EQ(tail.size(), 1u) << kind;
        EXPECT_EQ(tail[0].Cmd.Cmd, ecmd::DisplayChar);
        EXPECT_EQ(tail[0].Cmd.Ch, 'Z');
        emu->OnMediaCopy = nullptr;
    }
}

// A block fed with ProcessChars (and its printable runs with TakePrintableRun) gives the same commands,
// media-copy reports and last record as its bytes fed one by one; each call stops at the byte that gave
// a command or a report.
TEST(AnsiEmulator, BlocksGiveTheCommandsOfTheirBytes)
{
    // Repeated characters raise the odds: with three ESC, three brackets and four semicolons, the
    // random picks form real sequences often.
    const std::string alphabet = "\x1b\x1b\x1b[[[;;;;0123456789?=>!\" ()#mHJKhlrcnigsubPX]\\\x07\x18\x1a\r\n";
    std::mt19937 random(20261217);
    // Opens with a fixed part so that colours, line drawing, both media-copy switches, another
    // font and a repeat occur whatever the random part brings.
    std::string stream = "plain text \x1b[1;31mred\x1b[0m \x1b(0lqk\x1b(B\x1b[5i\x1b[4i\x1b[12mhigh\x1b[m x\x1b[3b";
    for (int i = 0; i < 60000; ++i) {
        // One quarter of the rounds adds any byte, one quarter a run of up to 29 equal letters,
        // and half a character of the alphabet. The letter runs give TakePrintableRun something to
        // take.
        const int k = int(random() % 4);
        if (k == 0)
            stream += static_cast<char>(random() % 256);
        else if (k == 1)
            stream += std::string(random() % 30, static_cast<char>('a' + random() % 26));
        else
            stream += alphabet[random() % alphabet.size()];
    }
    for (TEmuType kind : {etANSI, etVT100, etSCO}) {
        SCOPED_TRACE(int(kind));
        auto one = CreateAnsiFamilyEmulator(kind);
        const std::vector<TEvent> expected = Record(*one, stream);
        TEmulatorCommand lastOne;
        // A second pass over the same bytes, because Record keeps its command to itself and the
        // final record is compared at the end.
        auto again = CreateAnsiFamilyEmulator(kind);
        for (char c : stream)
            again->ProcessChar(static_cast<unsigned char>(c), lastOne);

        auto emu = CreateAnsiFamilyEmulator(kind);
        std::vector<TEvent> events;
        bool reported = false;
        emu->OnMediaCopy = [&](int mode) {
            // Leaves the command and switches at their defaults just as Record does, so the two
            // lists can be compared entry by entry.
            events.push_back({true, mode, {}, {}});
            reported = true;
        };
        TEmulatorCommand cmd;
        const auto* data = reinterpret_cast<const unsigned char*>(stream.data());
        std::size_t at = 0;
        int runs = 0;
        while (at < stream.size()) {
            std::size_t run = 0;
            while (at + run < stream.size() && data[at + run] >= 0x20 && data[at + run] < 0x7F) ++run;
            // Taken as a run only half the time, so the same kind of text also passes through
            // ProcessChars and the two ways alternate on one emulator.
            if (run > 0 && random() % 2) {
                // May decline by returning 0, in which case the same bytes fall through to
                // ProcessChars below.
                const std::size_t taken = emu->TakePrintableRun(data + at, run, cmd);
                if (taken > 0) {
                    // A run is taken whole or not at all; a partial count would be an error.
                    ASSERT_EQ(taken, run);
                    ++runs;
                    // Each byte of the run was a DisplayChar of itself.
                    for (std::size_t i = 0; i < run; ++i) {
                        // One record stands for the entire run, so the commands of its bytes are
                        // rebuilt from it by changing Ch alone.
                        TEmulatorCommand each = cmd;
                        each.Ch = data[at + i];
                        events.push_back({false, 0, each, emu->Switches});
                    }
                    at += run;
                    continue;
                }
            }
            // Small blocks too, so that sequences end on a block's edge.
            const std::size_t block = random() % 3 ? stream.size() - at : 1 + random() % 5;
            // Cleared before each call so that the early-stop check below sees only a report made
            // by this call.
            reported = false;
            const std::size_t taken = emu->ProcessChars(data + at, std::min(block, stream.size() - at), cmd);
            // Without progress of at least one byte the loop would never end.
            ASSERT_GE(taken, 1u);
            at += taken;
            // The listener has already run inside ProcessChars, so a report is stored before a
            // command, in the same order as in Record.
            if (cmd.Cmd != ecmd::Nothing) events.push_back({false, 0, cmd, emu->Switches});
            // Only the last byte taken may have given something.
            if (taken < std::min(block, stream.size() - at + taken)) {
                // The position has already moved, so the condition adds taken back to get the old
                // remainder. With 10 bytes left, a block of 5 and 3 taken, it compares 3 with
                // min(5, 7 + 3) = 5, finds an early stop and demands a reason for it.
                EXPECT_TRUE(reported || cmd.Cmd != ecmd::Nothing) << "stopped early at " << at;
            }
        }
        // Makes sure the run path was really used; if TakePrintableRun declined each time, the
        // comparison alone would still pass.
        EXPECT_GT(runs, 100);
        ASSERT_EQ(events.size(), expected.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(events[i].MediaCopy, expected[i].MediaCopy);
            EXPECT_EQ(events[i].Mode, expected[i].Mode);
            const TEmulatorCommand &a = events[i].Cmd, &b = expected[i].Cmd;
            EXPECT_EQ(a.Cmd, b.Cmd);
            EXPECT_EQ(a.Ch, b.Ch);
            EXPECT_EQ(a.X, b.X);
            EXPECT_EQ(a.Y, b.Y);
            EXPECT_EQ(a.FColor, b.FColor);
            EXPECT_EQ(a.BColor, b.BColor);
            EXPECT_EQ(a.ExtAttr, b.ExtAttr);
            EXPECT_EQ(std::string(a.Other, a.OtherLength), std::string(b.Other, b.OtherLength));
            EXPECT_EQ(events[i].Switches.LineDrawActive, expected[i].Switches.LineDrawActive);
            EXPECT_EQ(events[i].Switches.UpperHalfShift, expected[i].Switches.UpperHalfShift);
            // Once the lists differ, the later entries would mostly repeat the same failure, so
            // the loop ends at the first one.
            if (HasFailure()) break;
        }
        // The record after the last byte, whatever it gave.
        EXPECT_EQ(cmd.Cmd, lastOne.Cmd);
        EXPECT_EQ(cmd.Ch, lastOne.Ch);
        EXPECT_EQ(cmd.FColor, lastOne.FColor);
        EXPECT_EQ(cmd.BColor, lastOne.BColor);
        EXPECT_EQ(cmd.ExtAttr, lastOne.ExtAttr);
        EXPECT_EQ(cmd.EmuType, lastOne.EmuType);
        // A run with anything but printable ASCII in it is not taken.
        const unsigned char notPlain[] = {'a', 0x01, 'b'};
        // The run is refused as a whole because of the 0x01 in the middle, even though its first
        // byte is printable.
        EXPECT_EQ(emu->TakePrintableRun(notPlain, sizeof notPlain, cmd), 0u);
        emu->OnMediaCopy = nullptr;
    }
}

TEST(AnsiRobustness, OversizedSequences)
{
    // Numbers stop at 255 and do not wrap, so a hundred thousand nines move down by 255.
    // Parameters past the sixteenth are dropped, which is why the 5 after ten thousand semicolons
    // is ignored and the cursor goes to 1,1. A top margin of 0 becomes 1. The A after the long
    // strings shows that they ended; it follows "\a" because "\x07A" would be read as one hex
    // number.
    const struct
    {
        const char* What;
        std::string Input;
        unsigned char Cmd;
        int X;
        int Y;
    } cases[] = {
        {"a hundred thousand digits", "\x1b[" + std::string(100000, '9') + "B", ecmd::CursorDown, 0, 255},
        {"ten thousand separators", "\x1b[" + std::string(10000, ';') + "5H", ecmd::CursorPosition, 1, 1},
        {"parameters past the sixteenth", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20r",
         ecmd::ScrollRegion, 1, 2},
        {"many intermediates", "\x1b[" + std::string(1000, '!') + "pA", ecmd::DisplayChar, 0, 0},
        {"a megabyte of OSC", "\x1b]0;" + std::string(1 << 20, 'x') + "\aA", ecmd::DisplayChar, 0, 0},
        {"a megabyte of DCS", "\x1bP" + std::string(1 << 20, '[') + "\x1b\\A", ecmd::DisplayChar, 0, 0},
        {"zero and huge margins", "\x1b[0;99999r", ecmd::ScrollRegion, 1, 255},
    };
    for (TEmuType kind : {etANSI, etVT100, etSCO}) {
        for (const auto& c : cases) {
            auto emu = CreateAnsiFamilyEmulator(kind);
            const std::vector<TEvent> events = Record(*emu, c.Input);
            if (kind == etANSI && c.Cmd == ecmd::ScrollRegion) {
                EXPECT_TRUE(events.empty()) << c.What;  // no margins in the ANSI emulation
                continue;
            }
            // Exactly one event also proves that no part of the long input leaked out as text.
            ASSERT_EQ(events.size(), 1u) << c.What << " kind " << kind;
            EXPECT_EQ(events[0].Cmd.Cmd, c.Cmd) << c.What;
            EXPECT_EQ(events[0].Cmd.X, c.X) << c.What;
            EXPECT_EQ(events[0].Cmd.Y, c.Y) << c.What;
            EXPECT_EQ(Malformed(events[0].Cmd, kind), "") << c.What;
        }
    }
}

TEST(AnsiRobustness, EightBitC1BytesAreGlyphsEverywhere)
{
    for (TEmuType kind : {etANSI, etVT100, etSCO}) {
        // Covers the 32 bytes that an eight-bit terminal would read as control codes, where 0x9B,
        // for example, stands for ESC and a bracket.
        for (int b = 0x80; b <= 0x9F; ++b) {
            const char byte = static_cast<char>(b);
            // In text, and cutting a sequence short: shown either way, never taken as a C1 control.
            for (const std::string& input : {std::string(1, byte), "\x1b[1;" + std::string(1, byte),
                                             "\x1b(" + std::string(1, byte), "\x1b" + std::string(1, byte)}) {
                auto emu = CreateAnsiFamilyEmulator(kind);
                // The added m would complete "\E[1;" as an attribute sequence if it were still
                // open, so seeing it as a character proves that the byte ended the sequence.
                const std::vector<TEvent> events = Record(*emu, input + "m");
                ASSERT_EQ(events.size(), 2u) << Escaped(input) << " kind " << kind;
                EXPECT_EQ(events[0].Cmd.Cmd, ecmd::DisplayChar);
                // Compared with the int b, so a sign-extended value such as -128 for 0x80 would
                // fail here.
                EXPECT_EQ(events[0].Cmd.Ch, b);
                EXPECT_EQ(events[1].Cmd.Ch, 'm') << "the sequence must be over";
            }
        }
    }
}

}  // namespace
}  // namespace pf
