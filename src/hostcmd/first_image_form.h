#pragma once
// An image or text file shown at a host row and column over the data-entry form (the first of the two
// image windows).
#include <QWidget>

class TFirstImageForm : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
