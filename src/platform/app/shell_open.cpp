#include "platform/app/shell_open.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace pf {

int ShellOpen(const std::string& target)
{
    const QString t = QString::fromStdString(target);
    QUrl url = QUrl(t);
    if (url.scheme().size() <= 1) {  // a plain path (a one-letter scheme would be a drive name)
        const QFileInfo info(t);
        if (!info.exists()) return info.dir().exists() ? ShellFileNotFound : ShellPathNotFound;
        if (!info.isReadable()) return ShellAccessDenied;
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    return QDesktopServices::openUrl(url) ? ShellOpenOk : ShellNoAssociation;
}

}  // namespace pf
