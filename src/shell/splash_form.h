#pragma once
// The splash window shown from before the intro form until its timer or a click.
#include <QWidget>

class TFormNewSplash : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void FormCreate();
    // Makes the window visible, which runs its FormShow. Until the splash is built it stays hidden: nothing
    // would take it down again.
    void Show();
    void ShowWithEffect();
};
