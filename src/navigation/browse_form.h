#pragma once
// The menu browser window.
#include <QMainWindow>

#include <string>

class TBrowseForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TBrowseForm(QWidget* parent = nullptr);
    void FormCreate();

    // What the main window's initialisation asks of the browser (not built yet;
    // navigation/main_window_nav.cpp): its Video menu item hidden.
    void HideVideo1();

    // Set by the window that moves this one, around the move: the browser's own move handler then
    // leaves the other windows where they are.
    bool BeingMoved = false;
};
