/*
 * Drives the connection settings dialog through its own widgets and click handlers, and judges it
 * by what it shows and what ends up in the ini files. A test usually writes a config, builds the
 * dialog with Create, acts on its controls and reads the stored text back through Value or Main.
 * The config has to be in place before Create, because the fields are filled while the dialog is
 * made. Global records such as LogOn, Families and FamilySettings are further inputs that tests
 * set directly. Where a dialog runs modally, a FormAnswerer must have its answer queued first,
 * since the call blocks until something closes the dialog.
 */
#include "platform/app/dialogs.h"
#include "platform/app/modal_forms.h"
#include "platform/comm/comm_dialogs.h"
#include "platform/ini/ini_file.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "session/configure_form.h"
#include "support/form_answerer.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

class ConfigureFormTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the log file and the observer
        // live inside the environment it prepares.
        ShellFixture::SetUp();
        // The test on choosing a list line searches the text log for the port that was taken, so
        // text logging has to be on.
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
    }
    void TearDown() override
    {
        // The list editing test installs a lambda holding a reference to a local vector. That
        // vector is gone by now, so the observer is emptied before a later test can make it write
        // through a dead reference.
        selvane::SetNotYetBuiltObserver({});
        ShellFixture::TearDown();
    }

    // Runs FormCreate right after construction and hands ownership to the caller. Where a test
    // writes form = Create() again, the new dialog is complete before the old one is destroyed, so
    // both exist for a moment.
    std::unique_ptr<TConfigureForm> Create()
    {
        auto form = std::make_unique<TConfigureForm>();
        form->FormCreate();
        return form;
    }
    std::string Value(const std::string& file, const std::string& section, const std::string& key)
    {
        return pf::TIniFile(AppPath(file)).ReadString(section, key, "<none>");
    }
    std::string Main(const std::string& section, const std::string& key)
    {
        return Value("Default.ini", section, key);
    }
};

// What a field shows: enabled, and in the window colour rather than the button face.
struct FieldState
{
    bool Enabled;
    bool WindowColour;
    // Compares both flags, so a field that is disabled but has kept the wrong colour still fails.
    bool operator==(const FieldState&) const = default;
};

// gtest prints values through this operator, so a mismatch reads as "disabled/window" instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const FieldState& s)
{
    return os << (s.Enabled ? "enabled" : "disabled") << "/" << (s.WindowColour ? "window" : "button face");
}

FieldState StateOf(const QWidget* w)
{
    // isEnabled is also false when a parent is disabled, so a control inside a disabled container
    // counts as disabled here.
    return {w->isEnabled(), ShownInWindowColour(*w)};
}

