/*
 * Checks the text log, the way toLog chooses where a line goes, and the copying of port trace
 * entries into the text log. OpenLogFile empties the file and writes a date line, and WriteLogLine
 * then puts the milliseconds since the open in front of its text. The flags in LogState and the
 * state of the active port decide whether a toLog line reaches the text log, a port trace, both or
 * neither. Where whole lines are compared, a FakeClock fixes the time.
 */
#include "log_test_support.h"

#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <filesystem>
#include <thread>

namespace {

TEST(LogLinePrefix, ElapsedMillisecondsPaddedToTenColumns)
{
    struct Case
    {
        int64_t now, start;
        const char* prefix;
    };
    // The elapsed time is taken modulo 2147483647, so 2147483646 still prints in full and one more
    // gives 0. The prefix is ten characters wide in each row, and the word for a negative
    // difference fills the same columns.
    const Case cases[] = {
        {1234, 0, "1234      "},
        {2234, 1000, "1234      "},
        {0, 0, "0         "},
        {999999999, 0, "999999999 "},
        {2147483646, 0, "2147483646"},           // ten digits: no blank left
        {2147483647, 0, "0         "},           // the modulo
        {2147483647LL + 1234, 0, "1234      "},  // the modulo beyond 31 bits
        {5, 10, "exception-"},                   // a clock that went back
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogLinePrefix(c.now, c.start), c.prefix) << c.now << "-" << c.start;
}

class TextLog : public LogFixture
{
};

TEST_F(TextLog, OpenWritesTheDateLineAndTruncates)
{
    OpenLogFile();
    EXPECT_FALSE(pf::FileExists(TextLogPath())) << "logging off opens nothing";

    LogState.LoggingEnabled = true;
    // Opening needs logging alone, but writing a line also needs one of the two flags. Without it
    // "old line" would not be written, and the second open would have nothing to remove.
    LogState.TextLogOnly = true;
    OpenLogFile();
    WriteLogLine("old line");
    OpenLogFile();
    const auto lines = TextLogLines();
    ASSERT_EQ(lines.size(), 1u);
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString first = QString::fromStdString(lines[0]);
    EXPECT_TRUE(first.startsWith(date + "  ")) << lines[0];
    // The search starts after the date and its two blanks. The hour may have one or two digits, as
    // the system's short date and time style can differ.
    EXPECT_TRUE(QRegularExpression("\\d?\\d:\\d\\d:\\d\\d").match(first.mid(date.size() + 2)).hasMatch())
        << lines[0];
    EXPECT_FALSE(first.endsWith(' '));
    EXPECT_EQ(TextLogFileName(), TextLogPath());
}

TEST_F(TextLog, LinesCarryTheElapsedTimeSinceTheOpen)
{
    // The clock does not start at 0, so a prefix of 1234 shows that the time of the open was
    // subtracted.
    FakeClock clock(5000);
    LogState.LoggingEnabled = true;
    LogState.TextLogOnly = true;
    OpenLogFile();
    clock.Advance(1234);
    WriteLogLine("GUI-Start1");
    // This brings the elapsed time to exactly 2147483646, the largest value before the wrap. Its
    // ten digits leave no blank before "late", and the next millisecond starts again at 0.
    clock.Advance(2147483646 - 1234);
    WriteLogLine("late");
    clock.Advance(1);
    WriteLogLine("wrapped");

    const auto lines = TextLogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "1234      GUI-Start1");
    EXPECT_EQ(lines[2], "2147483646late");
    EXPECT_EQ(lines[3], "0         wrapped");
}

TEST_F(TextLog, WriteNeedsLoggingAndAFlag)
{
    LogState.LoggingEnabled = true;
    LogState.TextLogOnly = true;
    OpenLogFile();
    // The first line has logging on but no flag, the second a flag but logging off. Both are
    // dropped, which leaves the date line alone.
    LogState.TextLogOnly = false;
    WriteLogLine("no flag");
    LogState.RealTimeLogging = true;
    LogState.LoggingEnabled = false;
    WriteLogLine("logging off");
    EXPECT_EQ(TextLogLines().size(), 1u);
}

TEST_F(TextLog, AnUnwritableLogNeverRaises)
{
    // A directory where the log file should be: neither the open nor a line may escape to the caller.
    std::filesystem::create_directory(TextLogPath());
    LogState.LoggingEnabled = true;
    LogState.RealTimeLogging = true;
    // With a registered open port, toLog still has a trace to write to when the text log fails,
    // and the line must arrive there.
    RegisterPorts();
    EXPECT_NO_THROW(OpenLogFile());
    EXPECT_NO_THROW(WriteLogLine("lost"));
    EXPECT_NO_THROW(toLog("still traced"));
    // The directory must be left as it is, not replaced by a log file.
    EXPECT_TRUE(std::filesystem::is_directory(TextLogPath()));
    EXPECT_EQ(UserLines(winsock), std::vector<std::string>{"still traced"});
}

