#pragma once
// The host's log-in prompts answered with a log-in dialog (TGUIform::getUserID, getPassword and the host
// message protocol's mqGetUserIDandPassword, mqgetNewPassword), and the extra password prompts of
// [Password Messages], whose wording the password dialog shows in place of "Password:".
#include <string>
#include <vector>

struct tExtendedPWprompts
{
    std::string GUIPrompt;  // shown in the password dialog
    std::string CUIPrompt;  // identifies the prompt on the host screen (exact case)
    bool Enabled = false;   // both texts are non-empty
};
// Read by TGUIform::InitExtendedPWprompts; empty unless configured.
extern std::vector<tExtendedPWprompts> ExtendedPWprompts;

// A Count above this is taken as this many entries (logged): the list is read key by key.
constexpr int MaxExtendedPWprompts = 1000;

// The extra prompt the current-screen model shows: rows from ScreenRows up to row 1, each row's first
// ScreenCols characters without trailing blanks, empty rows skipped; in a row the first enabled entry
// whose CUIPrompt occurs in it gives its GUIPrompt. The lowest matching row wins. False when none does.
// The caller refreshes the model first.
bool FindExtendedPWprompt(std::string& guiPrompt);

void ResetLoginPromptsForTests();
