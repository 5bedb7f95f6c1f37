#pragma once
// The main processing window. Its members are defined, one concern per file, by the subsystems that
// own them; the class is declared here, below every subsystem, so that each can define its part without an
// include that runs upward. The shell creates the window (shell/gui_form.cpp).
#include "platform/app/application.h"

#include <QMainWindow>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TExceptionInfo;
struct THtmlPage;
struct menuItemInfoType;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolBar;
class TISGGradient;
class TLabelNav;
namespace pf {
struct TCopyData;
class TStringList;
}  // namespace pf

class TGUIform : public QMainWindow, public pf::TMessageHandler
{
    Q_OBJECT
public:
    explicit TGUIform(QWidget* parent = nullptr);
    ~TGUIform() override;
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

    // The print step of a window capture: the screen-print program started with "Preview=" and
    // [Application] showPrintPreviewForm, or with showPrintScreenInDefaultBrowser the image's page opened
    // by the desktop; a start that fails is told in a message (hostcmd/screen_print_call.cpp).
    void CallQLscreenPrint();
    // Printing from the main window (hostcmd/screen_print_call.cpp): "Print &Screen" and the toolbar's
    // "Print Screen Image" ask for a capture of the window; "Print Server" starts the print server.
    void PrintScreen1Click();
    void PrintBtnClick();
    void PrintServerBtnClick();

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
    // The panels' layout after every resize (FormResize) and after font, view and terminal changes; the
    // window's move (the following windows come along); its show (shell/main_window_layout.cpp,
    // shell/main_window_create.cpp).
    void GUIFormResize();
    void FormResize();
    void FormMove();
    void FormShow();
    // Whether the window has a task-bar button of its own (the classic CreateParams): only without
    // [Application] SingleTaskBarBtn.
    bool HasOwnTaskBarButton() const;
    // Set by a window that moves this one, around the move: the move handler then leaves the others.
    bool BeingMoved = false;
    // Set around the data-entry window switch's show of this window: the window comes back on the screen
    // but is not shown as a form again (FormShow does not run).
    bool ShowingBehindTheForms = false;
    // The logo in the header panel: shown, hidden, placed again after the header's height changed
    // (navigation/nav_panel.cpp).
    void ShowLogoInHeader();
    void HideLogoInHeader();
    void PlaceLogoInHeader();
    // The data-entry buttons' information and the main window's pop-up menu object
    // (dataentry/input/de_buttons.cpp, popup_menus.cpp) and the navigation labels' binding to the slots
    // (navigation/nav_panel.cpp).
    void InitDEbtnsInfo();
    void SetupPopupMenuObject();
    void InitNavLabels();

