#pragma once
// "Message": the modal text window of tunnel types 20 and 21, created on first use. Its OK button sends
// CR to the host when the message asked for a reply (type 21).
#include <QDialog>

class QLabel;
class QPushButton;
class TGUIform;

class TModalTextMsgForm : public QDialog
{
    Q_OBJECT
public:
    explicit TModalTextMsgForm(QWidget* parent = nullptr);
    void OKBtnClick();

    QLabel* MsgLabel = nullptr;
    QPushButton* OKBtn = nullptr;
};

TModalTextMsgForm* FindOrCreateModalTextMsgForm();
// The window prepared from the tunnel's message: size, caption, text and place (handleModalTextMessage).
void PrepareModalTextMsgForm();
// The idle step's part: shows the window modally when a message waits and the application is active.
void ShowPendingModalText();