TEST_F(TextLog, LinesFromSeveralThreadsNeverInterleave)
{
    LogState.LoggingEnabled = true;
    LogState.TextLogOnly = true;
    OpenLogFile();
    constexpr int threads = 4, perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                WriteLogLine("thread" + std::to_string(t) + "-" + std::string(40, char('a' + t)));
        });
    // All threads have to finish before the file is read, or lines could still be missing from it.
    for (auto& w : workers)
        w.join();

    const auto lines = TextLogLines();
    // One date line and 4 times 200 thread lines make 801, so a lost line shows up here.
    ASSERT_EQ(lines.size(), size_t(1 + threads * perThread));
    // The pattern wants one letter and 39 repeats of it, the 40 that a thread writes. Two lines
    // mixed into one would break the run of letters or the anchors at either end.
    const QRegularExpression whole("^\\d+ *thread(\\d)-([a-d])\\2{39}$");
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto m = whole.match(QString::fromStdString(lines[i]));
        ASSERT_TRUE(m.hasMatch()) << lines[i];
        // Thread 2 writes the letter c, and c minus a is 2, so the digit and the letters must come
        // from the same thread.
        EXPECT_EQ(m.captured(2).at(0).unicode() - 'a', m.captured(1).toInt());
    }
}

class LogRouting : public LogFixture
{
};

