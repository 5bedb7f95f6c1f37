#include "platform/app/process.h"

#include <QDeadlineTimer>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pf {

namespace {

// The programs still running. A QProcess that is destroyed kills its program, so these are never
// destroyed while it runs: each deletes itself once its program has ended, and any still running when
// this program ends are left to run on.
QList<QPointer<QProcess>>& Running()
{
    static QList<QPointer<QProcess>> running;
    return running;
}

}  // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  std::function<void(int exitCode)> onEnd, const std::string& workingFolder)
{
    QStringList args;
    for (const std::string& a : arguments)
        args << QString::fromStdString(a);

    auto* process = new QProcess();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    if (!workingFolder.empty()) process->setWorkingDirectory(QString::fromStdString(workingFolder));
    QObject::connect(process, &QProcess::finished, process,
                     [process, onEnd = std::move(onEnd)](int exitCode, QProcess::ExitStatus status) {
                         Running().removeAll(QPointer<QProcess>(process));
                         process->deleteLater();
                         if (onEnd) onEnd(status == QProcess::NormalExit ? exitCode : -1);
                     });
    Running().append(QPointer<QProcess>(process));
    process->start(QString::fromStdString(program), args);
    if (!process->waitForStarted()) {
        Running().removeAll(QPointer<QProcess>(process));
        delete process;
        return false;
    }
    return true;
}

std::vector<std::string> SplitArguments(const std::string& text)
{
    std::vector<std::string> args;
    for (const QString& a : QProcess::splitCommand(QString::fromStdString(text)))
        args.push_back(a.toStdString());
    return args;
}

bool WaitForStartedPrograms(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!Running().isEmpty()) {
        const QPointer<QProcess> process = Running().first();
        if (!process) {
            Running().removeFirst();
            continue;
        }
        const qint64 left = deadline.remainingTime();
        if (left == 0) return false;
        if (!process->waitForFinished(static_cast<int>(left))) return false;
        // finished has been delivered and took the process off the list.
        Running().removeAll(process);
    }
    return true;
}

}  // namespace pf
