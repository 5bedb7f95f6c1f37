/*
 * Turns one page event into an ordered list of actions plus a flag saying whether the view should
 * leave the event alone; nothing here sends keys or opens files itself. HtmlLinkClick looks up the
 * window's rules and tries the steps in a fixed order: the pending-click gate, send links, local
 * files, "EXECUTE:" and the shared tail. Send links, whether from a link or from a pop-up control,
 * go through SendLinkKeys, whose steps rewrite the key text in an order that matters. Submits and
 * control clicks have entry points of their own but use the same page checks and field reader. The
 * TActions helper writes into the caller's outcome, and the switches are passed in as a copy
 * rather than read along the way.
 */
#include "navigation/html_link_grammar.h"

#include "dataentry/build/de_handoff_services.h"
#include "dataentry/input/function_keys.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/virtual_keys.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/confined_names.h"
#include "platform/fs/files.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/trigger_settings.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace {

// The AppTypeCode for which a send link's command tokens are translated before anything else is
// done to its keys.
constexpr int kUnibolType = 2;
// Both marks are in capitals because they are looked for in an upper-cased copy of the link.
// UpdatedFieldsToken is matched exactly as spelled, in the keys themselves.
const std::string SendMark = "SEND=";
const std::string ExternalMark = "#EXTERNAL";
const std::string UpdatedFieldsToken = "<OutputUpdatedFields>";

// Collects an outcome's actions in order.
class TActions
{
public:
    // Keeps a reference, so the outcome has to outlive this object; several functions go on
    // setting Handled on the same outcome directly.
    explicit TActions(THtmlOutcome& outcome) : out_(outcome) {}
    void Add(THtmlActionKind kind, const std::string& text = {}, const std::string& params = {})
    {
        THtmlAction a;
        a.Kind = kind;
        a.Text = text;
        a.Params = params;
        out_.Actions.push_back(std::move(a));
    }
    void Log(const std::string& text) { Add(THtmlActionKind::Log, text); }
    void Message(const std::string& text) { Add(THtmlActionKind::ShowMessage, text); }
    void Send(const std::string& keys, int delayMs = 0, bool secret = false)
    {
        THtmlAction a;
        a.Kind = THtmlActionKind::SendKeys;
        a.Text = keys;
        a.Number = delayMs;
        a.Secret = secret;
        out_.Actions.push_back(std::move(a));
    }
    void Clear(const pf::THtmlControl& control)
    {
        if (control.Name.empty()) return;  // the view finds its controls by name
        THtmlAction a;
        a.Kind = THtmlActionKind::ClearControl;
        a.FrameIndex = control.FrameIndex;
        a.Name = control.Name;
        out_.Actions.push_back(std::move(a));
    }
    void RestartMenuTimer(int ms)
    {
        THtmlAction a;
        a.Kind = THtmlActionKind::RestartQadrikMenuTimer;
        a.Number = ms;
        out_.Actions.push_back(std::move(a));
    }
    // Copies the actions but not Handled, so a caller that needs the other flag has to merge it
    // itself. The other outcome must not be this one, since a vector cannot insert a range of
    // itself.
    void Append(const THtmlOutcome& other)
    {
        out_.Actions.insert(out_.Actions.end(), other.Actions.begin(), other.Actions.end());
    }
    // What may act only for a page of the program's own: logged and consumed elsewhere.
    bool Trusted(const THtmlPage& page, const std::string& form)
    {
        // A refusal also sets Handled: without it the view would go on to follow the link that was
        // just refused.
        if (PageFromOwnFolders(page)) return true;
        Log("HTMLclick_refused:" + form + ";page=" + page.File);
        out_.Handled = true;
        return false;
    }
    // What runs or opens a file: not for a page whose markup the host wrote either.
    bool TrustedToRun(const THtmlPage& page, const std::string& form)
    {
        // The folder check comes first and logs its own refusal, so a refused link leaves one log
        // line, ending in either "page=" or "hostpage=".
        if (!Trusted(page, form)) return false;
        if (!page.HostText) return true;
        Log("HTMLclick_refused:" + form + ";hostpage=" + page.File);
        out_.Handled = true;
        return false;
    }
    THtmlOutcome& Outcome() { return out_; }

private:
    THtmlOutcome& out_;
};

