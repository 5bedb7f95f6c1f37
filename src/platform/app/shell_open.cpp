/*
 * Resolves a target string and hands it to the desktop or starts it as a program, giving the
 * outcome as a shell code. ShellExecuteFile looks for a program first and falls back to ShellOpen,
 * which checks local files itself before the desktop sees them.
 */
#include "platform/app/shell_open.h"

#include "platform/app/process.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace pf {

namespace {

// A URL rather than a path: a scheme of two letters or more (a one-letter one would be a drive name).
bool HasUrlScheme(const QString& target)
{
    return QUrl(target).scheme().size() > 1;
}

}  // namespace

int ShellOpen(const std::string& target)
{
    const QString t = QString::fromStdString(target);
    QUrl url = QUrl(t);
    if (!HasUrlScheme(t)) {
        const QFileInfo info(t);
        // For a missing /a/b.txt the code is 2 when /a exists and 3 when it does not.
        if (!info.exists()) return info.dir().exists() ? ShellFileNotFound : ShellPathNotFound;
        if (!info.isReadable()) return ShellAccessDenied;
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    return QDesktopServices::openUrl(url) ? ShellOpenOk : ShellNoAssociation;
}

int ShellExecuteFile(const std::string& file, const std::vector<std::string>& arguments,
                     const std::string& workingFolder)
{
    const QString f = QString::fromStdString(file);
    if (HasUrlScheme(f)) return ShellOpen(file);
    QString program;
    // A bare name is looked up on PATH alone; one not found there goes to ShellOpen, which
    // resolves it against the current folder.
    if (!f.contains(QLatin1Char('/'))) {
        program = QStandardPaths::findExecutable(f);
    } else {
        const QFileInfo info(f);
        if (info.isFile() && info.isExecutable()) program = info.absoluteFilePath();
    }
    if (program.isEmpty()) return ShellOpen(file);
    return StartProgram(program.toStdString(), arguments, {}, workingFolder) ? ShellOpenOk : ShellAccessDenied;
}

}  // namespace pf
