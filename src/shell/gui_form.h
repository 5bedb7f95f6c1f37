#pragma once
// The main processing window. Its members are defined, one concern per file, by the subsystems that
// own them.
#include <QMainWindow>

class TGUIform : public QMainWindow
{
    Q_OBJECT
public:
    explicit TGUIform(QWidget* parent = nullptr);

    // Caption of the menu browser and the application title.
    void getBrowseFormCaption();
    // Delimiters of the messages exchanged with host applications.
    void LoadDelimiters();
    void LogDelimiterSettings();
};