TEST_F(ConfigureFormTest, EachConnectionTypeSelectsItsButtonAndEnablesItsFields)
{
    // shownOff is the port edit under SSH: it can't be edited but keeps the window colour. The
    // port edit under Network with an address list is plain off, with the button face colour.
    const FieldState on{true, true}, off{false, false}, shownOff{false, true};
    struct Case
    {
        const char* Type;
        bool AddressList;
        // Position of the chosen radio button: 0 network, 1 phone, 2 comport, 3 ssh, and -1 when
        // none is chosen.
        int Index;
        // Port and PortLabel are separate because SSH treats them differently: the edit keeps its
        // window colour while the label beside it does not.
        FieldState Address, Port, PortLabel, Phone, Modem;
        bool ComPortBtn;
    };
    const Case cases[] = {
        {"network", false, 0, on, on, on, off, off, false},
        // The list gives the port with the address.
        {"network", true, 0, on, off, off, off, off, false},
        {"phone", false, 1, off, off, off, on, on, false},
        {"phone", true, 1, off, off, off, on, on, false},
        {"comport", false, 2, off, off, off, off, off, true},
        {"ssh", false, 3, on, shownOff, off, off, off, false},
        {"ssh", true, 3, on, shownOff, off, off, off, false},
        // A type the dialog does not know leaves everything as it starts.
        {"telnet", false, -1, off, off, off, off, off, false},
        {"", false, -1, off, off, off, off, off, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Type) + (c.AddressList ? " with list" : ""));
        ResetConfigFilesForTests();
        // A list file left by an earlier case would make a case without a list open with one.
        // Removing a file that does not exist merely returns an error, which is ignored.
        std::remove(AppPath("IPaddr.ini").c_str());
        // One line is enough for HasAddressList to become true.
        if (c.AddressList) WriteAppFile("IPaddr.ini", "10.0.0.1;First\r\n");
        WriteConfig(std::string("[Connection]\r\nConnectionType=") + c.Type + "\r\n");
        auto form = Create();
        EXPECT_EQ(form->RadioGroupIndex(), c.Index);
        EXPECT_EQ(LogOn.ConnectionType, c.Type);
        EXPECT_EQ(form->HasAddressList(), c.AddressList);
        // The dialog is not shown in this test, and isVisible is false for the children of an
        // unshown window. isHidden tells whether the control itself was hidden, which is what the
        // list should change.
        EXPECT_EQ(form->ServerAddressEdit->isHidden(), c.AddressList);
        EXPECT_EQ(form->IPaddrCombo->isHidden(), !c.AddressList);
        EXPECT_EQ(form->EditIPlistBtn->isHidden(), !c.AddressList);
        // One of two controls carries the address. The cast gives both branches a common type, as
        // the combo and the edit are different widget classes.
        const QWidget* address =
            c.AddressList ? static_cast<QWidget*>(form->IPaddrCombo) : form->ServerAddressEdit;
        EXPECT_EQ(StateOf(address), c.Address);
        EXPECT_EQ(StateOf(form->Label1), c.Address);
        EXPECT_EQ(StateOf(form->Label2), c.Address);
        EXPECT_EQ(StateOf(form->ServerPortEdit), c.Port);
        EXPECT_EQ(StateOf(form->Label5), c.PortLabel);
        EXPECT_EQ(StateOf(form->ServerPhoneEdit), c.Phone);
        EXPECT_EQ(StateOf(form->Label3), c.Phone);
        EXPECT_EQ(StateOf(form->ModemEdit1), c.Modem);
        EXPECT_EQ(StateOf(form->Label4), c.Modem);
        EXPECT_EQ(form->ModemEdit1Button->isEnabled(), c.Modem.Enabled);
        EXPECT_EQ(form->ComPortSettingsBtn->isEnabled(), c.ComPortBtn);
    }
}

