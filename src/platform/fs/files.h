// Files under program-style names.
//
// The program was written for Windows: it builds names as strings with backslashes
// (AppDir() + "\\runfiles\\vkeys.txt"), and the files its users keep beside it were made on Windows,
// where names are case-insensitive. Every helper here takes such a name, resolves it with ResolveName
// and then works on the real POSIX path, so "RunFiles\\VKeys.TXT" finds "runfiles/vkeys.txt".
//
// None of these functions throws; failures give false, -1 or an empty string.
#pragma once

#include <string>

namespace pf {

// Turns a program-style name into a real POSIX path.
//  - Every '\' becomes '/'. A relative name stays relative (resolved against the current folder).
//  - Each component, from the root down, is matched against the real directory entries: the exact
//    name when it exists, otherwise an entry whose name is equal ignoring ASCII letter case (when
//    several entries qualify, which Linux allows, the lowest in byte order is taken, so the choice
//    does not depend on directory order).
//  - From the first component that does not exist at all, the rest is kept as written: a file about
//    to be created gets the real folders and the file name the program wrote.
//  - A drive prefix ("C:\\...") means nothing on Linux: such a name is returned as written after
//    the slash conversion, without any lookup.
// Nothing is cached (files come and go while the program runs). A component that matches exactly
// costs one lstat; only a component that does not costs a directory scan.
std::string ResolveName(const std::string& name);

bool FileExists(const std::string& name);       // a regular file (symbolic links followed)
bool DirectoryExists(const std::string& name);  // a directory (symbolic links followed)
bool DeleteFile(const std::string& name);       // files only; a directory is never removed
// Copies a regular file. With failIfExists an existing target makes it fail; otherwise the target
// is replaced. Copying a file onto itself fails.
bool CopyFile(const std::string& src, const std::string& dst, bool failIfExists);
// Renames (moves) a file or folder. Fails when the new name already exists, as on Windows, except
// when it is the same file under another letter case: then the letter case is changed.
bool RenameFile(const std::string& oldName, const std::string& newName);
bool CreateDir(const std::string& name);         // one level; fails when it already exists
bool ForceDirectories(const std::string& name);  // every missing level; true when the folder exists
long long FileSize(const std::string& name);     // bytes of a regular file, -1 when there is none

// Reads a whole regular file. On failure `out` is left empty and, when asked for, errorCode holds the
// system's error number (EISDIR for a folder, EINVAL for another kind of file); 0 on success.
bool ReadFileBytes(const std::string& name, std::string& out, int* errorCode = nullptr);
// Replaces the file's content as one step: the bytes go to a temporary file in the same folder,
// which is then renamed over the target, so a reader sees either the old or the new file, never
// half of one. An existing target keeps its permission bits; a symbolic link is written through.
// Fails (leaving the target untouched) when the folder is missing or the name is a directory.
bool WriteFileBytes(const std::string& name, const std::string& data);

// Name helpers: pure string work on program-style names, '\' and '/' both count as separators.
std::string ExtractFilePath(const std::string& name);  // up to and including the last separator
std::string ExtractFileName(const std::string& name);  // after the last separator
std::string ExtractFileExt(const std::string& name);   // ".txt"; "" when the file name has no dot
std::string ChangeFileExt(const std::string& name, const std::string& ext);  // ext with its dot, or ""
// Appends a separator unless there is one: the kind the name's last separator uses, '\' when the
// name has none.
std::string IncludeTrailingPathDelimiter(const std::string& name);
// Drops one trailing separator; a name that is only a separator (the root) is kept.
std::string ExcludeTrailingPathDelimiter(const std::string& name);

}  // namespace pf
