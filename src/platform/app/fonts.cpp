/*
 * Thin layer over Qt's font database and substitution table, taking and giving names as UTF-8
 * std::string. Both belong to the whole application, so changes here affect all later font
 * lookups.
 */
#include "platform/app/fonts.h"

#include "platform/fs/files.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace pf {

std::vector<std::string> InstalledFontFamilies()
{
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families())
        names.push_back(family.toStdString());
    return names;
}

int AddFontFile(const std::string& name)
{
    const std::string path = ResolveName(name);
    if (!FileExists(path)) return 0;
    // Qt answers with an id, or -1 when it can read no font; the id then leads to the families, so
    // a file with two families gives 2.
    const int id = QFontDatabase::addApplicationFont(QString::fromStdString(path));
    if (id < 0) return 0;
    return static_cast<int>(QFontDatabase::applicationFontFamilies(id).size());
}

void SetFontStandIn(const std::string& family, const std::string& standIn)
{
    QFont::insertSubstitution(QString::fromStdString(family), QString::fromStdString(standIn));
}

}  // namespace pf