TEST_F(ConfigureFormTest, TheControlsHaveTheirCaptionsAndTheDialogItsSize)
{
    auto form = Create();
    EXPECT_EQ(form->windowTitle(), "Provide Configuration");
    EXPECT_EQ(form->size(), QSize(420, 412));
    EXPECT_EQ(form->Panel1->text(), "Identify Server");
    EXPECT_EQ(form->RadioGroup1->title(), "Connection Type");
    const char* captions[] = {"Network", "Dial-up", "Com Port", "SSH"};
    // The buttons stand in the order of RadioGroupIndex, so RadioButtons[3] is the SSH choice used
    // by other tests.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->RadioButtons[i]->text(), captions[i]);
    EXPECT_EQ(form->Label1->text(), "NetBIOS Name");
    EXPECT_EQ(form->Label2->text(), "or IP Address:");
    EXPECT_EQ(form->Label5->text(), "Network Port:");
    EXPECT_EQ(form->Label3->text(), "Phone Number:");
    EXPECT_EQ(form->Label4->text(), "Modem:");
    EXPECT_EQ(form->EditIPlistBtn->toolTip(), "Edit the IP adrs list.");
    EXPECT_EQ(form->ComPortSettingsBtn->text(), "Com Port Settings");
    EXPECT_EQ(form->OKbtn->text(), "OK");
    EXPECT_EQ(form->CancelBtn->text(), "Cancel");
    // Every control inside the client area.
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child that is a window of its own is positioned on the screen, not in the client area.
        if (w->isWindow()) continue;
        EXPECT_TRUE(form->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
}

TEST_F(ConfigureFormTest, ANewDialogShowsTheDefaultsAndTheStoredValues)
{
    {
        // This dialog opens before the test has written any config, so it shows the built-in
        // defaults. It is destroyed at the end of the block, before the stored values are written
        // for the second one.
        auto form = Create();
        EXPECT_EQ(form->ServerAddressText(), "000.000.000.000");
        EXPECT_EQ(form->PortText(), "telnet");
        EXPECT_EQ(form->ServerPhoneEdit->text(), "");
        EXPECT_EQ(form->ModemEdit1->text(), "");
    }
    WriteConfig("[IP Addresses]\r\nServerAddress=host.example:2323\r\nServerPort=2323\r\n"
                "[Phone Number]\r\nServerPhone=555-0100\r\n[Connection]\r\nTapiDevice=ttyUSB0\r\n");
    auto form = Create();
    // The address is shown exactly as stored, with its ":2323", and is not split. The port field
    // has its own key, ServerPort.
    EXPECT_EQ(form->ServerAddressText(), "host.example:2323");
    EXPECT_EQ(form->PortText(), "2323");
    EXPECT_EQ(form->ServerPhoneEdit->text(), "555-0100");
    // The modem field is loaded from TapiDevice in the Connection section, not from the Phone
    // Number section.
    EXPECT_EQ(form->ModemEdit1->text(), "ttyUSB0");
}

TEST_F(ConfigureFormTest, AddressAndPortComeFromAndGoToServerIPiniWhenItIsOpen)
{
    WriteConfig("[IP Addresses]\r\nServerAddress=main.host\r\nServerPort=23\r\n");
    WriteAppFile("ServerIP.ini", "[IP Addresses]\r\nServerAddress=side.host\r\nServerPort=992\r\n");
    // The side file must be opened before the dialog is made. Its existence is enough for
    // ServerIPini to be set, and the dialog then takes address and port from it.
    OpenConfigFiles();
    ASSERT_TRUE(ConfigFiles.ServerIPini);
    auto form = Create();
    EXPECT_EQ(form->ServerAddressText(), "side.host");
    EXPECT_EQ(form->PortText(), "992");
    // The config names no connection type, so no button is chosen yet. The click supplies the type
    // that OK stores, checked at the end as "network".
    form->RadioButtons[0]->click();
    form->ServerAddressEdit->setText("new.host");
    form->ServerPortEdit->setText("4000");
    form->ServerPhoneEdit->setText("123");
    // Calling the handler directly saves the fields without running the dialog modally.
    form->OKBtnClick();
    EXPECT_EQ(Value("ServerIP.ini", "IP Addresses", "ServerAddress"), "new.host");
    EXPECT_EQ(Value("ServerIP.ini", "IP Addresses", "ServerPort"), "4000");
    EXPECT_EQ(Main("IP Addresses", "ServerAddress"), "main.host") << "the main file keeps its own";
    EXPECT_EQ(Main("IP Addresses", "ServerPort"), "23");
    EXPECT_EQ(Main("Phone Number", "ServerPhone"), "123") << "the rest goes to the main file";
    EXPECT_EQ(Main("Connection", "ConnectionType"), "network");
}

TEST_F(ConfigureFormTest, OKWritesEveryFieldAndTheChosenType)
{
    // The Other section belongs to nothing in the dialog; it is there to show that saving keeps
    // unrelated keys.
    WriteConfig("[Connection]\r\nConnectionType=network\r\n[Other]\r\nKeep=1\r\n");
    auto form = Create();
    form->RadioButtons[1]->click();
    // The click changes the global record at once, before OK. The file gets the type when OK is
    // pressed.
    EXPECT_EQ(LogOn.ConnectionType, "phone");
    // Under Dial-up the address and port edits are disabled, but setText still works on them. OK
    // is expected to store their text too, whichever type is chosen.
    form->ServerAddressEdit->setText("10.1.2.3");
    form->ServerPortEdit->setText("telnet");
    form->ServerPhoneEdit->setText("9,555 0100");
    form->ModemEdit1->setText("ttyACM0");
    {
        FormAnswerer answerer;
        // The click is queued by object name before the dialog opens, and is carried out while
        // ShowModalForm is waiting.
        answerer.QueueClick("OKbtn");
        EXPECT_EQ(pf::ShowModalForm(*form), pf::mrOk);
    }
    EXPECT_EQ(Main("IP Addresses", "ServerAddress"), "10.1.2.3");
    EXPECT_EQ(Main("IP Addresses", "ServerPort"), "telnet");
    EXPECT_EQ(Main("Phone Number", "ServerPhone"), "9,555 0100");
    EXPECT_EQ(Main("Connection", "ConnectionType"), "phone");
    EXPECT_EQ(Main("Connection", "TapiDevice"), "ttyACM0");
    EXPECT_EQ(Main("Connection", "useSSH"), "<none>") << "only with the Brenik switch";
    EXPECT_EQ(Main("Other", "Keep"), "1");
}

TEST_F(ConfigureFormTest, APortTextIsWrittenAsTyped)
{
    // A name or a number: the port is not checked here; what the user typed is kept, not lost.
    for (const char* port : {"telnet", "2323", "99999", "tel net", "", "-1"}) {
        SCOPED_TRACE(port);
        auto form = Create();
        // The config is not reset between rounds, so each dialog opens with the port saved by the
        // round before. The typed text has to replace it, also when empty: "" must be stored as ""
        // and not turn back into "telnet" or leave "-1"-style leftovers.
        form->ServerPortEdit->setText(QString::fromLatin1(port));
        form->OKBtnClick();
        EXPECT_EQ(Main("IP Addresses", "ServerPort"), port);
    }
}

TEST_F(ConfigureFormTest, CancelWritesNothing)
{
    // The whole file is compared later as text, so even a rewrite with the same values but another
    // layout would be noticed.
    const std::string config = "[Connection]\r\nConnectionType=network\r\n";
    WriteConfig(config);
    auto form = Create();
    form->RadioButtons[3]->click();
    form->ServerAddressEdit->setText("changed");
    form->ServerPhoneEdit->setText("1");
    FormAnswerer answerer;
    answerer.QueueClick("CancelBtn");
    EXPECT_EQ(pf::ShowModalForm(*form), pf::mrCancel);
    EXPECT_EQ(ReadWholeFile(AppPath("Default.ini")), config);
    // Cancelling must not bring the side file into being either.
    EXPECT_FALSE(std::ifstream(AppPath("ServerIP.ini")).good());
}

TEST_F(ConfigureFormTest, WithTheBrenikSwitchUseSSHTurnsTheTypeIntoSSHAndOKWritesItBack)
{
    // The switch has to be on before Create, because useSSH is weighed against the stored type
    // while the dialog is made.
    Families.BrenikSwitch = true;
    // The two keys disagree on purpose: the type says network and useSSH says True, and useSSH
    // wins.
    WriteConfig("[Connection]\r\nConnectionType=network\r\nuseSSH=True\r\n");
    auto form = Create();
    EXPECT_EQ(form->RadioGroupIndex(), 3) << "opens as SSH";
    EXPECT_EQ(Main("Connection", "ConnectionType"), "ssh") << "written when the dialog is made";
    form->OKBtnClick();
    EXPECT_EQ(Main("Connection", "ConnectionType"), "ssh");
    EXPECT_EQ(Main("Connection", "useSSH"), "True");

    // This dialog starts from the "ssh" and "True" saved above. Choosing Network must change both
    // keys, because a useSSH left at True would turn the type into SSH again at the next opening.
    form = Create();
    form->RadioButtons[0]->click();
    form->OKBtnClick();
    EXPECT_EQ(Main("Connection", "ConnectionType"), "network");
    EXPECT_EQ(Main("Connection", "useSSH"), "False");

    // Without the switch useSSH means nothing.
    Families.BrenikSwitch = false;
    WriteConfig("[Connection]\r\nConnectionType=network\r\nuseSSH=True\r\n");
    form = Create();
    EXPECT_EQ(form->RadioGroupIndex(), 0);
    form->OKBtnClick();
    EXPECT_EQ(Main("Connection", "useSSH"), "True") << "left alone";
}

TEST_F(ConfigureFormTest, TheAddressListSelectsTheStoredAddressAndOKWritesTheChosenLine)
{
    // Three shapes of line: an address with a description, an address with a port and a
    // description, and an address alone.
    WriteAppFile("IPaddr.ini", "10.0.0.1;First host\r\n10.0.0.2:2323;Second host\r\nname.only\r\n");
    WriteConfig(
        "[IP Addresses]\r\nServerAddress=10.0.0.2:2323\r\n[Connection]\r\nConnectionType=network\r\n");
    auto form = Create();
    ASSERT_EQ(form->IPaddrCombo->ItemCount(), 3);
    EXPECT_EQ(form->IPaddrCombo->ItemIndex(), 1);
    // Text gives the address part of the selected line, whereas Item gives the full line with its
    // description.
    EXPECT_EQ(form->IPaddrCombo->Text(), "10.0.0.2:2323");
    EXPECT_EQ(form->IPaddrCombo->Item(1), "10.0.0.2:2323;Second host");
    EXPECT_EQ(form->IPaddrCombo->Titles(), "IP address;Description");
    EXPECT_EQ(form->PortText(), "telnet") << "showing the stored line changes nothing";

    // Selecting from code runs the same change handling as a user's choice, so OK afterwards sees
    // the new line.
    form->IPaddrCombo->SetItemIndex(0);
    form->OKBtnClick();
    EXPECT_EQ(Main("IP Addresses", "ServerAddress"), "10.0.0.1") << "the list's text, not the edit's";

    // Only an exact match is selected; an empty address selects nothing.
    for (const char* stored : {"10.0.0.2", "", "10.0.0", "NAME.ONLY"}) {
        SCOPED_TRACE(stored);
        WriteConfig(std::string("[IP Addresses]\r\nServerAddress=") + stored + "\r\n");
        form = Create();
        EXPECT_EQ(form->IPaddrCombo->ItemIndex(), -1);
    }
}

TEST_F(ConfigureFormTest, ChoosingAListLineTakesItsPortOrTheDefaultTelnetPort)
{
    struct Case
    {
        const char* Line;
        // Value of the global default port, used when the line brings no port of its own.
        const char* DefaultPort;
        const char* Port;
    };
    const Case cases[] = {
        {"10.0.0.2:2323;With port", "23", "2323"}, {"10.0.0.2: 23 23 ;Blanks", "23", "2323"},
        {"10.0.0.2;No port", "23", "23"},          {"10.0.0.2:;Empty port", "23", "23"},
        {"10.0.0.2;No port", "2300", "2300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        FamilySettings.defaultTelnetPortNumber = c.DefaultPort;
        WriteAppFile("IPaddr.ini", std::string(c.Line) + "\r\n");
        auto form = Create();
        // No address is stored, so nothing is selected yet and index 0 is a real change that runs
        // the handler.
        form->IPaddrCombo->SetItemIndex(0);
        EXPECT_EQ(form->PortText(), c.Port);
        const std::string line = c.Line;
        EXPECT_EQ(form->ServerAddressText(), line.substr(0, line.find(';')));
        EXPECT_NE(
            ReadWholeFile(TextLogFileName()).find("IPaddrComboChange:ServerPort=" + std::string(c.Port)),
            std::string::npos);
    }
}

TEST_F(ConfigureFormTest, EditingTheListReloadsIt)
{
    WriteAppFile("IPaddr.ini", "10.0.0.1;First\r\n");
    auto form = Create();
    ASSERT_EQ(form->IPaddrCombo->ItemCount(), 1);
    std::vector<std::string> asked;
    // The observer notes the names of routines reported while the button is handled, so the test
    // can tell that the editor was asked for.
    selvane::SetNotYetBuiltObserver([&](const char* routine) { asked.emplace_back(routine); });
    // The list changed meanwhile (as the editor saves it in place).
    WriteAppFile("IPaddr.ini", "10.0.0.1;First\r\n10.0.0.9;Added\r\n");
    // The list is read again within the click, after the editor's turn, so the count goes from 1
    // to 2 without a new dialog.
    form->EditIPlistBtn->click();
    EXPECT_EQ(asked, std::vector<std::string>{"TEditorForm.Create"});
    EXPECT_EQ(form->IPaddrCombo->ItemCount(), 2);
}

TEST_F(ConfigureFormTest, SelectOnlyLeavesOnlyTheAddressChoice)
{
    WriteAppFile("IPaddr.ini", "10.0.0.1;First\r\n");
    WriteConfig("[Connection]\r\nConnectionType=network\r\nSelectOnly=True\r\n");
    auto form = Create();
    // With the lower part hidden the dialog shrinks from 412 to 270, and both buttons move up to
    // 215 to stay inside it.
    EXPECT_EQ(form->height(), 270);
    EXPECT_EQ(form->OKbtn->y(), 215);
    EXPECT_EQ(form->CancelBtn->y(), 215);
    // The element type is spelled out because the controls are of different classes and a plain
    // braced list would have no common type to deduce.
    for (QWidget* w :
         std::initializer_list<QWidget*>{form->RadioGroup1, form->EditIPlistBtn, form->Bevel1, form->Bevel2,
                                         form->Label3, form->ServerPhoneEdit, form->Label4, form->ModemEdit1})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(form->IPaddrCombo->isHidden());
    // The port stays disabled here because the type is network and a list is present, and the list
    // gives the port with the address.
    EXPECT_FALSE(form->Label5->isEnabled());
    EXPECT_FALSE(form->ServerPortEdit->isEnabled());
    EXPECT_TRUE(QRect(0, 0, 420, 270).contains(form->OKbtn->geometry()));
}

TEST_F(ConfigureFormTest, ATallerTitleBarMakesTheDialogTaller)
{
    // Up to 27 the extra title bar height changes nothing. Beyond that the excess is added to the
    // dialog: 35 - 27 = 8, and 412 + 8 = 420.
    for (const auto& [extra, height] : {std::pair{20, 412}, std::pair{27, 412}, std::pair{35, 420}}) {
        // The height is worked out while the dialog is made, so the value must be set before
        // Create.
        LogOn.TitleBarExtra = extra;
        EXPECT_EQ(Create()->height(), height) << extra;
    }
}

TEST_F(ConfigureFormTest, TheSerialOptionsStartFromTheStoredSettingsAndOKWritesThem)
{
    // The type is comport because the settings button is enabled for that type alone, and a click
    // on a disabled button does nothing.
    WriteConfig(
        "[Comport]\r\nComNumber=2\r\nBaud=9600\r\nDatabits=7\r\nStopbits=2\r\nParity=Even\r\n"
        "SWFlowOptions=None\r\nUseDTR=True\r\nUseRTS=False\r\n[Connection]\r\nConnectionType=comport\r\n");
    auto form = Create();
    ASSERT_TRUE(form->ComPortSettingsBtn->isEnabled());
    FormAnswerer answerer;
    // The lambda is stored now and runs later, while the options dialog opened by the button click
    // is up.
    answerer.Queue([](QDialog& d) {
        // A cast to a reference throws if some other dialog opened, so a wrong dialog can't pass
        // unnoticed.
        auto& o = dynamic_cast<pf::TComPortOptions&>(d);
        EXPECT_EQ(o.ComPort.TapiMode, pf::TTapiMode::tmOff);
        // The port number is kept as the item's data, apart from the text the user sees.
        EXPECT_EQ(o.PortCombo->currentData().toInt(), 2);
        EXPECT_EQ(o.BaudCombo->currentText(), "9600");
        EXPECT_EQ(o.DataBitsCombo->currentText(), "7");
        EXPECT_EQ(o.StopBitsCombo->currentText(), "2");
        EXPECT_EQ(o.ParityCombo->currentText(), "Even");
        EXPECT_EQ(o.SWFlowCombo->currentText(), "None");
        EXPECT_TRUE(o.UseDTRCheck->isChecked());
        EXPECT_FALSE(o.UseRTSCheck->isChecked());
        o.BaudCombo->setCurrentText("19200");
        o.ParityCombo->setCurrentText("Mark");
        o.SWFlowCombo->setCurrentText("Transmit");
        o.UseDTRCheck->setChecked(false);
        o.UseRTSCheck->setChecked(true);
        o.OKBtn->click();
    });
    form->ComPortSettingsBtn->click();
    // Asserted before the caption is read, as Captions()[0] needs at least one dialog to have been
    // answered.
    ASSERT_EQ(answerer.Count(), 1);
    EXPECT_EQ(answerer.Captions()[0], "Com Port Options");
    // OK stores the complete set, so the untouched port number, data bits and stop bits are
    // checked beside the changed settings.
    EXPECT_EQ(Main("Comport", "ComNumber"), "2");
    EXPECT_EQ(Main("Comport", "Baud"), "19200");
    EXPECT_EQ(Main("Comport", "Databits"), "7");
    EXPECT_EQ(Main("Comport", "Stopbits"), "2");
    EXPECT_EQ(Main("Comport", "Parity"), "Mark");
    EXPECT_EQ(Main("Comport", "SWFlowOptions"), "Transmit");
    EXPECT_EQ(Main("Comport", "UseDTR"), "False");
    EXPECT_EQ(Main("Comport", "UseRTS"), "True");
    // The dialog's own port object must take the new speed as well, not just the file.
    EXPECT_EQ(form->ApdComPort1.Baud, 19200);
}

TEST_F(ConfigureFormTest, CancelledSerialOptionsWriteNothing)
{
    const std::string config = "[Comport]\r\nBaud=9600\r\n";
    WriteConfig(config);
    auto form = Create();
    FormAnswerer answerer;
    answerer.Queue([](QDialog& d) {
        // A value is changed before Cancel, so a dialog that saved in spite of the cancel would
        // leave 300 in the file.
        dynamic_cast<pf::TComPortOptions&>(d).BaudCombo->setCurrentText("300");
        ClickButton(d, "CancelBtn");
    });
    // The config names no connection type, which leaves the button disabled, and a click on it
    // would be ignored. The handler is called directly instead.
    form->ComPortSettingsBtnClick();
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(ReadWholeFile(AppPath("Default.ini")), config);
}

TEST_F(ConfigureFormTest, SaveComPortInfoWritesTheNamesOfEachSetting)
{
    struct Case
    {
        pf::TParity Parity;
        pf::TSWFlowOptions Flow;
        // A set of flag bits. The DTR and RTS flags decide what is stored for UseDTR and UseRTS;
        // the rows with RequireDSR or RequireCTS show that those bits alter neither key.
        unsigned HW;
        const char *ParityName, *FlowName, *DTR, *RTS;
    };
    const Case cases[] = {
        {pf::TParity::pNone, pf::TSWFlowOptions::swfNone, 0, "None", "None", "False", "False"},
        {pf::TParity::pOdd, pf::TSWFlowOptions::swfBoth, pf::hwfUseDTR | pf::hwfRequireDSR, "Odd", "Both",
         "True", "False"},
        {pf::TParity::pEven, pf::TSWFlowOptions::swfReceive, pf::hwfUseRTS, "Even", "Receive", "False",
         "True"},
        {pf::TParity::pMark, pf::TSWFlowOptions::swfTransmit, pf::hwfUseDTR | pf::hwfUseRTS, "Mark",
         "Transmit", "True", "True"},
        {pf::TParity::pSpace, pf::TSWFlowOptions::swfNone, pf::hwfRequireCTS, "Space", "None", "False",
         "False"},
    };
    auto form = Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ParityName);
        // One dialog serves all cases, so the whole port record is set again each round and
        // nothing depends on the case before.
        form->ApdComPort1.ComNumber = 3;
        form->ApdComPort1.Baud = 4800;
        form->ApdComPort1.DataBits = 8;
        form->ApdComPort1.StopBits = 1;
        form->ApdComPort1.Parity = c.Parity;
        form->ApdComPort1.SWFlowOptions = c.Flow;
        form->ApdComPort1.HWFlowOptions = c.HW;
        form->SaveComPortInfo();
        EXPECT_EQ(Main("Comport", "ComNumber"), "3");
        EXPECT_EQ(Main("Comport", "Baud"), "4800");
        EXPECT_EQ(Main("Comport", "Databits"), "8");
        EXPECT_EQ(Main("Comport", "Stopbits"), "1");
        EXPECT_EQ(Main("Comport", "Parity"), c.ParityName);
        EXPECT_EQ(Main("Comport", "SWFlowOptions"), c.FlowName);
        EXPECT_EQ(Main("Comport", "UseDTR"), c.DTR);
        EXPECT_EQ(Main("Comport", "UseRTS"), c.RTS);
    }
}

