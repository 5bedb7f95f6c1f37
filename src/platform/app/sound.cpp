#include "platform/app/sound.h"

#include "platform/app/process.h"

#include <QStandardPaths>
#include <QString>

namespace pf {

namespace {

std::string& SoundPlayer()
{
    static std::string player;
    return player;
}

std::string DesktopPlayer()
{
    for (const char* name : {"pw-play", "paplay", "aplay"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found.toStdString();
    }
    return {};
}

}  // namespace

bool PlaySoundFile(const std::string& path)
{
    const std::string player = SoundPlayer().empty() ? DesktopPlayer() : SoundPlayer();
    if (player.empty()) return false;
    return StartProgram(player, {path});
}

void SetSoundPlayer(const std::string& program)
{
    SoundPlayer() = program;
}

}  // namespace pf
