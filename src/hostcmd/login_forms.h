#pragma once
// The modal log-in dialogs of the host message protocol: user id and password, and the "Password
// Expired" dialog (old, new and confirmed password).
#include <QDialog>

class TIDandPasswordForm : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

class TgetNewPasswordForm : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};
