/*
 * Lists the system's serial ports and runs two modal dialogs over them: one edits the settings of
 * a serial port, the other picks a modem by port name. Both build their port lists from the same
 * sorted snapshot function, carry the real value of each entry as item data beside its display
 * text, and add an entry for a stored choice that is not currently listed. The stored settings are
 * read before a dialog is shown and written back only after the user has confirmed it.
 */
#include "platform/comm/comm_dialogs.h"

#include "platform/app/dialogs.h"
#include "platform/app/modal_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSerialPortInfo>

#include <algorithm>

namespace pf {

namespace {

const char* const TtySPrefix = "/dev/ttyS";

// Rates on offer; a stored rate outside this list is added by SelectData when the settings are
// shown.
const int Bauds[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};

struct TParityItem
{
    const char* Name;
    TParity Parity;
};
// The enum value is stored as item data, so the order here affects only the display.
const TParityItem ParityItems[] = {
    {"None", TParity::pNone}, {"Odd", TParity::pOdd},     {"Even", TParity::pEven},
    {"Mark", TParity::pMark}, {"Space", TParity::pSpace},
};

struct TFlowItem
{
    const char* Name;
    TSWFlowOptions Flow;
};
const TFlowItem FlowItems[] = {
    {"None", TSWFlowOptions::swfNone},
    {"Receive", TSWFlowOptions::swfReceive},
    {"Transmit", TSWFlowOptions::swfTransmit},
    {"Both", TSWFlowOptions::swfBoth},
};

QLabel* AddLabel(QWidget* parent, const char* text, int top)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // top is that of the combo in the same row: an 18-pixel label beside a 24-pixel combo is
    // centred by (24 - 18) / 2 = 3.
    label->setGeometry(16, top + 3, 100, 18);
    return label;
}

QComboBox* AddCombo(QWidget* parent, const char* name, int top)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setGeometry(124, top, 220, 24);
    return combo;
}

