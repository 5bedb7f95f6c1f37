/*
 * Prepares the shared state that link tests need and turns outcomes into short text lines that can
 * be compared in order. The lower fixture sets up logging, a small key map and a page in the
 * run-files folder, which is enough to call the grammar as a plain function. The upper one adds a
 * main window, a fake network port and a menu browser, so a click runs through the browser and its
 * keys can be read back from the port. Much of this state is global, so each SetUp runs its base
 * first and each TearDown runs its base last.
 */
#pragma once
// The link grammar's tests: a main window on a port double (Sent holds what the host receives), the key
// map's cursor and function keys, the log, the menu page the program loaded from its run-files folder,
// and the outcomes written as short lines.
#include "dataentry/build/de_handoff_services.h"
#include "navigation/browse_form.h"
#include "navigation/html_link_actions.h"
#include "navigation/html_link_grammar.h"
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "session/ports.h"
#include "support/fake_port.h"
#include "support/shell_fixture.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace html_link_test {

const std::string ESC = "\x1b";
const std::string Up = ESC + "[A";
const std::string Down = ESC + "[B";
const std::string F5 = ESC + "[15~";
const std::string F12 = ESC + "[24~";
const std::string ShiftF1 = ESC + "[25~";  // function key 13

// An outcome's actions, one short line each; log lines only when asked for.
inline std::vector<std::string> Describe(const THtmlOutcome& o, bool withLogs = false)
{
    // Log lines are left out by default, so a test can pin the order of the actions without the
    // log text between them. A kind with no case below adds no line, so a new kind needs one
    // before a test can notice it.
    std::vector<std::string> lines;
    for (const THtmlAction& a : o.Actions) {
        switch (a.Kind) {
        case THtmlActionKind::Log:
            if (withLogs) lines.push_back("log " + a.Text);
            break;
        case THtmlActionKind::ShowMessage: lines.push_back("message " + a.Text); break;
        case THtmlActionKind::SendKeys:
            // A Number of 0 adds nothing: keys ab with Number 40 read "send ab paced 40", without
            // it "send ab".
            lines.push_back("send " + a.Text + (a.Number ? " paced " + std::to_string(a.Number) : "") +
                            (a.Secret ? " secret" : ""));
            break;
        case THtmlActionKind::ClearControl:
            lines.push_back("clear " + std::to_string(a.FrameIndex) + " " + a.Name);
            break;
        case THtmlActionKind::SetClickPending: lines.push_back("pending"); break;
        case THtmlActionKind::MarkSentToServer: lines.push_back("sent"); break;
        case THtmlActionKind::ClearBrowseFormInUse: lines.push_back("browser free"); break;
        case THtmlActionKind::RestartQadrikMenuTimer:
            lines.push_back("menu timer " + std::to_string(a.Number));
            break;
        case THtmlActionKind::PlaySound: lines.push_back("play " + a.Text); break;
        case THtmlActionKind::StartProgram: lines.push_back("run " + a.Text + " | " + a.Params); break;
        case THtmlActionKind::OpenDocument: lines.push_back("open " + a.Text); break;
        case THtmlActionKind::OpenUrl: lines.push_back("url " + a.Text); break;
        case THtmlActionKind::ExecuteFile: lines.push_back("execute " + a.Text + " | " + a.Params); break;
        case THtmlActionKind::FeedPacketMatcher: lines.push_back("feed " + a.Text); break;
        case THtmlActionKind::ShowBusyCursor: lines.push_back("busy"); break;
        case THtmlActionKind::CloseWindow: lines.push_back("close"); break;
        }
    }
    return lines;
}

inline pf::THtmlControl Control(const std::string& kind, const std::string& name, const std::string& value,
                                bool changed = false, const std::string& frame = "", int frameIndex = 0)
{
    pf::THtmlControl c;
    c.Kind = kind;
    c.Name = name;
    c.Value = value;
    c.Changed = changed;
    c.Frame = frame;
    c.FrameIndex = frameIndex;
    return c;
}

inline pf::THtmlLink Link(const std::string& href, std::vector<pf::THtmlControl> controls = {})
{
    pf::THtmlLink l;
    l.Href = href;
    l.Controls = std::move(controls);
    return l;
}

// Receives the URLs the desktop is asked to open, by scheme.
class DesktopCatcher : public QObject
{
    Q_OBJECT
public:
    DesktopCatcher()
    {
        // Qt finds the handler by the slot's name, so Open must stay a slot of this class. The
        // handlers hold for the whole process, and the destructor's list of schemes must match
        // this one.
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~DesktopCatcher() override
    {
        for (const char* scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<std::string> Urls;
public slots:
    void Open(const QUrl& url) { Urls.push_back(url.toString(QUrl::FullyEncoded).toStdString()); }
};

class HtmlLinkFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetDEFormStateForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        for (const std::string line :
             {"Up=38,14,\x1b[A", "Down=40,14,\x1b[B", "Left=37,14,\x1b[D", "F5=116,14,\x1b[15~",
              "F12=123,14,\x1b[24~", "ShiftF1=112,6,\x1b[25~"}) {
            // The whole line goes into the values and the part before the equals sign into the
            // names, so "Up=38,..." gives the name Up. F7 and F14 have no entry, which the tests
            // for unmapped keys rely on.
            KeyMap.KeyMapValues.Add(line);
            KeyMap.KeyMapNames.Add(line.substr(0, line.find('=')));
        }
        WriteAppFile("runfiles/menu.htm", "<html></html>");
        // Built here because the path depends on AppDir(). The folder and the true flag together
        // make this a page of the program's own; neither is enough alone.
        page = {pf::AppDir() + "\\runfiles\\menu.htm", true};
    }
    void TearDown() override
    {
        ResetHtmlActionsForTests();
        ResetDEFormStateForTests();
        ResetLoggingForTests();
        ShellFixture::TearDown();
    }
    // The run-files folder as the grammar writes names in it.
    static std::string RunFiles() { return pf::AppDir() + "\\runfiles\\"; }
    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }

    THtmlPage page;
    const THtmlPage remotePage{"https://example.org/menu.htm", false};
};

// With the main window, its network port and the menu browser.
class HtmlLinkHostFixture : public HtmlLinkFixture
{
protected:
    void SetUp() override
    {
        HtmlLinkFixture::SetUp();
        main = new TGUIform();
        pf::Application().AdoptForm(main);
        auto tcp = std::make_unique<FakeTcpPort>();
        // The raw pointer is taken before the move, which leaves tcp empty. SessionPorts owns the
        // port, so this pointer holds until TearDown resets it there.
        port = tcp.get();
        SessionPorts.ApdWinsockPort1 = std::move(tcp);
        port->Open();
        browser = std::make_unique<TBrowseForm>();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of creation: browser, port, window, then the base's
        // state.
        browser.reset();
        SessionPorts.ApdWinsockPort1.reset();
        delete main;
        HtmlLinkFixture::TearDown();
    }
    std::string TakeSent()
    {
        // Copies and empties the record, so the next call gives just the keys sent since this one.
        std::string s = port->Sent;
        port->Sent.clear();
        return s;
    }
    bool Click(const std::string& href, std::vector<pf::THtmlControl> controls = {})
    {
        return browser->HotSpotTargetClick(Link(href, std::move(controls)), page);
    }

    TGUIform* main = nullptr;
    FakeTcpPort* port = nullptr;
    std::unique_ptr<TBrowseForm> browser;
};

}  // namespace html_link_test
