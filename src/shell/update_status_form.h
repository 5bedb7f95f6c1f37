#pragma once
// "Update Status": the web update's progress window. The intro form creates and places it when an update
// check starts and frees it again unless its OK button has been shown; the web update's events fill it.
// OK ends the application.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TUpdateStatusForm : public QDialog
{
    Q_OBJECT
public:
    explicit TUpdateStatusForm(QWidget* parent = nullptr);
    ~TUpdateStatusForm() override;
    void OKbtnClick();

    QLabel* theStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;  // 0 to 100
    QPushButton* OKbtn = nullptr;          // hidden until the update asks for a restart
};

// The form variable: null while no web update runs (a form being destroyed clears it).
extern TUpdateStatusForm* UpdateStatusForm;
