// The one place that shows modal boxes. Every message box and input query of the program goes through
// here, so a responder installed by tests or headless runs sees and answers all of them.
#pragma once

#include <QString>

#include <functional>

namespace pf {

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum TMsgDlgBtn : unsigned {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128,
    mbNoToAll = 256,
    mbYesToAll = 512,
    mbHelp = 1024
};
using TMsgDlgButtons = unsigned;

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10
};

struct TDialogRequest
{
    enum class Kind { Message, InputQuery };
    Kind kind = Kind::Message;
    // Filled in when left empty: "Warning", "Error", "Information", "Confirmation", or the application
    // title for Custom boxes and plain messages.
    QString caption;
    QString text;
    TMsgDlgType type = TMsgDlgType::Custom;
    TMsgDlgButtons buttons = mbOK;
    int helpContext = 0;
    bool stayOnTop = false;
    // Placement: each coordinate applies only when >= 0; when both of a pair are < 0 the box is centred
    // on the screen. The bottom-right pair is used instead of left/top when either of it is >= 0.
    int left = -1, top = -1;
    int right = -1, bottom = -1;
    // InputQuery only: the prompt label and the initial value.
    QString prompt, value;
};

// Returns a TModalResult. A request without buttons is shown with OK.
int ShowMessageDialog(const TDialogRequest& request);
// Plain box with the application title and OK.
void ShowMessage(const QString& text);
// OK -> true and value updated; Cancel or closing the box -> false and value untouched.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);

// Receives the finished request (caption filled in) instead of a box being shown and returns the modal
// result. For an InputQuery inputValue points at the value to return (preset to the initial value);
// for messages it is null.
using TDialogResponder = std::function<int(const TDialogRequest&, QString* inputValue)>;
// An empty function restores the real boxes.
void SetDialogResponder(TDialogResponder responder);
TDialogResponder CurrentDialogResponder();

// Runs before every box and input query is shown (or answered by the responder): the program ends its
// input blocking there, so that no box waits under a blocked screen. An empty function removes it.
void SetBeforeDialogHook(std::function<void()> hook);

// The button Enter presses: OK when present, else Yes, else the first in the classic order
// (Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help).
TMsgDlgBtn DefaultButton(TMsgDlgButtons buttons);
// The result Escape gives: mrCancel when Cancel is present, else mrNo when No is, else mrOk when OK is,
// else mrCancel, as closing the box by its window button always does.
int EscapeResult(TMsgDlgButtons buttons);
// The modal result a button closes the box with (mrNone for Help, which does not close it).
int ModalResultOf(TMsgDlgBtn button);

// Where a box of the given frame size goes (its top-left corner) under the request's placement rules,
// centring on the given screen area where a coordinate does not apply.
struct TBoxPosition
{
    int x = 0, y = 0;
};
TBoxPosition PlaceDialogBox(const TDialogRequest& request, int width, int height, int screenLeft,
                            int screenTop, int screenWidth, int screenHeight);

}  // namespace pf
