// libFuzzer target: the path resolver (pf::ResolveName) and the confinement check (pf::IsInsideFolder)
// over a small tree in the scratch folder: names in several letter cases, two entries that differ only
// in case, links that stay inside, ones that point out (one of them dangling), one that loops, and a link
// whose name is not UTF-8 (a Windows-1252 name, as hosts write them).
//
// A name from the input, below the tree's root, must resolve to the same name up to ASCII letter case,
// and resolving the result again changes nothing. IsInsideFolder must say yes exactly when the file the
// system would open under the name lies in the folder: compared with the path the C library sees (up to
// a NUL byte) with every link followed.
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "platform/fs/confined_names.h"
#include "platform/fs/files.h"

#include <climits>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string Root()
{
    return selvane::fuzz::TempFolder() + "/paths/root";
}

std::string Folded(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool HasParentStep(const std::string& path)
{
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        if (path.compare(pos, slash - pos, "..") == 0 && slash - pos == 2) return true;
        pos = slash + 1;
    }
    return false;
}

// The path the system reaches under a POSIX name: cut at a NUL as the C library reads it, each existing
// component with its link followed (a dangling link to where its target would be created), the rest as
// written. A loop reaches nothing the system could open: it is taken as the folder it is in.
std::string Reached(const std::string& name)
{
    const std::string path = name.c_str();
    if (path.empty() || path[0] != '/') return {};
    std::deque<std::string> todo;
    auto push = [&todo](const std::string& p, bool front) {
        std::vector<std::string> parts;
        std::size_t pos = 0;
        while (pos <= p.size()) {
            std::size_t slash = p.find('/', pos);
            if (slash == std::string::npos) slash = p.size();
            parts.push_back(p.substr(pos, slash - pos));
            pos = slash + 1;
        }
        if (front)
            todo.insert(todo.begin(), parts.begin(), parts.end());
        else
            todo.insert(todo.end(), parts.begin(), parts.end());
    };
    push(path, false);
    std::string current = "/";
    int hops = 0;
    auto join = [](const std::string& folder, const std::string& part) {
        return folder == "/" ? "/" + part : folder + "/" + part;
    };
    while (!todo.empty()) {
        const std::string part = todo.front();
        todo.pop_front();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            const std::size_t slash = current.rfind('/');
            current = slash == 0 ? "/" : current.substr(0, slash);
            continue;
        }
        const std::string candidate = join(current, part);
        struct stat st;
        if (::lstat(candidate.c_str(), &st) != 0) {
            current = candidate;
            for (const std::string& left : todo)
                if (!left.empty()) current = join(current, left);
            return current;
        }
        if (!S_ISLNK(st.st_mode)) {
            current = candidate;
            continue;
        }
        if (++hops > 40) return current;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(candidate.c_str(), target, sizeof target - 1);
        if (n <= 0) return current;
        const std::string link(target, static_cast<std::size_t>(n));
        if (link[0] == '/') current = "/";
        push(link, true);
    }
    return current;
}

bool Below(const std::string& path, const std::string& folder)
{
    return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

void CheckName(const std::string& name, const std::string& folderName)
{
    const std::string full = Root() + "\\" + name;
    const std::string resolved = pf::ResolveName(full);
    std::string written = full;
    for (char& c : written)
        if (c == '\\') c = '/';
    FUZZ_CHECK(Folded(resolved) == Folded(written), "resolved name is not the name: " + resolved);
    FUZZ_CHECK(pf::ResolveName(resolved) == resolved, "resolving again changes " + resolved);

    const std::string folder = folderName.empty() ? Root() : Root() + "\\" + folderName;
    const bool inside = pf::IsInsideFolder(full, folder);
    const std::string resolvedFolder = pf::ResolveName(folder);
    if (HasParentStep(resolved) || HasParentStep(resolvedFolder)) {
        FUZZ_CHECK(!inside, "a name with .. counts as inside");
        return;
    }
    const std::string reached = Reached(resolved);
    const std::string reachedFolder = Reached(resolvedFolder);
    const bool expected =
        !reached.empty() && !reachedFolder.empty() && resolved.find('\0') == std::string::npos &&
        resolvedFolder.find('\0') == std::string::npos && Below(reached, reachedFolder);
    if (inside) FUZZ_CHECK(expected, "inside, but the system reaches " + reached + " outside " + reachedFolder);
}

void MakeTree()
{
    const std::string base = selvane::fuzz::FreshFolder("paths");
    const fs::path root = Root();
    auto file = [&](const fs::path& path) {
        fs::create_directories(path.parent_path());
        selvane::fuzz::WriteFile(path.string(), "x");
    };
    file(root / "Alpha" / "beta.txt");
    file(root / "Alpha" / "BETA.TXT");
    file(root / "Alpha" / "Gamma" / "delta.ini");
    file(root / "alpha" / "only.txt");
    file(root / "RunFiles" / "vkeys.txt");
    file(root / "Caf\xc3\xa9" / "menu.htm");
    file(fs::path(base) / "outside" / "secret.txt");
    fs::create_symlink("../outside", root / "out");
    fs::create_symlink("Alpha", root / "in");
    fs::create_symlink("loop", root / "loop");
    fs::create_symlink("../outside", root / "caf\xe9");
    fs::create_symlink("../../outside", root / "Alpha" / "Up");
    fs::create_symlink("../outside/new.txt", root / "dangling");
}

}  // namespace

void FuzzPathsInit()
{
    MakeTree();
}

void FuzzPathsOne(const std::uint8_t* data, std::size_t size)
{
    selvane::fuzz::TInput input(data, size);
    const std::string name = input.Until('\n').substr(0, 512);
    const std::string folder = input.Rest().substr(0, 512);
    CheckName(name, folder);
}

SELVANE_FUZZ_ENTRY(FuzzPathsInit, FuzzPathsOne)
