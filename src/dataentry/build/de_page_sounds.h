#pragma once
// The background sounds of the data-entry form's pages (TDataEntryForm.SWHTMLSoundRequest,
// BackgroundHTMLViewerSoundRequest and MediaPlayerNotify): one sound at a time, owned by the view whose
// page asked for it, played the number of times the page asked, stopped when that page goes. The player
// tells when a sound is over; its errors are logged, never shown.
#include "platform/app/sound.h"

#include <memory>
#include <string>

struct TDEPageSounds
{
    std::unique_ptr<pf::TSoundPlayer> Player;
    const void* Owner = nullptr;  // the view whose sound plays, nullptr: none
    int LoopCount = 0;            // plays still to come
    std::string File;
};

// The form's sounds over the player; a null player means the desktop's (pf::NewSoundPlayer), made on
// first use.
TDEPageSounds& DEPageSounds();
void SetDEPageSoundPlayerForTests(std::unique_ptr<pf::TSoundPlayer> player);
void ResetDEPageSoundsForTests();

// A view asks: stop (only the owner's request counts) or play file loop times (negative: 9999, 0: once);
// a request while a sound plays is ignored. The file is the page's source already expanded by the view;
// an empty one plays nothing.
void DEPageSoundRequest(const void* viewer, const std::string& file, int loop, bool stop);
// The player's notice that the sound ended: played through, the next play or, after the last, idle; a
// failure ends the sound at once.
void DEPageSoundFinished(bool ok);
