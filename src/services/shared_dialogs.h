#pragma once
// The shared dialogs several subsystems open: the exit warning, the access-password prompt that guards
// the support-only views, the host log-on prompt (id_password_form.h) and the about window
// (about_form.h).
//
// Every dialog ends through QDialog::done with a pf::TModalResult; closing one by its window button
// ends it with mrCancel. Modal shows go through pf::ShowModalForm.
#include "services/about_form.h"
#include "services/id_password_form.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Exit Warning": asked by the main window's close (and other windows' closes) unless the session is
// already ending. Its texts follow the system mode.
class TExitWarningForm : public QDialog
{
    Q_OBJECT
public:
    // Builds the controls and runs FormCreate.
    explicit TExitWarningForm(QWidget* parent = nullptr);
    // The texts by the system mode ([Keys] SystemMode).
    void FormCreate();
    void FormShow();
    void ReturnBtnClick();
    void EmergencyExitBtnClick();
    void reject() override;

    QLabel* Icon = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* ReturnBtn = nullptr;
    QPushButton* EmergencyExitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// "Enter Password": the access-password prompt. It checks nothing itself: its entry, lower-cased, goes to
// the access passwords (access_password.h), and its edit is emptied whenever it closes, so no password
// stays in it.
class TLowLevelPWDform : public QDialog
{
    Q_OBJECT
public:
    // Builds the controls and runs FormCreate.
    explicit TLowLevelPWDform(QWidget* parent = nullptr);
    // Empties the edit.
    void FormCreate();
    void OkClick();
    void done(int result) override;
    void reject() override;

    QLineEdit* PWDedit = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// Closes the access-password form (TLowLevelPWDform) when it is visible.
void CloseLowLevelPWDform();

// The texts of the exit warning for a system mode: the warning and the return button's caption.
struct TExitWarningTexts
{
    const char* Warning;
    const char* ReturnCaption;
};
TExitWarningTexts ExitWarningTexts(const std::string& systemModeText);
