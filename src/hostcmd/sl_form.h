#pragma once
// "Selection List": the pick list the host opens with a select-init message of the host message protocol.
#include <QWidget>

class TSLForm : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void FormCreate();
};
