/*
 * Exercises pf::TUnzip and pf::SafeEntryPath on archives that libzip builds on the spot. MakeZip
 * writes a.zip into the fixture's scratch folder, a test then arranges Options or the files
 * already in dest, and Extract or TestAll runs; the returned result is compared with what lies on
 * disk. The fixture holds one TUnzip for the whole test, so an option set once stays in force for
 * later calls. SetTime and TimeOf handle the file times on which the newer-only rule turns.
 */
#include "platform/fs/unzip.h"

#include "platform/fs/temp_dir.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using pftest::TempDir;

struct ZipEntry
{
    // A trailing '/' makes MakeZip add a folder entry, and data is then left out.
    std::string name;
    std::string data;
    time_t time = 1700000000;  // an even number of seconds: zip times have a resolution of two
    // Stores the entry as a Unix symbolic link; data is then the link's target.
    bool symlink = false;
};

// Writes an archive with libzip directly; entries are stored, so a test can spoil a file's bytes in place.
void MakeZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    int code = 0;
    // ZIP_TRUNCATE drops an archive already at this path, so a loop can build a.zip anew for each
    // case.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const ZipEntry& e : entries) {
        zip_int64_t i;
        if (!e.name.empty() && e.name.back() == '/') {
            i = zip_dir_add(z, e.name.c_str(), 0);
        } else {
            // libzip reads this memory only in zip_close, so the entries must stay alive until
            // then; the last argument 0 leaves their ownership with the caller.
            zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
            i = zip_file_add(z, e.name.c_str(), s, 0);
            zip_set_file_compression(z, i, ZIP_CM_STORE, 0);
        }
        ASSERT_GE(i, 0) << e.name;
        zip_file_set_mtime(z, i, e.time, 0);
        // The upper 16 bits hold the Unix mode: S_IFLNK | 0777 is 0xA1FF, stored as 0xA1FF0000.
        if (e.symlink) zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Gives 0 when stat fails, which no time expected here equals.
time_t TimeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

void SetTime(const std::string& path, time_t t)
{
    // Zero nanoseconds, so that a file's time can equal an entry's, which has whole seconds.
    const timespec times[2] = {{t, 0}, {t, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

class Unzip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.MakeDir("dest");
        unzip.ZipName = dir / "a.zip";
        unzip.DestDir = dir / "dest";
    }

    TempDir dir;
    pf::TUnzip unzip;
};

TEST(UnzipNames, OnlyNamesBelowTheDestinationAreTaken)
{
    struct Case
    {
        const char* name;
        const char* path;  // empty: refused
    };
    // An accepted name comes back with '/' between its parts and without empty or "." parts:
    // "./a//b/" gives "a/b". A ".." part refuses the name even where it would stay inside, as in
    // "runfiles\\..\\x.ini", while "..." and "a..b" are ordinary names.
    const Case cases[] = {
        {"Default.ini", "Default.ini"},
        {"runfiles/menu.htm", "runfiles/menu.htm"},
        {"runfiles\\keys\\vt100.ini", "runfiles/keys/vt100.ini"},  // made on Windows
        {"./a//b/", "a/b"},
        {"...", "..."},
        {"a..b/c", "a..b/c"},
        {"/etc/passwd", ""},
        {"\\etc\\passwd", ""},
        {"C:\\Windows\\x.ini", ""},
        {"c:x.ini", ""},
        {"../x.ini", ""},
        {"runfiles/../../x.ini", ""},
        {"runfiles\\..\\x.ini", ""},
        {"./", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::SafeEntryPath(c.name), c.path) << c.name;
}

TEST_F(Unzip, FoldersAreMadeAndFilesTakeTheEntryTime)
{
    MakeZip(unzip.ZipName, {{"Default.ini", "[Application]\r\n"},
                            {"runfiles/", ""},
                            {"runfiles/keys/vt100.ini", "k"},
                            {"empty/", ""}});
    const pf::TUnzipResult r = unzip.Extract();
    ASSERT_TRUE(r.Ok) << r.Error;
    // Four entries but two files: folders are not counted. No entry names runfiles/keys, so that
    // folder has to come from the file's path.
    EXPECT_EQ(r.Written, 2);
    EXPECT_EQ(dir.Read("dest/Default.ini"), "[Application]\r\n");
    EXPECT_EQ(dir.Read("dest/runfiles/keys/vt100.ini"), "k");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "dest/empty"));
    EXPECT_EQ(TimeOf(dir / "dest/Default.ini"), 1700000000);

    // The same archive again finds nothing newer and writes nothing.
    const pf::TUnzipResult again = unzip.Extract();
    ASSERT_TRUE(again.Ok) << again.Error;
    EXPECT_EQ(again.Written, 0);
    EXPECT_EQ(again.Skipped, 2);
}

TEST_F(Unzip, WithoutStoredFoldersFilesGoToTheDestinationItself)
{
    MakeZip(unzip.ZipName, {{"runfiles/", ""}, {"runfiles/menu.htm", "m"}});
    unzip.Options.RecreateFolders = false;
    // The folder entry makes nothing, and "runfiles/menu.htm" keeps just its last part.
    ASSERT_TRUE(unzip.Extract().Ok);
    EXPECT_EQ(dir.Read("dest/menu.htm"), "m");
    EXPECT_FALSE(dir.Exists("dest/runfiles"));
}

