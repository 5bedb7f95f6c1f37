#pragma once
// Playing a sound file without waiting for it. There is no sound layer in the toolkit here, so the
// desktop's command-line player does the playing, as a program of its own.
#include <string>

namespace pf {

// Starts playing the sound file (a POSIX path) and returns at once; false when no player could be
// started. Whether the file could be played is the player's business and never comes back here.
bool PlaySoundFile(const std::string& path);

// The player PlaySoundFile starts with the file as its one argument; tests point it at a stand-in. Empty:
// the first of pw-play, paplay and aplay found on PATH.
void SetSoundPlayer(const std::string& program);

}  // namespace pf
