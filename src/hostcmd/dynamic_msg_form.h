#pragma once
// TdynamicMsgForm: the report-menu dialog of the Brenik family. Its four buttons (Button1..Button4) are
// laid out by the report-menu recogniser (screen/host_prompts.cpp); a click sends the button's letter and
// CR to the host.
#include <QDialog>

class QPushButton;

class TdynamicMsgForm : public QDialog
{
public:
    explicit TdynamicMsgForm(QWidget* parent = nullptr);
    // Button1..Button4, 1-based.
    QPushButton* Button(int n) const;

private:
    // Button n clicked.
    void ButtonClick(int n);

    QPushButton* buttons_[5] = {};
};