// Selects the item whose data equals value; a value the list lacks is added, so that what the
// settings hold is shown and kept as it is.
void SelectData(QComboBox* combo, int value, const QString& textIfMissing)
{
    int index = combo->findData(value);
    if (index < 0) {
        combo->addItem(textIfMissing, value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

}  // namespace

int ComNumberForDevice(const std::string& device)
{
    const std::string prefix = TtySPrefix;
    if (device.size() <= prefix.size() || device.compare(0, prefix.size(), prefix) != 0) return 0;
    int n = 0;
    for (size_t i = prefix.size(); i < device.size(); ++i) {
        const char c = device[i];
        // The bound is tested before the multiplication: n is at most 100000 when it passes, so
        // the next value is at most 100000 * 10 + 9 = 1000009 and cannot overflow an int. One more
        // digit after that yields 0.
        if (c < '0' || c > '9' || n > 100000) return 0;
        n = n * 10 + (c - '0');
    }
    // COM numbers start at 1 and ttyS numbers at 0: "/dev/ttyS3" gives n = 3 and returns 4. That
    // leaves 0 free to mean no number.
    return n + 1;
}

std::vector<TSerialPortEntry> AvailableSerialPorts()
{
    std::vector<TSerialPortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        TSerialPortEntry e;
        e.PortName = info.portName().toStdString();
        e.Device = info.systemLocation().toStdString();
        e.Description = info.description().toStdString();
        e.ComNumber = ComNumberForDevice(e.Device);
        ports.push_back(std::move(e));
    }
    // Plain string order, so "ttyS10" comes before "ttyS2".
    std::sort(ports.begin(), ports.end(),
              [](const TSerialPortEntry& a, const TSerialPortEntry& b) { return a.PortName < b.PortName; });
    return ports;
}

void CopySerialSettings(const TSerialPort& from, TSerialPort& to)
{
    // Copies setting by setting instead of assigning the object, so whatever else a port holds
    // stays with it. A setting added to TSerialPort has to be added here as well to be carried
    // over.
    to.ComNumber = from.ComNumber;
    to.DeviceName = from.DeviceName;
    to.Baud = from.Baud;
    to.DataBits = from.DataBits;
    to.StopBits = from.StopBits;
    to.Parity = from.Parity;
    to.SWFlowOptions = from.SWFlowOptions;
    to.HWFlowOptions = from.HWFlowOptions;
    to.TapiMode = from.TapiMode;
}

// ---- TComPortOptions -------------------------------------------------------------------------------------

TComPortOptions::TComPortOptions(QWidget* parent) : QDialog(parent)
{
    // Builds the controls and the fixed lists. The port list stays empty until ShowSettings,
    // because the ports present can change between two showings.
    setObjectName(QStringLiteral("ComPortOptions"));
    setWindowTitle(QStringLiteral("Com Port Options"));
    setFixedSize(360, 300);
    AddLabel(this, "Port:", 16);
    PortCombo = AddCombo(this, "PortCombo", 16);
    AddLabel(this, "Baud rate:", 48);
    BaudCombo = AddCombo(this, "BaudCombo", 48);
    AddLabel(this, "Data bits:", 80);
    DataBitsCombo = AddCombo(this, "DataBitsCombo", 80);
    AddLabel(this, "Stop bits:", 112);
    StopBitsCombo = AddCombo(this, "StopBitsCombo", 112);
    AddLabel(this, "Parity:", 144);
    ParityCombo = AddCombo(this, "ParityCombo", 144);
    AddLabel(this, "Software flow:", 176);
    SWFlowCombo = AddCombo(this, "SWFlowCombo", 176);
    UseDTRCheck = new QCheckBox(QStringLiteral("Use DTR"), this);
    UseDTRCheck->setObjectName(QStringLiteral("UseDTRCheck"));
    UseDTRCheck->setGeometry(124, 208, 100, 22);
    UseRTSCheck = new QCheckBox(QStringLiteral("Use RTS"), this);
    UseRTSCheck->setObjectName(QStringLiteral("UseRTSCheck"));
    UseRTSCheck->setGeometry(234, 208, 100, 22);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(90, 252, 85, 28);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(185, 252, 85, 28);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // The values are attached as item data; ShowSettings selects by them and TakeSettings reads
    // them back, so neither depends on the display texts.
    for (int b : Bauds)
        BaudCombo->addItem(QString::number(b), b);
    for (int bits = 5; bits <= 8; ++bits)
        DataBitsCombo->addItem(QString::number(bits), bits);
    StopBitsCombo->addItem(QStringLiteral("1"), 1);
    StopBitsCombo->addItem(QStringLiteral("2"), 2);
    for (const TParityItem& p : ParityItems)
        ParityCombo->addItem(QString::fromLatin1(p.Name), static_cast<int>(p.Parity));
    for (const TFlowItem& f : FlowItems)
        SWFlowCombo->addItem(QString::fromLatin1(f.Name), static_cast<int>(f.Flow));
}

void TComPortOptions::ShowSettings()
{
    // Execute may run more than once on the same dialog; without the clear the ports would pile
    // up.
    PortCombo->clear();
    for (const TSerialPortEntry& e : AvailableSerialPorts()) {
        // ComPort stores its port as a COM number, so a device without one, such as ttyUSB0, could
        // not be represented.
        if (e.ComNumber < 1) continue;
        QString text = QStringLiteral("COM%1 (%2)").arg(e.ComNumber).arg(QString::fromStdString(e.Device));
        if (!e.Description.empty()) text += QStringLiteral(" ") + QString::fromStdString(e.Description);
        PortCombo->addItem(text, e.ComNumber);
    }
    // A COM number the system does not report gets its own entry marked not present. Without a
    // valid number the selection is cleared explicitly, because a combo box selects the first item
    // added to it; index -1 then tells TakeSettings to keep the number.
    if (ComPort.ComNumber >= 1)
        SelectData(PortCombo, ComPort.ComNumber,
                   QStringLiteral("COM%1 (%2, not present)")
                       .arg(ComPort.ComNumber)
                       .arg(QString::fromStdString(TSerialPort::DeviceForComNumber(ComPort.ComNumber))));
    else
        PortCombo->setCurrentIndex(-1);
    // An unlisted value is appended and selected: with Baud = 250000 the list of a new dialog
    // gains a 13th entry, which TakeSettings reads back unchanged.
    SelectData(BaudCombo, ComPort.Baud, QString::number(ComPort.Baud));
    SelectData(DataBitsCombo, ComPort.DataBits, QString::number(ComPort.DataBits));
    SelectData(StopBitsCombo, ComPort.StopBits, QString::number(ComPort.StopBits));
    ParityCombo->setCurrentIndex(ParityCombo->findData(static_cast<int>(ComPort.Parity)));
    SWFlowCombo->setCurrentIndex(SWFlowCombo->findData(static_cast<int>(ComPort.SWFlowOptions)));
    UseDTRCheck->setChecked((ComPort.HWFlowOptions & hwfUseDTR) != 0);
    UseRTSCheck->setChecked((ComPort.HWFlowOptions & hwfUseRTS) != 0);
}

void TComPortOptions::TakeSettings()
{
    // A list without a choice (no port at all) keeps the port's number.
    if (PortCombo->currentIndex() >= 0) ComPort.ComNumber = PortCombo->currentData().toInt();
    ComPort.Baud = BaudCombo->currentData().toInt();
    ComPort.DataBits = DataBitsCombo->currentData().toInt();
    ComPort.StopBits = StopBitsCombo->currentData().toInt();
    ComPort.Parity = static_cast<TParity>(ParityCombo->currentData().toInt());
    ComPort.SWFlowOptions = static_cast<TSWFlowOptions>(SWFlowCombo->currentData().toInt());
    // The lines the user switches; the "require" bits that go with them are left as they were.
    unsigned flow = ComPort.HWFlowOptions & ~(hwfUseDTR | hwfUseRTS);
    if (UseDTRCheck->isChecked()) flow |= hwfUseDTR;
    if (UseRTSCheck->isChecked()) flow |= hwfUseRTS;
    ComPort.HWFlowOptions = flow;
}

bool TComPortOptions::Execute()
{
    // Of these steps only TakeSettings writes ComPort, so leaving before it on cancel keeps the
    // settings as they were.
    ShowSettings();
    if (ShowModalForm(*this) != mrOk) return false;
    TakeSettings();
    return true;
}

// ---- The device choice ---------------------------------------------------------------------------------

TTapiSelectDialog::TTapiSelectDialog(const std::string& current, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TapiSelectDialog"));
    setWindowTitle(QStringLiteral("Select Device"));
    setFixedSize(360, 260);
    auto* label = new QLabel(QStringLiteral("Modem:"), this);
    label->setGeometry(16, 12, 200, 18);
    DeviceList = new QListWidget(this);
    DeviceList->setObjectName(QStringLiteral("DeviceList"));
    DeviceList->setGeometry(16, 34, 328, 170);
    bool currentListed = false;
    // Ports without a COM number are listed as well, since this choice is kept by name.
    for (const TSerialPortEntry& e : AvailableSerialPorts()) {
        QString text = QString::fromStdString(e.PortName);
        if (!e.Description.empty()) text += QStringLiteral(" - ") + QString::fromStdString(e.Description);
        auto* item = new QListWidgetItem(text, DeviceList);
        // The bare port name goes into the item data, because the text may carry a description:
        // Selected() must return "ttyUSB0" and not the whole line.
        item->setData(Qt::UserRole, QString::fromStdString(e.PortName));
        if (e.PortName == current) {
            currentListed = true;
            DeviceList->setCurrentItem(item);
        }
    }
    // Confirming right away then keeps an unplugged device. With an empty current nothing is added
    // or selected here.
    if (!current.empty() && !currentListed) {
        auto* item = new QListWidgetItem(QString::fromStdString(current) + QStringLiteral(" - not present"),
                                         DeviceList);
        item->setData(Qt::UserRole, QString::fromStdString(current));
        DeviceList->setCurrentItem(item);
    }
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(90, 218, 85, 28);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(185, 218, 85, 28);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(DeviceList, &QListWidget::itemDoubleClicked, this, [this] { done(mrOk); });
}

std::string TTapiSelectDialog::Selected() const
{
    const QListWidgetItem* item = DeviceList->currentItem();
    return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

bool TTapiDevice::SelectDevice(QWidget* parent)
{
    TTapiSelectDialog dialog(SelectedDevice, parent);
    if (ShowModalForm(dialog) != mrOk) return false;
    const std::string chosen = dialog.Selected();
    // Confirming without a selected line counts as no choice; the former SelectedDevice stays.
    if (chosen.empty()) return false;
    SelectedDevice = chosen;
    return true;
}

}  // namespace pf
