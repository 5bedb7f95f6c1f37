// Writing a zip archive of files, over libzip; unzip.h reads them back.
//
// The archive is built under a temporary name beside its target and renamed over it when complete, so a
// reader never sees half an archive. A file's bytes are read when the archive is written: a file that
// is gone by then makes the whole write fail, and the target is left as it was.
#pragma once

#include <string>
#include <vector>

namespace pf {

struct TZipSource
{
    std::string File;       // the file to pack (a program-style name)
    std::string EntryName;  // its name inside the archive; '/' separates folders
};

struct TZipResult
{
    bool Ok = false;
    std::string Error;  // what went wrong, naming the file or entry; empty when Ok
};

// Writes the archive with the files in order, each deflated and carrying its file's time. An archive
// with no files is not written at all (a zip file with no entries is of no use to anyone) and fails.
// Two files under one entry name fail too: the archive could hold only one of them.
TZipResult WriteZip(const std::string& zipName, const std::vector<TZipSource>& files);

}  // namespace pf