TEST_F(LogRouting, FlagsPortsAndShutdownDecideWhereALineGoes)
{
    FakeClock clock(0);
    struct Case
    {
        const char* name;
        bool flagA, flagB, enabled, shuttingDown, serialConnection, winsockIsOpen, serialIsOpen;
        bool toText, toWinsock, toSerial;
    };
    // With neither flag a line goes to the active port's trace, and with flag A to the text log
    // instead. Flag B sends it to the text log and also to the port if that is open, and B wins
    // when both are set. Logging off or a shutdown stops the line everywhere.
    const Case cases[] = {
        {"neither flag, port open", false, false, true, false, false, true, false, false, true, false},
        {"neither flag, port closed", false, false, true, false, false, false, false, false, false, false},
        {"flag A, port open", true, false, true, false, false, true, false, true, false, false},
        {"flag B, port open", false, true, true, false, false, true, false, true, true, false},
        {"flag B, port closed", false, true, true, false, false, false, false, true, false, false},
        {"flags A and B", true, true, true, false, false, true, false, true, true, false},
        {"logging off", false, false, false, false, false, true, false, false, false, false},
        {"logging off, flag B", false, true, false, false, false, true, false, false, false, false},
        {"shutting down", false, true, true, true, false, true, false, false, false, false},
        {"serial connection", false, false, true, false, true, true, true, false, false, true},
        {"serial connection, serial closed", false, false, true, false, true, true, false, false, false,
         false},
        {"serial port open, network connection", false, false, true, false, false, true, true, false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share the log file, the traces and the global state, so all of them are cleared
        // before the next row is set up.
        ResetLoggingForTests();
        std::filesystem::remove(TextLogPath());
        winsock.Clear();
        serial.Clear();
        // The open needs logging enabled, whatever the row asks for. The row's own value is put in
        // place right after it.
        LogState.LoggingEnabled = true;
        OpenLogFile();  // the open itself writes the date line
        LogState.LoggingEnabled = c.enabled;
        LogState.TextLogOnly = c.flagA;
        LogState.RealTimeLogging = c.flagB;
        LogState.ShuttingDown = c.shuttingDown;
        // The flag is set so that the check after the call can show that toLog clears it, even in
        // rows where the line goes nowhere.
        LogState.FocusNoticeLogged = true;
        serialConnection = c.serialConnection;
        winsockOpen = c.winsockIsOpen;
        serialOpen = c.serialIsOpen;
        RegisterPorts();

        toLog("routed");

        EXPECT_FALSE(LogState.FocusNoticeLogged);
        const auto text = TextLogLines();
        // The stopped clock makes the prefix 0, and the date line accounts for the other of the
        // two lines. Comparing the result with the expected bool also catches a line that should
        // not be there.
        EXPECT_EQ(text.size() == 2 && text[1] == "0         routed", c.toText);
        EXPECT_EQ(UserLines(winsock) == std::vector<std::string>{"routed"}, c.toWinsock);
        EXPECT_EQ(UserLines(serial) == std::vector<std::string>{"routed"}, c.toSerial);
        EXPECT_LE(UserLines(winsock).size() + UserLines(serial).size(), 1u);
    }
}

TEST_F(LogRouting, WithoutRegisteredPortsOnlyTheTextLogTakesLines)
{
    FakeClock clock(0);
    LogState.LoggingEnabled = true;
    // There is no port to take the line and no flag for the text log, so it is dropped without
    // even creating the file.
    toLog("before the session");
    EXPECT_FALSE(pf::FileExists(TextLogPath()));
    EXPECT_EQ(PortLogName(), "Ws.LOG");
    LogState.RealTimeLogging = true;
    OpenLogFile();
    toLog("text only");
    EXPECT_EQ(TextLogLines().back(), "0         text only");
}

class PortTraceHook : public LogFixture
{
};

TEST(PortTraceLogHeader, TheProgramsOwnTimeStampRule)
{
    struct Case
    {
        uint64_t ms;
        uint8_t type, sub;
        uint32_t value;
        const char* header;
    };
    // The milliseconds are padded to seven digits with a dot after the fourth: 12345 becomes
    // 0012345 and then 0012.345. The value is printed as eight lowercase hex digits, so 0x17 gives
    // 00000017. 9999999 is the largest time that still fits seven digits.
    const Case cases[] = {
        {12345, pf::teUserString, 0, 0, "0012.345  User                    00000000  "},
        {5, pf::tePortEvent, pf::tpeConnected, 0x17, "0000.005  Event     Connected     00000017  "},
        {9999999, pf::teDataWritten, 0, 0xFFFFFFFF, "9999.999  Write                   ffffffff  "},
        // Past 2.7 hours the dot still goes before the fifth digit.
        {12345678, pf::teDataRead, 0, 1, "1234.5678  Read                    00000001  "},
    };
    for (const Case& c : cases) {
        pf::TTraceEntry e;
        e.TimeMs = c.ms;
        e.Type = c.type;
        e.SubType = c.sub;
        e.Value = c.value;
        EXPECT_EQ(PortTraceLogHeader(e), c.header);
    }
}

TEST_F(PortTraceHook, MaxRealTimeLoggingCopiesEntriesAndRawDataToTheTextLog)
{
    FakeClock clock(0);
    pf::TPortTrace trace(4096, "Ws.LOG");  // created now: its time stamps count from 0
    TLoggedPorts ports;
    ports.Winsock.Trace = &trace;
    ports.Winsock.IsOpen = [] { return true; };
    RegisterLoggedPorts(std::move(ports));
    LogState.LoggingEnabled = true;
    LogState.RealTimeLogging = true;
    LogState.MaxRealTimeLogging = true;
    OpenLogFile();

    clock.Advance(12345);
    // Port 23 is 17 in hex, which is what the entry's header shows.
    trace.AddPortEvent(pf::tpeConnected, 23);
    // The raw data line is cut at 5000 characters, so this read is made longer than that.
    trace.AddDataRead(std::string(6000, 'x'));
    // A stopped trace still passes the entry's header to the hook, but not its data.
    trace.SetState(pf::TTraceState::Off);
    trace.AddDataRead("not stored");

    const auto lines = TextLogLines();
    // The five lines are the date line, the event, the first read with its raw data, and the read
    // made while the trace was off.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "12345     0012.345  Event     Connected     00000017  ");
    EXPECT_EQ(lines[2], "12345     0012.345  Read                    00000000  ");
    // EXPECT_TRUE with the size keeps a failure from printing 5000 characters twice.
    EXPECT_TRUE(lines[3] == "12345     Raw Data - " + std::string(5000, 'x')) << lines[3].size();
    EXPECT_EQ(lines[4], "12345     0012.345  Read                    00000000  ") << "no raw data unstored";

    // Without the switch the hook writes nothing; unregistered traces lose the hook.
    LogState.MaxRealTimeLogging = false;
    // The trace stores data again, so the switch alone keeps "quiet" out of the text log.
    trace.SetState(pf::TTraceState::On);
    trace.AddDataRead("quiet");
    // The switch is turned back on before the ports are unregistered, so the missing hook alone
    // explains why the last read is not copied.
    LogState.MaxRealTimeLogging = true;
    UnregisterLoggedPorts();
    trace.AddDataRead("unhooked");
    EXPECT_EQ(TextLogLines().size(), 5u);
}

TEST_F(PortTraceHook, AUserLineWithRealTimeLoggingReachesBothLogs)
{
    FakeClock clock(0);
    LogState.LoggingEnabled = true;
    LogState.RealTimeLogging = true;
    RegisterPorts();
    OpenLogFile();
    clock.Advance(1234);
    toLog("GUI-Start6");
    // The text log adds the elapsed time in front of the line, while the trace keeps the bare
    // text.
    EXPECT_EQ(TextLogLines().back(), "1234      GUI-Start6");
    EXPECT_EQ(UserLines(winsock), std::vector<std::string>{"GUI-Start6"});
}

}  // namespace
