/*
 * Lets the user pick how and where to connect, and carries the choice between the configuration
 * files, the widgets and LogOn.ConnectionType. The constructor only builds the widgets, so
 * FormCreate has to follow it to load the stored values; FindOrCreateConfigureForm does both. A
 * click on a connection type goes through RadioGroup1Click to ApplyConnectionType, which decides
 * the fields that can be used. With an address list a pick in the combo is copied into the address
 * and port edits, so these stay current although the address edit is hidden. OKBtnClick writes the
 * fields back, while the serial settings are saved as soon as their own dialog is accepted.
 */
#include "session/configure_form.h"

#include "hostcmd/list_editor.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/text/string_list.h"
#include "platform/text/strings.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "session/ports.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>

namespace {

// The connection types by the radio group's index.
const char* const ConnectionTypes[4] = {"network", "phone", "comport", "ssh"};
// Same order as ConnectionTypes: the button made from caption i gets id i, and that id indexes the
// type written to the file.
const char* const RadioCaptions[4] = {"Network", "Dial-up", "Com Port", "SSH"};

// The comparison is exact, so "SSH" or an empty type gives -1, which the form shows as no
// selection.
int IndexOfConnectionType(const std::string& type)
{
    for (int i = 0; i < 4; ++i)
        if (type == ConnectionTypes[i]) return i;
    return -1;
}

// Read from the application palette at each call. Paint and ShownInWindowColour both ask here, so
// the test compares with the colour that was painted as long as the palette has not changed in
// between.
QColor WindowColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor ButtonFaceColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

// A label's colour is its background, an edit's the box it types in.
QPalette::ColorRole ColourRole(const QWidget& w)
{
    return qobject_cast<const QLabel*>(&w) ? QPalette::Window : QPalette::Base;
}

// Sets the colour in all three groups, because a disabled widget draws from its Disabled group and
// would otherwise keep the old colour. A label does not fill its background by itself, so without
// the auto-fill its colour would not show.
void Paint(QWidget* w, bool windowColour)
{
    QPalette p = w->palette();
    const QColor c = windowColour ? WindowColour() : ButtonFaceColour();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, ColourRole(*w), c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Enabled fields are in the window colour, disabled ones in the button face.
void SetField(QWidget* w, bool enabled)
{
    w->setEnabled(enabled);
    Paint(w, enabled);
}

// The Qt parent owns the label and deletes it, so the form's pointers to its widgets must not be
// deleted by hand. The same holds for MakeEdit and MakeBevel.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, const QRect& where)
{
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(where);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QRect& where)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(where);
    return edit;
}

QFrame* MakeBevel(QWidget* parent, const char* name, const QRect& where)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QString::fromLatin1(name));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(where);
    return bevel;
}

// A failed write is logged and passed over: the remaining settings are still tried, and OK still
// closes the dialog.
void WriteSetting(pf::TIniFile& ini, const char* section, const char* key, const std::string& value)
{
    if (!ini.WriteString(section, key, value))
        toLog(std::string("ConfigureForm:WriteFailed=[") + section + "]" + key + " in " + ini.FileName());
}

// The host address and port live in ServerIP.ini when it is open.
pf::TIniFile& AddressIni()
{
    // FormCreate and OKBtnClick both ask here, so the address goes back to the file it was read
    // from unless ServerIP.ini was opened or closed meanwhile.
    return ConfigFiles.ServerIPini ? *ConfigFiles.ServerIPini : ConfigIni();
}

std::string AddressListFile()
{
    return pf::AppDir() + "\\IPaddr.ini";
}

const char* ParityName(pf::TParity parity)
{
    // No default label, so a compiler that checks switches can point out a parity added later. The
    // return below serves pNone and any value not listed; FlowName is built the same way.
    switch (parity) {
    case pf::TParity::pOdd: return "Odd";
    case pf::TParity::pEven: return "Even";
    case pf::TParity::pMark: return "Mark";
    case pf::TParity::pSpace: return "Space";
    case pf::TParity::pNone: break;
    }
    return "None";
}

