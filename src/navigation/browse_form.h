#pragma once
// The menu browser window.
#include <QMainWindow>

class TBrowseForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TBrowseForm(QWidget* parent = nullptr);
    void FormCreate();
};
