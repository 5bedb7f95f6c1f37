/*
 * Checks the port trace, which keeps entries in a ring of limited bytes and writes them as text
 * lines to a log file. The first tests cover the pure functions that turn types, times and whole
 * entries into text. The ring tests then fill small traces to see which entries are dropped or cut
 * and how bytes are counted. The state tests switch between tracing, off, snapshot and dump and
 * compare the files written, with a fake clock supplying the times. The last two cover masked data
 * and several threads adding at once. A hook set on the trace reports each entry together with
 * whether it was stored.
 */
#include "platform/comm/port_trace.h"

#include "platform/fs/files.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <thread>

namespace {

using pf::TPortTrace;
using pf::TTraceEntry;
using pf::TTraceState;

std::string ReadAll(const std::string& name)
{
    std::string text;
    pf::ReadFileBytes(name, text);
    return text;
}

// Numbers without a name become Type or Sub plus the number, so a log line still shows them.
// Subtype 0 of a type other than an event gives an empty name, while 3 under a read gives Sub3.
TEST(PortTraceNames, TypesAndSubTypes)
{
    struct Case
    {
        uint8_t type, sub;
        const char* typeName;
        const char* subName;
    };
    const Case cases[] = {
        {pf::teDataRead, 0, "Read", ""},
        {pf::teDataWritten, 0, "Write", ""},
        {pf::teUserString, 0, "User", ""},
        {pf::tePortEvent, pf::tpeOpened, "Event", "Opened"},
        {pf::tePortEvent, pf::tpeDisconnected, "Event", "Disconnected"},
        {pf::tePortEvent, pf::tpeDataTrigger, "Event", "DataTrigger"},
        {pf::tePortEvent, 99, "Event", "Sub99"},
        {pf::teDataRead, 3, "Read", "Sub3"},
        {42, 0, "Type42", ""},
    };
    for (const Case& c : cases) {
        // The cast makes the failure message print a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(pf::TraceTypeName(c.type), c.typeName) << int(c.type);
        EXPECT_EQ(pf::TraceSubTypeName(c.type, c.sub), c.subName) << int(c.type) << "/" << int(c.sub);
    }
}

// Milliseconds become seconds padded to four digits, a dot and three digits: 12345 gives 0012.345.
// From 10000 seconds on the first part grows wider instead of wrapping or being cut.
TEST(PortTraceFormat, TimeStamps)
{
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0000.000"},       {7, "0000.007"},         {12345, "0012.345"},
        {9999999, "9999.999"}, {10000000, "10000.000"}, {123456789, "123456.789"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(pf::FormatTraceTime(ms), text) << ms;
}

TEST(PortTraceFormat, LinesEscapeEveryUnprintableByte)
{
    TTraceEntry event;
    event.TimeMs = 12345;
    event.Type = pf::tePortEvent;
    event.SubType = pf::tpeError;
    event.Value = 0x2A;
    // The type is padded to 8 and the subtype to 12 characters, each followed by two spaces, and
    // the value is eight lower-case hex digits. The two spaces before the data stay even when
    // there is none.
    EXPECT_EQ(pf::FormatTraceLine(event), "0012.345  Event     Error         0000002a  ");

    TTraceEntry data;
    data.TimeMs = 5;
    data.Type = pf::teDataRead;
    data.Value = 0xDEADBEEF;
    // Ten bytes, with a zero byte added below. Escapes use upper-case hex, unlike the value
    // column, and the backslash and tilde pass through unchanged.
    data.Data = std::string("A \\~\r\n\x1b[\x80\xff", 10);
    data.Data += '\0';
    EXPECT_EQ(pf::FormatTraceLine(data),
              "0000.005  Read                    deadbeef  A \\~\\x0D\\x0A\\x1B[\\x80\\xFF\\x00");

    TTraceEntry longTime;
    longTime.TimeMs = 123456789;
    longTime.Type = pf::teUserString;
    longTime.Data = "x";
    EXPECT_EQ(pf::FormatTraceLine(longTime), "123456.789  User                    00000000  x");
}

TEST(PortTraceRing, DropsTheOldestEntriesWhenFull)
{
    // Each entry costs 20 header bytes plus 10 data bytes: three fit in 100 bytes.
    TPortTrace trace(100, "unused.log");
    // Five entries of 30 bytes need 150, so adding d pushes out a and adding e pushes out b. The
    // three left use 90 bytes; the spare 10 cannot hold another entry.
    for (char c = 'a'; c <= 'e'; ++c)
        trace.AddDataRead(std::string(10, c));

    const auto entries = trace.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Data, std::string(10, 'c'));
    EXPECT_EQ(entries[1].Data, std::string(10, 'd'));
    EXPECT_EQ(entries[2].Data, std::string(10, 'e'));
    EXPECT_EQ(trace.UsedBytes(), 90u);

    // Entries of mixed sizes keep wrapping around the ring's end without losing bytes.
    for (int i = 0; i < 50; ++i)
        trace.AddDataWritten(std::string(static_cast<size_t>(i % 37), char('A' + i % 26)));
    // The used count must equal the sum over the entries still there. Lengths run from 0 to 36, so
    // the largest entry takes 56 bytes and fits, and an empty one still costs its 20 header bytes.
    size_t used = 0;
    const auto mixed = trace.Entries();
    ASSERT_FALSE(mixed.empty());
    for (const TTraceEntry& e : mixed)
        used += TPortTrace::EntryHeaderBytes + e.Data.size();
    EXPECT_EQ(used, trace.UsedBytes());
    EXPECT_LE(used, 100u);
    // The last round has i = 49, which gives 12 bytes of X.
    EXPECT_EQ(mixed.back().Data, std::string(49 % 37, char('A' + 49 % 26)));
}

TEST(PortTraceRing, CutsDataLongerThanTheRingAndRefusesAllInATinyRing)
{
    // Of the 50 bytes the header takes 20, so the 200 bytes are cut to 30. That entry fills the
    // ring and pushes out "first".
    TPortTrace trace(50, "unused.log");
    trace.AddDataRead("first");
    trace.AddDataRead(std::string(200, 'x'));
    const auto entries = trace.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Data, std::string(30, 'x'));
    EXPECT_EQ(trace.UsedBytes(), 50u);