const char* FlowName(pf::TSWFlowOptions flow)
{
    switch (flow) {
    case pf::TSWFlowOptions::swfBoth: return "Both";
    case pf::TSWFlowOptions::swfReceive: return "Receive";
    case pf::TSWFlowOptions::swfTransmit: return "Transmit";
    case pf::TSWFlowOptions::swfNone: break;
    }
    return "None";
}

}  // namespace

// Looks at the Active group in the role Paint used. If a theme gives fields and buttons the same
// colour, this is true for disabled fields as well.
bool ShownInWindowColour(const QWidget& w)
{
    return w.palette().color(QPalette::Active, ColourRole(w)) == WindowColour();
}

// Nothing is read from the configuration here. The handlers are connected with the form as context
// object, so Qt drops the connections when the form is destroyed.
TConfigureForm::TConfigureForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfigureForm"));
    setWindowTitle(QStringLiteral("Provide Configuration"));
    // A dialog border without border icons: the buttons are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(DesignWidth, DesignHeight);

    Panel1 = MakeLabel(this, "Panel1", "Identify Server", QRect(0, 0, 420, 41));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QFont heading = Panel1->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    Panel1->setFont(heading);

    RadioGroup1 = new QGroupBox(QStringLiteral("Connection Type"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(8, 48, 404, 48);
    radioButtons_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        RadioButtons[i] = new QRadioButton(QString::fromLatin1(RadioCaptions[i]), RadioGroup1);
        RadioButtons[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i));
        RadioButtons[i]->setGeometry(10 + i * 98, 20, 94, 20);
        radioButtons_->addButton(RadioButtons[i], i);
    }
    // idClicked comes from the user's clicks and not from setChecked, so selecting a button in
    // code does not run RadioGroup1Click.
    connect(radioButtons_, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });

    Label1 = MakeLabel(this, "Label1", "NetBIOS Name", QRect(16, 106, 116, 16));
    Label2 = MakeLabel(this, "Label2", "or IP Address:", QRect(16, 122, 116, 16));
    ServerAddressEdit = MakeEdit(this, "ServerAddressEdit", QRect(140, 110, 264, 24));

    IPaddrCombo = new pf::TIncComboBox(this);
    IPaddrCombo->setObjectName(QStringLiteral("IPaddrCombo"));
    // The combo and its button take the place of the address edit: 236 wide, a gap of 4 and 24 for
    // the button make the edit's 264.
    IPaddrCombo->setGeometry(140, 110, 236, 24);
    IPaddrCombo->SetDelimiter(';');
    IPaddrCombo->SetTitles("IP address;Description");
    IPaddrCombo->hide();
    connect(IPaddrCombo, &pf::TIncComboBox::Changed, this, [this] { IPaddrComboChange(); });

    EditIPlistBtn = new QToolButton(this);
    EditIPlistBtn->setObjectName(QStringLiteral("EditIPlistBtn"));
    EditIPlistBtn->setText(QStringLiteral("..."));
    EditIPlistBtn->setToolTip(QStringLiteral("Edit the IP adrs list."));
    EditIPlistBtn->setGeometry(380, 110, 24, 24);
    EditIPlistBtn->hide();
    connect(EditIPlistBtn, &QToolButton::clicked, this, [this] { EditIPlistBtnClick(); });

    Label5 = MakeLabel(this, "Label5", "Network Port:", QRect(16, 150, 116, 16));
    ServerPortEdit = MakeEdit(this, "ServerPortEdit", QRect(140, 146, 110, 24));
    ServerPortEdit->setText(QStringLiteral("telnet"));

    Bevel1 = MakeBevel(this, "Bevel1", QRect(8, 184, 404, 2));
    Label3 = MakeLabel(this, "Label3", "Phone Number:", QRect(16, 204, 116, 16));
    ServerPhoneEdit = MakeEdit(this, "ServerPhoneEdit", QRect(140, 200, 264, 24));
    Label4 = MakeLabel(this, "Label4", "Modem:", QRect(16, 240, 116, 16));
    ModemEdit1 = MakeEdit(this, "ModemEdit1", QRect(140, 236, 240, 24));
    ModemEdit1Button = new QToolButton(this);
    ModemEdit1Button->setObjectName(QStringLiteral("ModemEdit1Button"));
    ModemEdit1Button->setText(QStringLiteral("..."));
    ModemEdit1Button->setGeometry(380, 236, 24, 24);
    connect(ModemEdit1Button, &QToolButton::clicked, this, [this] { ModemEdit1ButtonClick(); });
    Bevel2 = MakeBevel(this, "Bevel2", QRect(8, 276, 404, 2));

    ComPortSettingsBtn = new QPushButton(QStringLiteral("Com Port Settings"), this);
    ComPortSettingsBtn->setObjectName(QStringLiteral("ComPortSettingsBtn"));
    ComPortSettingsBtn->setGeometry(140, 296, 140, 28);
    // Push buttons in a QDialog are auto-default and take the Enter key while focused; switched
    // off here and for Cancel, Enter stays with OK.
    ComPortSettingsBtn->setAutoDefault(false);
    connect(ComPortSettingsBtn, &QPushButton::clicked, this, [this] { ComPortSettingsBtnClick(); });

    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    OKbtn->setObjectName(QStringLiteral("OKbtn"));
    OKbtn->setGeometry(118, 364, 85, 28);
    OKbtn->setDefault(true);
    connect(OKbtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(217, 364, 85, 28);
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    // All fields start disabled and in the button face; FormCreate then enables those of the
    // stored connection type.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label1, Label2, ServerAddressEdit, IPaddrCombo, Label5,
                                         ServerPortEdit, Label3, ServerPhoneEdit, Label4, ModemEdit1})
        SetField(w, false);
    ModemEdit1Button->setEnabled(false);
    ComPortSettingsBtn->setEnabled(false);
}

