#pragma once
// The shared dialogs the start-up creates: the exit warning and the access-password prompt that guards
// the support-only views. Their controls are not built yet.
#include <QDialog>

class TExitWarningForm : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    void FormCreate();
};

class TLowLevelPWDform : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    void FormCreate();
};
