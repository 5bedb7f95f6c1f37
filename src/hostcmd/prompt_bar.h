#pragma once
// The prompt bar TYNXDialogForm under the data-entry form: a host question with Yes, No, OK and option
// buttons. Its option buttons are the Wynd recogniser's WyndBtns (screen/host_prompts.h); a button sends
// its answer and clears WyndLastPrompt.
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

// TYNXDialogForm.ShowPromptBar (not built yet; hostcmd/prompt_bar.cpp).
void YNXShowPromptBar(const TPromptBarRequest& request);
