/*
 * Unpacks a zip archive in two passes over one open libzip handle, so the data tested is the data
 * written. OpenArchive turns the archive's directory into a list of TEntry with checked names, and
 * a bad name ends the work before any data is read. TestEntries then reads the files and throws
 * the bytes away; Extract goes on to a second reading that WriteEntry stores on disk. Both passes
 * share ReadEntry and differ only in the sink they give it. A position in the list doubles as the
 * entry's index in the archive, so the list must keep the archive's order without gaps.
 */
#include "platform/fs/unzip.h"

#include "platform/fs/files.h"

#include <zip.h>

#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pf {

namespace {

// zip_discard closes without writing anything back, which suits an archive opened read-only.
struct TArchiveCloser
{
    void operator()(zip_t* z) const { zip_discard(z); }
};
using TArchive = std::unique_ptr<zip_t, TArchiveCloser>;

// ReadEntry keeps its handle in a local, so an entry is closed before the archive that its caller
// still holds.
struct TEntryCloser
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using TEntryFile = std::unique_ptr<zip_file_t, TEntryCloser>;

// Holds no archive index: the entry's place in the vector is the index passed to libzip. Leaving
// an entry out or sorting the vector would pair names with the wrong data.
struct TEntry
{
    std::string Name;
    // Result of SafeEntryPath; it has no trailing separator, so Folder has to be worked out from
    // Name.
    std::string Path;  // below the destination
    bool Folder = false;
    // 0 when the archive gives no time; WriteEntry then leaves the new file with the time of
    // writing.
    time_t Time = 0;
};

// Starts from a fresh result, so Ok is false and both counters are 0, even when Extract fails
// after some files were written.
TUnzipResult Failure(std::string error)
{
    TUnzipResult r;
    r.Error = std::move(error);
    return r;
}

// For entries made on Unix the upper 16 bits of the external attributes hold the file mode.
// Attributes 0xA1FF0000 shifted by 16 give 0xA1FF, octal 0120777, which S_ISLNK accepts. For other
// systems those bits need not be a mode, hence the opsys test.
bool IsSymbolicLink(zip_t* z, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// Opens the archive and lists its entries with their checked names; the error names the first bad one.
TArchive OpenArchive(const std::string& zipName, std::vector<TEntry>& entries, std::string& error)
{
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's own records with each other and refuse to
    // open it when they disagree.
    TArchive z(zip_open(ResolveName(zipName).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!z) {
        // With no archive handle to ask, the text has to come from the bare code. The string
        // belongs to e, so it is copied into error before zip_error_fini releases it.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        error = std::string("cannot open the archive: ") + zip_error_strerror(&e);
        zip_error_fini(&e);
        return nullptr;
    }
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // libzip marks in st.valid which fields it filled in; a name is required, while a missing
        // time is tolerated below.
        if (zip_stat_index(z.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            error = "cannot read entry " + std::to_string(i);
            return nullptr;
        }
        TEntry entry;
        entry.Name = st.name;
        entry.Path = SafeEntryPath(entry.Name);
        // Tested on the stored name because SafeEntryPath drops the last separator: "docs\" gives
        // Path "docs" and Folder true.
        entry.Folder = !entry.Name.empty() && (entry.Name.back() == '/' || entry.Name.back() == '\\');
        entry.Time = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
        // Path is also empty when nothing remains after dropping components, so an entry named
        // "./" makes the whole archive fail just as "../x" does.
        if (entry.Path.empty() || IsSymbolicLink(z.get(), i)) {
            error = "refused entry name: " + entry.Name;
            return nullptr;
        }
        entries.push_back(std::move(entry));
    }
    return z;
}

// Reads an entry to its end, handing each piece to sink; libzip checks the checksum at the end.
template <class Sink> bool ReadEntry(zip_t* z, zip_uint64_t index, std::string& error, Sink&& sink)
{
    TEntryFile f(zip_fopen_index(z, index, 0));
    if (!f) {
        error = zip_strerror(z);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buffer, sizeof buffer);
        if (n < 0) {
            error = zip_file_strerror(f.get());
            return false;
        }
        // Only a read that returns 0 ends the loop. Stopping once the expected size had arrived
        // could miss the checksum error, which zip_fread reports at the end of the data.
        if (n == 0) break;
        if (!sink(buffer, static_cast<std::size_t>(n))) {
            error = "write failed";
            return false;
        }
    }
    return true;
}

// The sink accepts and ignores every piece, so only reading errors can occur here. The successful
// result, with its counters at 0, is the one Extract goes on to count in.
TUnzipResult TestEntries(zip_t* z, const std::vector<TEntry>& entries)
{
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Folder) continue;
        std::string error;
        if (!ReadEntry(z, i, error, [](const char*, std::size_t) { return true; }))
            return Failure("cannot read entry " + entries[i].Name + ": " + error);
    }
    TUnzipResult r;
    r.Ok = true;
    return r;
}

