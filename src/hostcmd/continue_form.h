#pragma once
// The strip with a Continue button, or Yes and No, over a host message that waits for a key or an answer.
#include <QWidget>

class TContinueForm : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
