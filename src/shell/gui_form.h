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

    // The send path: the only way text reaches the host (session/send_path.cpp). False when the text
    // could not go out (the port is closed); secret text (a password) is traced as asterisks.
    bool OutputString(const std::string& text, bool secret = false);
    bool OutputChar(char c);

    // The ports' settings and data triggers (session/ports.cpp).
    bool LoadComportSettings();  // false: a number was not an integer (later keys not applied)
    void AddDataTriggers();
    void RemoveDataTriggers();
    // The screen trigger tables and options of [Keys] (session/trigger_settings.cpp).
    void LoadScreenTriggerSettings();

    // The current-screen model's refresh from the terminal (session/update_curr_screen.cpp).
    void UpdateCurrScreen();
    void Terminal1ColsRowsChange(int cols, int rows);
    // A data-entry screen end was seen (session/data_arrival.cpp).
    void DETriggerReceived();
    // Recognisers that must see every fresh screen (screen/custom_message_forms.cpp,
    // screen/trequa_hybrid.cpp).
    void handleInScreenComboboxes();
    void handleYNmsgs();
    void handleProgressMsgs();
    void updateTrequascreen();

    // The host application type and family switches (shell/app_type.cpp).
    void SetUpAppType();
    // Key map, emulation, terminal type and the in-band packet table (shell/emulator_setup.cpp).
    void SetUpEmulator();
    // The default function-key tables of the IBM 3151 emulation (not built yet; shell/emulator_setup.cpp).
    void LoadDefFunctions();
    // Matches StuffChar against the in-band packet table and runs completed packets' handlers
    // (hostcmd/packets.cpp).
    void CheckPackets();
};
