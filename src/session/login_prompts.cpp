/*
 * Answers a host's request for a user ID or password by choosing a login dialog, running it
 * modally and, for the plain ID/password dialog, sending the result back as typed input.
 * InitExtendedPWprompts fills a shared table from the configuration, and getPassword later
 * searches the host screen with it to pick the dialog's wording. The plain dialog is one shared
 * form for both requests, so each sets the label before showing it. A request that finds its
 * dialog already visible returns without touching it. Flags in InitSettings steer requests to a
 * custom or combined form instead.
 */
#include "session/login_prompts.h"

#include "dataentry/build/de_idle_services.h"
#include "hostcmd/login_forms.h"
#include "hostcmd/single_id_password_form.h"
#include "hostcmd/touch_control.h"
#include "platform/app/application.h"
#include "platform/app/modal_forms.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/access_password.h"
#include "services/config_files.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/id_password_form.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"

#include <QApplication>
#include <QLabel>

// Entry n - 1 holds the numbered pair n from the configuration. An incomplete pair keeps its slot
// but stays disabled.
std::vector<tExtendedPWprompts> ExtendedPWprompts;

namespace {

const char* const PasswordMessages = "Password Messages";
const QString PasswordLabel = QStringLiteral("Password:");
const QString UserIDLabel = QStringLiteral("User ID:");
// The host's own password wording of the Wynd family's data-entry screens stands on this row.
constexpr int WyndPromptRow = 24;
constexpr int WyndPromptWidth = 80;

// Does nothing when the configured timeout is zero or negative, or when no timer has been created.
void StopLogonTimeout()
{
    if (DataArrival.LogonTimeout > 0 && SessionTimers.LogonTimeoutTimer)
        SessionTimers.LogonTimeoutTimer->SetEnabled(false);
}

void BringApplicationToFront(TGUIform& main)
{
    // Qt returns null here when no window of the application is active, so the main form is the
    // fallback.
    QWidget* front = QApplication::activeWindow();
    BringFormToFront(front ? front : &main);
}

// The host prompt is answered as a user would: the text and Enter. A password goes as a secret, so the
// port trace holds asterisks, and no copy of it stays behind.
void AnswerHostPrompt(TGUIform& main)
{
    if (main.HostUserIDReady) {
        // The flag drops before the send, so one answer is sent once. With neither flag set,
        // nothing goes to the host.
        main.HostUserIDReady = false;
        main.OutputString(main.HostUserID + "\r");
    }
    if (main.HostPasswordReady) {
        main.HostPasswordReady = false;
        std::string text = main.HostPassword + "\r";
        WipeSecret(main.HostPassword);
        main.OutputString(text, true);
        WipeSecret(text);
    }
}

// The Wynd family's data-entry screens: the prompt is row 24, which the dialog takes over, so the
// painter leaves the row out.
std::string TakeWyndPromptRow()
{
    // The text must be read before the loop below hides the row. A blank row gives an empty
    // string, which leaves the standard label in place.
    const std::string text = pf::Trim(ModelRowText(WyndPromptRow, WyndPromptWidth));
    for (int c = 1; c <= WyndPromptWidth; ++c)
        Screen.CurrScreenXAttribs(WyndPromptRow, c) = XAttrHidden;
    return text;
}

// The application's dialog of that class, else a new one it owns; left where it is.
template <class T> T& FindOrCreateDialog()
{
    T* form = pf::Application().FindForm<T>();
    if (!form) {
        form = new T();
        pf::Application().AdoptForm(form);
    }
    return *form;
}

}  // namespace

// Searches from the lowest used row upwards, so the match nearest the bottom wins; within a row,
// the first enabled table entry wins. If rows 20 and 23 both hold a configured text, row 23
// decides. The match is a case-sensitive substring, and guiPrompt is left unchanged when nothing
// is found.
bool FindExtendedPWprompt(std::string& guiPrompt)
{
    if (ExtendedPWprompts.empty()) return false;
    for (int row = CurrScreenRowsInUse(); row >= 1; --row) {
        const std::string text = pf::TrimRight(ModelRowText(row, Screen.ScreenCols));
        if (text.empty()) continue;
        for (const tExtendedPWprompts& p : ExtendedPWprompts)
            if (p.Enabled && text.find(p.CUIPrompt) != std::string::npos) {
                guiPrompt = p.GUIPrompt;
                return true;
            }
    }
    return false;
}

void ResetLoginPromptsForTests()
{
    ExtendedPWprompts.clear();
}

void TGUIform::InitExtendedPWprompts()
{
    ExtendedPWprompts.clear();
    const pf::TIniFile& ini = ConfigIni();
    int count = ini.ReadInteger(PasswordMessages, "Count", 0);
    // A value that is no number reads as the default of either read.
    if (count == 0 && ini.ValueExists(PasswordMessages, "Count") &&
        ini.ReadInteger(PasswordMessages, "Count", 1) == 1)
        toLog("PasswordMessages:BadCount=" + ini.ReadString(PasswordMessages, "Count", ""));
    // A zero or negative count leaves the table empty, which makes getPassword skip the screen
    // search.
    if (count <= 0) return;
    if (count > MaxExtendedPWprompts) {
        toLog("PasswordMessages:Count=" + std::to_string(count) + "-LimitedTo" +
              std::to_string(MaxExtendedPWprompts));
        count = MaxExtendedPWprompts;
    }
    ExtendedPWprompts.resize(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        tExtendedPWprompts& p = ExtendedPWprompts[static_cast<std::size_t>(n - 1)];
        p.GUIPrompt = ini.ReadString(PasswordMessages, "GUIPrompt" + std::to_string(n), "");
        p.CUIPrompt = ini.ReadString(PasswordMessages, "CUIPrompt" + std::to_string(n), "");
        // Both texts are required: an empty CUIPrompt would be found in every row, and an empty
        // GUIPrompt would give no label.
        p.Enabled = !p.GUIPrompt.empty() && !p.CUIPrompt.empty();
    }
}

