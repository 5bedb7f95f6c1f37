#pragma once
// The connection dialog "Provide Configuration": how the program reaches the host (network, modem,
// serial port, SSH). Created at start-up and kept for the run; its controls are not built yet.
#include <QDialog>

#include <string>

class TConfigureForm : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    void FormCreate();
    // The texts of its server address and port edits.
    std::string ServerAddressText() const;
    std::string PortText() const;
};

// The dialog the application has, else a new one (made with its creation handler) owned by the
// application; callers free it after use, as it is made afresh whenever it is needed again.
TConfigureForm* FindOrCreateConfigureForm();
