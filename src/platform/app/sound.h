#pragma once
// Playing a sound file without waiting for it. There is no sound layer in the toolkit here, so the
// desktop's command-line player does the playing, as a program of its own.
#include <functional>
#include <memory>
#include <string>

namespace pf {

// Starts playing the sound file (a POSIX path) and returns at once; false when no player could be
// started. Whether the file could be played is the player's business and never comes back here.
bool PlaySoundFile(const std::string& path);

// The player PlaySoundFile starts with the file as its one argument; tests point it at a stand-in. Empty:
// the first of pw-play, paplay and aplay found on PATH.
void SetSoundPlayer(const std::string& program);

// A sound played once, which tells when it is over: the player program of SetSoundPlayer, one at a time.
class TSoundPlayer
{
public:
    virtual ~TSoundPlayer() = default;
    // Starts playing the file, stopping one still playing first (that one reports nothing); false when
    // no player could be started.
    virtual bool Play(const std::string& path) = 0;
    // Stops a sound still playing; it reports nothing.
    virtual void Close() = 0;
    // Heard on the main thread once a sound has ended by itself: ok when the player played it through.
    std::function<void(bool ok)> OnFinished;
};
std::unique_ptr<TSoundPlayer> NewSoundPlayer();

}  // namespace pf
