// The command packets that change what the user sees beyond the host screen: host dialogs, image
// windows, the embedded HTML page, progress and sub-window holds, and the toolbar, menu and template
// files, and the HTML menu pages of the menu browser. Most only record the request and raise a pending
// flag; the idle step carries it out.
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_screen_services.h"
#include "hostcmd/command_packet_calls.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/window_commands.h"
#include "navigation/html_link_grammar.h"
#include "navigation/nav_handoff_services.h"
#include "navigation/page_includes.h"
#include "platform/app/timer.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/message_boxes.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "services/records/session_settings.h"
#include "services/screen_templates.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <string>

// Turns one split command packet into window, page or menu work; RunWindowPageMenuCommand picks
// the handler by the packet's word. A handler typically checks the field count first, with the
// word itself counted as field 1, then fills a shared record such as LatePending, Pending,
// MenuPages or WindowCommands. These records hold one request of a kind, so a later packet
// overwrites one that has not been carried out yet. WindowCommands also carries values from one
// packet to the next, such as image positions and the last menu page. A few commands act at once:
// X closes image windows, PBS and PBH drive the progress form, and M with GOBACK switches windows
// directly.
TWindowCommandState WindowCommands;

namespace {

// "$path" is replaced first, so a path folder that itself contains "<APPDIR>" is still resolved:
// with the folder "<APPDIR>\docs", "$path\a.htm" becomes the application folder followed by
// "\docs\a.htm". The reverse order would leave the marker in the name.
std::string ReplacePathAndAppDir(const std::string& name)
{
    const std::string withPath = pf::StringReplace(name, "$path", SessionSettings.GlobalPathFolder, true, true);
    return pf::StringReplace(withPath, "<APPDIR>", pf::AppDir(), true, true);
}

// Used for the toolbar and menu files; unlike ReplacePathAndAppDir it leaves "$path" as written.
std::string ReplaceAppDir(const std::string& name)
{
    return pf::StringReplace(name, "<APPDIR>", pf::AppDir(), true, true);
}

// The handlers of D, DF, E, M and MT test this before anything else and return without a log line
// or a state change. X and EX do not ask, so closing and hiding still work.
bool NoGUI()
{
    return TrigSettings.NoGUI;
}

// ---- DLG, DLG2, DLG3 ----

void RunDLG(TCommandCall& c)
{
    // All three words share one layout: the type in field 2, nine flags in fields 3 to 11, and the
    // text from field 12 on. They differ only in the two answer switches copied into the request.
    TLatePendingFlags& p = LatePending;
    const bool numeric = c.Word() == "DLG2";
    const bool crOnly = c.Word() == "DLG3";
    if (c.Count() < 12) {
        p.ShowDLGpending = false;
        c.Fail("Bad_DLGmsg1-");
        return;
    }
    toLog("DLG-found");
    // Lowered before parsing, so a packet that fails also withdraws a dialog that an earlier
    // packet left pending.
    p.ShowDLGpending = false;
    try {
        THostDlgRequest request;
        request.DlgType = FieldNumber(c.F(2));
        bool flags[9];
        // Only a field that is exactly "1" sets a flag. Field 3 lands in flags[0] (Yes), and field
        // 8 in flags[5] (Abort).
        for (int i = 0; i < 9; ++i) flags[i] = c.F(3 + i) == "1";
        request.Yes = flags[0];
        request.No = flags[1];
        request.OK = flags[2];
        request.Cancel = flags[3];
        // flags[4] adds no button.
        request.Abort = flags[5];
        request.Retry = flags[6];
        request.Ignore = flags[7];
        request.All = flags[8];
        // The boxes show their text as it is: an ampersand needs no doubling to be seen.
        request.Text = c.Count() == 12 ? c.F(12) : c.Packet.RestFrom(12);
        request.NumericAnswer = numeric;
        request.CRInsteadOfAnswer = crOnly;
        // The record is replaced only after every field was read, and the flag goes up last, so a
        // failed conversion cannot raise the flag on a half-filled dialog.
        p.HostDlg = request;
        p.ShowDLGpending = true;
    } catch (const std::exception&) {
        p.ShowDLGpending = false;
        c.Fail("Bad_DLGmsg2-");
    }
}

// ---- D, DF, X: the image windows ----

// A number read under its own guard: a field that is not one leaves the old value.
void ReadNumber(const std::string& field, int& value)
{
    pf::TryStrToInt(field, value);
}

// Fills the record of image n from the fields starting at `first`. The record outlives the packet,
// so a position or size field that is not a number keeps the value of an earlier packet.
void SetImage(TCommandCall& c, int n, int first, bool fixed)
{
    TImageWindowRequest& image = WindowCommands.Images[n];
    ReadNumber(c.F(first), image.Top);
    ReadNumber(c.F(first + 1), image.Left);
    image.FixedSize = fixed;
    if (fixed) {
        ReadNumber(c.F(first + 2), image.Width);
        ReadNumber(c.F(first + 3), image.Height);
    }
    // The file name follows the numbers: with first = 2 it is field 6 for DF (top, left, width,
    // height before it) and field 4 for D (top, left).
    image.PictureFile = c.F(first + (fixed ? 4 : 2));
    // Without a file the pending flag is not raised, but the position read above has already been
    // stored.
    if (image.PictureFile.empty()) {
        toLog(std::string(n == 1 ? "Invalid Image 1 Display Request: " : "Invalid Image 2 Display Request: ") +
              c.Packet.Text);
        return;
    }
    (n == 1 ? LatePending.FirstImagePending : LatePending.SecondImagePending) = true;
}

void RunImages(TCommandCall& c)
{
    if (NoGUI()) return;
    const bool fixed = c.Word() == "DF";
    // The counts include the command word. D takes three fields an image, giving 4 or 7; DF takes
    // five, giving 6 or 11. The second image therefore starts at field one + 1, which is 5 for D
    // and 7 for DF.
    const int one = fixed ? 6 : 4;
    const int two = fixed ? 11 : 7;
    if (c.Count() == one || c.Count() == two) {
        SetImage(c, 1, 2, fixed);
        if (c.Count() == two) SetImage(c, 2, one + 1, fixed);
    }
    // Raised whatever the field count was, so a packet that names no image still asks for both
    // windows to come to the front.
    LatePending.FirstImageToFront = true;
    LatePending.SecondImageToFront = true;
}

void RunX(TCommandCall& c)
{
    if (c.Count() != 2 && c.Count() != 3) return;
    try {
        // One packet can close both windows, in the order given; a field other than "1" or "2" is
        // passed over.
        for (int f = 2; f <= c.Count(); ++f) {
            if (c.F(f) == "1") CloseImageForm(1);
            if (c.F(f) == "2") CloseImageForm(2);
        }
    } catch (const std::exception&) {
        ShowMessageText("Invalid Image Close Request: " + c.Packet.Text);
    }
}

// ---- E, EX: the embedded HTML page ----

void RunE(TCommandCall& c)
{
    if (NoGUI()) return;
    if (c.Count() != 6) {
        WindowCommands.EmbeddedHTMLShowing = false;
        c.Fail("Bad_eHTML_cmd2-");
        return;
    }
    Guarded(c, "Bad_eHTML_cmd1-", [&] {
        std::string folder = ConfigIni().ReadString("Folders", "EmbeddedHTMLFolder", "");
        // The separator is added before the markers are replaced and only to a folder that is set.
        // With no folder configured, the host's name is used alone. Markers are replaced in the
        // configured folder, not in the host's part of the name.
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        TEmbeddedHTMLRequest request;
        request.FileName = ReplacePathAndAppDir(folder) + c.F(2);
        request.TopRow = FieldNumber(c.F(3));
        request.LeftCol = FieldNumber(c.F(4));
        request.Width = FieldNumber(c.F(5));
        request.Height = FieldNumber(c.F(6));
        // The request is built in a local copy, so an error in one of the four numbers leaves the
        // previous request and its flags as they were.
        LatePending.EmbeddedHTML = request;
        LatePending.ShowEmbeddedHTMLPending = true;
        WindowCommands.EmbeddedHTMLShowing = true;
        toLog("ShowEmbeddedHTMLPending=True");
    });
}

void RunEX(TCommandCall&)
{
    LatePending.HideEmbeddedHTMLPending = true;
    WindowCommands.EmbeddedHTMLShowing = false;
    toLog("HideEmbeddedHTMLPending:=True");
}

// ---- PW, PBH, PBS ----

void RunPW(TCommandCall& c)
{
    if (c.Count() != 2) {
        c.Fail("Bad_PWmsg2-");
        return;
    }
    Guarded(c, "Bad_PWmsg1-", [&] {
        // The value is not used. Reading it first under the guard lets a field that fails to
        // convert end the command before the timer and the hold are touched.
        FieldNumber(c.F(2));
        // Screen refreshes wait while the host draws its sub-window; the timer ends the wait.
        if (pf::TTimer* timer = SessionTimers.SubWindowTimer.get()) {
            timer->SetInterval(4000);
            timer->SetEnabled(true);
        }
        CurrScreenRefresh.SubWindowArriving = true;
    });
}

void RunProgress(TCommandCall& c)
{
    const bool show = c.Word() == "PBS";
    // PBS carries an action, a number and a text; PBH carries the action alone. Both words log
    // their failures under the PBH tags.
    if (c.Count() != (show ? 4 : 2)) {
        c.Fail("Bad_PBHmsg2-");
        return;
    }
    Guarded(c, "Bad_PBHmsg1-", [&] {
        const int action = FieldNumber(c.F(2));
        if (show) {
            if (action != 1) {
                c.Fail("Bad_PBHmsg0-");
                return;
            }
            // Only action 1 gets here. For PBH the action is looked at only while a progress form
            // exists; otherwise the packet does nothing, whatever its action.
            ShowProgressForm(FieldNumber(c.F(3)), c.F(4));
        } else if (ProgressFormExists()) {
            if (action == 1)
                HideProgressForm();
            else
                c.Fail("Bad_PBHmsg0-");
        }
    });
}

// ---- TB, WM, PM, MTS ----

void RunTB(TCommandCall& c)
{
    if (c.Count() != 3) {
        c.Fail("Bad_TBmsg2-");
        return;
    }
    // Target and file are stored as given, apart from "<APPDIR>"; neither is checked here.
    Pending.ToolbarChangeTarget = c.F(2);
    Pending.ToolbarChangeFile = ReplaceAppDir(c.F(3));
    Pending.ToolbarChangePending = true;
}

void RunWM(TCommandCall& c)
{
    if (c.Count() != 3) {
        c.Fail("Bad_MENUmsg2-");
        return;
    }
    Pending.MenuChangeTarget = c.F(2);
    Pending.MenuChangeFile = ReplaceAppDir(c.F(3));
    Pending.MenuChangePending = true;
}

void RunPM(TCommandCall& c)
{
    if (c.Count() != 3) {
        c.Fail("Bad_PMmsg2-");
        return;
    }
    const std::string target = pf::Trim(c.F(2));
    const std::string file = ReplaceAppDir(c.F(3));
    // The target is checked before any flag is raised. "0" changes the data entry menu only, "1"
    // the browse menu only, and "2" passes both tests below and changes both.
    if (target != "0" && target != "1" && target != "2") {
        c.Fail("Bad_PMmsg3-");
        return;
    }
    if (target != "1") {
        Pending.DEPopupMenuFile = file;
        Pending.DEPopupMenuChangePending = true;
    }
    if (target != "0") {
        Pending.BrowsePopupMenuFile = file;
        Pending.BrowsePopupMenuChangePending = true;
    }
}

void RunMTS(TCommandCall& c)
{
    if (c.Count() != 2) {
        c.Fail("Bad_MTSmsg2-");
        return;
    }
    // Kept as text; nothing here checks that it is a number.
    Pending.menuTemplateNumber = c.F(2);
    Pending.menuTemplateChangePending = true;
}

// ---- M, MT: the HTML menu pages ----

void StopBrowseFormHideTimer()
{
    if (SessionTimers.BrowseFormHideTimer) SessionTimers.BrowseFormHideTimer->SetEnabled(false);
}

// A page name joined with the HTML menu folder unless it is absolute, "$path" replaced.
std::string MenuPageName(const std::string& name)
{
    const std::string& folder = LogOn.HTMLmenuFolder;
    std::string page = name;
    // With the folder "C:\menus", "main.htm" becomes "C:\menus\main.htm"; a folder already ending
    // in a backslash gets no second one. When no folder is set, the name stays as it is.
    if (!IsAbsolutePath(name) && !folder.empty())
        page = (folder.back() == '\\' ? folder : folder + "\\") + name;
    return pf::StringReplace(page, "$path", SessionSettings.GlobalPathFolder, true, true);
}

// Shows the browser again on its previous page, without loading a file or raising HTMLmenuPending.
void GoBack(TGUIform& form)
{
    TDataArrivalState& d = DataArrival;
    d.BrowseFormInUse = true;
    d.BrowserHasSentToServer = false;
    StopBrowseFormHideTimer();
    pf::Application().SetDefaultCursor();
    BrowseFrameViewerGoBack();
    BrowseFormShow();
    // ReturnForm records which window was in front: 1 for the main form, 0 for the data entry
    // form, 2 for neither. It must be worked out before the data entry form is hidden below, or 0
    // could never be chosen.
    if (form.isVisible()) {
        IdleMachine.ReturnForm = 1;
        form.hide();
    } else {
        IdleMachine.ReturnForm = DEFormVisible() ? 0 : 2;
    }
    if (DEFormVisible()) DEFormHide();
    WindowCommands.HTMLMenuShowing = true;
}

// Field 2 is GOBACK, SHOW (in any letter case) or a page name. The first is handed to GoBack; the
// other two settle on a page file, prepare it and leave it pending in MenuPages.
void RunM(TCommandCall& c)
{
    if (NoGUI()) return;
    TDataArrivalState& d = DataArrival;
    TWindowCommandState& w = WindowCommands;
    if (c.Count() != 2) {
        d.BrowseFormInUse = false;
        c.Fail("Invalid_token_count:_");
        return;
    }
    try {
        if (Families.SubstituteFromCUI) c.Form.UpdateCurrScreen();
        // Stopped for any packet with the right field count, even if the page then turns out to be
        // missing.
        if (SessionTimers.LogonTimeoutTimer) SessionTimers.LogonTimeoutTimer->SetEnabled(false);
        DEFormState.HTMLClickPending = false;
        const std::string name = pf::StringReplace(c.F(2), "<APPDIR>", pf::AppDir(), true, true);
        const std::string word = UpperCaseBytes(name);
        if (word == "GOBACK") return GoBack(c.Form);
        // -1 stands for no history entry; only SHOW looks one up, so a position left by an earlier
        // SHOW cannot apply to a newly named page.
        MenuPages.PendingHistoryNdx = -1;
        std::string page;
        if (word == "SHOW") {
            // A page is already waiting to be shown, so SHOW only marks the menu as showing and
            // does not replace that page with the last one.
            if (d.HTMLmenuPending) {
                toLog("HTMLmenuPending-ignore-SHOW");
                w.HTMLMenuShowing = true;
                return;
            }
            MenuPages.PendingHistoryNdx = BrowseFormHistoryNdxToLoad(w.LastHTMLmenuPage);
            page = w.LastHTMLmenuPage;
        } else {
            page = MenuPageName(name);
        }
        // Checked before the page is recorded, so a missing file leaves LastHTMLmenuPage alone and
        // a later SHOW still finds the earlier page.
        if (!pf::FileExists(page)) {
            d.HTMLmenuPending = false;
            HostMessages.HTMLtargetedFilePending = false;
            d.BrowseFormInUse = false;
            toLog("1Invalid_HTML_menu_File_not_found");
            return;
        }
        c.Form.UpdateCurrScreen();
        std::string shown = page;
        std::string expanded;
        // Expansion runs first and the template is applied to its result. A step that does not
        // succeed passes on the name it was given, so at worst the page is shown as it is on disk.
        if (CurrentHtmlLinkSwitches().UseIE && expandTheFile(shown, expanded)) shown = expanded;
        std::string filled;
        if (ApplyScreenTemplate(shown, filled)) shown = filled;
        MenuPages.HTMLmenuFile = shown;
        // The unprocessed name is remembered, not `shown`, so SHOW expands and fills the page
        // afresh.
        w.LastHTMLmenuPage = page;
        d.BrowseFormInUse = true;
        CurrScreenRefresh.TermMode = 1;
        w.HTMLMenuFileShowing = true;
        d.HTMLmenuPending = true;
        w.HTMLMenuShowing = true;
        d.BrowserHasSentToServer = false;
        HostMessages.HTMLtargetedFilePending = false;
        Pending.DataEntryScreenReady_Pending = false;
        BrowseFrameViewerClearNoBorder();
        StopBrowseFormHideTimer();
    } catch (const std::exception&) {
        c.Fail("Invalid_HTML_Menu_Request:_");
    }
}

// Names a template in field 2 and a page in field 3. Unlike RunM it knows no GOBACK or SHOW, does
// not replace "<APPDIR>", does no expansion or filling here, and also tells the user about a
// failure in a message box.
void RunMT(TCommandCall& c)
{
    if (NoGUI()) return;
    TDataArrivalState& d = DataArrival;
    const std::string invalid = "Invalid HTML Menu Request: " + c.Packet.Text;
    if (c.Count() != 3) {
        d.BrowseFormInUse = false;
        c.Fail("Invalid_token_count:_");
        ShowMessageText(invalid);
        return;
    }
    DEFormState.HTMLClickPending = false;
    // Stored before the page is looked up, so it changes even when the page is missing.
    WindowCommands.HTMLmenuTemplate = c.F(2);
    const std::string page = MenuPageName(c.F(3));
    if (!pf::FileExists(page)) {
        HostMessages.HTMLtargetedFilePending = false;
        d.HTMLmenuPending = false;
        d.BrowseFormInUse = false;
        toLog("2Invalid_HTML_menu_File_not_found");
        ShowMessageText(invalid + "\r" + "Menu File Not Found: " + page);
        return;
    }
    MenuPages.HTMLmenuFile = page;
    d.BrowseFormInUse = true;
    // Raised here but cleared by RunM, which is how the two kinds of pending page differ.
    HostMessages.HTMLtargetedFilePending = true;
    WindowCommands.HTMLMenuFileShowing = true;
    d.HTMLmenuPending = true;
    Pending.DataEntryScreenReady_Pending = false;
    d.BrowserHasSentToServer = false;
    BrowseFrameViewerClearNoBorder();
    StopBrowseFormHideTimer();
}

}  // namespace

// The words are compared exactly, and a word that matches no row does nothing and logs nothing.
void RunWindowPageMenuCommand(TCommandCall& c)
{
    const std::string& w = c.Word();
    if (w == "DLG" || w == "DLG2" || w == "DLG3") return RunDLG(c);
    if (w == "D" || w == "DF") return RunImages(c);
    if (w == "X") return RunX(c);
    if (w == "E") return RunE(c);
    if (w == "EX") return RunEX(c);
    if (w == "PW") return RunPW(c);
    if (w == "PBH" || w == "PBS") return RunProgress(c);
    if (w == "TB") return RunTB(c);
    if (w == "WM") return RunWM(c);
    if (w == "PM") return RunPM(c);
    if (w == "MTS") return RunMTS(c);
    if (w == "M") return RunM(c);
    if (w == "MT") return RunMT(c);
}

void ResetWindowCommandsForTests()
{
    // Resets only this record; flags already raised in LatePending, Pending or DataArrival stay
    // up.
    WindowCommands = TWindowCommandState{};
}
