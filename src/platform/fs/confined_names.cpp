#include "platform/fs/confined_names.h"

#include "platform/fs/files.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace pf {

namespace {

bool HasParentStep(const QString& path)
{
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part == QLatin1String("..")) return true;
    return false;
}

// The absolute path with the links of its existing part followed; the part that does not exist yet is
// kept as written (it holds no "..": the callers refused those).
QString RealPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QDir::cleanPath(canonical + rest);
}

}  // namespace

bool IsInsideFolder(const std::string& name, const std::string& folder)
{
    const QString n = QString::fromStdString(ResolveName(name));
    const QString f = QString::fromStdString(ResolveName(folder));
    if (n.isEmpty() || f.isEmpty() || HasParentStep(n) || HasParentStep(f)) return false;
    const QString realName = RealPath(n);
    const QString realFolder = RealPath(f);
    if (realName.isEmpty() || realFolder.isEmpty()) return false;
    if (realName == realFolder) return true;
    const QString prefix = realFolder.endsWith(QLatin1Char('/')) ? realFolder : realFolder + QLatin1Char('/');
    return realName.startsWith(prefix);
}

}  // namespace pf