TEST_F(Unzip, AnExistingFileIsReplacedOnlyByANewerOne)
{
    const time_t archiveTime = 1700000000;
    MakeZip(unzip.ZipName, {{"older.ini", "new", archiveTime},
                            {"newer.ini", "new", archiveTime},
                            {"same.ini", "new", archiveTime}});
    for (const char* name : {"older.ini", "newer.ini", "same.ini"})
        dir.Write(std::string("dest/") + name, "old");
    // Set after Write, which would stamp the present time. Ten seconds lie well beyond the
    // two-second resolution.
    SetTime(dir / "dest/older.ini", archiveTime - 10);
    SetTime(dir / "dest/newer.ini", archiveTime + 10);
    SetTime(dir / "dest/same.ini", archiveTime);

    const pf::TUnzipResult r = unzip.Extract();
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(dir.Read("dest/older.ini"), "new");
    EXPECT_EQ(dir.Read("dest/newer.ini"), "old");
    EXPECT_EQ(dir.Read("dest/same.ini"), "old");
    EXPECT_EQ(r.Written, 1);
    EXPECT_EQ(r.Skipped, 2);

    // Without the newer-only option every file is written.
    unzip.Options.OnlyIfNewer = false;
    ASSERT_TRUE(unzip.Extract().Ok);
    EXPECT_EQ(dir.Read("dest/newer.ini"), "new");
}

TEST_F(Unzip, AReadOnlyFileIsReplacedUnlessTheOptionIsOff)
{
    MakeZip(unzip.ZipName, {{"Default.ini", "new"}});
    dir.Write("dest/Default.ini", "old");
    // Older than the entry's 1700000000, so the newer-only rule would replace the file and the
    // read-only mode alone decides.
    SetTime(dir / "dest/Default.ini", 1600000000);
    chmod((dir / "dest/Default.ini").c_str(), 0444);

    unzip.Options.ReplaceReadOnly = false;
    pf::TUnzipResult r = unzip.Extract();
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(dir.Read("dest/Default.ini"), "old");
    // A file left alone counts as skipped and is no error.
    EXPECT_EQ(r.Skipped, 1);

    unzip.Options.ReplaceReadOnly = true;
    r = unzip.Extract();
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(dir.Read("dest/Default.ini"), "new");
}

TEST_F(Unzip, NamesFindExistingFoldersInAnyLetterCase)
{
    dir.MakeDir("dest/RunFiles");
    MakeZip(unzip.ZipName, {{"runfiles/menu.htm", "m"}});
    ASSERT_TRUE(unzip.Extract().Ok);
    EXPECT_EQ(dir.Read("dest/RunFiles/menu.htm"), "m");
    // Where the file system tells letter case apart, this shows that no second folder was made.
    EXPECT_FALSE(dir.Exists("dest/runfiles"));
}

TEST_F(Unzip, AnArchiveThatFailsTheTestUnpacksNothing)
{
    // The second entry's stored bytes are spoilt after the archive was written: its checksum fails.
    MakeZip(unzip.ZipName, {{"first.ini", "good"}, {"second.ini", "SPOILME"}});
    std::string bytes = dir.Read("a.zip");
    const std::size_t at = bytes.find("SPOILME");
    ASSERT_NE(at, std::string::npos);
    // One byte changed in place moves no offset, so the archive still opens.
    bytes[at] = 'X';
    dir.Write("a.zip", bytes);

    EXPECT_FALSE(unzip.TestAll().Ok);
    const pf::TUnzipResult r = unzip.Extract();
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("second.ini"), std::string::npos) << r.Error;
    // The first entry is sound, so its absence shows that testing comes before writing.
    EXPECT_FALSE(dir.Exists("dest/first.ini"));
}

TEST_F(Unzip, EntriesThatWouldLeaveTheDestinationAreRefused)
{
    const std::vector<ZipEntry> bad = {
        {"../outside.ini", "x"},
        {"/tmp/absolute.ini", "x"},
        {"C:\\drive.ini", "x"},
        {"runfiles\\..\\..\\outside.ini", "x"},
        {"link.ini", "/etc/passwd", 1700000000, true},
    };
    for (const ZipEntry& e : bad) {
        // The bad entry stands second: a check made entry by entry while unpacking would leave
        // first.ini behind.
        MakeZip(unzip.ZipName, {{"first.ini", "good"}, e});
        EXPECT_FALSE(unzip.TestAll().Ok) << e.name;
        const pf::TUnzipResult r = unzip.Extract();
        EXPECT_FALSE(r.Ok) << e.name;
        EXPECT_EQ(r.Error, "refused entry name: " + e.name);
        EXPECT_FALSE(dir.Exists("dest/first.ini")) << e.name;
        EXPECT_FALSE(dir.Exists("outside.ini"));
        EXPECT_FALSE(dir.Exists("dest/link.ini"));
    }
}

TEST_F(Unzip, NoArchiveAtAll)
{
    EXPECT_FALSE(unzip.TestAll().Ok);
    dir.Write("a.zip", "PK this is no archive");
    const pf::TUnzipResult r = unzip.TestAll();
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("cannot open the archive"), std::string::npos) << r.Error;
}

}  // namespace