void TGUIform::getPassword()
{
    // 1.
    StopLogonTimeout();
    // 2.
    if (InitSettings.UseSingleIDpasswordForm) {
        // No dialog opens on this path; the request is only marked as pending. For VarnelWorld the
        // option is also cleared, so while it stays off the next password request goes on to the
        // plain dialog.
        LatePending.LoginReplyPending = true;
        if (Families.VarnelWorld) InitSettings.UseSingleIDpasswordForm = false;
        return;
    }
    // 3. A request while the dialog is open leaves it as the user sees it.
    TIDPasswordForm& form = *FindOrCreateIDPasswordForm();
    if (form.isVisible()) return;
    form.Label1->setText(PasswordLabel);
    // 4.
    QString label;
    bool rowTaken = false;
    if (Families.WyndSwitch) {
        form.Label1->setVisible(true);
        if (Pending.DataEntryScreenReady_Pending || DEFormVisible()) {
            label = pf::FromCp437(TakeWyndPromptRow());
            // Set even if the row was blank, so the configured prompts are not searched once the
            // row has been hidden.
            rowTaken = true;
        }
    }
    std::string prompt;
    if (!rowTaken && !ExtendedPWprompts.empty()) {
        UpdateCurrScreen();
        // Configured wording is decoded as CP1252, while the host row above is decoded as CP437.
        if (FindExtendedPWprompt(prompt)) label = pf::FromCp1252(prompt);
    }
    if (!label.isEmpty()) {
        // The dialog's layout puts the label where Label1 stood.
        form.ExtendedPasswordLabel->setText(label);
        form.ExtendedPasswordLabel->setVisible(true);
        form.Label1->setVisible(false);
    }
    // 5.
    toLog("PasswordForm.ShowModal");
    pf::ShowModalForm(form);
    // Undoes the label swap, because getUserID reuses this dialog and sets only Label1's text.
    form.ExtendedPasswordLabel->setVisible(false);
    form.Label1->setVisible(true);
    if (Families.WyndSwitch && DEFormVisible()) DEFormSetFocus();
    AnswerHostPrompt(*this);
}

void TGUIform::getUserID()
{
    // 1.
    StopLogonTimeout();
    // 2.
    if (InitSettings.UseCustomLoginForm) {
        const std::string file = Folders.FormFolder + "CustomLoginPassword.dat";
        if (pf::FileExists(file)) {
            toLog("customLoginFormVisible:=true");
            NewTouchControl.FieldID = file;
            NewTouchControl.Action = TouchShowSubForm;
            NewTouchControl.Num1 = SubFormLoginMode;
            NewTouchControl.Num2 = 0;
            NewTouchControl.Text1.clear();
            NewTouchControl.Text2.clear();
            addToTouchControl();
            BringApplicationToFront(*this);
            // The form is requested through the touch-control queue, so nothing is sent to the
            // host from here.
            return;
        }
        // With the file missing, the option is switched off so later requests skip the check, and
        // this request falls through to the next choice.
        InitSettings.UseCustomLoginForm = false;
        toLog(file + "-DoesNotExist");
    }
    // 3.
    if (InitSettings.UseSingleIDpasswordForm) {
        TsingleIDpasswordForm& form = *FindOrCreateSingleIDpasswordForm();
        BringApplicationToFront(*this);
        if (form.isVisible()) return;
        SetLoginFormTexts(form);
        toLog("singleIDpasswordForm.ShowModal");
        pf::ShowModalForm(form);
        return;
    }
    // 4. An open password dialog is not turned into a user-id dialog: what the user types there is a
    // password.
    TIDPasswordForm& form = *FindOrCreateIDPasswordForm();
    BringApplicationToFront(*this);
    if (form.isVisible()) return;
    form.Label1->setText(UserIDLabel);
    toLog("UserIDForm.ShowModal");
    pf::ShowModalForm(form);
    AnswerHostPrompt(*this);
}

void TGUIform::mqGetUserIDandPassword()
{
    BringApplicationToFront(*this);
    TIDandPasswordForm& form = FindOrCreateDialog<TIDandPasswordForm>();
    // The dialog is looked up by class and reused, so a repeated request meets the open one here
    // and does not start a second modal run.
    if (form.isVisible()) return;
    toLog("IDandPasswordForm.ShowModal");
    pf::ShowModalForm(form);
}

// Like mqGetUserIDandPassword, this only runs its dialog: it neither stops the logon timer nor
// sends an answer to the host itself.
void TGUIform::mqgetNewPassword()
{
    TgetNewPasswordForm& form = FindOrCreateDialog<TgetNewPasswordForm>();
    if (form.isVisible()) return;
    toLog("GetNewPasswordForm.ShowModal");
    pf::ShowModalForm(form);
}