    TPortTrace tiny(10, "unused.log");
    // Starts as true so that the check below also fails if the hook is not called at all. Ten
    // bytes cannot hold even a header, yet the hook must still hear of the entry.
    bool seenStored = true;
    tiny.SetHook([&](const TTraceEntry&, bool stored) { seenStored = stored; });
    tiny.AddUserString("hello");
    EXPECT_EQ(tiny.EntryCount(), 0u);
    EXPECT_FALSE(seenStored);
}

TEST(PortTraceStates, OffDumpAndSnapshot)
{
    QTemporaryDir dir;
    const std::string logName = dir.path().toStdString() + "\\Port.LOG";
    // The clock is made before the trace, so the trace starts at 1000. Logged times count from
    // that start: the first entry reads 0012.345, not 0013.345.
    FakeClock clock(1000);
    TPortTrace trace(4096, logName);
    std::vector<std::pair<std::string, bool>> seen;
    trace.SetHook([&](const TTraceEntry& e, bool stored) { seen.emplace_back(e.Data, stored); });

    clock.Advance(12345);
    trace.AddUserString("one");
    trace.SetState(TTraceState::Off);
    EXPECT_EQ(trace.State(), TTraceState::Off);
    trace.AddUserString("ignored");
    trace.SetState(TTraceState::On);
    clock.Advance(1);
    trace.AddPortEvent(pf::tpeConnected, 23);
    // While tracing is off the hook still sees the entry, marked as not stored, and the log below
    // lacks it.
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, bool>>{{"one", true}, {"ignored", false}, {"", true}}));

    // A snapshot writes what there is and tracing goes on; a later one replaces the file.
    ASSERT_TRUE(trace.SetState(TTraceState::Snapshot));
    EXPECT_EQ(trace.State(), TTraceState::On);
    // The value 23 appears as hexadecimal 17. Each line ends in a real CR and LF, while a CR
    // inside the data is written as \x0D.
    const std::string first = "0012.345  User                    00000000  one\r\n"
                              "0012.346  Event     Connected     00000017  \r\n";
    EXPECT_EQ(ReadAll(logName), first);
    trace.AddDataRead("ok\r");
    ASSERT_TRUE(trace.SetState(TTraceState::Snapshot));
    // The earlier lines appear once, so the second snapshot replaced the file, and the first one
    // left the ring as it was.
    EXPECT_EQ(ReadAll(logName), first + "0012.346  Read                    00000000  ok\\x0D\r\n");
    EXPECT_EQ(trace.EntryCount(), 3u);

    // A dump writes the ring, empties it and ends tracing.
    trace.SetLogFileName(dir.path().toStdString() + "\\Dumped.LOG");
    ASSERT_TRUE(trace.SetState(TTraceState::Dump));
    EXPECT_EQ(trace.State(), TTraceState::Off);
    EXPECT_EQ(trace.EntryCount(), 0u);
    // The name was set with a backslash and is read here with a slash, so both must lead to the
    // same file. Equal contents show that the dump wrote the same three entries as the last
    // snapshot.
    EXPECT_EQ(ReadAll(dir.path().toStdString() + "/Dumped.LOG"), ReadAll(logName));
}

