/*
 * Carries out the actions decided by the link grammar, strictly in order, through one queue shared
 * by all windows. RunHtmlActions appends a batch together with its window's callbacks and starts
 * Pump, which works until the queue is empty or a paced send needs a pause. The timer then calls
 * Pump again to go on from the same character.
 */
#include "navigation/html_link_actions.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_handoff_services.h"
#include "platform/app/application.h"
#include "platform/app/process.h"
#include "platform/app/shell_open.h"
#include "platform/app/sound.h"
#include "platform/app/timer.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/packet_table.h"
#include "session/data_arrival.h"

#include <deque>
#include <exception>
#include <memory>
#include <utility>

namespace {

// Each action keeps its own window's calls, since batches from different windows can stand in the
// queue together.
struct TQueued
{
    THtmlAction Action;
    THtmlWindowCalls Calls;
};

struct THtmlActionQueue
{
    std::deque<TQueued> Items;
    std::size_t CharsSent = 0;  // of the paced send at the front
    std::unique_ptr<pf::TTimer> Timer;
    bool Running = false;  // an action is being carried out (a message box may run a loop inside)
};

THtmlActionQueue& Queue()
{
    static THtmlActionQueue queue;
    return queue;
}

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

void Send(const std::string& text, bool secret)
{
    if (TGUIform* gui = MainWindow()) gui->OutputString(text, secret);
}

bool IsBareName(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

// A program-style file name as a real path; a bare name stays bare (a program looked up on PATH) and a
// URL stays as it is.
std::string LocalName(const std::string& name)
{
    if (name.empty() || IsBareName(name) || HtmlLinkHasScheme(name)) return name;
    return pf::ResolveName(name);
}

// A target for the desktop: "FILE:" before a path (not before "//") is taken off, the path made real.
std::string DesktopTarget(const std::string& target)
{
    if (pf::UpperCase(target).rfind("FILE:", 0) == 0 && target.compare(5, 2, "//") != 0)
        return pf::ResolveName(target.substr(5));
    return HtmlLinkHasScheme(target) ? target : pf::ResolveName(target);
}

void FeedPacketMatcher(const std::string& text)
{
    TGUIform* gui = MainWindow();
    if (!gui) return;
    for (const char c : text) {
        // The matcher takes its input from StuffChar, one byte per CheckPackets call. The cast
        // keeps bytes from $80 up at 128 to 255 where char is signed.
        Packets.StuffChar = static_cast<unsigned char>(c);
        gui->CheckPackets();
    }
}

void RestartQadrikMenuTimer(int ms)
{
    TDataEntryForm* form = DataEntryForm();
    if (!form || !form->QadrikMenuTimer) return;
    form->QadrikMenuTimer->SetInterval(ms);
    form->QadrikMenuTimer->Restart();
}

// Carries out one action that needs no pacing. A window callback that was not set is skipped, and
// failures to play, start or open are logged rather than thrown.
void Carry(const TQueued& item)
{
    const THtmlAction& a = item.Action;
    switch (a.Kind) {
    case THtmlActionKind::Log: Log(a.Text); break;
    case THtmlActionKind::ShowMessage: ShowMessageText(a.Text); break;
    case THtmlActionKind::SendKeys: Send(a.Text, a.Secret); break;
    case THtmlActionKind::ClearControl:
        if (item.Calls.ClearControl) item.Calls.ClearControl(a.FrameIndex, a.Name);
        break;
    case THtmlActionKind::SetClickPending: DEFormState.HTMLClickPending = true; break;
    case THtmlActionKind::MarkSentToServer: DataArrival.BrowserHasSentToServer = true; break;
    case THtmlActionKind::ClearBrowseFormInUse: DataArrival.BrowseFormInUse = false; break;
    case THtmlActionKind::RestartQadrikMenuTimer: RestartQadrikMenuTimer(a.Number); break;
    case THtmlActionKind::PlaySound:
        if (!pf::PlaySoundFile(pf::ResolveName(a.Text))) Log("Error:PlaySound-" + a.Text);
        break;
    case THtmlActionKind::StartProgram:
        if (!pf::StartProgram(pf::ResolveName(a.Text), pf::SplitArguments(a.Params)))
            Log("Error:StartProgram-" + a.Text);
        break;
    case THtmlActionKind::OpenDocument: {
        const int result = pf::ShellOpen(DesktopTarget(a.Text));
        // ShellExecute's convention: results up to 32 are error codes, larger ones mean success.
        if (result <= 32) Log("Error:ShellOpen=" + std::to_string(result) + ";" + a.Text);
        break;
    }
    case THtmlActionKind::OpenUrl: {
        const int result = pf::ShellOpen(a.Text);
        if (result <= 32) {
            const std::string error = "ShellExecute Error = " + std::to_string(result);
            Log(error);
            ShowMessageText(error);
        }
        break;
    }
    case THtmlActionKind::ExecuteFile: executeTheFile(a.Text, a.Params); break;
    case THtmlActionKind::FeedPacketMatcher: FeedPacketMatcher(a.Text); break;
    case THtmlActionKind::ShowBusyCursor:
        if (item.Calls.ShowBusyCursor) item.Calls.ShowBusyCursor();
        break;
    case THtmlActionKind::CloseWindow:
        if (item.Calls.CloseWindow) item.Calls.CloseWindow();
        break;
    }
}

void Pump();

void ArmPause(int ms)
{
    THtmlActionQueue& q = Queue();
    if (!q.Timer) {
        q.Timer = std::make_unique<pf::TTimer>();
        q.Timer->OnTimer = [] {
            // Switched off first, because Pump returns at once while the timer is enabled. This
            // also makes each pause fire once.
            Queue().Timer->SetEnabled(false);
            Pump();
        };
    }
    q.Timer->SetEnabled(false);
    q.Timer->SetInterval(ms);
    q.Timer->SetEnabled(true);
}

// The enabled timer is itself the pause flag; there is no separate state to keep in step.
bool Pausing()
{
    const THtmlActionQueue& q = Queue();
    return q.Timer && q.Timer->Enabled();
}

void Pump()
{
    THtmlActionQueue& q = Queue();
    // A batch added during a pause or from inside a running action is only appended here. The
    // timer's tick or the outer loop reaches it later, which keeps the order.
    if (q.Running || Pausing()) return;
    q.Running = true;
    while (!q.Items.empty()) {
        TQueued& front = q.Items.front();
        const THtmlAction& a = front.Action;
        if (a.Kind == THtmlActionKind::SendKeys && a.Number > 0) {
            // For "AB" with Number 50, "A" goes out and a 50 ms pause starts. The tick sends "B"
            // and pauses again; the next tick finds CharsSent at 2, resets it and removes the
            // action. An empty text is removed without a pause.
            if (q.CharsSent < a.Text.size()) {
                // Character, secrecy and delay are copied first, so nothing is read from the queue
                // entry once sending has begun.
                const std::string one = a.Text.substr(q.CharsSent++, 1);
                const bool secret = a.Secret;
                const int ms = a.Number;
                Send(one, secret);
                ArmPause(ms);
                // The action stays at the front, so later ones cannot overtake the remaining
                // characters.
                break;
            }
            // The pause after the last character has passed.
            q.CharsSent = 0;
            q.Items.pop_front();
            continue;
        }
        // Taken off the queue before it runs, so that a nested call which appends or clears items
        // cannot disturb the action in progress.
        const TQueued item = std::move(front);
        q.Items.pop_front();
        try {
            Carry(item);
        } catch (const std::exception& e) {
            // One failing action is logged and the rest of the queue still runs.
            Log(std::string("Error:HTMLlinkAction:") + e.what());
        }
    }
    q.Running = false;
}

}  // namespace

void RunHtmlActions(std::vector<THtmlAction> actions, THtmlWindowCalls calls)
{
    THtmlActionQueue& q = Queue();
    for (THtmlAction& a : actions)
        q.Items.push_back({std::move(a), calls});
    Pump();
}

// A paced send counts as waiting until its last pause has passed; an action being carried out is
// already off the queue and does not count.
bool HtmlActionsWaiting()
{
    return !Queue().Items.empty();
}

void ResetHtmlActionsForTests()
{
    THtmlActionQueue& q = Queue();
    q.Items.clear();
    q.CharsSent = 0;
    q.Running = false;
    if (q.Timer) q.Timer->SetEnabled(false);
}

// The prefix is used just for codes without a text of their own: code 2 with "a.doc" gives "File
// Not Found: a.doc", code 11 gives the prefix and "Error Code = 11".
std::string ExecuteFileErrorText(int code, const std::string& file, const std::string& otherPrefix)
{
    switch (code) {
    case 2: return "File Not Found: " + file;
    case 3: return "Path Not Found: " + file;
    case 5: return "Access Denied: " + file;
    case 8: return "Out of Memory: " + file;
    case 26: return "Sharing Violation: " + file;
    case 27: return "The file name association is incomplete or invalid: " + file;
    case 31: return "There is no application associated with the given file name extension: " + file;
    default: return otherPrefix + "Error Code = " + std::to_string(code);
    }
}

void executeTheFile(const std::string& file, const std::string& parameters)
{
    Log("executeTheFile:" + file + " " + parameters);
    const int result = pf::ShellExecuteFile(LocalName(file), pf::SplitArguments(parameters));
    if (result <= 32) ShowMessageText(ExecuteFileErrorText(result, file));
}

void TGUIform::parseHTMLhotSpotString(const std::string& link, const THtmlPage& page, bool& Handled)
{
    try {
        THtmlOutcome tail = HtmlHotSpotTail(link, page);
        // Handled is only ever raised, so a true set by the caller survives. It is set before the
        // actions run, and an exception from them does not take it back.
        if (tail.Handled) Handled = true;
        RunHtmlActions(std::move(tail.Actions));
    } catch (const std::exception&) {
        Log("Error:parseHTMLhotSpotString:" + link);
    }
}
