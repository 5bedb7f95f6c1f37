#pragma once
// Host touch commands for the custom forms: the staging record every queueing routine fills before
// TGUIform::addToTouchControl appends it to the queue (hostcmd/touch_control.cpp).
#include <string>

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

// A command writes only the fields it names: the others keep what the command staged before left.
extern tTouchControl NewTouchControl;

// Touch actions the program queues itself.
constexpr int TouchShowSubForm = 26;
constexpr int TouchCloseSubForm = 27;
// Num1 of TouchShowSubForm: the custom log-in form.
constexpr int SubFormLoginMode = 1;

// A command that reserves its queue entry itself: FieldID and Action written, the entry's other fields as
// an earlier run left them; on overflow "TooManyTouchControlCommands" with the command's tag is logged and
// the last entry is overwritten.
void ReserveTouchControl(const std::string& fieldID, int action, int overflowTag);

void ResetTouchControlForTests();