int Len(const std::string& s)
{
    return static_cast<int>(s.size());
}

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix)
{
    // The size test must stay in front: with a suffix longer than the text the unsigned
    // subtraction would wrap round.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool AllDigits(const std::string& s)
{
    // Empty text is not a number here, which RowSelectionKeys relies on before it calls std::stoi.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "%20", "%3c" and "%3e" exactly as written: the upper-case spellings stay in the text.
std::string DecodeLinkEscapes(const std::string& keys)
{
    std::string text = pf::StringReplace(keys, "%20", " ", true, false);
    text = pf::StringReplace(text, "%3c", "<", true, false);
    return pf::StringReplace(text, "%3e", ">", true, false);
}

// Text that may stand in a data-tunnel entry: no "^", no control character.
bool TunnelEntryText(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char ch) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20; the
        // cast lets accented letters through.
        const auto u = static_cast<unsigned char>(ch);
        return ch == '^' || u < 0x20 || u == 0x7f;
    });
}

bool PasswordKind(const pf::THtmlControl& c)
{
    return c.Kind == "password";
}

// The input types a browser shows as a single-line edit.
bool SingleLineEdit(const pf::THtmlControl& c)
{
    static const char* const kinds[] = {"text", "password", "search", "email", "url", "tel", "number"};
    return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return c.Kind == k; });
}

// A field's text as the log may show it: a password only as its length.
std::string Shown(const pf::THtmlControl& c)
{
    return PasswordKind(c) ? std::string(c.Value.size(), '*') : c.Value;
}

// A mail or web link as the desktop gets it: a mailto:, http: or https: URL with every character a URL
// may not hold percent-encoded; empty for anything else.
std::string DesktopUrl(const std::string& link)
{
    const QUrl url(pf::FromCp1252(pf::Trim(link)), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "mailto" && scheme != "http" && scheme != "https")) return {};
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// Step g of a send link: one function-key token, "F" in either case. False when the keys must not go.
bool ReplaceLinkFunctionKey(std::string& keys, const TSendLinkRule& rule, TActions& act)
{
    const TFunctionKeyToken token = FirstFunctionKeyToken(keys, true);
    // Having no token is a success: the keys go on unchanged.
    if (token.Text.empty()) return true;
    // Numbers outside the table (0, 25 and above) count as keys without a mapping.
    const std::string sequence =
        token.Number >= 1 && token.Number <= 24 ? GetFunctionKeySequence(token.Number) : std::string();
    if (!sequence.empty()) {
        // Replaces the token by its exact text, so a second token with a different number stays in
        // the keys.
        keys = pf::StringReplace(keys, token.Text, sequence, true, false);
        return true;
    }
    // The two cases without a mapping differ. A two-digit token such as F13 shows a message and
    // stops the send; a one-digit token such as F5 shows a message, but the keys still go, with
    // the token's text left in them.
    if (token.TwoDigits) {
        act.Message(FunctionKeyInvalidMessage);
        return false;
    }
    act.Message(FunctionKeyNoMappingMessage(token.Number, rule.RestartWording));
    return true;
}

// Step i: the keys name a screen row; at most six arrow presses toward it, then F12.
std::string RowSelectionKeys(const std::string& keys, int cursorRow, TActions& act)
{
    if (keys == "end") return "\x1bOR";
    // Four digits at most, and digits only, so std::stoi below can neither throw nor overflow.
    // Anything else is logged and returned as it came, and the caller still sends it.
    if (!AllDigits(keys) || keys.size() > 4) {
        act.Log("Bad_DastrelRow=" + keys);
        return keys;
    }
    const int row = std::stoi(keys);
    // With the cursor on row 9, "12" gives three down keys and then F12; from row 2, "20" is 18
    // rows away and is cut to six. On the same row the arrow is repeated zero times, so F12 goes
    // alone.
    const std::string arrow = GetKeySequence(row > cursorRow ? pf::VK_DOWN : pf::VK_UP);
    return pf::DupeString(arrow, std::min(6, std::abs(row - cursorRow))) + GetFunctionKeySequence(12);
}

