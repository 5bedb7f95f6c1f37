/*
 * Drives the whole program inside the test process against a demo host that runs as its own
 * process. A session starts the host, packs a staged configuration carrying the host's port, runs
 * the start-up steps and presses the log-on, while a hook on the idle machine records the
 * hand-offs. Waits turn the event loop until a recorded hand-off and the current screen text both
 * fit. The screen readers give two comparable views: fields found in the host's cell attributes
 * and controls visible on the form. Much of the state is program-wide, so tear-down must reset it
 * between sessions.
 */
#include "demo_session.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_layout.h"
#include "dataentry/build/de_panel.h"
#include "package_writer.h"
#include "platform/app/application.h"
#include "platform/comm/port_trace.h"
#include "platform/comm/tcp_port.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/input_fields.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/session_road_reset.h"
#include "shell/intro_form.h"
#include "shell/main_window_init.h"
#include "shell/startup.h"
#include "selvane_test_paths.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

const std::string Key = "e2e package key";
const std::string IV = "e2e iv";

// A text without the blanks after it.
std::string TrimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

}  // namespace

void DemoSessionTest::SetUp()
{
    ShellFixture::SetUp();
    pf::Application().Reset();
    // The intro form numbers the instances of a user in its runtime folder: the test's own, apart from
    // every other process.
    qputenv("XDG_RUNTIME_DIR", (dir.path() + "/runtime").toLocal8Bit());
    std::filesystem::create_directories(dir.path().toStdString() + "/runtime");
    // permissions() replaces the mode unless told otherwise, leaving 0700, the owner-only access
    // the XDG rules ask of a runtime folder.
    std::filesystem::permissions(dir.path().toStdString() + "/runtime", std::filesystem::perms::owner_all);
    hostLog = AppPath("demohost.log");
}

void DemoSessionTest::TearDown()
{
    if (HasFailure())
        if (pf::TPortTrace* trace = OpenSessionPortTrace())
            std::fprintf(stderr, "%s\n", trace->DumpText().c_str());
    // The hook holds a pointer to this fixture while IdleMachine lives on, so a pass after the
    // test would otherwise write into a destroyed handOffs.
    IdleMachine.OnHandOff = nullptr;
    if (SessionPorts.ApdWinsockPort1) SessionPorts.ApdWinsockPort1->Close();
    ResetSessionRoadForTests();
    pf::Application().Reset();
    ResetStartupForTests();
    // The next session starts as a new process would: its one-time set-up runs again, and its form lays
    // itself out afresh (the height is only applied when it changes).
    ResetMainWindowInitForTests();
    ResetDEFormForTests();
    StopDemoHost(host);
    LogState.ShuttingDown = false;
    ShellFixture::TearDown();
}

// The host comes first because its port is known only once it runs. True means the log-on was
// pressed, not that the host has answered: the caller waits for a hand-off next.
bool DemoSessionTest::StartSession(const TDemoEmulation& emulation, const QStringList& hostOptions,
                                   const std::vector<TSetting>& settings)
{
    QString out;
    const std::string port =
        StartDemoHost(host, QStringLiteral(SELVANE_DEMOHOST_PATH),
                      QStringList{"--rows", "25", "--log", QString::fromStdString(hostLog)} + hostOptions,
                      out, hostServesOnce);
    if (port.empty()) {
        ADD_FAILURE() << "the demo host did not start: " << out.toStdString();
        return false;
    }

    // The package is made from the demo's own folder, as scripts/demo.sh makes it: only the host's port
    // and the emulation differ.
    const std::filesystem::path stage = dir.path().toStdString() + "/stage";
    std::filesystem::copy(SELVANE_DEMO_DIR, stage, std::filesystem::copy_options::recursive);
    pf::TIniFile ini((stage / "Default.ini").string());
    if (!ini.WriteString("IP Addresses", "ServerPort", port) ||
        !ini.WriteString("Keys", "EmuType", emulation.EmuType) ||
        !ini.WriteString("Keys", "KeyEmuType", emulation.EmuType)) {
        ADD_FAILURE() << "the staged configuration cannot be written";
        return false;
    }
    // These come after the fixed values, so a setting for the same section and key has the last
    // word.
    for (const TSetting& setting : settings) {
        if (!ini.WriteString(setting.Section, setting.Key, setting.Value)) {
            ADD_FAILURE() << "the staged configuration cannot be written";
            return false;
        }
    }
    std::string error;
    if (!WritePackage(stage.string(), AppPath("slvnConfig.dat"), Key, IV, error)) {
        ADD_FAILURE() << "no package: " << error;
        return false;
    }
    WriteAppFile("slvnConfig.key", KeyFileText(Key, IV));
    std::filesystem::remove_all(stage);

    if (!StartupSteps(TProcessStart{dir.path().toStdString(), "selvane", {}})) {
        ADD_FAILURE() << "the start-up stopped";
        return false;
    }
    if (!Forms.IntroForm || !Forms.GUIform || !Forms.DataEntryForm) {
        ADD_FAILURE() << "the start-up forms are missing";
        return false;
    }
    // Set before the log-on, so that handOffs holds the session's first hand-off too.
    IdleMachine.OnHandOff = [this](const std::string& receiver) { handOffs.push_back(receiver); };
    Forms.IntroForm->LogOnBtnClick();
    return true;
}