TEST_F(ConfigureFormTest, TheModemChoiceFillsTheModemField)
{
    WriteConfig("[Connection]\r\nConnectionType=phone\r\nTapiDevice=ttyModem7\r\n");
    auto form = Create();
    // The configured modem is offered (and selected) even when the system does not list it now.
    FormAnswerer answerer;
    answerer.Queue([](QDialog& d) {
        auto& select = dynamic_cast<pf::TTapiSelectDialog&>(d);
        ASSERT_NE(select.DeviceList->currentItem(), nullptr);
        // The dialog preselects the text of the modem field, so OK without touching the list puts
        // the same name back.
        EXPECT_EQ(select.Selected(), "ttyModem7");
        select.OKBtn->click();
    });
    form->ModemEdit1Button->click();
    EXPECT_EQ(form->ModemEdit1->text(), "ttyModem7");
    // Cancelled, the field keeps what it had.
    answerer.QueueClick("CancelBtn");
    // The field now differs from the stored modem. If Cancel still copied a choice back,
    // "ttyOther" would be replaced.
    form->ModemEdit1->setText("ttyOther");
    form->ModemEdit1ButtonClick();
    EXPECT_EQ(form->ModemEdit1->text(), "ttyOther");
    EXPECT_EQ(answerer.Count(), 2);
    EXPECT_EQ(answerer.Captions()[0], "Select Device");
}

TEST_F(ConfigureFormTest, ShownTheDialogIsCentredOnTheScreen)
{
    auto form = Create();
    FormAnswerer answerer;
    // Filled inside the queued answer, because the position is wanted while the dialog is on the
    // screen, before it is closed.
    QRect shownAt;
    answerer.Queue([&](QDialog& d) {
        shownAt = d.frameGeometry();
        ClickButton(d, "CancelBtn");
    });
    pf::ShowModalForm(*form);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centres are whole pixels, so an odd difference in size can shift the result by one.
    EXPECT_LE(std::abs(shownAt.center().y() - screen.center().y()), 1);
    EXPECT_LE(std::abs(shownAt.center().x() - screen.center().x()), 1);
}

}  // namespace
