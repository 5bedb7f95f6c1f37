#pragma once
// The modal log-in dialogs of the host message protocol: user id and password (TIDandPasswordForm), and
// the "Password Expired" dialog (old, new and confirmed password, TgetNewPasswordForm). What the user
// typed goes to the main window (UserID, UserPassword) and to the host's log-in or new-password message;
// leaving a dialog without OK disconnects from the host. Enter in a box moves on to the next one; only
// from the last box does it accept.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TISGGradient;

class TIDandPasswordForm : public QDialog
{
    Q_OBJECT
public:
    explicit TIDandPasswordForm(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void OKBtnClick();
    void ExitBtnClick();
    void FormClose();

    TISGGradient* Gradient = nullptr;
    QLabel* Picture = nullptr;
    QLabel* IDlabel = nullptr;
    QLabel* PasswordLabel = nullptr;
    QLineEdit* UserID = nullptr;
    QLineEdit* Password = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

class TgetNewPasswordForm : public QDialog
{
    Q_OBJECT
public:
    explicit TgetNewPasswordForm(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void OKBtnClick();
    void ExitBtnClick();
    void FormClose();

    TISGGradient* Gradient = nullptr;
    QLabel* Picture = nullptr;
    QLineEdit* oldPasswordEdit = nullptr;
    QLineEdit* newPasswordEdit = nullptr;
    QLineEdit* confirmNewPasswordEdit = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

// What the log-in forms share: centred over the main window (halves rounded to the even neighbour); on
// closing, the form's tag logged and, without OK, "ModalResult=" logged and the connection ended. The
// form is not freed: it serves again later.
void CentreOverMainWindow(QDialog& form);
void CloseLoginForm(const char* tag, int result);
