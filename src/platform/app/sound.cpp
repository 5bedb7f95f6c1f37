/*
 * Plays sound files by running a command-line player, in two ways. PlaySoundFile hands the player
 * to StartProgram and keeps no hold on it, while TProcessSoundPlayer owns its QProcess, so it can
 * stop the sound and report its end. Both ask Player() at the start of a sound, so a change made
 * with SetSoundPlayer applies from the next one.
 */
#include "platform/app/sound.h"

#include "platform/app/process.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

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

std::string Player()
{
    return SoundPlayer().empty() ? DesktopPlayer() : SoundPlayer();
}

class TProcessSoundPlayer : public TSoundPlayer
{
public:
    ~TProcessSoundPlayer() override { Close(); }
    bool Play(const std::string& path) override
    {
        Close();
        const std::string player = Player();
        if (player.empty()) return false;
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::ForwardedChannels);
        process_->setStandardInputFile(QProcess::nullDevice());
        QProcess* p = process_.get();
        QObject::connect(p, &QProcess::finished, p, [this, p](int exitCode, QProcess::ExitStatus status) {
            // Only the process still held may report.
            if (process_.get() != p) return;
            // The process object may not go inside its own signal: it goes on the next turn of the loop.
            process_.release()->deleteLater();
            // process_ is already empty here, so a handler that calls Play starts the next sound
            // without Close touching the ended process.
            if (OnFinished) OnFinished(status == QProcess::NormalExit && exitCode == 0);
        });
        p->start(QString::fromStdString(player), QStringList{QString::fromStdString(path)});
        if (!p->waitForStarted()) {
            process_.reset();
            return false;
        }
        return true;
    }
    void Close() override
    {
        if (!process_) return;
        std::unique_ptr<QProcess> p = std::move(process_);
        // Disconnected before the kill: waitForFinished can deliver finished, and a stopped sound
        // must report nothing.
        p->disconnect();
        p->kill();
        // Blocks up to 1000 ms for the killed player to end before p is destroyed.
        p->waitForFinished(1000);
    }

private:
    std::unique_ptr<QProcess> process_;
};

}  // namespace

bool PlaySoundFile(const std::string& path)
{
    const std::string player = Player();
    if (player.empty()) return false;
    return StartProgram(player, {path});
}

void SetSoundPlayer(const std::string& program)
{
    SoundPlayer() = program;
}

std::unique_ptr<TSoundPlayer> NewSoundPlayer()
{
    return std::make_unique<TProcessSoundPlayer>();
}

}  // namespace pf
