// Windows-style ini files, as the program's users keep them: written on Windows, edited by hand
// while the program runs.
//
// Reading
//  - Lines end with CR LF, LF or CR. "[Name]" starts a section (blanks around the line ignored; the
//    name is the text between '[' and the first ']', trimmed). Lines starting with ';' are comments.
//    Inside a section, "key=value": the key is the text before the first '=', the value the text
//    after it, both trimmed of blanks and tabs; a value of two bytes or more enclosed in the same
//    quote character (" or ') loses the quotes. Other lines, and lines before the first section,
//    are ignored. Bytes 0x80-0xFF pass through unchanged; a leading UTF-8 byte-order mark is skipped.
//  - Section and key names compare ignoring ASCII letter case. A section that appears more than once:
//    keys are looked up in its first occurrence only (the Windows rule). A key that appears more than
//    once in a section: the first one wins; ReadSection lists it once.
//  - Every read sees the file as it is now. The parsed content is reused while the file's identity
//    (path, device, inode, size, modification and change times to the nanosecond) is unchanged; an
//    editor that saves a new file gets a new inode, one that rewrites in place moves the times.
//    Timestamps move in ticks (a few milliseconds on Linux, two seconds on FAT), so a same-size
//    in-place rewrite within the tick of the previous version would keep the identity. Therefore a
//    file modified less than two seconds before it was read is not trusted: its bytes are read again
//    and compared at each access (cheap: ini files are small) until it is older than that.
//    What can still go unseen: two same-size rewrites within one timestamp tick that both put the
//    modification time back to the same old value (as "cp -p" does), with a read in between.
//
// Writing
//  - Only what must change changes; every other byte stays as it was (comments, blank lines, other
//    keys' spelling and spacing, line endings). New lines use the file's line-ending style: CR LF when
//    the file has any CR LF, else LF when it has any LF, else CR when it has any CR; a new file or one
//    without line endings gets CR LF.
//  - An existing key's line becomes "key=value" with the key as spelled in the file. A missing key goes
//    after the last key line of its section (after the header when the section has no keys). A missing
//    section is appended at the end, after a blank line unless the file already ends with one.
//  - The file is replaced as one step: a temporary file beside it, then a rename (QSaveFile), so a
//    reader sees the old or the new file, never half of one; an existing file keeps its permission
//    bits and a symbolic link is written through. A folder where no file may be created (read-only)
//    but whose ini file is writable gets the file written in place instead. Writes fail (return
//    false, file untouched) when the folder is missing, the name is not a readable regular file, the
//    file cannot be written, or a name or value would not read back as written: an empty section or
//    key, a section holding ']', a key holding '=' or starting with '[' or ';', blanks around either
//    name, or CR/LF anywhere.
//
// Threads: the main thread and the initialisation thread use the same objects. Every operation holds
// the object's lock (its parsed content) and the lock of its file, which every object on that file
// shares; so a read never sees another thread's write half done, and two writes to one file never
// lose each other's change.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

class TIniFile
{
public:
    // Stores the program-style name (see fs/files.h); the file is not read until it is used.
    explicit TIniFile(std::string fileName);
    TIniFile(const TIniFile& other);
    TIniFile& operator=(const TIniFile& other);
    TIniFile(TIniFile&& other) noexcept;
    TIniFile& operator=(TIniFile&& other) noexcept;
    ~TIniFile();

    const std::string& FileName() const { return fileName_; }

    // Missing file, section or key give def; a key present with an empty value gives "".
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The value as a 32-bit integer: optional leading blanks, optional sign, then decimal digits or
    // hex digits after "$" or "0x". Hex up to FFFFFFFF is taken as the 32-bit pattern ($FFFFFFFF is
    // -1). Anything else, or a number out of range, gives def.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    std::vector<std::string> ReadSection(const std::string& section) const;  // key names, file order
    std::vector<std::string> ReadSections() const;                           // section names, each once
    // "key=value" lines in file order, the values as ReadString gives them.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;

    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& key, int value);
    // Removes every line of the key in the section's first occurrence (so the key reads as missing
    // afterwards). True when the key is gone, also when it was never there.
    bool DeleteKey(const std::string& section, const std::string& key);
    // Removes every occurrence of the section, from its header to the next section's header.
    // True when the section is gone, also when it was never there.
    bool EraseSection(const std::string& section);

private:
    struct Snapshot;
    struct TOperation;
    // The content of the file at `path` (the resolved name) as it is now; the caller holds a TOperation.
    const Snapshot& Current(const std::string& path) const;
    bool Replace(const std::string& path, const std::string& bytes);

    std::string fileName_;
    mutable std::unique_ptr<Snapshot> snapshot_;
    mutable std::mutex guard_;  // snapshot_
};

}  // namespace pf
