#pragma once
// The windows of the prompt bar (hostcmd/prompt_bar.h): the bar TYNXDialogForm and the Yes/No dialog
// TYNDialogForm. Both are created once and shown and hidden again and again; neither is modal.
#include "hostcmd/prompt_bar.h"

#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

// The bar's system-menu command that prints the whole screen.
constexpr int SC_BarPrintScreen = 256;

class TYNXDialogForm : public QDialog
{
    Q_OBJECT
public:
    explicit TYNXDialogForm(QWidget* parent = nullptr);

    void ShowPromptBar(const TPromptBarRequest& request);
    void SetupButtons(bool OKOnly, bool ShowYes, bool ShowNo);

    void YesBtnClick();
    void NoBtnClick();
    void ButtonClick(int n);
    void OkBtnClick();
    void PrintScreen1Click();
    void PrtScrBtnClick();
    // The system menu's commands; false leaves the command to the default handling.
    bool WMSysCommand(int command);

    QPushButton* YesBtn = nullptr;
    QPushButton* NoBtn = nullptr;
    QPushButton* Buttons[25] = {};  // Button1..Button24, 1-based
    QPushButton* OkBtn = nullptr;
    QPushButton* NoneButton = nullptr;
    QToolButton* PrtScrBtn = nullptr;
    QMenu* PopupMenu = nullptr;
    QMenu* SystemMenu = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FormCreate();
    // True when the key was swallowed or handed on.
    bool FormKeyDown(int key);
    bool FormKeyPress(char key);
    // The Enter key is down, as the keyboard's state tells while its click runs.
    bool enterDown_ = false;
    bool yesMouseDown_ = false;
    bool noMouseDown_ = false;
};

class TYNDialogForm : public QDialog
{
    Q_OBJECT
public:
    explicit TYNDialogForm(QWidget* parent = nullptr);

    void YesBtnClick();
    void NoBtnClick();

    QPushButton* YesBtn = nullptr;
    QPushButton* NoBtn = nullptr;
    QLabel* TheMsgLabel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// The two windows when they exist (null otherwise).
TYNXDialogForm* ExistingYNXDialogForm();
TYNDialogForm* ExistingYNDialogForm();
