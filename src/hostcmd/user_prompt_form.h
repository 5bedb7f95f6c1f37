#pragma once
// The user prompt window: while a host's free-form question is active the receive path shows the host's
// output in its own terminal view, and the response box sends the user's answer. With the report window
// waiting for its yes/no question (state 7) a yes or no steers the report window too.
#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class TBuffer;
class TTerminalWindow;
namespace pf {
class TEmulator;
}

class TUserPromptForm : public QWidget
{
    Q_OBJECT
public:
    explicit TUserPromptForm(QWidget* parent = nullptr);
    ~TUserPromptForm() override;

    void FormShow();
    void EnterResponseBtnClick();
    void CancelBtnClick();
    void UserPromptTermClick();
    void ClockBtnClick();
    void PrintServerBtnClick();
    // The host's output, into the window's own terminal.
    void WriteTerminal(const std::string& bytes);

    TTerminalWindow* UserPromptTerm = nullptr;
    QScrollArea* TermScrollBox = nullptr;
    QLineEdit* ResponseString = nullptr;
    QPushButton* EnterResponseBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QToolButton* PrintServerBtn = nullptr;
    QLineEdit* DateEdit = nullptr;
    QLineEdit* ClockEdit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<pf::TEmulator> Emulator2;
    std::unique_ptr<TBuffer> buffer_;
};

// The window, created on first use.
TUserPromptForm& FindOrCreateUserPromptForm();