// A send link's keys (everything after the first "SEND=") through the window's steps to the host.
void SendLinkKeys(std::string keys, const THtmlWindowRules& rules, const pf::THtmlLink* link,
                  const THtmlPage& page, const THtmlLinkSwitches& s, TActions& act)
{
    const TSendLinkRule& r = rules.Send;
    // Handled and the pending mark are set before any test, so each early return below still
    // consumes the click and leaves these first actions in the list.
    act.Outcome().Handled = true;
    act.Add(THtmlActionKind::SetClickPending);
    if (r.Hourglass) act.Add(THtmlActionKind::ShowBusyCursor);
    // Tests the text as written in the link, before any decoding or expansion could change it.
    if (rules.EmptySend == TEmptySendRule::ClosesWindow && keys.empty()) {
        act.Add(THtmlActionKind::CloseWindow);
        return;
    }
    if (r.CommandTokens && s.AppTypeCode == kUnibolType) TranslateCmdTokens(keys);
    // Must run before ExpandKeyTokens and the search for UpdatedFieldsToken: a link spelled
    // "%3cOutputUpdatedFields%3e" only shows its angle brackets after this step.
    keys = DecodeLinkEscapes(keys);
    if (r.BlockModeStop && s.BlockMode) return;
    keys = ExpandKeyTokens(keys);
    // A pop-up control's click passes no link, so there are no controls to read and the token
    // stays in the keys.
    if (r.UpdatedFields && link) {
        const std::size_t at = keys.find(UpdatedFieldsToken);
        if (at != std::string::npos) {
            // The token is cut out and the fields' own sends are queued at once, ahead of the
            // final send. Keys "A<OutputUpdatedFields>B" therefore send the fields first and then
            // "AB". Only the first occurrence is handled.
            keys.erase(at, UpdatedFieldsToken.size());
            act.Append(HtmlUpdatedFields(link->Controls, link->Frame, page, s));
        }
    }
    // A stop here drops the link's keys, but field sends queued just above remain in the list.
    if (r.FunctionKeyToken && !ReplaceLinkFunctionKey(keys, r, act)) return;
    if (r.ReplaceFx) {
        std::string message;
        keys = ReplaceFunctionKeyToken(keys, message);
        if (!message.empty()) act.Message(message);
    }
    if (r.ExtraCR && s.AppendExtraCRtoMenuAction) keys += "\r";
    if (r.RowSelection && s.DastrelSwitch) keys = RowSelectionKeys(keys, s.CursorRow, act);
    act.Log(r.OutputLog + keys);
    // Queued before the keys because actions behind a paced send wait until it has finished; the
    // mark and the menu timer take effect without that wait.
    if (r.MarkSent) {
        act.Add(THtmlActionKind::MarkSentToServer);
        if (s.WyndNT) act.RestartMenuTimer(r.QadrikMenuTimerMs);
    }
    // A negative delay counts as 0, which sends the text in one go. The actions queued after this
    // line, closing the window among them, come after the last paced character.
    act.Send(keys, r.CharDelay ? std::max(0, s.MenuCharDelay) : 0);
    if (r.CharDelay) act.Add(THtmlActionKind::ClearBrowseFormInUse);
    if (r.CloseAfterSend) act.Add(THtmlActionKind::CloseWindow);
}

// The parameters of a local file link: after the first blank, or when there is none after the first "?";
// the path ends before that character.
void SplitParameters(std::string& path, std::string& params)
{
    // A blank wins even when a "?" stands before it: "run.exe?a b" splits into "run.exe?a" and
    // "b", while "run.exe?a" splits into "run.exe" and "a".
    std::size_t at = path.find(' ');
    if (at == std::string::npos) at = path.find('?');
    if (at == std::string::npos) return;
    params = path.substr(at + 1);
    path.erase(at);
}

