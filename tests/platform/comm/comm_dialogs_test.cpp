// The communications pack's dialogs: the serial options over a port's settings and the modem choice.
#include "platform/app/dialogs.h"
#include "platform/comm/comm_dialogs.h"
#include "support/form_answerer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <string>

namespace {

// COM numbers start at 1 and ttyS numbers at 0, so ttyS3 becomes 4. Zero means no COM number,
// which covers other device families, a missing or malformed number, a name without /dev/ and an
// empty string.
TEST(CommDialogs, OnlyTtySDevicesHaveAComNumber)
{
    const std::pair<const char*, int> cases[] = {
        {"/dev/ttyS0", 1}, {"/dev/ttyS3", 4},  {"/dev/ttyS15", 16}, {"/dev/ttyUSB0", 0},
        {"/dev/ttyS", 0},  {"/dev/ttyS1x", 0}, {"ttyS0", 0},        {"", 0},
    };
    for (const auto& [device, number] : cases)
        EXPECT_EQ(pf::ComNumberForDevice(device), number) << device;
    // Every number maps back to its device.
    for (int n : {1, 2, 9})
        EXPECT_EQ(pf::ComNumberForDevice(pf::TSerialPort::DeviceForComNumber(n)), n);
}

TEST(CommDialogs, TheSerialOptionsShowThePortAndTakeOnlyAConfirmedChoice)
{
    pf::TComPortOptions options;
    options.ComPort.ComNumber = 200;
    options.ComPort.Baud = 2400;
    options.ComPort.DataBits = 7;
    options.ComPort.StopBits = 2;
    options.ComPort.Parity = pf::TParity::pOdd;
    options.ComPort.SWFlowOptions = pf::TSWFlowOptions::swfReceive;
    // One line-use bit and one require bit are set, so that the test can later see the first
    // change while the second is kept.
    options.ComPort.HWFlowOptions = pf::hwfUseDTR | pf::hwfRequireDSR;
    FormAnswerer answerer;
    // The answer is queued before Execute because it runs while the dialog is up and Execute has
    // not yet returned.
    answerer.Queue([](QDialog& d) {
        // Casting to a reference throws if some other dialog opened, so the answer cannot act on
        // the wrong form.
        auto& o = dynamic_cast<pf::TComPortOptions&>(d);
        // A port the system does not list is still offered, so the setting is not lost.
        EXPECT_EQ(o.PortCombo->currentData().toInt(), 200);
        EXPECT_NE(o.PortCombo->currentText().indexOf("not present"), -1);
        EXPECT_EQ(o.BaudCombo->currentText(), "2400");
        EXPECT_EQ(o.ParityCombo->currentText(), "Odd");
        EXPECT_EQ(o.SWFlowCombo->currentText(), "Receive");
        EXPECT_TRUE(o.UseDTRCheck->isChecked());
        // An edit followed by Cancel: the port must still hold 2400 afterwards, so the controls
        // may not write to it directly.
        o.BaudCombo->setCurrentText("115200");
        o.CancelBtn->click();
    });
    EXPECT_FALSE(options.Execute());
    EXPECT_EQ(options.ComPort.Baud, 2400) << "cancelled: unchanged";

    // The same object is executed again, this time confirmed. The port combo is left alone, so 200
    // has to come back unchanged.
    answerer.Queue([](QDialog& d) {
        auto& o = dynamic_cast<pf::TComPortOptions&>(d);
        o.BaudCombo->setCurrentText("115200");
        o.DataBitsCombo->setCurrentText("8");
        o.StopBitsCombo->setCurrentText("1");
        o.ParityCombo->setCurrentText("Space");
        o.SWFlowCombo->setCurrentText("Both");
        // Switching DTR off and RTS on turns UseDTR and RequireDSR into UseRTS and RequireDSR.
        o.UseDTRCheck->setChecked(false);
        o.UseRTSCheck->setChecked(true);
        o.OKBtn->click();
    });
    EXPECT_TRUE(options.Execute());
    EXPECT_EQ(options.ComPort.ComNumber, 200);
    EXPECT_EQ(options.ComPort.Baud, 115200);
    EXPECT_EQ(options.ComPort.DataBits, 8);
    EXPECT_EQ(options.ComPort.StopBits, 1);
    EXPECT_EQ(options.ComPort.Parity, pf::TParity::pSpace);
    EXPECT_EQ(options.ComPort.SWFlowOptions, pf::TSWFlowOptions::swfBoth);
    EXPECT_EQ(options.ComPort.HWFlowOptions, unsigned(pf::hwfUseRTS | pf::hwfRequireDSR))
        << "the lines switch; the require bits stay";

    // Copying carries over the settings only; the target port stays closed.
    pf::TSerialPort copy;
    pf::CopySerialSettings(options.ComPort, copy);
    EXPECT_EQ(copy.ComNumber, 200);
    EXPECT_EQ(copy.Baud, 115200);
    EXPECT_EQ(copy.Parity, pf::TParity::pSpace);
    EXPECT_EQ(copy.HWFlowOptions, options.ComPort.HWFlowOptions);
    EXPECT_FALSE(copy.IsOpen());
}

// A false result from SelectDevice goes with an unchanged SelectedDevice, so a caller may keep
// using the old name.
TEST(CommDialogs, TheModemChoiceKeepsTheDeviceWhenNothingIsChosen)
{
    pf::TTapiDevice device;
    device.SelectedDevice = "ttyGone";
    FormAnswerer answerer;
    answerer.QueueClick("CancelBtn");
    EXPECT_FALSE(device.SelectDevice());
    EXPECT_EQ(device.SelectedDevice, "ttyGone");
    // Confirmed without a selection changes nothing either.
    answerer.Queue([](QDialog& d) {
        auto& s = dynamic_cast<pf::TTapiSelectDialog&>(d);
        // Clearing the current item before OK removes any preselection; without this the dialog
        // might confirm a real device.
        s.DeviceList->setCurrentItem(nullptr);
        s.OKBtn->click();
    });
    EXPECT_FALSE(device.SelectDevice());
    EXPECT_EQ(device.SelectedDevice, "ttyGone");
}

}  // namespace
