#pragma once
// What the window, page and menu command packets record for the windows that carry them out later
// (command_packets_later.cpp). The pending flags of the idle step live in session/idle_step.h.
#include <string>

// A request for one of the two image windows: where it goes, its size when fixed, and its picture.
struct TImageWindowRequest
{
    int Top = 0;
    int Left = 0;
    bool FixedSize = false;
    int Width = 0;
    int Height = 0;
    std::string PictureFile;
};

struct TWindowCommandState
{
    TImageWindowRequest Images[3];  // the first and the second image window ([0] unused)
    bool EmbeddedHTMLShowing = false;
    // The HTML menu pages of M and MT (the page to show is MenuPages.HTMLmenuFile).
    std::string LastHTMLmenuPage;
    std::string HTMLmenuTemplate;
    bool HTMLMenuShowing = false;
    bool HTMLMenuFileShowing = false;
};
extern TWindowCommandState WindowCommands;

// The progress window ("Progress..."): created on first use, a bar and a caption.
bool ProgressFormExists();
bool ProgressFormVisible();
void HideProgressForm();
// Creates the window when missing, sets the bar's position and the caption and shows it when hidden.
void ShowProgressForm(int position, const std::string& caption);

void ResetWindowCommandsForTests();
