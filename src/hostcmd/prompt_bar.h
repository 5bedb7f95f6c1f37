#pragma once
// The prompt bar TYNXDialogForm under the data-entry form: a host question with Yes, No, OK and option
// buttons; and the older Yes/No dialog TYNDialogForm, which the bar hides whenever it shows. Its option
// buttons are the Wynd recogniser's WyndBtns (screen/host_prompts.h); a button sends the keys the host
// expects for its answer and clears WyndLastPrompt, so that the recogniser shows the next prompt again.
#include <string>

// Which button of the bar has the focus.
enum class TPromptBarDefault : int { Yes = 0, No = 1, Option = 2, None = 3 };

struct TPromptBarRequest
{
    std::string Message;
    TPromptBarDefault Default = TPromptBarDefault::None;
    bool OKOnly = false;
    bool ShowYes = false;
    bool ShowNo = false;
    bool operator==(const TPromptBarRequest&) const = default;
};

// What the recogniser and the idle step machine read of the two windows.
struct TPromptBarState
{
    bool PromptBarShown = false;
    bool YNDialogShown = false;
    bool YesIsDefault = false;
    bool NoIsDefault = false;
    int MinBarWidth = 0;
};
extern TPromptBarState PromptBar;

// TYNXDialogForm.ShowPromptBar on the bar, created on first use.
void YNXShowPromptBar(const TPromptBarRequest& request);
// HideYNDialogs (hostcmd/host_dialogs.h) hides both windows.

void ResetPromptBarForTests();
