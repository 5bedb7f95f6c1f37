#pragma once
// The window in which each host data-entry screen is shown as a form. The start-up creates it after the
// access-password form and it lives for the run; its panels and field controls are not built yet.
#include <QMainWindow>

class TDataEntryForm : public QMainWindow
{
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;
    void FormCreate();
};

// The font objects of the attribute classes and the lookup panel that the start-up creates before the
// forms (AttribFonts and its second table of 128 each, and three more).
void CreateAttribFonts();