// A local file link (no scheme, a drive letter, or "FILE:"). Returns true when a file action was taken.
bool LocalFileLink(const std::string& url, const std::string& upper, const TFileLinkRule& rule,
                   const THtmlPage& page, TActions& act)
{
    // Only the capital spelling is removed. A "file:" in another case stays and is kept in front
    // by ExpandHtmlLinkName.
    std::string path = rule.StripFilePrefix ? pf::StringReplace(url, "FILE:", "", true, false) : url;
    std::string params;
    SplitParameters(path, params);

    // Anywhere looks at the whole link, parameters included; AtEndOnly looks at the path after the
    // parameters were split off, so "doc.txt#EXTERNAL?x" still matches.
    const bool externalLink =
        (rule.External == TExternalRule::Anywhere && pf::Pos(ExternalMark, upper) > 0) ||
        (rule.External == TExternalRule::AtEndOnly && EndsWith(pf::UpperCase(path), ExternalMark));
    if (externalLink) {
        // Cut from the link itself, not from path, so blanks and a "FILE:" before the mark are
        // kept. The offset comes from the upper-cased copy, so both strings must have the same
        // length.
        std::string target = url.substr(0, upper.find(ExternalMark));
        if (rule.ExpandExternal) target = ExpandHtmlLinkName(target, page.File);
        act.Outcome().Handled = true;
        // Returning true after a refusal tells the caller that the file step has dealt with the
        // link, not that anything was opened.
        if (!act.TrustedToRun(page, ExternalMark)) return true;
        if (target.size() > HtmlLinkPathMax) {
            act.Log("HTMLclick_refused:PathTooLong=" + std::to_string(target.size()));
            return true;
        }
        act.Log("ShellExecute2=" + target);
        act.Add(THtmlActionKind::OpenDocument, target);
        return true;
    }

    const std::string expanded = ExpandHtmlLinkName(path, page.File);
    // Only the dot and three characters are compared, so ".midi" is taken as ".MID" and opened as
    // a document.
    const std::string ext = pf::Copy(pf::UpperCase(pf::ExtractFileExt(expanded)), 1, 4);
    THtmlActionKind kind;
    if (ext == ".WAV")
        kind = THtmlActionKind::PlaySound;
    else if (ext == ".EXE")
        kind = THtmlActionKind::StartProgram;
    else if (ext == ".MID" || ext == ".AVI")
        kind = THtmlActionKind::OpenDocument;
    else
        return false;  // a page, an image, a text: the view loads it
    act.Outcome().Handled = true;
    if (!act.TrustedToRun(page, ext)) return true;
    // Both lengths count: a 250-character name passes as written, but behind a 20-character folder
    // it makes 270 and is refused. The log gives the larger of the two.
    if (url.size() > HtmlLinkPathMax || expanded.size() > HtmlLinkPathMax) {
        act.Log("HTMLclick_refused:PathTooLong=" + std::to_string(std::max(url.size(), expanded.size())));
        return true;
    }
    // Parameters go with a program only; for sounds and documents they are dropped.
    act.Add(kind, expanded, kind == THtmlActionKind::StartProgram ? params : std::string());
    return true;
}

const pf::THtmlControl* FindControl(const std::vector<pf::THtmlControl>& controls, const std::string& name,
                                    bool (*onPage)(const pf::THtmlControl&, const std::string&),
                                    const std::string& frame)
{
    // The first match in the vector's order wins and names compare case by case. The pointer
    // returned points into the caller's vector, so it is valid only while that vector is
    // unchanged.
    for (const pf::THtmlControl& c : controls)
        if (onPage(c, frame) && c.Name == name) return &c;
    return nullptr;
}

bool InFrame(const pf::THtmlControl& c, const std::string& frame)
{
    return c.Frame == frame;
}

// Ignores the frame name; the parameter is there so that FindControl can take either test.
bool InFirstFrame(const pf::THtmlControl& c, const std::string&)
{
    return c.FrameIndex == 1;
}

}  // namespace

bool HtmlLinkHasScheme(const std::string& name)
{
    const std::size_t colon = name.find(':');
    // "C:\a" has its colon at index 1 and is a drive, "http:" has it at 4. A blank or slash before
    // the colon rules a scheme out, but a leading digit does not, so "12:30" counts as one.
    if (colon == std::string::npos || colon < 2) return false;
    return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '-' || c == '.';
    });
}

