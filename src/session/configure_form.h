#pragma once
// The connection dialog "Provide Configuration": how the program reaches the host (network, modem,
// serial port, SSH). Created at start-up and kept for the run; its controls are not built yet.
#include <QDialog>

class TConfigureForm : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    void FormCreate();
};
