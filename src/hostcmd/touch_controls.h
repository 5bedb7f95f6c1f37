#pragma once
// The touch-command queue of the custom forms: every source of a command stages it in NewTouchControl
// and appends it with TGUIform::addToTouchControl (not built yet); TGUIform::handleTouchControls runs
// the queue from the idle step machine.
#include <string>

struct tTouchControl
{
    std::string FieldID;
    int Action = 0;  // 1 to 55, the codes the executor defines
    int Num1 = 0;
    int Num2 = 0;
    int Num3 = 0;
    int Num4 = 0;
    int Num5 = 0;
    int Num6 = 0;
    std::string Text1;
    std::string Text2;
};

// The command being staged; fields a writer leaves alone keep what the command before it staged.
extern tTouchControl NewTouchControl;

// Touch actions the program queues itself.
constexpr int TouchShowSubForm = 26;
// Num1 of TouchShowSubForm: the custom log-in form.
constexpr int SubFormLoginMode = 1;
