#include "platform/fs/confined_names.h"
#include "platform/fs/unzip.h"
#include "platform/fs/zip.h"

#include "platform/fs/temp_dir.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using pftest::TempDir;

// The entry names of an archive, read with libzip directly.
std::set<std::string> EntryNames(const std::string& path)
{
    std::set<std::string> names;
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names.insert(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_discard(z);
    return names;
}

TEST(WriteZip, WhatIsPackedUnpacksToTheSameBytes)
{
    TempDir dir;
    const std::string binary("\x00\x01\xff\r\n tail", 9);
    dir.Write("in/a.txt", "alpha");
    dir.Write("in/sub/b.bin", binary);
    const pf::TZipResult r =
        pf::WriteZip(dir / "out.zip", {{dir / "in/a.txt", "a.txt"}, {dir / "in/sub/b.bin", "sub/b.bin"}});
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(EntryNames(dir / "out.zip"), (std::set<std::string>{"a.txt", "sub/b.bin"}));

    dir.MakeDir("dest");
    pf::TUnzip unzip;
    unzip.ZipName = dir / "out.zip";
    unzip.DestDir = dir / "dest";
    const pf::TUnzipResult u = unzip.Extract();
    ASSERT_TRUE(u.Ok) << u.Error;
    EXPECT_EQ(dir.Read("dest/a.txt"), "alpha");
    EXPECT_EQ(dir.Read("dest/sub/b.bin"), binary);
}

TEST(WriteZip, FailuresLeaveTheOldArchiveAlone)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // relative file, entry name
    };
    const std::vector<Case> cases = {
        {"no files", {}},
        {"a missing file", {{"a.txt", "a.txt"}, {"gone.txt", "gone.txt"}}},
        {"one entry name twice", {{"a.txt", "x.txt"}, {"b.txt", "x.txt"}}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("a.txt", "a");
        dir.Write("b.txt", "b");
        dir.Write("old.zip", "the old archive");
        std::vector<pf::TZipSource> sources;
        for (const auto& [file, entry] : c.files)
            sources.push_back({dir / file, entry});
        const pf::TZipResult r = pf::WriteZip(dir / "old.zip", sources);
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_FALSE(r.Error.empty()) << c.what;
        EXPECT_EQ(dir.Read("old.zip"), "the old archive") << c.what;
    }
}

TEST(IsInsideFolder, OnlyNamesThatStayBelowTheFolder)
{
    TempDir dir;
    dir.MakeDir("root/sub");
    dir.MakeDir("outside");
    dir.MakeDir("rootother");
    std::filesystem::create_directory_symlink(dir / "outside", dir / "root/out");
    std::filesystem::create_directory_symlink(dir / "root/sub", dir / "root/in");
    // Links whose targets do not exist (yet): writing through one creates its target.
    std::filesystem::create_symlink("../outside/new.txt", dir / "root/dangling");
    std::filesystem::create_symlink("sub/new.txt", dir / "root/dangling_in");
    std::filesystem::create_symlink("loop", dir / "root/loop");
    // A Windows-1252 name, as hosts write them: no UTF-8.
    std::filesystem::create_directory_symlink(dir / "outside", dir / "root/caf\xe9");
    const std::string root = dir / "root";
    struct Case
    {
        std::string name;
        bool inside;
    };
    const std::vector<Case> cases = {
        {root, true},
        {root + "/a.zip", true},
        {root + "\\sub\\a.zip", true},
        {root + "/SUB/a.zip", true},         // letter case found as the files have it
        {root + "/new/deeper/a.zip", true},  // not there yet
        {root + "/in/a.zip", true},          // a link that stays inside
        {root + "/../outside/a.zip", false},
        {root + "/sub/../a.zip", false},  // ".." is refused even where it would stay inside
        {root + "/out/a.zip", false},     // a link that leads out
        {root + "/out/new/a.zip", false},
        {dir / "rootother/a.zip", false},  // a folder whose name only begins like the root's
        {dir / "outside/a.zip", false},
        {"/etc/passwd", false},
        {"", false},
        {root + "/dangling", false},     // the target it would create lies outside
        {root + "/dangling_in", true},   // and this one inside
        {root + "/loop", false},         // nothing the system could open
        {root + "/caf\xe9/a.zip", false},  // a link that leads out under a name that is no UTF-8
        {root + "/out" + std::string(1, '\0') + "x/a.zip", false},  // the system would open the link
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::IsInsideFolder(c.name, root), c.inside) << c.name;

    // A folder not made yet, written with its closing separator, as the settings give folders.
    const std::string later = root + "\\pages\\";
    EXPECT_TRUE(pf::IsInsideFolder(root + "\\pages\\help.htm", later));
    EXPECT_TRUE(pf::IsInsideFolder(root + "/pages//help.htm", later));
    EXPECT_TRUE(pf::IsInsideFolder(root + "/pages", later));
    EXPECT_FALSE(pf::IsInsideFolder(root + "/pagesother/help.htm", later));
}

}  // namespace
