#pragma once
// The main processing window. Its members are defined, one concern per file, by the subsystems that
// own them; the class is declared here, below every subsystem, so that each can define its part without an
// include that runs upward. The shell creates the window (shell/gui_form.cpp).
#include "platform/app/application.h"

#include <QMainWindow>

#include <cstddef>
#include <cstdint>
#include <string>

struct TExceptionInfo;
namespace pf {
struct TCopyData;
}

class TGUIform : public QMainWindow, public pf::TMessageHandler
{
    Q_OBJECT
public:
    explicit TGUIform(QWidget* parent = nullptr);
    // The creation handler the start-up runs once the window exists (shell/main_window_create.cpp).
    void FormCreate();
    // The caption and the commands that depend on the system mode (shell/main_window_create.cpp).
    void SetCaptionBySystemMode();

    // Caption of the menu browser and the application title.
    void getBrowseFormCaption();
    // Delimiters of the messages exchanged with host applications.
    void LoadDelimiters();
    void LogDelimiterSettings();

    // Log snapshots and the error report (services/log_snapshots.cpp, services/log_exception_report.cpp).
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
    // The height of the main window's header panel, the size commands "&Small" and "&Large" and the
    // common size and place of the windows (shell/main_window_layout.cpp).
    void SetPanelTopHeight();
    void Small1Click();
    void Large1Click();
    void PositionWindows();

