/*
 * Packs a list of files into a new zip archive. WriteZip checks the names, registers each file
 * with libzip as a source, and leaves the reading and compressing to zip_close, so errors in the
 * data can appear as late as that call.
 */
#include "platform/fs/zip.h"

#include "platform/fs/files.h"

#include <zip.h>

#include <memory>
#include <set>

namespace pf {

namespace {

// Runs on every early return after opening and drops the pending archive without writing it.
struct TArchiveDiscard
{
    void operator()(zip_t* z) const { zip_discard(z); }
};

TZipResult Failure(std::string error)
{
    TZipResult r;
    r.Error = std::move(error);
    return r;
}

// Serves a failed zip_open, which leaves no handle for zip_strerror; the text is copied before
// zip_error_fini frees it.
std::string ErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

TZipResult WriteZip(const std::string& zipName, const std::vector<TZipSource>& files)
{
    if (files.empty()) return Failure("no files to zip");
    // Names are compared exactly: "a.txt" and "A.txt" count as two entries.
    std::set<std::string> names;
    for (const TZipSource& f : files)
        if (f.EntryName.empty() || !names.insert(f.EntryName).second)
            return Failure("entry name used twice or empty: " + f.EntryName);

    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive whatever the target holds.
    std::unique_ptr<zip_t, TArchiveDiscard> z(
        zip_open(ResolveName(zipName).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!z) return Failure("cannot create the archive: " + ErrorText(code));

    for (const TZipSource& f : files) {
        const std::string path = ResolveName(f.File);
        // Checked here so that the error names the file; zip_source_file does not read it yet.
        if (!FileExists(path)) return Failure("no file " + f.File);
        zip_source_t* source = zip_source_file(z.get(), path.c_str(), 0, -1);
        if (!source) return Failure("cannot read " + f.File + ": " + zip_strerror(z.get()));
        // On success the archive takes over the source; on failure it still belongs to this
        // function and must be freed.
        if (zip_file_add(z.get(), f.EntryName.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            return Failure("cannot add " + f.EntryName + ": " + zip_strerror(z.get()));
        }
    }
    // libzip writes to a temporary file and renames it over the target only when all went well.
    if (zip_close(z.get()) != 0)
        return Failure("cannot write the archive: " + std::string(zip_strerror(z.get())));
    // A successful zip_close has freed the handle, so the deleter must not see it again; after a
    // failed one the deleter still has to discard it.
    z.release();
    TZipResult r;
    r.Ok = true;
    return r;
}

}  // namespace pf
