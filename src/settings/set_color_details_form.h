#pragma once
// The sample dialog in which the colour editors change one entry's text colour, background and font.
#include <QDialog>

class TSetColorDetailsForm : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};
