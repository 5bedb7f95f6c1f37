#pragma once
// Folders and path rules of the shell.
//
// Names here are program-style: backslashes as separators, the application folder in the POSIX form that
// pf::AppDir() gives ("/opt/selvane\html\"). The fs helpers map such names to real paths.
#include <string>
#include <vector>

struct TFolders
{
    // Each ends with a backslash; set at log-on.
    std::string ButtonGraphicFolder;
    std::string HTMLFolder;
    std::string ComboFolder;
    std::string FormFolder;
};
extern TFolders Folders;

void ResetFoldersForTests();

// A drive or network name ("C:\...", "\\server\...") or, on this platform, a name from the root ("/...").
bool IsAbsolutePath(const std::string& path);
// A name as written from outside (a host, a page) that stands for a drive, a share or the root by itself:
// IsAbsolutePath, or a leading "\".
bool WrittenAbsolute(const std::string& name);
// True when the name lies inside one of the folders (pf::IsInsideFolder: no "..", links followed).
bool InsideAnyFolder(const std::string& name, const std::vector<std::string>& folders);

// The name itself when absolute, else ButtonGraphicFolder followed by the name.
std::string ButtonGraphicPath(const std::string& name);

// Replaces "<APPDIR>" (any letter case) by the application folder and expands the program variables; a
// result that is still relative is put under `base` (when one is given) with a "\" between, unless the
// base already ends in a separator. Names that climb out of the base ("..\x") are not refused.
std::string ResolvePath(const std::string& path, const std::string& base);

// Copies the source, resolved against the application folder, to the target, resolved against the
// source's folder (an existing target is replaced). 0 copied, 1 source missing, 2 the copy failed.
int CopyResolvedFile(const std::string& source, const std::string& target);

// The folders a family ini file names in its [Quillon] section (keys HTML, BUTTONGRAPHIC, COMBO, FORM),
// each closed with a "\". Without the file, or without the key, the application folder's "\html\",
// "\buttongraphic\", "\combo\" or "\custom\".
std::string GetHTMLFolder(const std::string& iniName);
std::string GetButtonGraphicFolder(const std::string& iniName);
std::string GetComboFolder(const std::string& iniName);
std::string GetFormFolder(const std::string& iniName);

// The folder hosts exchange files through: [Application] TransferFolder (relative to the application
// folder), AppDir\transfer when it is not set.
std::string TransferFolder();