bool DemoSessionTest::WaitForHandOff(const std::string& receiver, const std::string& text, std::size_t after,
                                     int ms)
{
    // The idle pass that made the hand-off has run to its end whenever the condition is looked at: the
    // hook runs inside the event processing and is never left half-way.
    return RunLoopUntil(
        [&] {
            // The mark is an index: with after = 3, entries 0 to 2 are passed over and the wait
            // needs a fourth or later one from receiver. The text is sought in the screen as it is
            // now, not as it was at that hand-off.
            for (std::size_t i = after; i < handOffs.size(); ++i)
                if (handOffs[i] == receiver) return ModelText().find(text) != std::string::npos;
            return false;
        },
        ms);
}

void DemoSessionTest::TypeToHost(const std::string& bytes)
{
    Forms.GUIform->OutputString(bytes);
}

std::string DemoSessionTest::HostReceived() const
{
    return ReadWholeFile(hostLog);
}

std::string DemoSessionTest::ModelRow(int row)
{
    return std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(row)), 80);
}

std::string DemoSessionTest::ModelText()
{
    std::string text;
    // The line break after every row means a text that runs over from one row to the next is not
    // found by a search.
    for (int r = 1; r <= Screen.ScreenRows; ++r)
        text += ModelRow(r) + "\n";
    return text;
}

// Scans each row for runs of marked cells. Reverse video in columns 10 to 17 gives {r, 10, 8}; an
// underlined cell in column 18 starts a field of its own, but two touching fields of the same kind
// come out as one.
std::vector<THostField> DemoSessionTest::HostFieldsOnScreen()
{
    std::vector<THostField> fields;
    for (int r = 1; r <= Screen.ScreenRows; ++r) {
        int c = 1;
        while (c <= 80) {
            const auto marked = [&](int col) {
                return Screen.CurrScreenAttribs(r, col) == 0x70 || Screen.CurrScreenXAttribs(r, col) == 16;
            };
            if (!marked(c)) {
                ++c;
                continue;
            }
            const bool reverse = Screen.CurrScreenAttribs(r, c) == 0x70;
            int end = c;
            // The bound is tested before the cell, so column 81 is never read.
            while (end + 1 <= 80 && marked(end + 1) &&
                   (Screen.CurrScreenAttribs(r, end + 1) == 0x70) == reverse)
                ++end;
            fields.push_back({r, c, end - c + 1});
            c = end + 1;
        }
    }
    return fields;
}

std::vector<TShownField> DemoSessionTest::ShownFields()
{
    std::vector<TShownField> shown;
    const TDataEntryForm* form = DataEntryForm();
    if (!form) return shown;
    for (int n = 1; n <= InputFields.BevelCount; ++n) {
        QLineEdit* edit = form->PoolEdit(n);
        if (!edit || !edit->isVisible()) continue;
        const tBevels& b = InputFields.Bevels[n];
        shown.push_back({{b.Row, b.Col, b.Len}, edit});
    }
    // Pool order need not be screen order; sorting by row, then column gives the order in which
    // HostFieldsOnScreen lists its fields.
    std::sort(shown.begin(), shown.end(),
              [](const TShownField& a, const TShownField& b) { return a.Field < b.Field; });
    return shown;
}

bool DemoSessionTest::CoversItsCells(const TShownField& f)
{
    QWidget* panel = DEForm.DEPanels[1];
    if (!panel || !f.Edit) return false;
    const QRect control(f.Edit->mapToGlobal(QPoint(0, 0)), f.Edit->size());
    // A field at column 10 of length 8 is tested at columns 10 and 17. Only cell centres count, so
    // a control may miss a cell's edge by a few pixels.
    for (int col : {f.Field.Col, f.Field.Col + f.Field.Len - 1}) {
        int left = 0, top = 0;
        DERowColToTopLeft(f.Field.Row, col, left, top);
        const QPoint centre =
            panel->mapToGlobal(QPoint(left + DELayout.DECharWidth / 2, top + DELayout.DERowHeight / 2));
        if (!control.contains(centre)) return false;
    }
    return true;
}

bool RunLoopUntil(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!cond()) {
        if (clock.elapsed() >= ms) return false;
        // A loop that waits while nothing is due, as the program's own does: the idle machine's hook runs
        // whenever the queue drains. (processEvents with a time limit never waits, and so never idles.)
        QEventLoop loop;
        // Ends the loop after about 20 ms, so the condition and the clock are checked again even
        // when no other event arrives.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

std::string ShownText(const TShownField& f)
{
    return TrimRight(pf::ToCp437(f.Edit->text()));
}

std::string HostText(const THostField& f)
{
    // Col counts from 1 and the row's bytes from 0: a field at column 29 starts at byte 28.
    return TrimRight(std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(f.Row)) + f.Col - 1,
                                 static_cast<std::size_t>(f.Len)));
}
