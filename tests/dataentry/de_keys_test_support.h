#pragma once
// The data-entry form on the offscreen platform with a recording network port, for the key tests: keys
// go in through QTest as the user types them, and what the host would receive is read back from the
// port double.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_screen_services.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_field_send.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/de_keys.h"
#include "dataentry/input/de_navigation.h"
#include "dataentry/input/de_type_ahead.h"
#include "platform/app/application.h"
#include "platform/app/beep.h"
#include "platform/app/key_events.h"
#include "services/access_password.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/not_yet_built.h"
#include "services/records/de_layout.h"
#include "services/records/input_fields.h"
#include "session/ports.h"
#include "session/send_path.h"
#include "session/session_timers.h"
#include "support/fake_port.h"
#include "support/form_answerer.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KeysFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Only what a test does runs: no idle pass or message filter left by another window.
        pf::Application().SetOnIdle({});
        pf::Application().SetMessageFilter(nullptr);
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetDEPaintForTests();
        ResetUpdateDisplayForTests();
        ResetDEInputStateForTests();
        ResetDEFieldSendForTests();
        ResetDENavigationForTests();
        ResetDEScreenFlagsForTests();
        ResetDECellMapsForTests();
        InputFields.ActiveFieldNdx = 0;  // the input-field table's reset keeps it
        ResetAccessPasswordForTests();
        ResetSendPathForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        SetScreenText({""});
        SetKeyMap({"Left=37,14,<ESC>[D", "Right=39,14,<ESC>[C", "End=35,14,<ESC>[F", "Home=36,14,<ESC>[H",
                   "PgUp=33,14,<ESC>[I", "PgDn=34,14,<ESC>[G", "Insert=45,14,<ESC>[L", "F1=112,14,<ESC>OP",
                   "F2=113,14,<ESC>OQ", "ShiftDel=46,6,<ESC>[3;2~", "Pad5=101,14,<ESC>Ou"});

        main = std::make_unique<TGUIform>();
        pf::Application().AdoptForm(main.get());
        auto tcp = std::make_unique<FakeTcpPort>();
        port = tcp.get();
        SessionPorts.ApdWinsockPort1 = std::move(tcp);
        port->Trace().SetLogFileName(AppPath("ws.log"));
        port->Open();

        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ActivateCRP();
        QCoreApplication::processEvents();
        ASSERT_EQ(InputFields.ActiveFieldNdx, 0) << "the form starts with no field active";
        port->Sent.clear();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
        pf::SetBeepListener([this] { ++beeps; });
    }
    void TearDown() override
    {
        pf::SetBeepListener({});
        selvane::SetNotYetBuiltObserver({});
        pf::SetKeyboardState(std::nullopt);
        form.reset();
        main.reset();
        SessionPorts.ApdWinsockPort1.reset();
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetDEInputStateForTests();
        ResetLoggingForTests();
        ShellFixture::TearDown();
    }

    static void SetKeyMap(const std::vector<std::string>& lines)
    {
        KeyMap.KeyMapNames.Clear();
        KeyMap.KeyMapValues.Clear();
        for (const std::string& line : lines) {
            KeyMap.KeyMapValues.Add(line);
            KeyMap.KeyMapNames.Add(line.substr(0, line.find('=')));
        }
    }

    // A key pressed and released on the widget, with the keyboard state its modifiers make.
    // The event's text is what the key types on a US layout.
    static void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const pf::TShiftState shift = pf::ShiftStateFromQt(mods);
        pf::TKeyboardStateScope state(shift);
        const QString text = pf::QtKeyFromVirtualKey(pf::VirtualKeyFromQt(key, mods), shift).Text;
        QTest::sendKeyEvent(QTest::Click, w, key, text, mods);
    }
    // Text typed on the widget, one key per character.
    static void Type(QWidget* w, const std::string& text)
    {
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            pf::TKeyboardStateScope state(upper ? pf::TShiftState(pf::ssShift) : pf::TShiftState(0));
            QTest::keyClick(w, c, upper ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }

    // What the host has received since the last call.
    std::string Sent()
    {
        QCoreApplication::processEvents();
        std::string s = port->Sent;
        port->Sent.clear();
        return s;
    }

    QLineEdit* Crp() const { return form->CursorRestingPlace; }

    static void SetField(int n, int row, int col, int len)
    {
        tBevels& b = InputFields.Bevels[n];
        b.Row = row, b.Col = col, b.Len = len;
        InputFields.BevelCount = std::max(InputFields.BevelCount, n);
    }
    // Field n as a plain edit over (row, col), shown with its text, as the field pass leaves it.
    QLineEdit* EditField(int n, int row, int col, int len, const std::string& text)
    {
        SetField(n, row, col, len);
        QLineEdit* e = form->PoolEdit(n);
        e->setParent(DEForm.DEPanels[1] ? static_cast<QWidget*>(DEForm.DEPanels[1]) : form->DEPanel);
        e->setGeometry(col * 9, row * 20, len * 9 + 5, 20);
        e->setMaxLength(len);
        e->setText(QString::fromStdString(text));
        e->setCursorPosition(0);
        e->setModified(false);
        e->show();
        return e;
    }
    // The field is the active one, the host cursor in it, its edit focused.
    static void Enter(int n, QLineEdit* e)
    {
        InputFields.ActiveFieldNdx = n;
        DEFieldFocus.InEditRegion = true;
        Screen.CursorRow = InputFields.Bevels[n].Row;
        Screen.CursorCol = InputFields.Bevels[n].Col;
        e->setFocus(Qt::OtherFocusReason);
    }

    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }

    std::unique_ptr<TGUIform> main;
    FakeTcpPort* port = nullptr;
    std::unique_ptr<TDataEntryForm> form;
    std::vector<std::string> reached;
    int beeps = 0;
    // The access-password prompt is answered with an empty entry (no password configured: refused).
    FormAnswerer forms;
};
