#pragma once
// The host prompt recognisers: questions that host families ask on rows 23 and 24 ("Enter Y to Update,
// N to Reenter", "(Y/N):", "Press ENTER") become a dialog or the prompt bar, the host's own text of the
// question is hidden, and the answer goes back as the keys the host expects. The TGUIform ones
// (CheckTolvamsg, checkBrenikmsg, checkBrenikmsgOnRptMenu, handleHalbekAbort) are in services/gui_form.h.
// The data-entry panel is also sized here so that highlighted status rows stay in view.
#include "hostcmd/prompt_bar.h"

#include <functional>
#include <string>

// One answer button of the prompt bar.
struct WyndbtnType
{
    bool IsOption = false;  // false: a Yes or No token, served by the bar's own button
    std::string Caption;    // the hot character marked with "&"
    std::string Key;        // the hot character; the bar sends it and CR
    bool operator==(const WyndbtnType&) const = default;
};
constexpr int WyndMaxBtns = 24;

struct THostPrompts
{
    WyndbtnType WyndBtns[WyndMaxBtns + 1];         // 1-based
    WyndbtnType WyndScratchBtns[WyndMaxBtns + 1];  // work copy while the list is compacted
    int WyndBtnCount = 0;
    int WyndDefaultBtnNdx = -1;  // the option button with the focus, -1 none
    std::string WyndDefaultKey;
    std::string WyndLastPrompt;  // the prompt bar's buttons clear it
    int WyndLastTriggerCount = 0;

    std::string TolvaLastMsg, BrenikLastMsg, BrenikLastReportMsg;
    bool TolvaMsgBoxOpen = false, BrenikMsgBoxOpen = false;
    // Row 24 became a dialog, or holds a "[?]" prompt: the build pass leaves it out of the status bar.
    bool TolvaPromptHandled = false, TolvaHelpPromptSeen = false;
    bool BrenikReportFormMade = false;

    // The panel's normal size while the status rows are shown; taken at the first check (below 0: not
    // yet), so a screen without status text never sizes the panel to a value it was not given.
    // The panel's normal size while the status rows are shown: SavedLastRow is DELastRow until the first
    // check takes it (below 0: not yet), SavedPanelHeight is taken when the panel grows.
    int SavedLastRow = -1;
    int SavedPanelHeight = -1;
};
extern THostPrompts HostPrompts;

// Neighbours the recognisers hand their result to; null means the real one (tests see the request).
struct THostPromptNeighbours
{
    std::function<void(const TPromptBarRequest&)> ShowPromptBar;
};
extern THostPromptNeighbours HostPromptNeighbours;

// TDataEntryForm.CheckWyndMsg: the Wynd family's row-24 prompts become the prompt bar.
void DECheckWyndMsg();
// TDataEntryForm.CheckTrimbelMessages: the Trimbel family's prompt lines on rows 23 and 24.
void DECheckTrimbelMessages();
// TDataEntryForm.AdjustStatusRows: the status rows of application type 3.
void DEAdjustStatusRows();
// TDataEntryForm.ClearRow23inDEPanel: row 23 painted blank on DEPanel1.
void DEClearRow23inDEPanel();

// The pieces, pure.
// The 1-based start of the first occurrence of sub in s in any letter case, 0 none.
int PosAnyCase(const std::string& sub, const std::string& s);
// The regular expression "?  *[YN]": the 1-based position of its "?", 0 none.
int YesNoQuestionMark(const std::string& row);
// One token of a Wynd option list "(A/B/...)": its hot character (first capital letter, or a leading
// digit; none otherwise), its caption with "&" before every hot character, and whether it is an option
// rather than a Yes or No token.
WyndbtnType WyndButtonFor(const std::string& token);

void ResetHostPromptsForTests();