TConfigureForm::~TConfigureForm()
{
    FormDestroy();
}

// The order of the steps matters. The address edit is filled before populateIPcombo, which looks
// for its text in the list. addressList_ is set before ApplyConnectionType, which keeps the port
// field disabled when there is a list. AllowSelectFromListOnly comes last, as it disables the port
// field again and replaces the height set in step 7.
void TConfigureForm::FormCreate()
{
    const pf::TIniFile& ini = ConfigIni();
    const pf::TIniFile& addressIni = AddressIni();
    // 1-2.
    ServerAddressEdit->setText(
        pf::FromCp1252(addressIni.ReadString("IP Addresses", "ServerAddress", "000.000.000.000")));
    ServerPortEdit->setText(pf::FromCp1252(addressIni.ReadString("IP Addresses", "ServerPort", "telnet")));
    ServerPhoneEdit->setText(pf::FromCp1252(ini.ReadString("Phone Number", "ServerPhone", "")));
    LogOn.ConnectionType = ini.ReadString("Connection", "ConnectionType", "");
    // 3.
    if (Families.BrenikSwitch && LogOn.ConnectionType != "ssh" &&
        ini.ReadString("Connection", "useSSH", "False") == "True") {
        // Written to the file at once and not at OK: the log-on reads the type from there, so ssh
        // holds even if this dialog is cancelled. The next creation finds ssh and skips this step.
        WriteSetting(ConfigIni(), "Connection", "ConnectionType", "ssh");
        LogOn.ConnectionType = "ssh";
    }
    // 4.
    ModemEdit1->setText(pf::FromCp1252(ini.ReadString("Connection", "TapiDevice", "")));
    // 5.
    addressList_ = pf::FileExists(AddressListFile());
    if (addressList_) {
        IPaddrCombo->show();
        EditIPlistBtn->show();
        ServerAddressEdit->hide();
        populateIPcombo();
    }
    // 6.
    const int index = IndexOfConnectionType(LogOn.ConnectionType);
    // Selecting in code sends no click, so the fields have to be set by the call that follows. An
    // unknown type gives -1 here and leaves them all disabled.
    SetRadioGroupIndex(index);
    ApplyConnectionType(index);
    // 7. Thicker window frames keep the client area its designed size.
    if (LogOn.TitleBarExtra > 27) setFixedSize(width(), height() + LogOn.TitleBarExtra - 27);
    // 8.
    if (ini.ReadString("Connection", "SelectOnly", "False") == "True") AllowSelectFromListOnly();
}

