/*
 * Plays one background sound at a time for the view that owns it. DEPageSoundRequest takes the
 * owner, the file and the play count and starts the first play; the player's finish notice comes
 * back through DEPageSoundFinished, which starts the next play or frees the slot. They share the
 * one TDEPageSounds held in State().
 */
#include "dataentry/build/de_page_sounds.h"

#include "services/logging.h"

namespace {

constexpr int ForEver = 9999;

TDEPageSounds& State()
{
    static TDEPageSounds s;
    return s;
}

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

pf::TSoundPlayer& Player()
{
    TDEPageSounds& s = State();
    if (!s.Player) s.Player = pf::NewSoundPlayer();
    if (!s.Player->OnFinished) s.Player->OnFinished = DEPageSoundFinished;
    return *s.Player;
}

void Idle()
{
    TDEPageSounds& s = State();
    if (s.Player) s.Player->Close();
    s.Owner = nullptr;
    s.LoopCount = 0;
    s.File.clear();
}

// One more play of the owner's sound; a player that cannot start ends it.
void PlayOnce()
{
    TDEPageSounds& s = State();
    // Counted before the play: a request for 2 leaves 1, the first finish notice leaves 0, and the
    // second finds 0 and goes idle.
    --s.LoopCount;
    if (!Player().Play(s.File)) {
        Log("MediaPlayerError=" + s.File);
        Idle();
    }
}

}  // namespace

TDEPageSounds& DEPageSounds()
{
    return State();
}

void SetDEPageSoundPlayerForTests(std::unique_ptr<pf::TSoundPlayer> player)
{
    State().Player = std::move(player);
}

void ResetDEPageSoundsForTests()
{
    TDEPageSounds& s = State();
    s.Player.reset();
    s = TDEPageSounds{};
}

void DEPageSoundRequest(const void* viewer, const std::string& file, int loop, bool stop)
{
    TDEPageSounds& s = State();
    if (stop) {
        if (s.Owner && s.Owner == viewer) Idle();
        return;
    }
    if (s.Owner || !viewer || file.empty()) return;
    s.Owner = viewer;
    s.File = file;
    s.LoopCount = loop < 0 ? ForEver : (loop == 0 ? 1 : loop);
    PlayOnce();
}

void DEPageSoundFinished(bool ok)
{
    TDEPageSounds& s = State();
    // A notice that arrives after Idle() has no owner and must not start a play.
    if (!s.Owner) return;
    if (!ok) {
        // A sound the player could not play would otherwise hold every later page's sound off.
        Log("MediaPlayerError=" + s.File);
        Idle();
        return;
    }
    if (s.LoopCount > 0)
        PlayOnce();
    else
        Idle();
}