TEST(PortTraceStates, DumpToAnUnwritableNameFailsQuietly)
{
    QTemporaryDir dir;
    TPortTrace trace(4096, dir.path().toStdString() + "/missing/folder/Port.LOG");
    trace.AddUserString("line");
    // A failed snapshot keeps the entry, but a failed dump empties the ring all the same, so its
    // entries are lost.
    EXPECT_FALSE(trace.SetState(TTraceState::Snapshot));
    EXPECT_EQ(trace.EntryCount(), 1u);
    EXPECT_FALSE(trace.SetState(TTraceState::Dump));
    EXPECT_EQ(trace.EntryCount(), 0u);
}

TEST(PortTraceSecret, SecretDataIsAsterisksEverywhere)
{
    QTemporaryDir dir;
    const std::string logName = dir.path().toStdString() + "/Port.LOG";
    TPortTrace trace(4096, logName);
    std::string hookData;
    trace.SetHook([&](const TTraceEntry& e, bool) { hookData = e.Data; });

    trace.AddDataWritten("hunter2\r", true);
    // Eight asterisks for eight bytes, the CR included: the length stays visible. The hook gets
    // the masked text too, so masking happens before the entry is handed on.
    EXPECT_EQ(hookData, "********");
    const auto entries = trace.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].Secret);
    EXPECT_EQ(entries[0].Data, "********");

    ASSERT_TRUE(trace.SetState(TTraceState::Dump));
    const std::string dumped = ReadAll(logName);
    EXPECT_NE(dumped.find("********"), std::string::npos);
    EXPECT_EQ(dumped.find("hunter2"), std::string::npos);
}

TEST(PortTraceThreads, EntriesFromSeveralThreadsStayWhole)
{
    // 2000 entries of 20 + 16 bytes need 72000 bytes, well below the ring's 1048576, so none may
    // be dropped and the counts can be exact.
    TPortTrace trace(1 << 20, "unused.log");
    size_t hookCalls = 0;  // the hook runs under the trace's lock
    trace.SetHook([&](const TTraceEntry&, bool) { ++hookCalls; });
    constexpr int threads = 4, perThread = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&trace, t] {
            for (int i = 0; i < perThread; ++i)
                trace.AddDataRead(std::string(16, char('a' + t)));
        });
    for (auto& w : workers)
        w.join();

    EXPECT_EQ(hookCalls, size_t(threads * perThread));
    const auto entries = trace.Entries();
    ASSERT_EQ(entries.size(), size_t(threads * perThread));
    // Each thread writes a letter of its own, so an entry mixed from two threads would differ from
    // its first byte repeated. The order between threads is left open.
    for (const TTraceEntry& e : entries)
        EXPECT_EQ(e.Data, std::string(16, e.Data[0]));
}

}  // namespace
