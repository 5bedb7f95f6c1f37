#pragma once
// The strip with a Continue button, or Yes and No, over a host message that waits for a key or an
// answer. Continue sends CR and leaves the strip up until the host's message has left its watched row
// (the idle step machine closes it then); Yes and No send "y" or "n" alone and close it.
#include <QWidget>

class QLabel;
class QPushButton;

class TContinueForm : public QWidget
{
    Q_OBJECT
public:
    explicit TContinueForm(QWidget* parent = nullptr);

    void FormShow();
    void ContinueBtnClick();
    void YesBtnClick();
    void NoBtnClick();

    QLabel* msg = nullptr;
    QWidget* BottomPanel = nullptr;
    QPushButton* ContinueBtn = nullptr;
    QPushButton* YesBtn = nullptr;
    QPushButton* NoBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
