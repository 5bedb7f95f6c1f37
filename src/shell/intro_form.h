#pragma once
// The intro form: the application's main form, the window the user sees before a host connection exists,
// and the form whose closing ends the program. Its picture, log-on and shutdown are not built yet.
#include <QWidget>

class TIntroForm : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void FormCreate();
};
