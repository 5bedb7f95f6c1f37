#pragma once
// The single log-in dialog ("Login"): user id and password on one form, for an SSH log-on at connection
// time and for the host's user-id prompt. What the user typed goes to the main window (UserID,
// UserPassword); leaving without OK disconnects from the host.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TsingleIDpasswordForm : public QDialog
{
    Q_OBJECT
public:
    explicit TsingleIDpasswordForm(QWidget* parent = nullptr);

    void FormCreate();
    void FormShow();
    void OKBtnClick();
    void ExitBtnClick();
    void FormClose();

    QLabel* Picture = nullptr;
    QLabel* IDlabel = nullptr;
    QLabel* PWlabel = nullptr;
    QLineEdit* UserID = nullptr;
    QLineEdit* Password = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
};

// The dialog the application has, else a new one owned by the application.
TsingleIDpasswordForm* FindOrCreateSingleIDpasswordForm();
// Its labels and caption from [Login] IDlabel, PWlabel and FormCaption of the configuration.
void SetLoginFormTexts(TsingleIDpasswordForm& form);
