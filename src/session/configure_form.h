#pragma once
// The connection dialog "Provide Configuration": how the program reaches the host (network, modem,
// serial port, SSH) and where. It reads and, at OK only, writes the main configuration file; the host
// address and port go to ServerIP.ini instead when that file is open. With an address list (IPaddr.ini
// in the application folder) the address is chosen from the list rather than typed.
//
// The connection type chosen here is the program-wide LogOn.ConnectionType; the log-on reads it back from
// the configuration file, so a cancelled dialog leaves the next log-on as it was.
#include "platform/comm/comm_dialogs.h"
#include "platform/comm/serial_port.h"
#include "platform/widgets/inc_combo_box.h"

#include <QDialog>

#include <string>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TConfigureForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 420;
    static constexpr int DesignHeight = 412;
    static constexpr int SelectOnlyHeight = 270;
    static constexpr int SelectOnlyButtonTop = 215;

    explicit TConfigureForm(QWidget* parent = nullptr);
    ~TConfigureForm() override;

    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy() {}
    void FormKeyDown() {}
    void RadioGroup1Click();
    void OKBtnClick();
    void CancelBtnClick();
    void ModemEdit1ButtonClick();
    void ComPortSettingsBtnClick();
    void SaveComPortInfo();
    void populateIPcombo();
    void EditIPlistBtnClick();
    void IPaddrComboChange();
    void AllowSelectFromListOnly();

    // The texts of its server address and port edits.
    std::string ServerAddressText() const;
    std::string PortText() const;

    // The radio group's selected index (0 to 3), -1 with none; setting it selects without a click.
    int RadioGroupIndex() const;
    void SetRadioGroupIndex(int index);
    // Whether the address list replaced the address edit (IPaddr.ini existed at creation).
    bool HasAddressList() const { return addressList_; }

    QLabel* Panel1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* RadioButtons[4] = {};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* ServerAddressEdit = nullptr;
    pf::TIncComboBox* IPaddrCombo = nullptr;
    QToolButton* EditIPlistBtn = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* ServerPortEdit = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* ServerPhoneEdit = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* ModemEdit1 = nullptr;
    QToolButton* ModemEdit1Button = nullptr;  // the edit's ellipsis button
    QFrame* Bevel2 = nullptr;
    QPushButton* ComPortSettingsBtn = nullptr;
    QPushButton* OKbtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    pf::TTapiDevice ApdTapiDevice1;
    pf::TSerialPort ApdComPort1;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void ApplyConnectionType(int index);
    void CentreVertically();

    QButtonGroup* radioButtons_ = nullptr;
    QDialog* editor_ = nullptr;  // the list editor, made once per dialog
    bool addressList_ = false;
};

// Whether the dialog shows a label or edit in the window colour (else it is in the button face).
bool ShownInWindowColour(const QWidget& w);

// The dialog the application has, else a new one (made with its creation handler) owned by the
// application; callers free it after use, as it is made afresh whenever it is needed again.
TConfigureForm* FindOrCreateConfigureForm();
