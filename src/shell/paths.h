#pragma once
// Folders and path rules of the shell.
#include <string>

struct TFolders
{
    // Each ends with a backslash; set at log-on.
    std::string ButtonGraphicFolder;
    std::string HTMLFolder;
    std::string ComboFolder;
    std::string FormFolder;
};
extern TFolders Folders;

// A drive or network name ("C:\...", "\\server\...") or, on this platform, a name from the root ("/...").
bool IsAbsolutePath(const std::string& path);