    // The main window's own controls (shell/main_window_controls.cpp), made with the window. The toolbar
    // dock with the speed bar and the date and clock edits; the header panel with its gradient and logo;
    // the navigation side, the splitter and the client area with its gradient and the raw terminal's
    // panel; the hidden font labels; the menu bar's items; the status bar's first panel; the window's
    // system menu.
    QWidget* DockGuiFormTop = nullptr;
    QToolBar* NavSpeedBar = nullptr;
    QAction* SnapshotLogfileBtn = nullptr;
    QAction* PrintServerBtn = nullptr;
    QAction* CutBtn = nullptr;
    QAction* CopyBtn = nullptr;
    QAction* PasteBtn = nullptr;
    QAction* ClockBtn = nullptr;
    QAction* DisconnectBtn = nullptr;
    QLineEdit* DateEdit = nullptr;
    QLineEdit* ClockEdit = nullptr;
    QWidget* PanelTop = nullptr;
    TISGGradient* ISGGradientTop = nullptr;
    QLabel* LogoImage = nullptr;
    QLabel* tRows = nullptr;
    QScrollArea* ScrollBoxLeft = nullptr;
    TISGGradient* ISGGradientLeft = nullptr;
    QWidget* Splitter1 = nullptr;
    QScrollArea* ScrollBoxDE = nullptr;
    TISGGradient* ISGGradientRight = nullptr;
    QFrame* RawTermPanel1 = nullptr;
    QWidget* PanelRightBottom = nullptr;
    QLabel* NavFont = nullptr;
    QLabel* HiliteFont = nullptr;
    QLabel* HdrFont = nullptr;
    QLabel* ForceScrollLeft = nullptr;
    QLabel* ForceScrollRight = nullptr;
    QMenu* FileMenuItem = nullptr;
    QAction* PrintChecks1 = nullptr;
    QMenu* AppearanceMenuItem = nullptr;
    QAction* DualPanelView = nullptr;
    QAction* SinglePanelView = nullptr;
    QAction* Large1 = nullptr;
    QAction* Small1 = nullptr;
    QMenu* ReportsMenuItem = nullptr;
    QMenu* Video1 = nullptr;
    QMenu* HelpMenuItem = nullptr;
    QAction* UsersGuide1 = nullptr;
    QAction* Tutorial1 = nullptr;
    QAction* Configure1 = nullptr;
    QLabel* StatusBarPanel0 = nullptr;
    QLabel* StatusBarPanel3 = nullptr;  // the status bar's fourth panel: the right part of row 1
    QMenu* SystemMenu = nullptr;
    // The navigation builder's work list, created with the window.
    std::unique_ptr<pf::TStringList> NavFromTEList;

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
    // Connection events, disconnect and reconnect (shell/connection_events.cpp): the ports' connect,
    // drop and error events, the dialler's, the toolbar's Disconnect, the reconnect offer and the
    // disconnect countdown.
    void ApdWinsockPort1WsConnect();
    void ApdTapiDevice1TapiConnect();
    void ApdWsDisconnect();
    void ApdWinsockPort1WsError(int ErrCode);
    void ApdTapiDevice1TapiFail();
    void ApdTapiDevice1TapiPortClose();
    void DisconnectBtnClick();
    void ReStartTimerTimer();
    void WarningMsgTimerTimer();
    // The raw terminal view (session/raw_terminal.cpp); its panel RawTermPanel1's left edge; Terminal1's
    // cursor event (host cursor, 1-based).
    void RawTermStart();
    void RawTermEnd();
    void SetRawTermPanelLeft(int left);
    void Terminal1TerminalStatus(int row, int col);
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
    // The e-mail queue (hostcmd/email_queue.cpp): a host's e-mail command file into the next free slot;
    // the end of a send, which frees the sent slot.
    void decodeEmailCommand(const std::string& FileName);
    void EmailThreadDone();
    void handleDeferredMenuEndTrig();
    void HaskinToolbarCheck();
    void MarliskToolbarCheck();
    bool KelmarMarksFound();
    void KelmarHandleNavTriggerRcvd(bool& IsMenu);
    // Host log-in prompts: the log-in dialog for the host's user-id and password prompts, the prompts of
    // [Password Messages] that ask for a password in other words, and the host message protocol's log-in
    // and new-password dialogs (session/login_prompts.cpp).
    void getUserID();
    void getPassword();
    void InitExtendedPWprompts();
    void mqgetNewPassword();
    void mqGetUserIDandPassword();
    // Host prompt recognisers (not built yet; screen/host_prompts.cpp).
    void CheckTolvamsg();
    void checkBrenikmsg();
    void checkBrenikmsgOnRptMenu();
    void handleHalbekAbort();
    // The Jovik family's corner test of a menu screen: 24 for a menu (screen/jovik_popups.cpp).
    int JovikcornersMatched();
    // The main window's date and clock edits (shell/main_window_clock.cpp).
    void SetDateAndClockEdits(const std::string& date, const std::string& time);
    // The main window's pop-up menu: the number of its items and showing or hiding item n (1-based)
    // (not built yet; dataentry/input/popup_menus.cpp).
    int PopupMenuItemCount();
    void SetPopupMenuItemVisible(int n, bool visible);
    // Host command channels (not built yet; hostcmd/host_channels.cpp).
    void ProcessTunnelData();
    // Appends NewTouchControl to the touch-command queue; a full queue refuses it with a log line
    // (hostcmd/touch_control.cpp).
    void addToTouchControl();
    // The data tunnel's binary file transfer from the host, as the error report needs it (not built yet;
    // hostcmd/data_tunnel.cpp): clear the mark of a running transfer; whether its progress form is shown;
    // end it on the client's side (progress form hidden, flags cleared, the file being received freed;
    // closing the tunnel on the host's side is the caller's).
    void ClearBinaryXferFlag();
    bool BinaryFileTransferShowing();
    void EndBinaryFileTransfer();
    // Custom forms (customforms/custom_form_services.cpp): the executor takes the touch-command queue over
    // and runs its entries in order (the actions themselves are not built yet).
    void handleTouchControls();
    void EnableCurrentCDEForm();
    // Queue touch actions 42, 43 and 44 (not built yet; customforms/custom_form_services.cpp).
    void CDEautoSynch(bool on);
    void CDEGRidRowHilite(bool on);
    void CDEWhichRowIsTop(const std::string& fieldID);
    // The navigation panel (navigation/nav_panel.cpp): the pool of navigation labels (LabelNav1 and the
    // labels made with it, in component order; a slot's LabelIndex is an index here), clearing the slots
    // before a menu build, the header labels, a group's members on the right panel, the hover highlight
    // and the click that sends a selection to the host.
    std::vector<TLabelNav*> NavLabels;
    TLabelNav* LabelNav1 = nullptr;
    void ClearNavObjects();
    void ClearHeaderObjects();
    void PlaceHeaderLabel(int slot);
    void ShowSubItems(int group);
    void HideNavLabels();
    void LabelNav1Click(TLabelNav& label);
    void LabelNav1MouseMove(TLabelNav& label);
    // The mouse moved over the navigation side off the labels: the highlighted entry is un-highlighted
    // (an opened group stays). Its handler is off until the next hover over a left label turns it on.
    void PanelLeftMouseMove();
    bool LeftGradientMoveHandlerOn = true;
    // The label bound to a slot; null when the slot has none.
    TLabelNav* SlotLabel(int slot) const;
    // The header panel's height as SetPanelTopHeight last set it, the mean width of a capital letter in
    // the navigation font and the width of an 80-character line in it over the navigation side's width
    // (shell/main_window_layout.cpp).
    int HeaderPanelHeight() const;
    int NavCharWidth() const;
    double NavTextScale() const;
    // The menu screen read into the slots (navigation/menu_screen_parse.h) and the outline that shows it
    // (navigation/nav_outline.cpp): groups, headers, display order and item columns, then the panel or
    // the HTML menu page; its footer and frame pages.
    void BuildNavFromTE(int firstRow, int lastRow);
    void DisplayAsOutlineFromTE();
    int BuildFooterPage(const std::string& fileName);
    void BuildMenuMainPage(const std::string& menuPage);
    // The HTML menu page of the menu found, and the Jovik family's; its file name
    // (navigation/nav_menu_build.cpp).
    void BuildHTMLMenu(std::string& fileName);
    void BuildHTMLMenuJovik(std::string& fileName);
    // The HTML menu template sets of menutemplates.ini: read them and select the configured one; make
    // set n active (refused above the count) (navigation/menu_template_sets.cpp).
    void initMenuTemplateFileNames();
    void updateMenuTemplateFileNames(int number);
    // The data-entry form in the main window's place and back (navigation/data_entry_window_switch.cpp),
    // and terminal row 1 in the caption (navigation/title_row.cpp).
    void ShowDataEntryWindow();
    void HideDataEntryWindow();
    void PutRow1inTitleBar();
    // Function keys (dataentry/input/function_keys.cpp): the text with its function-key token replaced
    // by the key's host sequence (a token without a mapping is kept and reported in a message box); the
    // host sequence of function key n for the modifiers held now, "" when the key map has none; whether
    // a key is one of the special keys a field send ends with, Sequence its mapped sequence; the host's
    // function-key mask ("13;18;19": the keys it takes), which shows the form's page buttons.
    std::string ReplaceFx(const std::string& text);
    void GetFKeyValue(int n, std::string& text);
    bool SpecialKeyHandled(int& Key, unsigned Shift, std::string& Sequence);
    void ParseUnibolFkeyMask(const std::string& Mask);
    // The function-key items of a pop-up menu shown by the host's mask (not built yet;
    // dataentry/input/popup_menus.cpp); the main window's pop-up menu, made with the configured pop-up
    // menus (null until they are built).
    void SetFKeyMenuItems(QMenu* popup);
    QMenu* MenuPopupMenu = nullptr;
    // The main window's keys (dataentry/input/main_window_keys.cpp): its key preview, the terminal
    // control's key down and its cell inspector (a mouse press at client pixel X, Y), the hidden
    // function-key buttons and the clipboard buttons of the toolbar.
    void FormKeyDown(int& Key, unsigned Shift);
    void FormKeyPress(char& Key);
    void Terminal1KeyDown(int& Key, unsigned Shift);
    void Terminal1MouseDown(int X, int Y);
    QAction* goBtn = nullptr;
    QAction* abortBtn = nullptr;
    QAction* addBtn = nullptr;
    QAction* clearBtn = nullptr;
    QAction* searchBtn = nullptr;
    QAction* deleteBtn = nullptr;
    void goBtnClick();
    void abortBtnClick();
    void addBtnClick();
    void clearBtnClick();
    void searchBtnClick();
    void deleteBtnClick();
    void CutBtnClick();
    void CopyBtnClick();
    void PasteBtnClick();
    // The main window's ini variables (not built yet; shell/gui_form_ini.cpp).
    void LoadIniVariables1();
    // Session start: settings, initialisation, the connection (shell/session_start.cpp); the opening of
    // the connection, its last part.
    void Start();
    void StartConnection();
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
    void hiliteTrequabrowseRow();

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
    // "1" or "0" to the host, with a CR after it when [Messages] AppendCRtoBooleanAnswer is "True"
    // (hostcmd/command_packets.cpp).
    void SendBooleanAnswer(bool answer);
    // Sends the host the first line of the text file (the name already complete), or the error word
    // "ERROR-FILE-NOT-FOUND" or "ERROR-ON-FILEOPEN" in its place (hostcmd/host_file_requests.cpp).
    void SendFirstLineOfTextFile(const std::string& FileName);
    // Replaces every byte FindByte of the file ("<APPDIR>" replaced) by ReplaceByte, through a temporary
    // file that takes the file's place only once written whole (hostcmd/host_file_requests.cpp).
    void ReplaceByteInFile(const std::string& FileName, int FindByte, int ReplaceByte);
    // The shared tail of the HTML link grammar on a link of the page (navigation/html_link_actions.cpp):
    // "#EXTERNAL" opens the part before it with the desktop, a mail or web link opens with the desktop,
    // "MSG:" feeds the characters after it to CheckPackets; Handled is set when one of them acted and left
    // as it was otherwise.
    void parseHTMLhotSpotString(const std::string& link, const THtmlPage& page, bool& Handled);
    // The user menu files (dataentry/input/user_menu_files.cpp, dataentry/input/user_menus.cpp): a file
    // read into its items (false, the caller's menu unchanged, when it is missing or unreadable), and one
    // item carried out (its internal command, else its program, mail or web address, else its keys).
    bool readValidateMenuFile(const std::string& file, std::vector<menuItemInfoType>& items, int& count);
    void handleMenuChoice(const menuItemInfoType& item);
    // The configured pop-up menu of the menu screens and the function-key items of the pop-ups
    // (dataentry/input/popup_menus.cpp): the items from [Keys] MenuPopup1..25, a click on one, a click
    // on a function-key item (its caption names the key).
    void MenuPopupXClick(int tag);
    void FKeyMenuPopupXClick(const std::string& caption);
    std::vector<std::string> MenuPopupKeys = std::vector<std::string>(25);

    // The host log-on prompt's answers, which the host log-in prompts read (filled by the prompt,
    // services/id_password_form.cpp), and the access-password prompt shown modally, or brought to the
    // front when it is showing already (dataentry/input/access_prompt.cpp).
    std::string HostUserID;
    bool HostUserIDReady = false;
    std::string HostPassword;
    bool HostPasswordReady = false;
    void LowLevelPWDformShowModal();
    // The printer set-up dialog (not built yet; hostcmd/dialog_steps.cpp).
    void PrinterSetup1Click();
    // What the single log-in dialog took (hostcmd/single_id_password_form.cpp).
    std::string UserID;
    std::string UserPassword;

protected:
    // Places the toolbar dock, the header, the navigation side, the splitter and the client area for the
    // window's size, the header's height and the navigation side's width (shell/main_window_layout.cpp).
    void ArrangeMainWindowAreas();
    // The window's resize, move and show reach FormResize, FormMove and FormShow.
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The window's close (FormClose, shell/connection_events.cpp): asks the exit warning unless the
    // session is already over; a refused close is ignored and the window stays open.
    void closeEvent(QCloseEvent* event) override;
};