int TConfigureForm::RadioGroupIndex() const
{
    return radioButtons_->checkedId();
}

void TConfigureForm::SetRadioGroupIndex(int index)
{
    // Any index outside 0 to 3 clears the selection, not just -1.
    if (index >= 0 && index < 4) {
        RadioButtons[index]->setChecked(true);
        return;
    }
    // No type selected: the exclusive group has to let go to show none.
    radioButtons_->setExclusive(false);
    for (QRadioButton* b : RadioButtons)
        b->setChecked(false);
    // Switched back on at once, or the user could check two types together.
    radioButtons_->setExclusive(true);
}

// Shows which fields a type uses. With index 3 the address fields are enabled, the port is
// disabled but readable, and the phone and serial parts are off. With -1 all four flags are false
// and everything is off.
void TConfigureForm::ApplyConnectionType(int index)
{
    const bool network = index == 0, phone = index == 1, comport = index == 2, ssh = index == 3;
    const bool address = network || ssh;
    SetField(Label1, address);
    SetField(Label2, address);
    SetField(ServerAddressEdit, address);
    // Both address widgets are set alike; which of them is visible was decided in FormCreate.
    SetField(IPaddrCombo, address);
    // With a list the port comes from the chosen line.
    const bool port = network && !addressList_;
    SetField(Label5, port);
    // Disabling the field paints it in the button face, so the repaint for ssh has to come after
    // this call.
    SetField(ServerPortEdit, port);
    // The relay's port is fixed, but the field stays readable.
    if (ssh) Paint(ServerPortEdit, true);
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, ServerPhoneEdit, Label4, ModemEdit1})
        SetField(w, phone);
    ModemEdit1Button->setEnabled(phone);
    ComPortSettingsBtn->setEnabled(comport);
}

void TConfigureForm::RadioGroup1Click()
{
    const int index = RadioGroupIndex();
    if (index < 0 || index > 3) return;
    // The program-wide type changes at the click, before OK. Cancel does not put it back; the file
    // is what keeps the former type.
    LogOn.ConnectionType = ConnectionTypes[index];
    ApplyConnectionType(index);
}

void TConfigureForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Centring then would move a dialog the user has already placed.
    if (event->spontaneous()) return;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Horizontal place only; FormShow does the vertical one. On an area 1920 wide starting at
        // 0, a frame of 420 goes to (1920 - 420) / 2 = 750.
        move(area.left() + (area.width() - frameGeometry().width()) / 2, y());
    }
    FormShow();
}

// Starts from the top of the available area, so a task bar there is not covered. It is separate
// from the horizontal part because AllowSelectFromListOnly needs it again after changing the
// height. Without a screen the dialog stays where it is.
void TConfigureForm::CentreVertically()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(x(), area.top() + (area.height() - frameGeometry().height()) / 2);
    }
}

void TConfigureForm::FormShow()
{
    CentreVertically();
}