bool PageFromOwnFolders(const THtmlPage& page)
{
    if (!page.Local || page.File.empty() || HtmlLinkHasScheme(page.File)) return false;
    // Only a name from the root: a relative one would be taken against whatever the current folder is.
    if (page.File[0] != '/' && page.File[0] != '\\') return false;
    // Each folder is tested for being empty first, so one that is not set matches no page.
    if (!pf::AppDir().empty() && pf::IsInsideFolder(page.File, pf::AppDir())) return true;
    return !Folders.HTMLFolder.empty() && pf::IsInsideFolder(page.File, Folders.HTMLFolder);
}

THtmlLinkSwitches CurrentHtmlLinkSwitches()
{
    // The copy holds the values of the moment it is taken, so take a new one for each event: an
    // old one would judge the click by an outdated HTMLClickPending or cursor row.
    THtmlLinkSwitches s;
    s.HTMLClickPending = DEFormState.HTMLClickPending;
    s.BlockMode = Families.BlockMode;
    s.CorvaneSwitch = Families.CorvaneSwitch;
    s.PrydaSwitch = Families.PrydaSwitch;
    s.AppTypeCode = Families.AppTypeCode;
    s.AppendExtraCRtoMenuAction = Families.AppendExtraCRtoMenuAction;
    s.DastrelSwitch = Families.DastrelSwitch;
    s.CursorRow = Screen.CursorRow;
    s.WyndNT = Families.WyndNT;
    s.MenuCharDelay = TrigSettings.MenuCharDelay;
    s.UseIE = MenuPages.UseIEforMenus;
    s.HanvorSwitch = Families.HanvorSwitch;
    return s;
}

std::string ExpandHtmlLinkName(const std::string& name, const std::string& pageFile)
{
    std::string prefix;
    std::string rest = name;
    // "FILE:" has to come off before the scheme test below, since it looks like a scheme itself
    // and the name would be returned unresolved. On page "/app/html/menu.htm", "FILE:a.wav"
    // becomes "FILE:/app/html/a.wav".
    if (StartsWith(pf::UpperCase(rest), "FILE:")) {
        prefix = rest.substr(0, 5);
        rest.erase(0, 5);
    }
    if (rest.empty() || HtmlLinkHasScheme(rest) || IsAbsolutePath(rest) || rest[0] == '\\') return name;
    const std::string folder = pf::ExtractFilePath(pageFile);
    if (folder.empty()) return name;
    return prefix + folder + rest;
}

std::string HtmlPageVariable(const std::vector<pf::THtmlControl>& controls, const std::string& activeFrame,
                             const std::string& name)
{
    const pf::THtmlControl* c = FindControl(controls, name, InFrame, activeFrame);
    // The first frame is asked only when the active page has no such control; a control there with
    // an empty value still wins. The caller cannot tell an empty value from a missing control.
    if (!c) c = FindControl(controls, name, InFirstFrame, activeFrame);
    return c ? c->Value : std::string();
}

namespace {

// The tail's parts: "#EXTERNAL" (external), the mail and web links (always), "MSG:" (packets).
THtmlOutcome Tail(const std::string& link, const THtmlPage& page, bool external, bool packets)
{
    THtmlOutcome out;
    TActions act(out);
    try {
        act.Log("parseHTMLhotSpotString=" + link);
        const std::string upper = pf::UpperCase(link);
        const int externalAt = pf::Pos(ExternalMark, upper);
        if (external && externalAt > 0) {
            out.Handled = true;
            act.Log("ShellExecute3=" + link);
            // Pos counts from 1, so in "doc.txt#EXTERNAL" the mark is at 8 and the first 7
            // characters, "doc.txt", are opened.
            if (act.TrustedToRun(page, ExternalMark))
                act.Add(THtmlActionKind::OpenDocument, pf::Copy(link, 1, externalAt - 1));
            return out;
        }
        // The texts may stand anywhere in the link, and DesktopUrl then decides. Handled is set
        // before that, so a link it rejects is logged and consumed, not followed by the view. The
        // page is not checked here.
        if (pf::Pos("MAILTO:", upper) > 0 || pf::Pos("HTTP://", upper) > 0) {
            out.Handled = true;
            act.Log("ShellExecute2=" + link);
            const std::string url = DesktopUrl(link);
            if (url.empty())
                act.Log("HTMLclick_refused:NotAMailOrWebURL=" + link);
            else
                act.Add(THtmlActionKind::OpenUrl, url);
            return out;
        }
        const int msg = pf::Pos("MSG:", upper);
        if (packets && msg > 0) {
            out.Handled = true;
            // Since msg counts from 1, msg + 3 is the zero-based offset just past the four
            // characters: "MSG:ab" gives "ab".
            act.Log("feedCheckPackets" + link.substr(msg + 3));
            if (act.Trusted(page, "MSG:")) act.Add(THtmlActionKind::FeedPacketMatcher, link.substr(msg + 3));
        }
    } catch (const std::exception&) {
        // Throws away what was queued so that no half-built list is carried out; Handled keeps the
        // value it had when the exception came.
        out.Actions.clear();
        act.Log("Error:parseHTMLhotSpotString:" + link);
    }
    return out;
}

}  // namespace

