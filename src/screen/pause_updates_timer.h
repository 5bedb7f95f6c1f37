#pragma once
// The quiet timer's handler (TGUIform::PauseUpdatesTimerTimer) and the state its pop-up checks keep
// from one quiet time to the next.

struct TPopupDetection
{
    // The host asked, by a packet command, for the Corvane pop-up menu.
    bool CVpopupMenuPending = false;
    // The Jovik password page was shown by the quiet-time checks (they close it again).
    bool JovikPasswordPopupShown = false;
    // All 24 corners of the Jovik standard layout matched at least once this run; never cleared.
    bool JovikLayoutSeen = false;
};
extern TPopupDetection PopupDetection;

void ResetPopupDetectionForTests();
