#pragma once
// The main processing window. Its members are defined, one concern per file, by the subsystems that
// own them.
#include <QMainWindow>

#include <string>

struct TExceptionInfo;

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

    // Log snapshots and the error report (shell/log_snapshots.cpp, shell/log_exception_report.cpp).
    void CreateLogFileSnapshot();
    void SnapshotLogfileBtnClick();
    void snapAndSaveLogFile(const std::string& name, std::string& savedName);
    void ReportException(const TExceptionInfo& E, bool Silent);

    // The send path: the only way text reaches the host (session/send_path.cpp).
    void OutputString(const std::string& text);
};