// Writes all fields whatever type is selected, so a phone number outlives a switch to the network.
// The texts are stored as typed, without a check, and before done ends the dialog, so whoever
// waits for the result finds the new settings in the files.
void TConfigureForm::OKBtnClick()
{
    pf::TIniFile& ini = ConfigIni();
    pf::TIniFile& addressIni = AddressIni();
    // 1-2.
    const std::string address = addressList_ ? IPaddrCombo->Text() : pf::ToCp1252(ServerAddressEdit->text());
    // The combo already gives its text as bytes; the edit's text had to be converted to code page
    // 1252 first.
    WriteSetting(addressIni, "IP Addresses", "ServerAddress", address);
    WriteSetting(addressIni, "IP Addresses", "ServerPort", pf::ToCp1252(ServerPortEdit->text()));
    // 3.
    WriteSetting(ini, "Phone Number", "ServerPhone", pf::ToCp1252(ServerPhoneEdit->text()));
    // Still empty if neither the file nor a click named a type; the next dialog then opens with no
    // type selected.
    WriteSetting(ini, "Connection", "ConnectionType", LogOn.ConnectionType);
    WriteSetting(ini, "Connection", "TapiDevice", pf::ToCp1252(ModemEdit1->text()));
    // 4.
    if (Families.BrenikSwitch)
        WriteSetting(ini, "Connection", "useSSH", LogOn.ConnectionType == "ssh" ? "True" : "False");
    // 5.
    done(pf::mrOk);
}

void TConfigureForm::CancelBtnClick()
{
    done(pf::mrCancel);
}

// QDialog's own accept and reject end in done too, so the list editor is freed on those ways out
// as well as by the two buttons.
void TConfigureForm::done(int result)
{
    QDialog::done(result);
    FormClose();
}

void TConfigureForm::FormClose()
{
    // Deleting a null pointer does nothing, so this may run without an editor or twice. The null
    // afterwards lets EditIPlistBtnClick make a new editor if the dialog is shown again.
    delete editor_;
    editor_ = nullptr;
}

void TConfigureForm::ModemEdit1ButtonClick()
{
    // The list starts at the modem the field names; cancelled, the field keeps it.
    ApdTapiDevice1.SelectedDevice = pf::ToCp1252(ModemEdit1->text());
    if (ApdTapiDevice1.SelectDevice(this)) ModemEdit1->setText(pf::FromCp1252(ApdTapiDevice1.SelectedDevice));
}

// The options dialog works on its own port object, so cancelling leaves ApdComPort1 and the file
// as they were. After acceptance the copy must come before SaveComPortInfo, which writes from
// ApdComPort1.
void TConfigureForm::ComPortSettingsBtnClick()
{
    pf::TComPortOptions options(this);
    options.ComPort.TapiMode = pf::TTapiMode::tmOff;
    ReadComportSettings(options.ComPort);
    if (!options.Execute()) return;
    pf::CopySerialSettings(options.ComPort, ApdComPort1);
    SaveComPortInfo();
}

void TConfigureForm::SaveComPortInfo()
{
    pf::TIniFile& ini = ConfigIni();
    const pf::TSerialPort& p = ApdComPort1;
    WriteSetting(ini, "Comport", "ComNumber", std::to_string(p.ComNumber));
    WriteSetting(ini, "Comport", "Baud", std::to_string(p.Baud));
    WriteSetting(ini, "Comport", "Databits", std::to_string(p.DataBits));
    WriteSetting(ini, "Comport", "Parity", ParityName(p.Parity));
    WriteSetting(ini, "Comport", "Stopbits", std::to_string(p.StopBits));
    WriteSetting(ini, "Comport", "SWFlowOptions", FlowName(p.SWFlowOptions));
    // Each hardware flow bit becomes a True or False key of its own; these two are the bits
    // stored.
    WriteSetting(ini, "Comport", "UseDTR", (p.HWFlowOptions & pf::hwfUseDTR) ? "True" : "False");
    WriteSetting(ini, "Comport", "UseRTS", (p.HWFlowOptions & pf::hwfUseRTS) ? "True" : "False");
}