THtmlOutcome HtmlHotSpotTail(const std::string& link, const THtmlPage& page, bool mailAndWebOnly)
{
    // One flag turns both parts off here. Tail takes them separately because a link that has been
    // through the file step needs "#EXTERNAL" off while "MSG:" may stay on.
    return Tail(link, page, !mailAndWebOnly, !mailAndWebOnly);
}

THtmlOutcome HtmlLinkClick(THtmlWindow window, const pf::THtmlLink& link, const THtmlPage& page,
                           const THtmlLinkSwitches& s)
{
    const THtmlWindowRules& rules = HtmlWindowRules(window);
    THtmlOutcome out;
    // The pop-up's control-click rule is for its controls' ONCLICK (HtmlControlClick), not for links.
    if (window == THtmlWindow::PopupControlClick) return out;
    TActions act(out);
    const std::string& url = link.Href;
    // Used for matching only; the text that is sent or opened is cut from url, which keeps its
    // case.
    const std::string upper = pf::UpperCase(url);

    if (!rules.ClickLog.empty()) {
        act.Log(rules.ClickLog);
        act.Log("Target=" + link.Target);
        act.Log("URL=" + url);
    }
    if (s.HTMLClickPending) {
        // Under this rule a click during a pending one is dropped unless BlockMode, CorvaneSwitch
        // or PrydaSwitch is on. A rule that is neither of the two tested here lets the click go
        // on.
        if (rules.Pending == TClickPendingRule::ThroughInBlockModes && !s.BlockMode && !s.CorvaneSwitch &&
            !s.PrydaSwitch) {
            act.Log("HTMLclick_ignored1");
            out.Handled = true;
            return out;
        }
        if (rules.Pending == TClickPendingRule::IgnoreEvery) {
            act.Log("HTMLclick_ignored");
            out.Handled = true;
            return out;
        }
    }

    const int send = pf::Pos(SendMark, upper);
    if (rules.Send.Honoured && send > 0) {
        // In "x?SEND=" the mark is at 3 and the length is 7, so 3 == 7 - 4 and nothing follows it.
        // With any other EmptySend rule an empty send goes on to SendLinkKeys, which may close the
        // window for it.
        const bool empty = (rules.EmptySend == TEmptySendRule::LinkEndsInSend && send == Len(url) - 4) ||
                           (rules.EmptySend == TEmptySendRule::LinkIsSend && upper == SendMark);
        if (empty) {
            act.Log("HTMLclick_ignored2");
            out.Handled = true;
            return out;
        }
        // For "a?SEND=hi" the mark is at 3, so the keys start at offset 3 - 1 + 5 = 7 and are
        // "hi".
        if (act.Trusted(page, "SEND="))
            SendLinkKeys(url.substr(send - 1 + SendMark.size()), rules, &link, page, s, act);
        out.Handled = true;
        return out;
    }

    // Comes after the send step on purpose of order: send links still act in this mode, while
    // other links return with Handled false and are left to the view.
    if (rules.WebModeStop && s.UseIE) return out;

    if (rules.Files.Honoured) {
        const int colon = pf::Pos(":", url);
        // Position 0 means no colon and 2 a drive letter, as in "C:\a.wav"; "http:" has it at 5
        // and goes on to the later steps.
        if (colon <= 2 || pf::Pos("FILE:", upper) > 0) {
            // After a file action the file step has dealt with any "#EXTERNAL" already: the tail must not
            // open the same document a second time.
            if (LocalFileLink(url, upper, rules.Files, page, act) && rules.TailAfterFileAction &&
                rules.Tail != TTailRule::None)
                act.Append(Tail(url, page, false, rules.Tail != TTailRule::MailAndWebOnly));
            // A local link ends here whatever the file step found, so "EXECUTE:" and the general
            // tail below do not see it. For an ordinary page Handled is still false and the view
            // loads it.
            return out;
        }
    }

    if (rules.Execute) {
        const std::string trimmed = pf::Trim(url);
        if (StartsWith(pf::UpperCase(trimmed), "EXECUTE:")) {
            out.Handled = true;
            if (!act.TrustedToRun(page, "EXECUTE:")) return out;
            // Skips the 8 characters of "EXECUTE:" and any blanks after them, which would
            // otherwise be taken as the end of the name. "EXECUTE: tool.exe 1 2" gives the file
            // "tool.exe" and the parameters "1 2".
            std::string file = pf::TrimLeft(trimmed.substr(8));
            std::string params;
            const std::size_t blank = file.find(' ');
            if (blank != std::string::npos) {
                params = file.substr(blank + 1);
                file.erase(blank);
            }
            act.Add(THtmlActionKind::ExecuteFile, file, params);
            return out;
        }
    }

    // Any other tail rule adds nothing at this point; one that is not None can still have run the
    // tail after a file action above.
    if (rules.Tail == TTailRule::Always || rules.Tail == TTailRule::MailAndWebOnly) {
        const THtmlOutcome tail = HtmlHotSpotTail(url, page, rules.Tail == TTailRule::MailAndWebOnly);
        act.Append(tail);
        out.Handled = out.Handled || tail.Handled;
    }
    return out;
}

