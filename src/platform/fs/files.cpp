/*
 * Turns Windows-style names into POSIX paths and does the program's file work on them. The
 * operations that touch the disk pass their names through ResolveName first, which swaps the
 * separators and looks up existing entries without regard to ASCII case; the Extract, Change and
 * TrailingPathDelimiter helpers work on the text alone and keep its separators. Whole-file writes
 * go to a temporary sibling that is then renamed over the target, so both must lie in the same
 * folder. Failures come back as return values or an error code, and the only state kept between
 * calls is the counter for temporary names.
 */
#include "platform/fs/files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Testing b for its end before comparing keeps the index inside b when a is longer; the final test
// rejects a b that is longer than a.
bool EqualIgnoringAsciiCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == '\0' || AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return b[i] == '\0';
}

// A component without letters, such as "123", has no other spelling in case, so ResolveName can
// skip reading the folder for it.
bool HasAsciiLetter(const std::string& s)
{
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool HasDrivePrefix(const std::string& name)
{
    return name.size() >= 2 && name[1] == ':' &&
           ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// The entry of `dir` equal to `component` ignoring ASCII case; the lowest in byte order when the
// folder holds several (a case-sensitive file system allows "Keys" and "KEYS" side by side).
bool FindEntryIgnoringCase(const std::string& dir, const std::string& component, std::string& found)
{
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return false;
    bool any = false;
    while (const dirent* entry = ::readdir(d)) {
        if (!EqualIgnoringAsciiCase(component, entry->d_name)) continue;
        // The order in which readdir returns entries is unspecified, so taking the lowest name
        // makes the result repeatable: of "Keys" and "KEYS", "KEYS" wins.
        if (!any || found.compare(entry->d_name) > 0) found = entry->d_name;
        any = true;
    }
    ::closedir(d);
    return any;
}

// Follows symbolic links, so a link whose target is missing counts as absent here, whereas the
// callers that use lstat still see the link.
bool StatPath(const std::string& path, struct stat& st)
{
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The folder part of a POSIX path, for creating a sibling: "." for a bare name, "/" at the root.
std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// For "/etc/a.ini" this gives "/etc/.a.ini.tmp", then process id, counter and nanoseconds joined
// by dashes. The process id separates programs and the atomic counter separates threads; the
// caller still has to create the file exclusively.
std::string TempNameBeside(const std::string& path)
{
    static std::atomic<unsigned> counter{0};
    const size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // Leave room for the decoration below within the 255-byte limit of a name.
    if (base.size() > 200) base.resize(200);
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // With a ten-digit process id and counter the name is at most 1 + 200 + 4 + 10 + 1 + 10 + 1 +
    // 9 = 236 bytes.
    const std::string suffix = ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                               std::to_string(now.tv_nsec);
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + "." + base + suffix;
}

// write may take fewer bytes than asked: if it takes 6 of 10, the next round starts at offset 6
// with 4 left. An interrupted call is repeated; another error leaves the file partly written for
// the caller to remove.
bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// Walks the path component by component, with out holding the part already resolved. If the disk
// has "data/keys.txt", "Data\KEYS.TXT" becomes "data/keys.txt"; if "data" has no such entry, the
// result is "data/KEYS.TXT", ready for creating the file. An empty name stays empty, and a
// trailing separator is kept.
std::string ResolveName(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // Drive names get their slashes changed but are never looked up on disk.
    if (HasDrivePrefix(path)) return path;

    std::string out;
    out.reserve(path.size());
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool resolving = true;
    // The bound includes path.size() so that a last component is handled like the others; after a
    // closing slash it is empty and adds nothing.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string component = path.substr(pos, slash - pos);
        if (resolving && !component.empty() && component != "." && component != "..") {
            struct stat st;
            const std::string candidate = out + component;
            // An exact match wins without a folder scan, and lstat lets a dangling link count as
            // an existing entry. Once a component cannot be found, nothing below it can be looked
            // up either.
            if (::lstat(candidate.c_str(), &st) != 0) {
                std::string found;
                if (errno == ENOENT && HasAsciiLetter(component) &&
                    FindEntryIgnoringCase(out.empty() ? std::string(".") : out, component, found))
                    component = found;
                else
                    resolving = false;  // the rest is kept as written
            }
        }
        out += component;
        if (slash < path.size()) out += '/';
        pos = slash + 1;
    }
    return out;
}

bool FileExists(const std::string& name)
{
    struct stat st;
    return StatPath(ResolveName(name), st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& name)
{
    struct stat st;
    return StatPath(ResolveName(name), st) && S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& name)
{
    const std::string path = ResolveName(name);
    struct stat st;
    // lstat makes a symbolic link count as itself: the link is removed and its target stays, even
    // when the target is a directory.
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(path.c_str()) == 0;
}

bool CopyFile(const std::string& src, const std::string& dst, bool failIfExists)
{
    try {
        const std::string from = ResolveName(src);
        const std::string to = ResolveName(dst);
        struct stat st;
        if (!StatPath(from, st) || !S_ISREG(st.st_mode) || to.empty()) return false;
        struct stat target;
        if (StatPath(to, target)) {
            if (failIfExists || !S_ISREG(target.st_mode)) return false;
            // Equal device and inode mean that both names reach one file, perhaps through a link,
            // and copying it onto itself is refused.
            if (target.st_dev == st.st_dev && target.st_ino == st.st_ino) return false;
        }
        std::error_code ec;
        // With none, copy_file itself reports an existing target as an error, which backs up the
        // check above.
        const auto options = failIfExists ? std::filesystem::copy_options::none
                                          : std::filesystem::copy_options::overwrite_existing;
        return std::filesystem::copy_file(from, to, options, ec) && !ec;
    } catch (...) {
        return false;
    }
}

bool RenameFile(const std::string& oldName, const std::string& newName)
{
    const std::string from = ResolveName(oldName);
    std::string to = ResolveName(newName);
    struct stat source;
    if (to.empty() || from.empty() || ::lstat(from.c_str(), &source) != 0) return false;
    struct stat target;
    if (::lstat(to.c_str(), &target) == 0) {
        // rename would silently replace another existing file, so a target that is not the source
        // itself is refused.
        if (target.st_dev != source.st_dev || target.st_ino != source.st_ino) return false;
        // The same file under other letters: a change of letter case only, to the name as written.
        std::string written = ExtractFileName(newName);
        if (written.empty()) return false;
        // ResolveName has turned the new name back into the old spelling: renaming "KEYS.TXT" to
        // "keys.txt" gives "KEYS.TXT" for both. Resolving only the folder part and appending the
        // name as written keeps the new letters.
        to = ResolveName(ExtractFilePath(newName)) + written;
        if (to == from) return true;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Makes one level only: a missing parent or an existing entry gives false, unlike
// ForceDirectories.
bool CreateDir(const std::string& name)
{
    const std::string path = ResolveName(ExcludeTrailingPathDelimiter(name));
    return !path.empty() && ::mkdir(path.c_str(), 0777) == 0;
}

bool ForceDirectories(const std::string& name)
{
    try {
        const std::string path = ResolveName(ExcludeTrailingPathDelimiter(name));
        if (path.empty()) return false;
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        struct stat st;
        // The final state decides, not ec, so a folder that already existed counts as success.
        return StatPath(path, st) && S_ISDIR(st.st_mode);
    } catch (...) {
        return false;
    }
}

// An empty file gives 0, so -1 is left to mean that there is no regular file to measure.
long long FileSize(const std::string& name)
{
    struct stat st;
    if (!StatPath(ResolveName(name), st) || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}

bool ReadFileBytes(const std::string& name, std::string& out, int* errorCode)
{
    out.clear();
    int error = 0;
    const std::string path = ResolveName(name);
    const int fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path.empty() ? ENOENT : errno;
    } else {
        struct stat st;
        // Checking the open descriptor judges the very file that will be read, even if the name is
        // replaced meanwhile. The check is needed because a directory can be opened read-only too.
        if (::fstat(fd, &st) != 0) {
            error = errno;
        } else if (!S_ISREG(st.st_mode)) {
            error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        } else {
            try {
                // The size only serves to reserve memory; reading goes on to the end of the file,
                // so one that grows meanwhile is still taken in.
                out.reserve(static_cast<size_t>(st.st_size));
                char buffer[65536];
                for (;;) {
                    const ssize_t n = ::read(fd, buffer, sizeof buffer);
                    if (n < 0 && errno == EINTR) continue;
                    if (n < 0) error = errno;
                    if (n <= 0) break;
                    out.append(buffer, static_cast<size_t>(n));
                }
            } catch (...) {
                error = ENOMEM;
            }
        }
        ::close(fd);
    }
    // Bytes read before an error are dropped, so a failed read never passes for a short file.
    if (error != 0) out.clear();
    if (errorCode) *errorCode = error;
    return error == 0;
}

bool WriteFileBytes(const std::string& name, const std::string& data)
{
    try {
        std::string target = ResolveName(name);
        if (target.empty() || target.back() == '/') return false;
        struct stat link;
        if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            // Replace what the link points at, not the link itself.
            std::error_code ec;
            const std::filesystem::path real = std::filesystem::weakly_canonical(target, ec);
            if (ec) return false;
            target = real.string();
        }
        struct stat existing;
        const bool exists = StatPath(target, existing);
        if (exists && !S_ISREG(existing.st_mode)) return false;
        struct stat folder;
        if (!StatPath(ParentFolder(target), folder) || !S_ISDIR(folder.st_mode)) return false;

        std::string temp;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = TempNameBeside(target);
            // O_EXCL refuses a name already in use; EEXIST leads to a fresh name, at most 100
            // times, while other errors end the write at once.
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) return false;
        }
        if (fd < 0) return false;
        bool ok = WriteAll(fd, data);
        // The umask trims the mode given to open but not that of fchmod, so a replaced file keeps
        // its permission bits. A new file keeps what the umask left.
        if (ok && exists) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
        // No fsync: the rename is what keeps readers from seeing half a file, and the program's
        // files are small settings written now and then, not a database.
        ok = (::close(fd) == 0) && ok;
        // Reached with ok set only after every byte was written and close reported no error; until
        // then the old contents stay under the target's name.
        if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
        if (!ok) ::unlink(temp.c_str());
        return ok;
    } catch (...) {
        return false;
    }
}

std::string ExtractFilePath(const std::string& name)
{
    const size_t sep = name.find_last_of("\\/");
    return sep == std::string::npos ? std::string() : name.substr(0, sep + 1);
}

std::string ExtractFileName(const std::string& name)
{
    const size_t sep = name.find_last_of("\\/");
    return sep == std::string::npos ? name : name.substr(sep + 1);
}

// The dot is part of the result, and a dot in a folder name does not count: "a.b\c" gives an empty
// string.
std::string ExtractFileExt(const std::string& name)
{
    const size_t sep = name.find_last_of("\\/");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string();
    return name.substr(dot);
}

// ext must bring its own dot: "a.ini" with ".bak" gives "a.bak", with "bak" it gives "abak".
// Without an extension, ext is appended.
std::string ChangeFileExt(const std::string& name, const std::string& ext)
{
    const size_t sep = name.find_last_of("\\/");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return name + ext;
    return name.substr(0, dot) + ext;
}

std::string IncludeTrailingPathDelimiter(const std::string& name)
{
    if (!name.empty() && IsSeparator(name.back())) return name;
    const size_t sep = name.find_last_of("\\/");
    // Follows the last separator already in the name, so "a/b" becomes "a/b/" and "a\b" becomes
    // "a\b\".
    const char delimiter = sep == std::string::npos ? '\\' : name[sep];
    return name + delimiter;
}

// Takes off one separator at most, and leaves a name of a single character alone so that the root
// "/" survives.
std::string ExcludeTrailingPathDelimiter(const std::string& name)
{
    if (name.size() > 1 && IsSeparator(name.back())) return name.substr(0, name.size() - 1);
    return name;
}

}  // namespace pf
