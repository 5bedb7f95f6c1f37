/*
 * Feeds byte strings to TAnsiParser and checks what its accessors report once the last byte is in.
 * A helper pushes the bytes through one at a time and copies the results into a snapshot, which
 * the tests compare with tables of expected values. The parser keeps its state between calls, so
 * the table tests build a new one for each row, while the last test reuses one to see that a flag
 * clears.
 */
#include "platform/term/ansi_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
namespace {

struct TDispatched
{
    TAnsiEvent Event = TAnsiEvent::None;
    unsigned char Final = 0;
    unsigned char Marker = 0;
    std::string Intermediates;
    bool TooMany = false;
    std::vector<int> Params;
};

// Feeds the bytes and returns what the last byte dispatched.
TDispatched Feed(TAnsiParser& parser, const std::string& bytes)
{
    // The parser is not reset here, so a second call continues from wherever the previous bytes
    // left it.
    TDispatched d;
    // Each byte overwrites Event, so a dispatch before the last byte goes unseen: "\x1b[4\r"
    // yields Execute for the CR.
    for (char c : bytes)
        d.Event = parser.Feed(static_cast<unsigned char>(c));
    d.Final = parser.Final();
    d.Marker = parser.Marker();
    for (int i = 0; i < parser.IntermediateCount(); ++i)
        d.Intermediates += static_cast<char>(parser.Intermediate(i));
    d.TooMany = parser.TooManyIntermediates();
    for (int i = 0; i < parser.ParamCount(); ++i)
        d.Params.push_back(parser.Param(i));
    return d;
}

TEST(AnsiParser, CollectsWhatEachSequenceCarries)
{
    // Two parameters more than the parser keeps: the row expects 1 to 16, with 17 and 18 dropped
    // and the sequence still dispatched.
    const std::string eighteen = "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18m";
    // ESC 7 is spelled "\0337" because an octal escape stops after three digits, whereas "\x1b7"
    // would take the 7 as another hex digit.
    const struct
    {
        std::string Input;
        TAnsiEvent Event;
        unsigned char Final;
        unsigned char Marker;
        std::string Intermediates;
        // An empty field beside a semicolon reads as 0, so ";5H" gives {0, 5}, but no parameter
        // bytes at all give an empty list.
        std::vector<int> Params;
    } cases[] = {
        {"\x1b[1;22;333m", TAnsiEvent::CsiDispatch, 'm', 0, "", {1, 22, 333}},
        {"\x1b[m", TAnsiEvent::CsiDispatch, 'm', 0, "", {}},
        {"\x1b[;5H", TAnsiEvent::CsiDispatch, 'H', 0, "", {0, 5}},
        {"\x1b[5;H", TAnsiEvent::CsiDispatch, 'H', 0, "", {5, 0}},
        {"\x1b[?25;7h", TAnsiEvent::CsiDispatch, 'h', '?', "", {25, 7}},
        {"\x1b[=14;12C", TAnsiEvent::CsiDispatch, 'C', '=', "", {14, 12}},
        {"\x1b[>c", TAnsiEvent::CsiDispatch, 'c', '>', "", {}},
        {"\x1b[2 q", TAnsiEvent::CsiDispatch, 'q', 0, " ", {2}},
        {"\x1b[12345678m", TAnsiEvent::CsiDispatch, 'm', 0, "", {TAnsiParser::MaxParamValue}},
        {eighteen,
         TAnsiEvent::CsiDispatch,
         'm',
         0,
         "",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"\x1b(0", TAnsiEvent::EscDispatch, '0', 0, "(", {}},
        {"\x1b#8", TAnsiEvent::EscDispatch, '8', 0, "#", {}},
        {"\0337", TAnsiEvent::EscDispatch, '7', 0, "", {}},
        {"\x1b[1;2\x1b[3A", TAnsiEvent::CsiDispatch, 'A', 0, "", {3}},  // ESC restarts, parameters too
        {"\x1b[", TAnsiEvent::None, 0, 0, "", {}},
        {"\x1b[1?h", TAnsiEvent::None, 0, 0, "", {1}},  // malformed: swallowed, not dispatched
        {"\x1b[1:2m", TAnsiEvent::None, 0, 0, "", {1}},
        {"\x1b]0;a[b;m\x07", TAnsiEvent::None, 0, 0, "", {}},
        {"A", TAnsiEvent::Print, 0, 0, "", {}},
        {"\x1b[\xb3", TAnsiEvent::Print, 0, 0, "", {}},
        {"\r", TAnsiEvent::Execute, 0, 0, "", {}},
        {"\x1b[4\r", TAnsiEvent::Execute, 0, 0, "", {4}},
        {"\x1b[4\x18", TAnsiEvent::None, 0, 0, "", {4}},
    };
    for (const auto& c : cases) {
        TAnsiParser parser;
        const TDispatched d = Feed(parser, c.Input);
        EXPECT_EQ(d.Event, c.Event) << c.Input;
        // Without a dispatch these three fields are not compared, so their zeros in such rows are
        // fillers. Parameters are compared for every row: a CAN after "\x1b[4" leaves {4}
        // readable.
        if (c.Event == TAnsiEvent::CsiDispatch || c.Event == TAnsiEvent::EscDispatch) {
            EXPECT_EQ(d.Final, c.Final) << c.Input;
            EXPECT_EQ(d.Marker, c.Marker) << c.Input;
            EXPECT_EQ(d.Intermediates, c.Intermediates) << c.Input;
        }
        EXPECT_EQ(d.Params, c.Params) << c.Input;
    }
}

TEST(AnsiParser, StateAfterEachKindOfEnding)
{
    const struct
    {
        std::string Input;
        // A CR inside a sequence runs without ending it, while CAN, SUB or a high byte such as
        // \xc4 does end it. A malformed "\x1b[1?" stays open until its final byte.
        bool InSequence;
    } cases[] = {
        {"\x1b", true},         {"\x1b[12;", true},   {"\x1b[12m", false},       {"\x1b[12\x18", false},
        {"\x1b[12\x1a", false}, {"\x1b]title", true}, {"\x1b]title\x07", false}, {"\x1bPdata\x1b\\", false},
        {"\x1b(", true},        {"\x1b(\x18", false}, {"\x1b[1\xc4", false},     {"\x1b[1?", true},
        {"\x1b[1?x", false},    {"\x1b]\x1b[", true}, {"\x1b[1\r", true},
    };
    for (const auto& c : cases) {
        TAnsiParser parser;
        Feed(parser, c.Input);
        EXPECT_EQ(parser.InSequence(), c.InSequence) << c.Input.size() << " bytes";
        parser.Reset();
        EXPECT_FALSE(parser.InSequence());
    }
}

TEST(AnsiParser, TooManyIntermediatesAreFlagged)
{
    TAnsiParser parser;
    TDispatched d = Feed(parser, "\x1b((((0");
    EXPECT_EQ(d.Event, TAnsiEvent::EscDispatch);
    EXPECT_TRUE(d.TooMany);
    // Must go to the same parser, since a new one would start without the flag and prove nothing.
    d = Feed(parser, "\x1b(0");
    EXPECT_FALSE(d.TooMany) << "a new sequence starts clean";
}

}  // namespace
}  // namespace pf