THtmlOutcome HtmlUpdatedFields(const std::vector<pf::THtmlControl>& controls, const std::string& activeFrame,
                               const THtmlPage& page, const THtmlLinkSwitches& s)
{
    THtmlOutcome out;
    TActions act(out);
    if (s.BlockMode) return out;
    // Unlike the link steps, a refusal here leaves Handled false, which the callers read as no
    // field having been sent.
    if (!PageFromOwnFolders(page)) {
        act.Log("HTMLclick_refused:OutputUpdatedFields;page=" + page.File);
        return out;
    }
    // Compared exactly, so "true" does not count. When set, each field sent is followed by a
    // carriage return of its own.
    const bool sendCR = HtmlPageVariable(controls, activeFrame, "SendCR") == "True";
    for (const pf::THtmlControl& c : controls) {
        if (c.Frame != activeFrame) continue;
        std::string text;
        if (SingleLineEdit(c) && c.Changed) {
            act.Log("ClearHTMLeditFIELD-" + Shown(c));
            if (s.HanvorSwitch) {
                // These are key tokens, turned into keys by ExpandKeyTokens below together with
                // the value. In this mode no clear action is queued for the edit.
                text = "<ESC><LEFT><CTRL>z" + c.Value;
            } else {
                text = c.Value;
                act.Clear(c);
            }
        } else if (c.Kind == "select") {
            // A select is sent whether or not it changed; only the edits are tested for Changed.
            text = c.Value;
            act.Log("ClearHTMLcomboFIELD-" + text);
            act.Clear(c);
        } else {
            continue;
        }
        std::string message;
        text = ReplaceFunctionKeyToken(ExpandKeyTokens(text), message);
        if (!message.empty()) act.Message(message);
        // The flag keeps a password out of the key trace, as Shown does for the log line above.
        act.Send(text, 0, PasswordKind(c));
        if (sendCR) act.Send("\r");
        act.Add(THtmlActionKind::MarkSentToServer);
        out.Handled = true;
    }
    return out;
}

