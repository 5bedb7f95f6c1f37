/*
 * Holds the shared Folders and tells absolute paths by text alone.
 */
#include "shell/paths.h"

TFolders Folders;

bool IsAbsolutePath(const std::string& path)
{
    return path.find(':') != std::string::npos || path.find("\\\\") != std::string::npos ||
           (!path.empty() && path[0] == '/');
}