    // The current-screen model's refresh from the terminal (session/update_curr_screen.cpp).
    void UpdateCurrScreen();
    void Terminal1ColsRowsChange(int cols, int rows);
    // The receive road (session/data_arrival.cpp): the ports' two receive events and the screen
    // classification helpers the triggers call.
    void ApdTriggerAvail(std::size_t Count);
    void ApdTriggerData(uint16_t TriggerHandle);
    void DETriggerReceived();
    void DETriggerFound();
    void NavTriggerReceived();
    void MenuEndTriggerReceived();
    void UserIDPromptReceived();
    void PasswordPromptReceived();
    // Host output that arrives from an external terminal-emulator window as a copy-data block.
    void WMCopyData(const pf::TCopyData& block);
    // The idle step machine (session/idle_step.cpp): one pass over all steps, the idle hook and the
    // idle timer's handler.
    void IdleStep();
    void AppIdle();
    void IdleLoopTimerTimer();
    // The session timers (session/session_timers.cpp; the quiet timer's handler in
    // screen/pause_updates_timer.cpp).
    void StartPauseUpdates();
    void StopPauseUpdates();
    void PauseUpdatesTimerTimer();
    void MenuEndDelayTimerTimer();
    void UDTresponseTimer();
    void BrowseFormHideTimerTimer();
    void AutoNavTimerTimer();
    void UnibolScrEndDelayTimerTimer();
    void SubWindowTimerTimer();
    void LogonTimeoutTimerTimer();
    // The automatic reconnect (not built yet; shell/connection_events.cpp).
    void ReStartTimerTimer();
    // The raw terminal view (not built yet; session/raw_terminal.cpp); its panel RawTermPanel1's left edge.
    void RawTermStart();
    void RawTermEnd();
    void SetRawTermPanelLeft(int left);
    // Lookup windows (not built yet; screen/lookup_detection.cpp).
    void DoLookupStart();
    void DoLookupEnd();
    void DoLookupFinished();
    void HandleLookup();
    // The screen hand-offs and the application's message filter (session/screen_handoffs.cpp).
    void AppMessage(pf::TMessage& Msg, bool& Handled);
    // Messages delivered to the window: a copy-data block goes to WMCopyData; the numbered ones were
    // acted on by AppMessage already.
    bool HandleMessage(pf::TMessage& m) override;
    void HandleDataEntryScreenReady();
    void HandleNavScreenReady();
    void HandleHTMLmenu();
    void HandleSendUserID();
    void hideTrequahybridScreen(int CallerCode);
    // The idle helpers (session/idle_helpers.cpp).
    void GenerateEmailMsg();
    void handleDeferredMenuEndTrig();
    void HaskinToolbarCheck();
    void MarliskToolbarCheck();
    bool KelmarMarksFound();
    void KelmarHandleNavTriggerRcvd(bool& IsMenu);
    // Host log-in prompts (not built yet; session/login_prompts.cpp).
    void getUserID();
    void getPassword();
    // The host message protocol's log-in forms (not built yet; hostcmd/host_dialogs.cpp).
    void mqgetNewPassword();
    void mqGetUserIDandPassword();
    // Host prompt recognisers (not built yet; screen/host_prompts.cpp).
    void CheckTolvamsg();
    void checkBrenikmsg();
    void checkBrenikmsgOnRptMenu();
    void handleHalbekAbort();
    // The Jovik family's corner test of a menu screen: 24 for a menu (not built yet;
    // screen/jovik_popups.cpp).
    int JovikcornersMatched();
    // The main window's date and clock edits (not built yet; shell/main_window_clock.cpp).
    void SetDateAndClockEdits(const std::string& date, const std::string& time);
    // The main window's pop-up menu: the number of its items and showing or hiding item n (1-based)
    // (not built yet; dataentry/input/popup_menus.cpp).
    int PopupMenuItemCount();
    void SetPopupMenuItemVisible(int n, bool visible);
    // Host command channels (not built yet; hostcmd/host_channels.cpp).
    void ProcessTunnelData();
    // The data tunnel's binary file transfer from the host, as the error report needs it (not built yet;
    // hostcmd/data_tunnel.cpp): clear the mark of a running transfer; whether its progress form is shown;
    // end it on the client's side (progress form hidden, flags cleared, the file being received freed;
    // closing the tunnel on the host's side is the caller's).
    void ClearBinaryXferFlag();
    bool BinaryFileTransferShowing();
    void EndBinaryFileTransfer();
    // Custom forms (not built yet; customforms/custom_form_services.cpp).
    void handleTouchControls();
    void EnableCurrentCDEForm();
    // Navigation (not built yet; navigation/nav_services.cpp).
    void ClearNavObjects();
    void ClearHeaderObjects();
    void BuildNavFromTE(int firstRow, int lastRow);
    void DisplayAsOutlineFromTE();
    void updateMenuTemplateFileNames(int number);
    // The data-entry form in the main window's place and back, and terminal row 1 in the caption (not
    // built yet; navigation/nav_services.cpp).
    void ShowDataEntryWindow();
    void HideDataEntryWindow();
    void PutRow1inTitleBar();
    // Function-key tokens of a response text (not built yet), and the host sequence of function key n
    // for the modifiers held now, "" when the key map has none (dataentry/input/function_keys.cpp).
    std::string ReplaceFx(const std::string& text);
    void GetFKeyValue(int n, std::string& text);
    // The main window's key handler (not built yet; dataentry/input/de_input_services.cpp).
    void FormKeyDown(int& Key, unsigned Shift);
    // The main window's ini variables (not built yet; shell/gui_form_ini.cpp).
    void LoadIniVariables1();
    // Session start: settings, initialisation, the connection (shell/session_start.cpp).
    void Start();
    // The one-time set-up, the host message protocol's state, the initialisation step, the step on its
    // own thread and that thread's end handler (shell/main_window_init.cpp).
    void InitializationStuff();
    void mqInitializationStuff();
    void someInitializationStuff();
    void StartInitStuffThread();
    void InitThreadDone();
    // Recognisers that must see every fresh screen (screen/custom_message_forms.cpp,
    // screen/trequa_hybrid.cpp).
    void handleInScreenComboboxes();
    void handleYNmsgs();
    void handleProgressMsgs();
    void updateTrequascreen();

    // The host application type and family switches (services/app_type.cpp).
    void SetUpAppType();
    // Key map, emulation, terminal type and the in-band packet table (services/emulator_setup.cpp).
    void SetUpEmulator();
    // The default function-key tables of the IBM 3151 emulation (not built yet; services/emulator_setup.cpp).
    void LoadDefFunctions();
    // Font and size of the terminal window for ScreenRows and ScreenCols (not built yet, it needs the
    // terminal window; session/session_terminal.cpp).
    void SetTerminalFont();
    // Matches StuffChar against the in-band packet table and runs completed packets' handlers
    // (hostcmd/packets.cpp).
    void CheckPackets();
};
