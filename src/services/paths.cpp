/*
 * Turns names from settings, hosts and pages into full paths and finds the folders they belong in.
 * ResolvePath is the centre: it substitutes text, then tests for an absolute name, then prefixes a
 * base; the file copy and the transfer folder go through it. One helper reads the family folders
 * from an ini file and closes each with a separator, because ButtonGraphicPath joins by plain
 * concatenation. Folders must be filled before that join is used.
 */
#include "services/paths.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/confined_names.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/variables.h"

TFolders Folders;

namespace {

// The application folder comes in POSIX form, so a folder closed by '/' is as closed as one closed by '\'.
bool EndsInSeparator(const std::string& folder)
{
    return !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
}

std::string FamilyFolder(const std::string& iniName, const char* key, const char* defaultSubFolder)
{
    const std::string fallback = pf::AppDir() + defaultSubFolder;
    if (!pf::FileExists(iniName)) return fallback;
    std::string folder = pf::TIniFile(iniName).ReadString("Quillon", key, fallback);
    // An empty value stays empty; closing it would give "\", which WrittenAbsolute takes for the
    // root.
    if (!folder.empty() && !EndsInSeparator(folder)) folder += '\\';
    return folder;
}

}  // namespace

void ResetFoldersForTests()
{
    Folders = TFolders{};
}

bool IsAbsolutePath(const std::string& path)
{
    return path.find(':') != std::string::npos || path.find("\\\\") != std::string::npos ||
           (!path.empty() && path[0] == '/');
}

bool WrittenAbsolute(const std::string& name)
{
    // IsAbsolutePath alone takes "\menu" for relative, and ResolvePath would put it under the
    // base.
    return IsAbsolutePath(name) || (!name.empty() && name[0] == '\\');
}

bool InsideAnyFolder(const std::string& name, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        if (pf::IsInsideFolder(name, folder)) return true;
    return false;
}

std::string ButtonGraphicPath(const std::string& name)
{
    return IsAbsolutePath(name) ? name : Folders.ButtonGraphicFolder + name;
}

std::string ResolvePath(const std::string& path, const std::string& base)
{
    std::string result = pf::StringReplace(path, "<APPDIR>", pf::AppDir(), true, true);
    // Both expansions come before the absolute test because they can make the name absolute: with
    // "/opt/selvane" as application folder, "<APPDIR>\a.txt" becomes "/opt/selvane\a.txt" and the
    // base is ignored.
    ExpandQLvariables(result);
    if (IsAbsolutePath(result) || base.empty()) return result;
    return EndsInSeparator(base) ? base + result : base + "\\" + result;
}

int CopyResolvedFile(const std::string& source, const std::string& target)
{
    const std::string from = ResolvePath(source, pf::AppDir());
    if (!pf::FileExists(from)) return 1;
    // A relative target lands beside the source: "in\a.txt" copied to "b.txt" gives "in\b.txt"
    // under the application folder.
    const std::string to = ResolvePath(target, pf::ExtractFilePath(from));
    return pf::CopyFile(from, to, false) ? 0 : 2;
}

std::string GetHTMLFolder(const std::string& iniName)
{
    return FamilyFolder(iniName, "HTML", "\\html\\");
}

std::string GetButtonGraphicFolder(const std::string& iniName)
{
    return FamilyFolder(iniName, "BUTTONGRAPHIC", "\\buttongraphic\\");
}

std::string GetComboFolder(const std::string& iniName)
{
    return FamilyFolder(iniName, "COMBO", "\\combo\\");
}

std::string GetFormFolder(const std::string& iniName)
{
    return FamilyFolder(iniName, "FORM", "\\custom\\");
}

std::string TransferFolder()
{
    const std::string setting = pf::Trim(ConfigIni().ReadString("Application", "TransferFolder", ""));
    return setting.empty() ? pf::AppDir() + "\\transfer" : ResolvePath(setting, pf::AppDir());
}
