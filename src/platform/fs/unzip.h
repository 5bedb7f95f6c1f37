// Unpacking a zip archive into a folder, over libzip.
//
// An archive is first tested whole: every entry is read to its end (so its checksum is checked) and every
// name is checked; the test fails on the first bad entry and then nothing at all is unpacked. A name is
// refused when it could leave the destination: an absolute name, a drive letter, a ".." component, or an
// entry stored as a symbolic link. Names may use '\' as well as '/' (archives made on Windows) and find
// existing files and folders in any letter case, as every program-style name does (files.h).
//
// A file is written next to its target and then renamed over it, so a reader never sees half a file and a
// read-only target is replaced rather than written through; the written file takes the entry's time, so
// that unpacking the same archive again finds nothing newer.
#pragma once

#include <string>

namespace pf {

struct TUnzipOptions
{
    bool RecreateFolders = true;  // the stored folders are made below the destination; else names lose them
    bool ReplaceReadOnly = true;  // a read-only file in the way is replaced; else it is left as it is
    bool OnlyIfNewer = true;      // an existing file is replaced only by a newer one from the archive
};

struct TUnzipResult
{
    bool Ok = false;
    std::string Error;  // what went wrong, naming the entry or file; empty when Ok
    int Written = 0;    // files written
    int Skipped = 0;    // files left alone: not newer, or read-only without ReplaceReadOnly
};

class TUnzip
{
public:
    std::string ZipName;  // the archive (a program-style name)
    std::string DestDir;  // where the entries go (a program-style name); must exist
    TUnzipOptions Options;

    // Reads every entry and checks every name; writes nothing.
    TUnzipResult TestAll() const;
    // Tests, and unpacks every entry only when the test passed.
    TUnzipResult Extract() const;
};

// The entry name as a relative path below the destination ('\' made '/', "." components dropped), or
// empty when the name is refused.
std::string SafeEntryPath(const std::string& name);

}  // namespace pf
