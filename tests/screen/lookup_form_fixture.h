/*
 * Sets up and takes down what a test needs to see which bytes a click or key on the lookup panel
 * sends to the host. SetUp builds the key map, the main window, the port double and the session
 * timers, in that order. A test then draws its screen and calls ShowForm, which also empties the
 * port's record. After that, TakeSent hands over what was sent and clears it, so each expectation
 * covers one action only.
 */
#pragma once
// The lookup panel's and the scroll bar's tests: a main window on a port double, the data-entry form
// shown, the key map's cursor and page keys, and the log.
#include "dataentry/build/data_entry_form.h"
#include "platform/app/application.h"
#include "screen/browse_boxes.h"
#include "screen/lookup_panel.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/records/de_layout.h"
#include "session/ports.h"
#include "session/session_timers.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/shell_fixture.h"

#include <memory>
#include <string>

namespace lookup_test {

// These four match the sequences entered in the key map by SetUp. A change in one place has to be
// made in the other.
const std::string Up = "\x1b[A";
const std::string Down = "\x1b[B";
const std::string PgUp = "\x1b[5~";
const std::string PgDn = "\x1b[6~";

inline std::string Times(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

class LookupFormFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetDEFormForTests();
        ResetBrowseBoxesForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        for (const std::string line : {"Up=38,14,\x1b[A", "Down=40,14,\x1b[B", "Enter=13,14,\r", "PgUp=33,14,\x1b[5~",
                                       "PgDn=34,14,\x1b[6~", "Left=37,14,\x1b[D", "Right=39,14,\x1b[C",
                                       "Esc=27,14,\x1b", "F3=114,14,\x1b[O"}) {
            // The full line and the name before its "=" are added together, so both lists keep the
            // same index for a key.
            KeyMap.KeyMapValues.Add(line);
            KeyMap.KeyMapNames.Add(line.substr(0, line.find('=')));
        }
        main = new TGUIform();
        pf::Application().AdoptForm(main);
        auto tcp = std::make_unique<FakeTcpPort>();
        // The raw pointer is taken before the port moves into SessionPorts, which owns it from
        // then on. It is valid until TearDown resets that port.
        port = tcp.get();
        SessionPorts.ApdWinsockPort1 = std::move(tcp);
        port->Open();
        CreateSessionTimers(*main);
    }
    // The layout the form's pass leaves: 9 x 20 pixel cells, row 1 four pixels down, column 1 at 14.
    static void PanelCellLayout()
    {
        DEForm.DELayoutCharWidth = 9;
        DEForm.DELayoutRowHeight = 20;
        DEForm.DEScreenTopOffset = 4;
        DEForm.DEScreenLeftOffset = 14;
    }
    // The form made and shown once the test's screen stands.
    void ShowForm()
    {
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        form->show();
        port->Sent.clear();
    }
    void TearDown() override
    {
        ResetLookupModelForTests();
        ResetBrowseBoxesForTests();
        // The form and the timers, which were created on the main window, go before the window
        // itself is deleted.
        form.reset();
        FreeSessionTimers();
        SessionPorts.ApdWinsockPort1.reset();
        delete main;
        ResetDEFormForTests();
        ResetLoggingForTests();
        ShellFixture::TearDown();
    }
    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    std::string TakeSent()
    {
        std::string s = port->Sent;
        port->Sent.clear();
        return s;
    }

    TGUIform* main = nullptr;
    FakeTcpPort* port = nullptr;
    std::unique_ptr<TDataEntryForm> form;
    FakeClock clock;
};

}  // namespace lookup_test
