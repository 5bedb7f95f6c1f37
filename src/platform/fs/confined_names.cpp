#include "platform/fs/confined_names.h"

#include "platform/fs/files.h"

#include <climits>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

// The most links one name may pass through, as the system allows (SYMLOOP_MAX on Linux).
constexpr int kMaxLinks = 40;

bool HasParentStep(const std::string& path)
{
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        if (slash - pos == 2 && path.compare(pos, 2, "..") == 0) return true;
        pos = slash + 1;
    }
    return false;
}

std::string Joined(const std::string& folder, const std::string& part)
{
    return folder == "/" ? "/" + part : folder + "/" + part;
}

// An absolute path without empty or "." components and without a closing slash, so that a folder
// written "a/b/" and a name "a//b/c" compare by their components.
std::string Tidied(const std::string& path)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(pos, slash - pos);
        if (!part.empty() && part != ".") out += "/" + part;
        pos = slash + 1;
    }
    return out.empty() ? std::string("/") : out;
}

// The absolute path the system reaches under a POSIX name, worked on as bytes (names need not be
// UTF-8): the longest existing part with every link followed; then, where the next component is a link
// whose target does not exist yet, that target (creating the file creates it there), again and again;
// from the first component that does not exist at all, the rest as written. Empty for a loop of links
// or a name that cannot be made absolute.
std::string ReachedPath(const std::string& name)
{
    std::string path = name;
    if (path.empty()) return {};
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return {};
        path = Joined(cwd, path);
    }
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::string head = path;
        std::string rest;  // "/component/..." below head, not existing
        char real[PATH_MAX];
        while (::realpath(head.c_str(), real) == nullptr) {
            const std::size_t slash = head.rfind('/');
            if (slash == std::string::npos) return {};
            rest = head.substr(slash) + rest;
            head = slash == 0 ? std::string("/") : head.substr(0, slash);
        }
        const std::string reached = real;
        // Empty components and "." name the folder itself.
        std::size_t begin = 0;
        while (begin < rest.size() && (rest[begin] == '/' || (rest[begin] == '.' && (begin + 1 == rest.size() ||
                                                                                     rest[begin + 1] == '/'))))
            ++begin;
        if (begin == rest.size()) return reached;
        std::size_t end = rest.find('/', begin);
        if (end == std::string::npos) end = rest.size();
        const std::string candidate = Joined(reached, rest.substr(begin, end - begin));
        struct stat st;
        if (::lstat(candidate.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return candidate + rest.substr(end);
        char target[PATH_MAX];
        const ssize_t n = ::readlink(candidate.c_str(), target, sizeof target - 1);
        if (n <= 0) return {};
        const std::string link(target, static_cast<std::size_t>(n));
        path = (link[0] == '/' ? link : Joined(reached, link)) + rest.substr(end);
    }
    return {};
}

}  // namespace

bool IsInsideFolder(const std::string& name, const std::string& folder)
{
    // The system reads a name up to its first NUL: what it would open is not the name checked here.
    if (name.find('\0') != std::string::npos || folder.find('\0') != std::string::npos) return false;
    const std::string n = ResolveName(name);
    const std::string f = ResolveName(folder);
    if (n.empty() || f.empty() || HasParentStep(n) || HasParentStep(f)) return false;
    const std::string reachedName = ReachedPath(n);
    const std::string reachedFolder = ReachedPath(f);
    if (reachedName.empty() || reachedFolder.empty()) return false;
    const std::string realName = Tidied(reachedName);
    const std::string realFolder = Tidied(reachedFolder);
    if (realName == realFolder) return true;
    const std::string prefix = realFolder == "/" ? realFolder : realFolder + "/";
    return realName.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace pf
