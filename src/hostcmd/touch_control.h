#pragma once
// Host touch commands for the custom forms: the queue they wait in until the custom forms' executor
// (TGUIform::handleTouchControls) takes it over, the staging record every queueing routine fills before
// TGUIform::addToTouchControl appends it, and the direct reservation some commands use instead.
#include <array>
#include <string>
#include <vector>

struct tTouchControl
{
    std::string FieldID;       // the control's field id, a file name or a command word, as the action needs
    unsigned char Action = 0;  // 1 to 55, the custom forms' executor gives each its meaning
    int Num1 = 0;
    int Num2 = 0;
    int Num3 = 0;
    int Num4 = 0;
    int Num5 = 0;
    int Num6 = 0;
    std::string Text1;
    std::string Text2;
};

constexpr int MaxTouchControls = 1000;

struct TTouchControlQueue
{
    std::array<tTouchControl, MaxTouchControls + 1> TouchControl;  // 1..1000; slot 0 unused
    int TouchControlCount = 0;                                       // entries in use
    bool TouchControlPending = false;  // set with every append; the executor clears it
};
extern TTouchControlQueue TouchQueue;

// A command writes only the fields it names: the others keep what the command staged before left.
extern tTouchControl NewTouchControl;

// Reserves the next entry for a command that writes the queue itself. The entry comes cleared, so the
// command's fields are the only ones it holds, and TouchControlPending is set. A full queue refuses the
// command: "TooManyTouchControlCommands" and the command's number are logged and nullptr is returned,
// so the 1000 commands already queued stay as they are.
tTouchControl* ReserveTouchControl(int number);
// Gives back the entry the last reservation took (a command that rejected its value after reserving).
void GiveBackTouchControl();
// The executor's take-over: the queued entries in order; the queue is empty and not pending afterwards,
// so commands queued while the copy runs wait for the executor's next run.
std::vector<tTouchControl> TakeTouchControls();

// Touch actions the program queues itself.
constexpr int TouchShowSubForm = 26;
constexpr int TouchCloseSubForm = 27;
// Num1 of TouchShowSubForm: the custom log-in form.
constexpr int SubFormLoginMode = 1;

// A command that reserves its queue entry itself: a cleared entry with FieldID and Action written; on
// overflow "TooManyTouchControlCommands" with the command's tag is logged and the command is refused, as
// for every reservation.
void ReserveTouchControl(const std::string& fieldID, int action, int overflowTag);

void ResetTouchControlForTests();