// Writes one entry beside its target and renames it over the target.
bool WriteEntry(zip_t* z, zip_uint64_t index, const TEntry& entry, const std::string& target,
                std::string& error)
{
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    // mkstemp overwrites the six X's in place, so temp then holds the real name.
    std::string temp = target + ".unzip-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + target;
        return false;
    }
    // The mask can be read only by setting it, so it is put back at once. mkstemp creates the file
    // for its owner alone; the usual mode is restored here, for example 0666 with mask 022 gives
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    ok = ok && ReadEntry(z, index, error, [fd](const char* data, std::size_t n) {
             while (n > 0) {
                 // write may take fewer bytes than offered, so the loop advances and offers the
                 // rest until n reaches 0.
                 const ssize_t w = write(fd, data, n);
                 if (w <= 0) return false;
                 data += w;
                 n -= static_cast<std::size_t>(w);
             }
             return true;
         });
    // close stands before "&& ok" so that the descriptor is closed after a failure too; an error
    // reported only at closing also fails the entry.
    ok = close(fd) == 0 && ok;
    // Set after the last write, which would otherwise move the modification time again. The two
    // equal values are the access and the modification time.
    if (ok && entry.Time > 0) {
        const timespec times[2] = {{entry.Time, 0}, {entry.Time, 0}};
        ok = utimensat(AT_FDCWD, temp.c_str(), times, 0) == 0;
    }
    // Renaming comes last, when content, mode and time are complete. It needs write permission on
    // the folder, not on the old file, which is how a read-only target can be replaced.
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    // Any failed step after mkstemp ends here, so no temporary file is left behind, and the reason
    // from ReadEntry, if there is one, is appended to the target's name.
    if (!ok) {
        unlink(temp.c_str());
        error = "cannot write " + target + (error.empty() ? "" : ": " + error);
    }
    return ok;
}

}  // namespace

// Splits the name at separators and joins the parts worth keeping: "a\.\b//c" becomes "a/b/c". A
// ".." is refused wherever it stands, so "x/../y" fails although it would stay inside the
// destination.
std::string SafeEntryPath(const std::string& name)
{
    std::string n = name;
    for (char& c : n)
        if (c == '\\') c = '/';
    // Runs after the slash conversion, so a name starting with a backslash, including a network
    // name, is caught as well.
    if (n.empty() || n.front() == '/') return std::string();
    if (n.size() >= 2 && std::isalpha(static_cast<unsigned char>(n[0])) && n[1] == ':') return std::string();
    std::string path;
    std::size_t start = 0;
    // The bound includes n.size() so that a name ending in a separator yields one last empty part,
    // which is ignored; start then becomes n.size() + 1 and the loop ends.
    while (start <= n.size()) {
        std::size_t end = n.find('/', start);
        if (end == std::string::npos) end = n.size();
        const std::string part = n.substr(start, end - start);
        if (part == "..") return std::string();
        if (!part.empty() && part != ".") path += (path.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return path;
}

TUnzipResult TUnzip::TestAll() const
{
    std::vector<TEntry> entries;
    std::string error;
    TArchive z = OpenArchive(ZipName, entries, error);
    if (!z) return Failure(error);
    return TestEntries(z.get(), entries);
}

// The steps are ordered so that bad names, damaged data and a missing destination are found before
// anything is written. A failure after that stops at once and leaves the files already unpacked in
// place.
TUnzipResult TUnzip::Extract() const
{
    std::vector<TEntry> entries;
    std::string error;
    TArchive z = OpenArchive(ZipName, entries, error);
    if (!z) return Failure(error);
    TUnzipResult result = TestEntries(z.get(), entries);
    if (!result.Ok) return result;

    const std::string dest = ResolveName(DestDir);
    if (!DirectoryExists(dest)) return Failure("no destination folder " + dest);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TEntry& entry = entries[i];
        if (entry.Folder) {
            if (Options.RecreateFolders && !ForceDirectories(dest + "/" + entry.Path))
                return Failure("cannot create folder " + entry.Path);
            continue;
        }
        std::string path = entry.Path;
        // Without folders "docs/a.txt" becomes "a.txt", so entries from different folders can meet
        // at one target. The later one then finds the earlier as an existing file and, under
        // OnlyIfNewer, replaces it only when its time is later.
        if (!Options.RecreateFolders) path = ExtractFileName(path);
        // Parent folders are made from the file's own path, since an archive need not contain
        // entries for its folders.
        const std::string folder = ExtractFilePath(path);
        if (!folder.empty() && !ForceDirectories(dest + "/" + folder))
            return Failure("cannot create folder " + folder);
        // Resolved once the folders exist, so an entry "README.TXT" finds and replaces an existing
        // "readme.txt" instead of adding a second file.
        const std::string target = ResolveName(dest + "/" + path);

        struct stat st;
        if (stat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) return Failure("a folder is in the way of " + entry.Name);
            // Read-only means no write bit for anyone: 0444 & 0222 is 0, while 0644 leaves 0200.
            const bool readOnly = (st.st_mode & 0222) == 0;
            // Equal times count as not newer, so a second run over unchanged files skips them. An
            // entry without a time has 0 and loses to any existing file dated 1970 or later.
            if ((Options.OnlyIfNewer && entry.Time <= st.st_mtime) ||
                (readOnly && !Options.ReplaceReadOnly)) {
                ++result.Skipped;
                continue;
            }
        }
        if (!WriteEntry(z.get(), i, entry, target, error)) return Failure(error);
        ++result.Written;
    }
    return result;
}

}  // namespace pf
