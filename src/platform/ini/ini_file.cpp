#include "platform/ini/ini_file.h"

#include "platform/fs/files.h"
#include "platform/text/strings.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

// FAT keeps modification times to two seconds, the coarsest of the file systems the users' files
// may sit on; a file younger than this may change without its timestamps showing it.
constexpr time_t kUntrustedAgeSeconds = 2;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string TrimBlanks(const std::string& s, size_t begin, size_t end)
{
    while (begin < end && IsBlank(s[begin]))
        ++begin;
    while (end > begin && IsBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// The first `c` in [from, to), or `to`; never looks past the line.
size_t FindInLine(const std::string& s, char c, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        if (s[i] == c) return i;
    }
    return to;
}

std::string Folded(const std::string& s)
{
    std::string out = s;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string Unquoted(std::string value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

struct IniLine
{
    size_t begin = 0;  // first byte of the line
    size_t end = 0;    // first byte of its line ending (or of the file's end)
    size_t next = 0;   // first byte of the next line
    bool blank = false;
};

struct IniKey
{
    std::string name;  // as spelled in the file
    std::string folded;
    std::string value;  // as read: trimmed and unquoted
    size_t line = 0;
};

struct IniSection
{
    std::string name;
    std::string folded;
    size_t header = 0;   // line index of "[name]"
    size_t endLine = 0;  // line index of the next section header, or the number of lines
    std::vector<IniKey> keys;
};

bool Later(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool ReadOpenFile(int fd, std::string& out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

// The line ending new lines get, following the file's own habit.
std::string LineEndingOf(const std::string& bytes)
{
    if (bytes.find("\r\n") != std::string::npos) return "\r\n";
    if (bytes.find('\n') != std::string::npos) return "\n";
    if (bytes.find('\r') != std::string::npos) return "\r";
    return "\r\n";
}

bool HasLineBreak(const std::string& s)
{
    return s.find_first_of("\r\n") != std::string::npos;
}

bool IsTrimmed(const std::string& s)
{
    return !s.empty() && !IsBlank(s.front()) && !IsBlank(s.back());
}

bool IsWritableSection(const std::string& section)
{
    return IsTrimmed(section) && !HasLineBreak(section) && section.find(']') == std::string::npos;
}

bool IsWritableKey(const std::string& key)
{
    return IsTrimmed(key) && !HasLineBreak(key) && key.find('=') == std::string::npos && key.front() != '[' &&
           key.front() != ';';
}

// The lock of one file, shared by every object on it (the configuration object and the settings
// editors' own objects name the same file). Keyed by the resolved path without letter case, as the
// program's names are. A program uses a handful of ini files: the table only grows.
std::mutex& FileLock(const std::string& path)
{
    static std::mutex tableGuard;
    static std::map<std::string, std::unique_ptr<std::mutex>> locks;
    const std::lock_guard<std::mutex> hold(tableGuard);
    std::unique_ptr<std::mutex>& lock = locks[Folded(path)];
    if (!lock) lock = std::make_unique<std::mutex>();
    return *lock;
}

// Replaces the file at the resolved path with bytes. QSaveFile writes a temporary file beside it and
// renames it over the old one; where the folder lets no file be created, it writes the file in place.
bool ReplaceFile(const std::string& target, const std::string& bytes)
{
    namespace fs = std::filesystem;
    try {
        if (target.empty() || target.back() == '/') return false;
        std::error_code ec;
        fs::path file(target);
        // A link is written through: what it points at is replaced, the link stays.
        if (fs::is_symlink(fs::symlink_status(file, ec))) {
            file = fs::weakly_canonical(file, ec);
            if (ec) return false;
        }
        const fs::file_status status = fs::status(file, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) return false;
        if (!fs::is_directory(file.has_parent_path() ? file.parent_path() : fs::path("."), ec)) return false;

        QSaveFile saved(QFile::decodeName(QByteArray::fromStdString(file.string())));
        saved.setDirectWriteFallback(true);
        if (!saved.open(QIODevice::WriteOnly)) return false;
        const qint64 size = static_cast<qint64>(bytes.size());
        if (saved.write(bytes.data(), size) != size) {
            saved.cancelWriting();
            saved.commit();
            return false;
        }
        return saved.commit();
    } catch (...) {
        return false;
    }
}

}  // namespace

struct TIniFile::TOperation
{
    explicit TOperation(const TIniFile& ini)
        : own(ini.guard_), path(ResolveName(ini.fileName_)), file(FileLock(path))
    {
    }
    const std::lock_guard<std::mutex> own;
    const std::string path;
    const std::lock_guard<std::mutex> file;
};

struct TIniFile::Snapshot
{
    enum class State { Missing, Readable, Unreadable };
    State state = State::Missing;

    // The identity of the file the content was read from.
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool untrusted = false;  // modified too recently for its timestamps to reveal an in-place rewrite

    std::string bytes;
    std::vector<IniLine> lines;
    std::vector<IniSection> sections;

    void Clear(State newState)
    {
        state = newState;
        path.clear();
        bytes.clear();
        lines.clear();
        sections.clear();
        untrusted = false;
    }

    bool SameIdentity(const std::string& otherPath, const struct stat& st) const
    {
        return path == otherPath && device == st.st_dev && inode == st.st_ino && size == st.st_size &&
               SameTime(modified, st.st_mtim) && SameTime(changed, st.st_ctim);
    }

    void Remember(const std::string& fromPath, const struct stat& st, const timespec& readStart)
    {
        path = fromPath;
        device = st.st_dev;
        inode = st.st_ino;
        size = st.st_size;
        modified = st.st_mtim;
        changed = st.st_ctim;
        // Only the modification time decides: the change time is "now" after every touch, so going by
        // it would re-read files whose content is long settled. The change time still takes part in
        // SameIdentity, which catches a rewrite that puts the modification time back.
        timespec trustedFrom = readStart;
        trustedFrom.tv_sec -= kUntrustedAgeSeconds;
        untrusted = !Later(trustedFrom, modified);
    }

    void Parse()
    {
        lines.clear();
        sections.clear();
        size_t pos = 0;
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            pos = 3;  // the mark stays in the file, outside every line
        while (pos < bytes.size()) {
            IniLine line;
            line.begin = pos;
            size_t end = pos;
            while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
                ++end;
            line.end = end;
            if (end < bytes.size())
                line.next = (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
                                ? end + 2
                                : end + 1;
            else
                line.next = end;
            pos = line.next;
            ClassifyLine(line);
        }
        if (!sections.empty()) sections.back().endLine = lines.size();
    }

    void ClassifyLine(IniLine& line)
    {
        const size_t index = lines.size();
        size_t begin = line.begin;
        size_t end = line.end;
        while (begin < end && IsBlank(bytes[begin]))
            ++begin;
        while (end > begin && IsBlank(bytes[end - 1]))
            --end;
        line.blank = begin == end;
        lines.push_back(line);
        if (line.blank || bytes[begin] == ';') return;
        if (bytes[begin] == '[') {
            const size_t close = FindInLine(bytes, ']', begin + 1, end);
            if (!sections.empty()) sections.back().endLine = index;
            IniSection section;
            section.name = TrimBlanks(bytes, begin + 1, close);
            section.folded = Folded(section.name);
            section.header = index;
            sections.push_back(std::move(section));
            return;
        }
        if (sections.empty()) return;
        const size_t equals = FindInLine(bytes, '=', begin, end);
        if (equals == end) return;
        IniKey key;
        key.name = TrimBlanks(bytes, begin, equals);
        if (key.name.empty()) return;
        key.folded = Folded(key.name);
        key.value = Unquoted(TrimBlanks(bytes, equals + 1, end));
        key.line = index;
        sections.back().keys.push_back(std::move(key));
    }

    const IniSection* FindSection(const std::string& name) const
    {
        const std::string folded = Folded(name);
        for (const IniSection& section : sections) {
            if (section.folded == folded) return &section;
        }
        return nullptr;
    }

    const IniKey* FindKey(const std::string& sectionName, const std::string& keyName) const
    {
        const IniSection* section = FindSection(sectionName);
        if (section == nullptr) return nullptr;
        const std::string folded = Folded(keyName);
        for (const IniKey& key : section->keys) {
            if (key.folded == folded) return &key;
        }
        return nullptr;
    }

    // The first occurrence of each key of the section, in file order: what reads see.
    std::vector<const IniKey*> DistinctKeys(const IniSection& section) const
    {
        std::vector<const IniKey*> keys;
        std::unordered_set<std::string_view> seen;
        for (const IniKey& key : section.keys) {
            if (seen.insert(key.folded).second) keys.push_back(&key);
        }
        return keys;
    }

    // The offset where line `index` starts; the file's end for the line after the last.
    size_t StartOfLine(size_t index) const
    {
        return index < lines.size() ? lines[index].begin : bytes.size();
    }
};

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

TIniFile::TIniFile(const TIniFile& other) : fileName_(other.fileName_) {}

TIniFile& TIniFile::operator=(const TIniFile& other)
{
    if (this != &other) {
        fileName_ = other.fileName_;
        snapshot_.reset();
    }
    return *this;
}

// Moving hands over the name and the parsed content; each object keeps its own lock.
TIniFile::TIniFile(TIniFile&& other) noexcept
    : fileName_(std::move(other.fileName_)), snapshot_(std::move(other.snapshot_))
{
}

TIniFile& TIniFile::operator=(TIniFile&& other) noexcept
{
    if (this != &other) {
        fileName_ = std::move(other.fileName_);
        snapshot_ = std::move(other.snapshot_);
    }
    return *this;
}

TIniFile::~TIniFile() = default;

const TIniFile::Snapshot& TIniFile::Current(const std::string& path) const
{
    if (!snapshot_) snapshot_ = std::make_unique<Snapshot>();
    Snapshot& snap = *snapshot_;
    using State = Snapshot::State;

    struct stat st;
    if (path.empty()) {
        snap.Clear(State::Missing);
        return snap;
    }
    if (::stat(path.c_str(), &st) != 0) {
        snap.Clear((errno == ENOENT || errno == ENOTDIR) ? State::Missing : State::Unreadable);
        return snap;
    }
    if (!S_ISREG(st.st_mode)) {
        snap.Clear(State::Unreadable);
        return snap;
    }
    if (snap.state == State::Readable && !snap.untrusted && snap.SameIdentity(path, st)) return snap;

    // The clock is read before the file, so any later change gets a timestamp at or after it.
    timespec readStart{};
    ::clock_gettime(CLOCK_REALTIME, &readStart);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        snap.Clear(State::Unreadable);
        return snap;
    }
    std::string bytes;
    bool ok = false;
    try {
        ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadOpenFile(fd, bytes);
    } catch (...) {
        ok = false;
    }
    ::close(fd);
    if (!ok) {
        snap.Clear(State::Unreadable);
        return snap;
    }
    const bool unchanged = snap.state == State::Readable && bytes == snap.bytes;
    snap.state = State::Readable;
    snap.Remember(path, st, readStart);
    if (!unchanged) {
        snap.bytes = std::move(bytes);
        snap.Parse();
    }
    return snap;
}

bool TIniFile::Replace(const std::string& path, const std::string& bytes)
{
    const bool ok = ReplaceFile(path, bytes);
    if (snapshot_) snapshot_->Clear(Snapshot::State::Missing);  // read afresh next time, whatever happened
    return ok;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const
{
    const TOperation op(*this);
    const IniKey* found = Current(op.path).FindKey(section, key);
    return found != nullptr ? found->value : def;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    const TOperation op(*this);
    const IniKey* found = Current(op.path).FindKey(section, key);
    int value = def;
    if (found == nullptr || !TryStrToInt(found->value, value)) return def;
    return value;
}

bool TIniFile::SectionExists(const std::string& section) const
{
    const TOperation op(*this);
    return Current(op.path).FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    const TOperation op(*this);
    return Current(op.path).FindKey(section, key) != nullptr;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& section) const
{
    std::vector<std::string> names;
    const TOperation op(*this);
    const Snapshot& snap = Current(op.path);
    if (const IniSection* found = snap.FindSection(section)) {
        for (const IniKey* key : snap.DistinctKeys(*found))
            names.push_back(key->name);
    }
    return names;
}

std::vector<std::string> TIniFile::ReadSections() const
{
    std::vector<std::string> names;
    const TOperation op(*this);
    const Snapshot& snap = Current(op.path);
    for (const IniSection& section : snap.sections) {
        if (snap.FindSection(section.name) == &section) names.push_back(section.name);
    }
    return names;
}

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const
{
    std::vector<std::string> lines;
    const TOperation op(*this);
    const Snapshot& snap = Current(op.path);
    if (const IniSection* found = snap.FindSection(section)) {
        for (const IniKey* key : snap.DistinctKeys(*found))
            lines.push_back(key->name + "=" + key->value);
    }
    return lines;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (!IsWritableSection(section) || !IsWritableKey(key) || HasLineBreak(value)) return false;
    const TOperation op(*this);
    const Snapshot& snap = Current(op.path);
    if (snap.state == Snapshot::State::Unreadable) return false;
    const std::string& old = snap.bytes;
    const std::string eol = LineEndingOf(old);
    std::string updated;

    if (const IniSection* found = snap.FindSection(section)) {
        if (const IniKey* existing = snap.FindKey(section, key)) {
            // The key's line is replaced; its line ending and everything around it stay.
            const IniLine& line = snap.lines[existing->line];
            updated = old.substr(0, line.begin) + existing->name + "=" + value + old.substr(line.end);
        } else {
            // After the section's last key, so blank lines and comments before the next section stay
            // where they are.
            const size_t anchor = found->keys.empty() ? found->header : found->keys.back().line;
            const IniLine& line = snap.lines[anchor];
            if (line.next == line.end)  // the last line of a file without a final line ending
                updated = old.substr(0, line.end) + eol + key + "=" + value + old.substr(line.end);
            else
                updated = old.substr(0, line.next) + key + "=" + value + eol + old.substr(line.next);
        }
    } else {
        updated = old;
        if (!snap.lines.empty()) {
            const IniLine& last = snap.lines.back();
            if (last.next == last.end) updated += eol;
            if (!last.blank) updated += eol;
        }
        updated += "[" + section + "]" + eol + key + "=" + value + eol;
    }
    if (snap.state == Snapshot::State::Readable && updated == old) return true;
    return Replace(op.path, updated);
}

bool TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool TIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    const TOperation op(*this);
    const Snapshot& snap = Current(op.path);
    if (snap.state == Snapshot::State::Unreadable) return false;
    const IniSection* found = snap.FindSection(section);
    if (found == nullptr) return true;
    const std::string folded = Folded(key);
    std::string updated;
    size_t copied = 0;
    bool any = false;
    for (const IniKey& entry : found->keys) {
        if (entry.folded != folded) continue;
        const IniLine& line = snap.lines[entry.line];
        updated.append(snap.bytes, copied, line.begin - copied);
        copied = line.next;
        any = true;
    }
    if (!any) return true;
    updated.append(snap.bytes, copied, std::string::npos);
    return Replace(op.path, updated);
}

bool TIniFile::EraseSection(const std::string& section)
{
    const TOperation op(*this);
    const Snapshot& snap = Current(op.path);
    if (snap.state == Snapshot::State::Unreadable) return false;
    const std::string folded = Folded(section);
    std::string updated;
    size_t copied = 0;
    bool any = false;
    for (const IniSection& entry : snap.sections) {
        if (entry.folded != folded) continue;
        const size_t begin = snap.StartOfLine(entry.header);
        updated.append(snap.bytes, copied, begin - copied);
        copied = snap.StartOfLine(entry.endLine);
        any = true;
    }
    if (!any) return true;
    updated.append(snap.bytes, copied, std::string::npos);
    return Replace(op.path, updated);
}

}  // namespace pf