// Fills the combo from the list file and selects the line that matches the address edit, so that
// edit must hold the wanted address before the call.
void TConfigureForm::populateIPcombo()
{
    pf::TStringList lines;
    const std::string file = pf::ResolveName(AddressListFile());
    // An unreadable file is logged and the combo is still given the list as it stands.
    if (!lines.LoadFromFile(file)) toLog("ConfigureForm:AddressListUnreadable=" + file);
    IPaddrCombo->SetItems(lines);
    // The first matching line wins when an address is listed twice; with no match -1 leaves the
    // combo without a selection.
    int selected = -1;
    const std::string address = pf::ToCp1252(ServerAddressEdit->text());
    if (!address.empty()) {
        for (int i = 0; i < IPaddrCombo->ItemCount(); ++i)
            if (pf::ShownPart(IPaddrCombo->Item(i), ';') == address) {
                selected = i;
                break;
            }
    }
    // Showing the stored choice is not a change of it: the port field keeps its stored value.
    IPaddrCombo->SetItemIndexQuietly(selected);
}

// Splits the picked line. For "host1:2023;Main" the semicolon is at 11, so the field is
// "host1:2023"; the colon is at 6 and the port is "2023". Pos counts from 1 and gives 0 when
// nothing is found.
void TConfigureForm::IPaddrComboChange()
{
    // 1. The list shows the address column as its text; a port may follow a colon.
    const std::string text = IPaddrCombo->Text();
    const int semicolon = pf::Pos(";", text);
    const std::string field = semicolon > 0 ? pf::Copy(text, 1, semicolon - 1) : text;
    std::string port;
    const int colon = pf::Pos(":", field);
    if (colon > 0)
        port = pf::StringReplace(pf::Copy(field, colon + 1, static_cast<int>(field.size())), " ", "", true,
                                 false);
    // Reached without a colon and also for "host1:", where nothing or just spaces follow it.
    if (port.empty()) port = FamilySettings.defaultTelnetPortNumber;
    // 2-3.
    ServerPortEdit->setText(pf::FromCp1252(port));
    // The hidden edit must follow the combo: ServerAddressText and the next populateIPcombo read
    // it. It keeps the whole text, port part included.
    ServerAddressEdit->setText(pf::FromCp1252(text));
    toLog("IPaddrComboChange:ServerPort=" + port + ",ServerAddress=" + text);
}

void TConfigureForm::EditIPlistBtnClick()
{
    if (!editor_) editor_ = CreateListEditorForm(this);
    if (editor_) ShowListEditorForFile(*editor_, "Edit IP Addresses", AddressListFile());
    // Reloaded whether or not an editor came up. The selection is found again from the address
    // edit, and the port field is not touched.
    populateIPcombo();
}

// Shrinks the dialog to the address choice and the two buttons. ComPortSettingsBtn is not hidden
// but lies at 296, below the new height of 270, while OK and Cancel end at 215 + 28 = 243.
void TConfigureForm::AllowSelectFromListOnly()
{
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, EditIPlistBtn, Bevel1, Bevel2, Label3,
                                                      ServerPhoneEdit, Label4, ModemEdit1, ModemEdit1Button})
        w->hide();
    // Disabled without SetField, so the colours stay. ApplyConnectionType would enable these
    // again, but with the radio group hidden no click leads there.
    Label5->setEnabled(false);
    ServerPortEdit->setEnabled(false);
    setFixedSize(width(), SelectOnlyHeight);
    OKbtn->move(OKbtn->x(), SelectOnlyButtonTop);
    CancelBtn->move(CancelBtn->x(), SelectOnlyButtonTop);
    CentreVertically();
}

// With an address list this hidden edit holds the stored address or the last pick, so the result
// is usable in both modes.
std::string TConfigureForm::ServerAddressText() const
{
    return pf::ToCp1252(ServerAddressEdit->text());
}

std::string TConfigureForm::PortText() const
{
    return pf::ToCp1252(ServerPortEdit->text());
}

// FormCreate runs just for a new form; a dialog found open keeps what the user has entered so far.
TConfigureForm* FindOrCreateConfigureForm()
{
    TConfigureForm* form = pf::Application().FindForm<TConfigureForm>();
    if (!form) {
        form = new TConfigureForm();
        pf::Application().AdoptForm(form);
        form->FormCreate();
    }
    return form;
}