THtmlOutcome HtmlBrowserSubmit(const pf::THtmlSubmit& submit, const THtmlPage& page,
                               const THtmlLinkSwitches& s)
{
    THtmlOutcome out;
    TActions act(out);
    act.Log("BrowseFormSubmit");
    if (!PageFromOwnFolders(page)) {
        // Not the program's page: the view submits it as a web page would, nothing goes to the host.
        act.Log("HTMLclick_refused:SUBMIT;page=" + page.File);
        return out;
    }
    out.Handled = true;
    const THtmlOutcome fields = HtmlUpdatedFields(submit.Controls, submit.Frame, page, s);
    act.Append(fields);
    bool sent = fields.Handled;
    // In block mode the field reader has returned nothing either, so the submit is consumed
    // without sending.
    if (s.BlockMode) return out;
    // With two fields sent, "True" adds one carriage return after both, and any other value adds
    // none. With no field sent one goes out in either case, and the sent flag prevents a second.
    if (HtmlPageVariable(submit.Controls, submit.Frame, "CROnSubmit") == "True") {
        act.Send("\r");
        act.Add(THtmlActionKind::MarkSentToServer);
        sent = true;
    }
    if (!sent) {
        act.Send("\r");
        act.Add(THtmlActionKind::MarkSentToServer);
    }
    return out;
}

THtmlOutcome HtmlDataTunnelSubmit(const pf::THtmlSubmit& submit, const THtmlPage& page)
{
    THtmlOutcome out;
    TActions act(out);
    if (!PageFromOwnFolders(page)) {
        act.Log("HTMLclick_refused:SUBMIT;page=" + page.File);
        return out;
    }
    out.Handled = true;
    act.Log("SWHTMLFormSubmit");
    if (submit.Results.empty()) return out;
    bool secret = false;
    // Entries a=1 and b=2 travel as "a=1^b=2" between this opening sequence and the closing one
    // added after the loop.
    std::string packet = "\x1b[85;26i";
    for (std::size_t i = 0; i < submit.Results.size(); ++i) {
        const auto& [name, value] = submit.Results[i];
        // The host splits the packet at "^" and ends it at ESC: an entry holding either, or another
        // control character, would change what the host reads, so the submit is refused whole.
        if (!TunnelEntryText(name) || !TunnelEntryText(value)) {
            act.Log("SWHTMLFormSubmit-refused:" + name);
            return out;
        }
        if (i > 0) packet += "^";
        packet += name + "=" + value;
        // The results carry only names, so the password kind is looked up among the controls of
        // the submitted frame. One match makes the whole packet secret, because it goes out as a
        // single send.
        for (const pf::THtmlControl& c : submit.Controls)
            secret = secret || (PasswordKind(c) && c.Frame == submit.Frame && c.Name == name);
    }
    packet += "\x1b[86;1i";
    act.Send(packet, 0, secret);
    return out;
}

THtmlOutcome HtmlControlClick(THtmlWindow window, const pf::THtmlObjectClick& click, const THtmlPage& page,
                              const THtmlLinkSwitches& s)
{
    THtmlOutcome out;
    TActions act(out);
    const pf::THtmlControl& c = click.Control;
    if (window == THtmlWindow::MenuBrowser || window == THtmlWindow::DEBackgroundView) {
        // The whole attribute must be the word, in any case; for the pop-up below "SEND=" may
        // stand anywhere in it.
        if (pf::UpperCase(c.OnClick) != "SEND") return out;
        out.Handled = true;
        if (!act.Trusted(page, "ONCLICK")) return out;
        // Any control other than a radio button still queues a send, built from an empty text.
        act.Send(ExpandKeyTokens(c.Kind == "radio" ? c.Value : std::string()));
        return out;
    }
    if (window == THtmlWindow::PopupControlClick) {
        const int send = pf::Pos(SendMark, pf::UpperCase(c.OnClick));
        if (send == 0) return out;
        out.Handled = true;
        if (act.Trusted(page, "ONCLICK")) {
            // Runs the same steps as a send link, under the rules of this window value, which
            // HtmlLinkClick itself turns away.
            SendLinkKeys(c.OnClick.substr(send - 1 + SendMark.size()), HtmlWindowRules(window), nullptr, page,
                         s, act);
        }
    }
    return out;
}
