#pragma once
// A picture or text file that the host names in an image command, shown at a host row and column over the
// data-entry form (the second of the two image windows).
#include <QWidget>

class TSecondImageForm : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
