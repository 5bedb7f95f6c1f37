// The communications pack's own dialogs: the serial options dialog over a serial port's settings and
// the choice of the modem ("TAPI device").
//
// There is no TAPI here: a modem is a serial port dialled with AT commands (modem.h). So the device
// choice lists the serial ports the system reports now (QSerialPortInfo) by their port names, plus the
// device chosen before when it is not among them (unplugged, or named on another computer). The ports
// are not probed for a modem: opening a port and sending it AT commands just to fill a list could
// disturb whatever is attached.
//
// The serial options dialog offers the ports that have a COM number (ComNumber N is /dev/ttyS(N-1), see
// serial_port.h), plus the port's own number when the system does not list it. Both dialogs are shown
// through pf::ShowModalForm, so tests and headless runs answer them.
#pragma once

#include "platform/comm/serial_port.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace pf {

struct TSerialPortEntry
{
    std::string PortName;     // "ttyS0", "ttyUSB0"
    std::string Device;       // "/dev/ttyS0"
    std::string Description;  // as the system describes the port; may be empty
    int ComNumber = 0;        // 1 for /dev/ttyS0, ...; 0 when the device has none
};

// The serial ports the system has now, in port-name order.
std::vector<TSerialPortEntry> AvailableSerialPorts();
// 4 for "/dev/ttyS3"; 0 for any other device.
int ComNumberForDevice(const std::string& device);

// The settings a serial options dialog edits, copied from one port object to another (the ports
// themselves are not touched: neither opened nor closed).
void CopySerialSettings(const TSerialPort& from, TSerialPort& to);

// "Com Port Options": port, baud rate, data bits, stop bits, parity, software flow and the DTR and RTS
// lines of ComPort.
class TComPortOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TComPortOptions(QWidget* parent = nullptr);

    // Shows ComPort's settings; when the user confirms, ComPort takes what the dialog shows. True when
    // confirmed.
    bool Execute();

    TSerialPort ComPort;

    QComboBox* PortCombo = nullptr;
    QComboBox* BaudCombo = nullptr;
    QComboBox* DataBitsCombo = nullptr;
    QComboBox* StopBitsCombo = nullptr;
    QComboBox* ParityCombo = nullptr;
    QComboBox* SWFlowCombo = nullptr;
    QCheckBox* UseDTRCheck = nullptr;
    QCheckBox* UseRTSCheck = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void ShowSettings();
    void TakeSettings();
};

// The modem of a dial-up connection, chosen by name.
class TTapiDevice
{
public:
    std::string SelectedDevice;
    // "Select Device": the list described above; true when the user confirmed a device, which is then
    // SelectedDevice.
    bool SelectDevice(QWidget* parent = nullptr);
};

// The dialog SelectDevice shows, for tests that answer it.
class TTapiSelectDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTapiSelectDialog(const std::string& current, QWidget* parent = nullptr);
    // The port name of the selected line; empty when none is selected.
    std::string Selected() const;

    QListWidget* DeviceList = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

}  // namespace pf
