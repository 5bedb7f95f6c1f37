#pragma once
// The host log-on prompt: one field, labelled "User ID:" or "Password:" by the host log-in prompts, whose
// answer goes to the main window (TGUIform.HostUserID / HostPassword with their ready flags). Created on
// demand (FindOrCreateIDPasswordForm) and kept for the run.
//
// Leaving it without OK ends the log-on: per host family it disconnects, sends the key map's F4 to
// Progress-type hosts, sends a carriage return, or (Halbek) ends the program without the exit warning.
#include <QDialog>
#include <QPointer>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TISGGradient;

class TIDPasswordForm : public QDialog
{
    Q_OBJECT
public:
    // Builds the controls; FindOrCreateIDPasswordForm runs FormCreate.
    explicit TIDPasswordForm(QWidget* parent = nullptr);
    // Gradient colours from [Colors], the picture from runfiles.
    void FormCreate();
    void FormShow();
    void OKBtnClick();
    void ExitBtnClick();
    // What leaving the prompt does, for results other than mrOk; runs as the dialog ends.
    void FormClose(int result);
    void done(int result) override;
    void reject() override;

    TISGGradient* Gradient = nullptr;  // ISGGradient1
    QLabel* IntroImage = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* ExtendedPasswordLabel = nullptr;
    QLineEdit* UserInput = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* ExitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The form variable: null until the prompt is first needed (and again once it is gone).
extern QPointer<TIDPasswordForm> IDPasswordForm;
// The prompt, created (owned by the application, FormCreate run) when it does not exist yet.
TIDPasswordForm* FindOrCreateIDPasswordForm();

// The user id as it is handed over: for the Corvane customer a text of capital letters only is
// lower-cased; anything else goes unchanged.
std::string HostUserIDFromInput(const std::string& input);
