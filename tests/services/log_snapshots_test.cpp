/*
 * Checks the copies of the port log that the form makes, either under a name of its own or under
 * one passed in. A snapshot first logs a line about itself, then has the network port's trace
 * written to its log file and copies that file. The tests therefore compare the copy with the port
 * log and look for known text in it. snapAndSaveLogFile also reports the name it settled on
 * through its second argument.
 */
#include "log_test_support.h"

#include "services/gui_form.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class LogSnapshots : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        LogState.LoggingEnabled = true;
        RegisterPorts();
        // This one entry gives the copies a text to look for and sets the entry count to 1 before
        // a test begins.
        winsock.AddDataRead("login: ");
    }

    // A failed read is not reported to the caller, so tests also search the copy for text it must
    // contain.
    std::string Read(const std::string& path) const
    {
        std::string text;
        pf::ReadFileBytes(path, text);
        return text;
    }

    TGUIform form;
};

TEST_F(LogSnapshots, SnapshotCopiesThePortLogAndTracingGoesOn)
{
    const std::string name = pf::AppDir() + "\\Selvane.10.1.2.3.LOG.snapshot.log";
    form.SnapshotLogfileBtnClick();

    const std::string copy = Read(AppPath("Selvane.10.1.2.3.LOG.snapshot.log"));
    EXPECT_EQ(copy, Read(PortLogPath()));
    EXPECT_NE(copy.find("login: "), std::string::npos);
    // The log line comes before the snapshot, so the copy holds it.
    EXPECT_NE(copy.find("CreateLogFileSnapshot-" + name), std::string::npos);
    EXPECT_EQ(winsock.State(), pf::TTraceState::On);
    // The two entries are the data from SetUp and the snapshot's own line. Writing the file must
    // neither empty the trace nor add to it.
    EXPECT_EQ(winsock.EntryCount(), 2u);
}

TEST_F(LogSnapshots, SnapshotNeedsLoggingAndAnOpenNetworkPort)
{
    struct Case
    {
        const char* name;
        bool enabled, serialConnection, winsockIsOpen;
    };
    // Each row breaks one condition while the others hold. In the second row the network port is
    // open, yet the serial connection alone rules the snapshot out.
    const Case cases[] = {
        {"logging off", false, false, true},
        {"serial connection", true, true, true},
        {"network port closed", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogState.LoggingEnabled = c.enabled;
        serialConnection = c.serialConnection;
        winsockOpen = c.winsockIsOpen;
        form.CreateLogFileSnapshot();
        // Even the port log must be missing, so the refusal comes before the trace is written to
        // disk.
        EXPECT_FALSE(pf::FileExists(PortLogPath()));
        EXPECT_FALSE(pf::FileExists(AppPath("Selvane.10.1.2.3.LOG.snapshot.log")));
    }
}

TEST_F(LogSnapshots, HostNamedSnapshotsAndTheirFallback)
{
    std::filesystem::create_directories(AppPath("snaps"));
    WriteAppFile("old.log", "stale");
    const std::string fallback = pf::AppDir() + "\\Selvane.10.1.2.3.LOG.snap.log";
    struct Case
    {
        std::string name, saved, file;
    };
    // The placeholder is matched in either case, and a relative name is placed under the
    // application folder. The second row keeps SNAPS in the returned name although the file lands
    // in the existing snaps folder. A missing folder is not created: that row uses the fallback,
    // as do an empty and a blank file name.
    const Case cases[] = {
        {"<APPDIR>\\snaps\\host.log", pf::AppDir() + "\\snaps\\host.log", "snaps/host.log"},
        {"<appdir>\\SNAPS\\host2.log", pf::AppDir() + "\\SNAPS\\host2.log", "snaps/host2.log"},
        {"relative.log", pf::AppDir() + "\\relative.log", "relative.log"},
        {"old.log", pf::AppDir() + "\\old.log", "old.log"},  // an old file is replaced
        {"missing\\host.log", fallback, "Selvane.10.1.2.3.LOG.snap.log"},
        {"", fallback, "Selvane.10.1.2.3.LOG.snap.log"},
        {"snaps\\ ", fallback, "Selvane.10.1.2.3.LOG.snap.log"},  // a blank file name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three rows share the fallback file. Removing it each time makes sure a row cannot pass
        // on the copy of the row before.
        std::filesystem::remove(AppPath("Selvane.10.1.2.3.LOG.snap.log"));
        std::string saved = "untouched";
        form.snapAndSaveLogFile(c.name, saved);
        EXPECT_EQ(saved, c.saved);
        const std::string copy = Read(AppPath(c.file));
        EXPECT_EQ(copy, Read(PortLogPath()));
        // The log line carries the name as it was passed in, before the placeholder or the
        // fallback is applied.
        EXPECT_NE(copy.find("snapAndSaveLogFile-" + c.name), std::string::npos);
    }
    EXPECT_EQ(winsock.State(), pf::TTraceState::On);
}

TEST_F(LogSnapshots, HostSnapshotWithoutAnOpenNetworkPortKeepsTheName)
{
    for (bool serial : {true, false}) {
        serialConnection = serial;
        winsockOpen = serial;  // a serial session with the network port open, or a closed network port
        std::string saved;
        form.snapAndSaveLogFile("<APPDIR>\\x.log", saved);
        // The name comes back with its placeholder unresolved, as nothing was saved under it.
        EXPECT_EQ(saved, "<APPDIR>\\x.log");
        EXPECT_FALSE(pf::FileExists(PortLogPath()));
    }
}

TEST_F(LogSnapshots, AFailedSnapshotIsLoggedNotShown)
{
    // The port log itself cannot be written, so there is nothing to copy.
    winsock.SetLogFileName(pf::AppDir() + "\\nofolder\\Port.LOG");
    std::string saved;
    form.snapAndSaveLogFile("snap.log", saved);
    // The resolved name is returned even though no file exists, so the returned name is no proof
    // of a saved copy. The log line below holds the name as passed in.
    EXPECT_EQ(saved, pf::AppDir() + "\\snap.log");
    EXPECT_FALSE(pf::FileExists(AppPath("snap.log")));
    EXPECT_TRUE(Contains(UserLines(winsock), "Error:CreateLogFileSnapshot-snap.log"));
}

}  // namespace
