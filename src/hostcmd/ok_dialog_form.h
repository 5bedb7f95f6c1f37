#pragma once
// The stay-on-top host message with an OK button (TOKDialogForm). OK answers the host with CR; the next
// data from the host lets the same message be shown again.
#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class TOKDialogForm : public QDialog
{
    Q_OBJECT
public:
    explicit TOKDialogForm(QWidget* parent = nullptr);

    void ShowMsg(const std::string& text);
    void BitBtn1Click();

    QPushButton* BitBtn1 = nullptr;
    QLabel* TheMsgLabel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

struct TOKDialogState
{
    bool OKDialogPositioned = false;  // placed over the menu browser once
};
extern TOKDialogState OKDialogState;

TOKDialogForm* ExistingOKDialogForm();
void ResetOKDialogForTests();
