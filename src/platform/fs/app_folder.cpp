/*
 * Keeps one process-wide folder string behind AppDirStore; SetAppDir normalises it, and AppDir
 * hands out a reference, through which later changes show.
 */
#include "platform/fs/app_folder.h"

#include <algorithm>

namespace pf {

namespace {

std::string& AppDirStore()
{
    // Built on first use, so static initialisers elsewhere can already call in.
    static std::string dir;
    return dir;
}

}  // namespace

const std::string& AppDir()
{
    return AppDirStore();
}

void SetAppDir(const std::string& dir)
{
    std::string posix = dir;
    std::replace(posix.begin(), posix.end(), '\\', '/');
    while (posix.size() > 1 && posix.back() == '/')
        posix.pop_back();
    AppDirStore() = posix;
}

}  // namespace pf
