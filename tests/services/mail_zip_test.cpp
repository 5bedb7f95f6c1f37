/*
 * Tests the packing and unpacking of archives and the sending of mail as a link, through a helper
 * program or through a mail client. Archives are built and listed with libzip itself, so a mistake
 * in the tested functions cannot hide behind its own counterpart. The tested names are mostly in
 * Windows form, while results are looked up as Unix paths on disk. Mail ends in a link handler or
 * in a recording program, and a program's arguments may be read only after the wait for started
 * programs has returned.
 */
#include "services/mail_zip.h"

#include "support/dialog_recorder.h"
#include "support/recording_program.h"
#include "support/shell_fixture.h"

#include "platform/app/mail_client.h"
#include "platform/app/process.h"
#include "platform/fs/app_folder.h"
#include "services/not_yet_built.h"
#include "services/variables.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

#include <zip.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// The entry names of an archive, read with libzip directly; empty when there is no archive.
Names EntryNames(const std::string& path)
{
    // A set, so neither the order of the entries nor a repeated name shows in a comparison.
    Names names;
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names.insert(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    // Closes the archive without writing anything back.
    zip_discard(z);
    return names;
}

// For a symlink entry, data holds the path the link points to.
struct RawEntry
{
    std::string name;
    std::string data;
    bool symlink = false;
};

// An archive written with libzip directly, so that it can hold what the program would never write.
void MakeZip(const std::string& path, const std::vector<RawEntry>& entries, time_t time = 1700000000)
{
    // The assertions below leave only this function when they fail; the calling test carries on,
    // though it is marked as failed.
    fs::create_directories(fs::path(path).parent_path());
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    for (const RawEntry& e : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so the
        // entries must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
        const zip_int64_t i = zip_file_add(z, e.name.c_str(), s, 0);
        ASSERT_GE(i, 0) << e.name;
        // Stored, so that a test can spoil an entry's bytes in place.
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        // A fixed time lets a test place a file on disk before or after the entry.
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(i), time, 0);
        // The Unix file mode sits in the upper 16 bits of the external attributes, and the S_IFLNK
        // type there makes the entry a link.
        if (e.symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777u) << 16);
    }
    // The archive is written to disk here, so this is also where a write error would show.
    ASSERT_EQ(zip_close(z), 0);
}

// Every file below a folder, as relative paths.
Names FilesBelow(const std::string& folder)
{
    Names names;
    // With an error code, a missing folder gives the end iterator and so an empty set, where the
    // other constructor would throw.
    std::error_code ec;
    // Links to folders are not entered, so a link leading out of the folder adds nothing to the
    // result.
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         ++it)
        if (!it->is_directory()) names.insert(fs::relative(it->path(), folder).string());
    return names;
}

// from_sys converts between the clocks, because the file clock may count from another epoch than
// time_t.
void SetTime(const std::string& path, time_t t)
{
    fs::last_write_time(path, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(t)));
}

// Gives each test two folders the host may use, runfiles and transfer, holding three small files,
// and a separate folder that lies outside both. A refused name is proved by its result code and by
// the outside folder staying as it was.
class MailZipTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the steps of this class run while its
        // state stands.
        ShellFixture::SetUp();
        WriteConfig("[Support]\nErrorRptSMTPHost=smtp.example\n");
        WriteAppFile("runfiles/a.txt", "alpha");
        WriteAppFile("runfiles/sub/b.txt", "beta");
        WriteAppFile("transfer/c.txt", "gamma");
        fs::create_directories(outside.path().toStdString());
        // The only file put outside here; the tests list that folder later to show that nothing
        // was added.
        WriteOutside("secret.txt", "secret");
    }
    void TearDown() override
    {
        // A program started by the test may still be running, and must end before the base is torn
        // down.
        pf::WaitForStartedPrograms(10000);
        // The tool is set through a free function and not in this object, so without this the next
        // test would inherit it.
        pf::SetMailTool({});
        ShellFixture::TearDown();
    }

    std::string Outside(const std::string& name) const { return outside.path().toStdString() + "/" + name; }
    void WriteOutside(const std::string& name, const std::string& data) const
    {
        // An ofstream does not create missing folders.
        fs::create_directories(fs::path(Outside(name)).parent_path());
        std::ofstream(Outside(name), std::ios::binary) << data;
    }

    // Removes its folder when destroyed. The test framework builds a new fixture object for each
    // test, so no files carry over.
    QTemporaryDir outside;
};

// ---- ZipFiles ----

TEST_F(MailZipTest, ZipFilesPacksTheListedFilesThatExist)
{
    struct Case
    {
        bool storePaths;
        Names entries;
    };
    // With an application folder of /tmp/app, a.txt is stored as tmp/app/runfiles/a.txt, or as
    // plain a.txt when paths are left out.
    const std::string app = pf::AppDir().substr(1);  // entries with paths start below the root
    const std::vector<Case> cases = {
        {false, {"a.txt", "b.txt", "c.txt"}},
        {true, {app + "/runfiles/a.txt", app + "/runfiles/sub/b.txt", app + "/transfer/c.txt"}},
    };
    // The list also shows that SUB finds the folder sub, that the <appdir> mark may be in lower
    // case, and that the empty item after the last comma does no harm.
    for (const Case& c : cases) {
        // Made anew for each case, so that adding to an existing archive instead of replacing it
        // would show up as old.txt.
        MakeZip(AppPath("runfiles/out.zip"), {{"old.txt", "an older archive"}});
        // Relative names are taken from the run-files folder; a wildcard names no file.
        EXPECT_EQ(ZipFiles("out.zip", c.storePaths,
                           "a.txt,SUB\\b.txt,<appdir>\\transfer\\c.txt,missing.txt,*.txt,"),
                  ZipDone);
        EXPECT_EQ(EntryNames(AppPath("runfiles/out.zip")), c.entries) << "the old entries are gone";
    }
}

TEST_F(MailZipTest, ZipFilesExpandsVariablesAndMakesTheArchiveFolder)
{
    SetQLvariable("Batch", "b42");
    // The name becomes new/b42/out.zip below runfiles, and both missing folders are created.
    EXPECT_EQ(ZipFiles("new\\%%Batch%%\\out.zip", false, "a.txt"), ZipDone);
    EXPECT_EQ(EntryNames(AppPath("runfiles/new/b42/out.zip")), Names{"a.txt"});

    // A plain file stands where the first folder is needed, so the folder cannot be made and the
    // call returns ZipNoFolder.
    WriteAppFile("runfiles/blocker", "a file where a folder should be");
    EXPECT_EQ(ZipFiles("blocker\\x\\out.zip", false, "a.txt"), ZipNoFolder);
}

TEST_F(MailZipTest, ZipFilesWithNoListedFileReportsItAndLeavesNoArchive)
{
    MakeZip(AppPath("runfiles/out.zip"), {{"old.txt", "an older archive"}});
    // The earlier archive goes even though there is nothing to replace it, so a caller cannot
    // mistake it for the result of this call.
    EXPECT_EQ(ZipFiles("out.zip", false, "missing.txt,also-missing.txt"), ZipNoFile);
    EXPECT_FALSE(fs::exists(AppPath("runfiles/out.zip"))) << "the old archive is gone";
    EXPECT_EQ(ZipFiles("out.zip", false, ""), ZipNoFile);
}

TEST_F(MailZipTest, ZipFilesRefusesArchivesOutsideTheHostFolders)
{
    // The link itself lies in a host folder, so looking at the text of a name is not enough: links
    // have to be resolved first.
    fs::create_directory_symlink(outside.path().toStdString(), AppPath("runfiles/out"));
    // The application folder is not itself a host folder. From runfiles, sub\..\..\x.zip goes down
    // one level and up two, which ends there, and <APPDIR>\runfiles\..\x.zip ends there too
    // although it starts with an allowed folder.
    const std::vector<std::string> names = {
        Outside("x.zip"),
        "C:\\x.zip",
        "\\\\server\\share\\x.zip",
        "\\x.zip",
        "..\\x.zip",
        "sub\\..\\..\\x.zip",
        "<APPDIR>\\x.zip",
        "<APPDIR>\\runfiles\\..\\x.zip",
        "out\\x.zip",  // through a link that leads out
        "",
    };
    for (const std::string& name : names) {
        EXPECT_EQ(ZipFiles(name, false, "a.txt"), ZipNameRefused) << name;
    }
    // Several of the names resolve to this path, so a file here would mean that a refused call had
    // still written.
    EXPECT_FALSE(fs::exists(AppPath("x.zip")));
    EXPECT_EQ(FilesBelow(outside.path().toStdString()), Names{"secret.txt"});
}

TEST_F(MailZipTest, ZipFilesSkipsListedFilesOutsideTheHostFolders)
{
    fs::create_symlink(Outside("secret.txt"), AppPath("runfiles/link.txt"));
    // Of the six names only a.txt stays inside; link.txt looks local but its target is outside.
    // Names that lead out are dropped without failing the call.
    const std::string list = "..\\Default.ini," + Outside("secret.txt") +
                             ",<APPDIR>\\Default.ini,link.txt,sub\\..\\..\\Default.ini,a.txt";
    EXPECT_EQ(ZipFiles("out.zip", false, list), ZipDone);
    EXPECT_EQ(EntryNames(AppPath("runfiles/out.zip")), Names{"a.txt"});

    // When the only listed file is dropped, the result is the same as for a missing file.
    EXPECT_EQ(ZipFiles("out.zip", false, "<APPDIR>\\Default.ini"), ZipNoFile);
}

TEST_F(MailZipTest, ZipFilesKeepsTheFirstOfTwoFilesUnderOneName)
{
    // Without stored paths both files would become a.txt. The one listed first is kept, and the
    // packing goes on to b.txt.
    WriteAppFile("transfer/a.txt", "another alpha");
    EXPECT_EQ(ZipFiles("out.zip", false, "a.txt,<APPDIR>\\transfer\\a.txt,sub\\b.txt"), ZipDone);
    EXPECT_EQ(EntryNames(AppPath("runfiles/out.zip")), (Names{"a.txt", "b.txt"}));
    // The names cannot tell which of the two files was packed, so the content is unpacked and
    // read.
    ASSERT_EQ(UnzipFile("out.zip", "<APPDIR>\\runfiles\\check", true, true), UnzipDone);
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/check/a.txt")), "alpha");
}

TEST_F(MailZipTest, TheTransferFolderIsTheOneTheSettingNames)
{
    // The setting moves the permission and does not add to it: the usual transfer folder stops
    // being a host folder, so c.txt there is skipped and an archive there is refused.
    WriteConfig("[Application]\nTransferFolder=<APPDIR>\\xfer\n");
    WriteAppFile("xfer/d.txt", "delta");
    EXPECT_EQ(ZipFiles("<APPDIR>\\xfer\\out.zip", false, "<APPDIR>\\xfer\\d.txt,<APPDIR>\\transfer\\c.txt"),
              ZipDone);
    EXPECT_EQ(EntryNames(AppPath("xfer/out.zip")), Names{"d.txt"});
    EXPECT_EQ(ZipFiles("<APPDIR>\\transfer\\out.zip", false, "a.txt"), ZipNameRefused);
}

TEST_F(MailZipTest, TheProgramsOwnFilesAreZippedWhereverTheyLie)
{
    WriteAppFile("Selvane.LOG.exception.log", "the log");
    // Here the archive and the log lie directly in the application folder, a place where ZipFiles
    // returns ZipNameRefused. The files come as a list of separate names, not as one
    // comma-separated text.
    EXPECT_EQ(
        ZipProgramFiles(pf::AppDir() + "\\Selvane.LOG.exception.zip", false,
                        {pf::AppDir() + "\\Selvane.LOG.exception.log", pf::AppDir() + "\\runfiles\\a.txt"}),
        ZipDone);
    EXPECT_EQ(EntryNames(AppPath("Selvane.LOG.exception.zip")),
              (Names{"Selvane.LOG.exception.log", "a.txt"}));
}

// ---- UnzipFile ----

TEST_F(MailZipTest, UnzipFileUnpacksWhereItIsTold)
{
    MakeZip(AppPath("runfiles/in.zip"), {{"top.txt", "top"}, {"d1/inner.txt", "inner"}});
    // Without recreateDirs the folder part of an entry is dropped, so d1/inner.txt lands as
    // inner.txt.
    struct Case
    {
        std::string destination;
        bool recreateDirs;
        std::string folder;  // below the application folder
        Names files;
    };
    const std::vector<Case> cases = {
        {"<APPDIR>\\runfiles\\dest", true, "runfiles/dest", {"top.txt", "d1/inner.txt"}},
        {"<APPDIR>\\runfiles\\flat", false, "runfiles/flat", {"top.txt", "inner.txt"}},
        {"<APPDIR>\\transfer\\made\\here", true, "transfer/made/here", {"top.txt", "d1/inner.txt"}},
    };
    // Each case has its own destination, so the listing shows the files of one call only. The last
    // destination needs two new folder levels.
    for (const Case& c : cases) {
        EXPECT_EQ(UnzipFile("in.zip", c.destination, c.recreateDirs, false), UnzipDone) << c.destination;
        EXPECT_EQ(FilesBelow(AppPath(c.folder)), c.files) << c.destination;
    }
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/dest/d1/inner.txt")), "inner");

    // An empty destination is the archive's own folder.
    MakeZip(AppPath("transfer/t.zip"), {{"next.txt", "next to it"}});
    EXPECT_EQ(UnzipFile("<APPDIR>\\transfer\\t.zip", "", true, false), UnzipDone);
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/next.txt")), "next to it");

    // A name that is allowed but has no file behind it gets its own result, apart from a refused
    // name or a damaged archive.
    EXPECT_EQ(UnzipFile("missing.zip", "", true, false), UnzipNoArchive);
}

TEST_F(MailZipTest, UnzipFileReplacesNewerFilesOnlyWhenAlwaysOverwriting)
{
    // The entry's time lies between the two times given to the file on disk below, 1800000000 and
    // 1600000000.
    MakeZip(AppPath("runfiles/in.zip"), {{"f.txt", "from the archive"}}, 1700000000);
    for (const bool always : {false, true}) {
        WriteAppFile("runfiles/dest/f.txt", "newer on disk");
        // Must follow the write, which sets the time to the present.
        SetTime(AppPath("runfiles/dest/f.txt"), 1800000000);
        // Keeping the newer file still counts as UnzipDone, so the result alone does not tell
        // whether it was replaced.
        EXPECT_EQ(UnzipFile("in.zip", "<APPDIR>\\runfiles\\dest", true, always), UnzipDone);
        EXPECT_EQ(ReadWholeFile(AppPath("runfiles/dest/f.txt")),
                  always ? "from the archive" : "newer on disk");
    }
    // An older file on disk is replaced either way.
    WriteAppFile("runfiles/dest/f.txt", "older on disk");
    SetTime(AppPath("runfiles/dest/f.txt"), 1600000000);
    EXPECT_EQ(UnzipFile("in.zip", "<APPDIR>\\runfiles\\dest", true, false), UnzipDone);
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/dest/f.txt")), "from the archive");
}

TEST_F(MailZipTest, AnArchiveThatFailsItsCheckIsNotUnpacked)
{
    struct Case
    {
        const char* what;
        std::vector<RawEntry> entries;
    };
    // The harmless entry comes first in each archive. If entries were checked one at a time while
    // unpacking, good.txt would already be on disk when the bad one was met, so the whole archive
    // has to be checked before the first write.
    const std::vector<Case> cases = {
        {"a name that climbs out", {{"good.txt", "good"}, {"../escaped.txt", "bad"}}},
        {"an absolute name", {{"good.txt", "good"}, {"/tmp/escaped.txt", "bad"}}},
        {"a drive name", {{"good.txt", "good"}, {"C:\\escaped.txt", "bad"}}},
        {"a stored link", {{"good.txt", "good"}, {"link", "/etc/passwd", true}}},
        {"a climb in Windows form", {{"good.txt", "good"}, {"sub\\..\\..\\escaped.txt", "bad"}}},
    };
    for (const Case& c : cases) {
        MakeZip(AppPath("runfiles/bad.zip"), c.entries);
        EXPECT_EQ(UnzipFile("bad.zip", "<APPDIR>\\runfiles\\dest", true, true), UnzipCheckFailed) << c.what;
        EXPECT_FALSE(fs::exists(AppPath("runfiles/dest/good.txt"))) << c.what << ": nothing is unpacked";
        // From runfiles/dest, ../escaped.txt leads here, and so does sub\..\..\escaped.txt once
        // its backslashes count as separators.
        EXPECT_FALSE(fs::exists(AppPath("runfiles/escaped.txt"))) << c.what;
    }

    // Spoiled bytes: the checksum fails.
    MakeZip(AppPath("runfiles/bad.zip"), {{"good.txt", std::string(200, 'g')}});
    std::string bytes = ReadWholeFile(AppPath("runfiles/bad.zip"));
    // The entry is stored uncompressed, so its 200 letters stand in the file as they are. A run of
    // 50 cannot come from the name good.txt, which has a single g.
    const std::size_t at = bytes.find(std::string(50, 'g'));
    ASSERT_NE(at, std::string::npos);
    // One byte is exchanged and none added, so sizes and offsets still fit and only the checksum
    // is wrong.
    bytes[at + 10] = 'X';
    std::ofstream(AppPath("runfiles/bad.zip"), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(UnzipFile("bad.zip", "<APPDIR>\\runfiles\\dest", true, true), UnzipCheckFailed);

    WriteAppFile("runfiles/junk.zip", "not an archive at all");
    // The file exists, so this is a failed check and not UnzipNoArchive.
    EXPECT_EQ(UnzipFile("junk.zip", "<APPDIR>\\runfiles\\dest", true, true), UnzipCheckFailed);
    EXPECT_FALSE(fs::exists(AppPath("runfiles/dest/good.txt")));
}

TEST_F(MailZipTest, UnzipFileRefusesArchivesAndDestinationsOutsideTheHostFolders)
{
    MakeZip(AppPath("runfiles/in.zip"), {{"f.txt", "f"}});
    // A sound archive outside, so that its refusal can only come from where it lies.
    MakeZip(Outside("o.zip"), {{"f.txt", "f"}});
    fs::create_directory_symlink(outside.path().toStdString(), AppPath("runfiles/out"));
    struct Case
    {
        std::string archive;
        std::string destination;
    };
    // No in.zip exists in the application folder, yet ..\in.zip gives UnzipNameRefused: the name
    // is judged before the file is looked for. The folder deeper does not exist either, so the
    // link above it must be resolved for the destination to be refused.
    const std::vector<Case> cases = {
        {Outside("o.zip"), ""},
        {"..\\in.zip", ""},
        {"out\\o.zip", ""},
        {"in.zip", outside.path().toStdString()},
        {"in.zip", "C:\\dest"},
        {"in.zip", "<APPDIR>"},
        {"in.zip", "<APPDIR>\\runfiles\\..\\.."},
        {"in.zip", "<APPDIR>\\runfiles\\out"},
        {"in.zip", "<APPDIR>\\runfiles\\out\\deeper"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnzipFile(c.archive, c.destination, true, true), UnzipNameRefused)
            << c.archive << " into " << c.destination;
    EXPECT_FALSE(fs::exists(AppPath("f.txt")));
    EXPECT_EQ(FilesBelow(outside.path().toStdString()), (Names{"o.zip", "secret.txt"}));
}

TEST_F(MailZipTest, ZipAndUnzipRoundTrip)
{
    // The length is given because the text starts with a zero byte and would otherwise end up
    // empty. The line ending and the bytes above 127 would show any conversion of text on the way.
    const std::string binary("\x00\xff\x1a\r\n\xe9", 6);
    WriteAppFile("runfiles/sub/bin.dat", binary);
    // Paths are not stored, so sub\bin.dat comes back as bin.dat directly in the destination.
    ASSERT_EQ(ZipFiles("<APPDIR>\\transfer\\pack.zip", false, "a.txt,sub\\bin.dat"), ZipDone);
    ASSERT_EQ(UnzipFile("<APPDIR>\\transfer\\pack.zip", "<APPDIR>\\transfer\\back", true, true), UnzipDone);
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/back/a.txt")), "alpha");
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/back/bin.dat")), binary);
}

// ---- mailto: links ----

TEST_F(MailZipTest, MailtoLinksKeepHostileTextInItsPart)
{
    struct Case
    {
        std::string to, subject, body;
        std::string link;
    };
    // The address keeps its @ but has ? and = encoded, so it cannot start a query of its own; in
    // the subject and body @ becomes %40 as well. A line break turns into %0D%0A or %0A, and the
    // Windows-1252 byte E9 is first made UTF-8, giving %C3%A9. Empty fields still leave their part
    // in the link.
    const std::vector<Case> cases = {
        {"a@b.org", "Hello", "Body", "mailto:a@b.org?subject=Hello&body=Body"},
        {"a@b.org", "x&cc=evil@x.org", "y&attachment=/etc/passwd",
         "mailto:a@b.org?subject=x%26cc%3Devil%40x.org&body=y%26attachment%3D%2Fetc%2Fpasswd"},
        {"a@b.org?cc=evil@x.org", "s", "b", "mailto:a@b.org%3Fcc%3Devil@x.org?subject=s&body=b"},
        {"a@b.org", "100% sure?", "50%", "mailto:a@b.org?subject=100%25%20sure%3F&body=50%25"},
        {"a@b.org", "two\r\nlines", "line1\nbcc: evil@x.org",
         "mailto:a@b.org?subject=two%0D%0Alines&body=line1%0Abcc%3A%20evil%40x.org"},
        {"a@b.org", "caf\xe9", "#top", "mailto:a@b.org?subject=caf%C3%A9&body=%23top"},
        {"", "", "", "mailto:?subject=&body="},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailtoLink(c.to, c.subject, c.body, ""), c.link) << c.subject;
}

TEST_F(MailZipTest, AMailtoAttachmentMustExistInAHostFolder)
{
    const std::string file = AppPath("runfiles/a.txt");
    struct Case
    {
        std::string attachment;
        std::string tail;
    };
    // An accepted attachment appears as its encoded Unix path. One that is missing or outside the
    // host folders takes the whole attachment part with it and leaves the rest of the link as it
    // was.
    const std::vector<Case> cases = {
        {"<APPDIR>\\runfiles\\a.txt", "&attachment=" + pf::MailtoEncode(file, false)},
        {"<APPDIR>\\runfiles\\missing.txt", ""},
        {"<APPDIR>\\Default.ini", ""},
        {Outside("secret.txt"), ""},
        {"<APPDIR>\\runfiles\\..\\Default.ini", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailtoLink("a@b.org", "s", "b", c.attachment), "mailto:a@b.org?subject=s&body=b" + c.tail)
            << c.attachment;
}

TEST_F(MailZipTest, ALongMailtoLinkIsCutAfterAWholeCharacter)
{
    // Each x shifts the text by one character. The accented letter takes six, %C3%A9, so eight
    // prefixes put the limit at each possible place within it.
    for (int extra = 0; extra < 8; ++extra) {
        // "\xe9" is two bytes in UTF-8, six characters of the link.
        const std::string body = std::string(static_cast<std::size_t>(extra), 'x') + std::string(100, '\xe9');
        const std::string link = MailtoLink("a@b.org", "s", body, "");
        EXPECT_LE(link.size(), MailtoLinkMax);
        // A letter is dropped whole when fewer than six characters are left for it, so at most
        // five go unused.
        EXPECT_GT(link.size(), MailtoLinkMax - 6) << "no more is dropped than one character";
        const QString decoded = QUrl::fromPercentEncoding(QByteArray::fromStdString(link));
        // A cut between %C3 and %A9 would leave half a UTF-8 letter, which decodes to the
        // replacement character.
        EXPECT_FALSE(decoded.contains(QChar::ReplacementCharacter)) << link;
        EXPECT_TRUE(decoded.endsWith(QChar(0xE9)) || decoded.endsWith(QLatin1Char('x'))) << link;
    }
}

// Receives the links the desktop is asked to open.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    // Qt finds the method by its name in this text, so Open must stay a slot and a new name must
    // be changed here too; the compiler would not notice.
    LinkCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "Open"); }
    // Qt would otherwise go on sending links to an object that is gone.
    ~LinkCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    std::vector<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

TEST_F(MailZipTest, MailtoURLHandsTheLinkToTheDesktop)
{
    LinkCatcher desktop;
    // The test takes a result above 32 as success; the caught link then shows that the hand-over
    // took place.
    EXPECT_GT(MailtoURL("a@b.org", "x&cc=evil@x.org", "line1\nline2", "<APPDIR>\\runfiles\\a.txt"), 32);
    ASSERT_EQ(desktop.urls.size(), 1u);
    const QUrl& url = desktop.urls[0];
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("a@b.org"));
    // Splitting the link with Qt's parser shows what a receiver would read: the &cc= typed into
    // the subject stays there and does not become a field.
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("x&cc=evil@x.org"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("line1\nline2"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("attachment"), QUrl::FullyDecoded),
              QString::fromStdString(AppPath("runfiles/a.txt")));
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("cc")));
}

TEST_F(MailZipTest, SendMailtoCommandSplitsItsFields)
{
    LinkCatcher desktop;
    struct Case
    {
        std::string delimiter, command;
        std::string link;
    };
    // An empty delimiter means ^, and of a longer one only the first character counts: with |x the
    // fields split at |, and ^ is ordinary text, encoded as %5E. Fields left out at the end are
    // empty, as is the subject between two delimiters in a row.
    const std::vector<Case> cases = {
        {"", "a@b.org^Subj^Body^<APPDIR>\\runfiles\\a.txt",
         "mailto:a@b.org?subject=Subj&body=Body&attachment=" +
             pf::MailtoEncode(AppPath("runfiles/a.txt"), false)},
        {"", "a@b.org^Only a subject", "mailto:a@b.org?subject=Only%20a%20subject&body="},
        {"|x", "a@b.org|S^1|B^2", "mailto:a@b.org?subject=S%5E1&body=B%5E2"},
        {"", "a@b.org^^Body", "mailto:a@b.org?subject=&body=Body"},
    };
    for (const Case& c : cases) {
        // Cleared so that the count below covers this command alone.
        desktop.urls.clear();
        EXPECT_GT(SendMailtoCommand(c.delimiter, c.command), 32);
        ASSERT_EQ(desktop.urls.size(), 1u);
        EXPECT_EQ(desktop.urls[0].toEncoded().toStdString(), c.link) << c.command;
    }
}

// ---- the mail client and the mail helper ----

TEST_F(MailZipTest, SendMAPICommandGivesTheHelperOneArgumentPerField)
{
    // The recorder lies in the application folder under the name that is looked for there.
    RecordingProgram helper("qlnewmail", 0, pf::AppDir());
    struct Case
    {
        std::string command;
        std::vector<std::string> args;
    };
    const std::string file = AppPath("runfiles/a.txt");
    // The order is subject, body, attachment, sender name, sender address, recipient name,
    // recipient address. The helper gets seven arguments even when fields are missing, with empty
    // ones holding the places so that later fields do not move up.
    const std::vector<Case> cases = {
        {"Subj^Body text^<APPDIR>\\runfiles\\a.txt^Sender Name^s@x.org^Rcpt Name^r@x.org",
         {"Subj", "Body text", file, "Sender Name", "s@x.org", "Rcpt Name", "r@x.org"}},
        // The address keeps its delimiters; blanks and quotes stay inside their field.
        {"\"Quoted\" subject^a b  c^^^^^r@x.org^more^rest",
         {"\"Quoted\" subject", "a b  c", "", "", "", "", "r@x.org^more^rest"}},
        // An attachment outside the host folders is not handed on.
        {"S^B^<APPDIR>\\Default.ini^^^^r@x.org", {"S", "B", "", "", "", "", "r@x.org"}},
        {"Only^two", {"Only", "two", "", "", "", "", ""}},
        {"caf\xe9", {"caf\xc3\xa9", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMAPICommand("", c.command, true), HelperStarted) << c.command;
        // The helper is a separate process, so its arguments can be read only once it has ended.
        ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
        EXPECT_EQ(helper.Arguments(), c.args) << c.command;
    }
}

TEST_F(MailZipTest, WithoutTheHelperTheMailClientGetsTheMail)
{
    DialogRecorder dialogs;
    RecordingProgram mailTool("xdg-email");
    pf::SetMailTool(mailTool.Path());
    RecordingProgram helper("qlnewmail", 0, pf::AppDir());
    // The sender fields and the recipient's name have no place in the client's arguments below;
    // only the recipient's address is passed on.
    const std::string command = "Subj & more^Body^<APPDIR>\\runfiles\\a.txt^Me^me@x.org^You^you@x.org";
    const std::vector<std::string> expected = {"--utf8",
                                               "--subject",
                                               "Subj & more",
                                               "--body",
                                               "Body",
                                               "--attach",
                                               AppPath("runfiles/a.txt"),
                                               "mailto:you@x.org"};

    // "MAPI" never uses the helper, even when it is there.
    EXPECT_EQ(SendMAPICommand("^", command, false), 0);
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(mailTool.Arguments(), expected);
    EXPECT_FALSE(helper.Ran());

    // "MAPI2" without the helper program falls back to the mail client.
    fs::remove(helper.Path());
    // The result is 0 and not HelperStarted, which tells a caller which way the mail went. With no
    // attachment the --attach option is left out altogether.
    EXPECT_EQ(SendMAPICommand("^", "S^B^^^^^you@x.org", true), 0);
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(mailTool.Arguments(),
              (std::vector<std::string>{"--utf8", "--subject", "S", "--body", "B", "mailto:you@x.org"}));
    EXPECT_EQ(dialogs.Count(), 0) << "a mail handed to the client is no error";
}

TEST_F(MailZipTest, AMissingMailClientIsReported)
{
    DialogRecorder dialogs;
    pf::SetMailTool(AppPath("no-such-tool"));
    TMAPIinfo info;
    info.Subject = "S";
    info.RecipientAddress = "you@x.org";
    // A tool that cannot be started is known at once, so both the return value and the box report
    // it.
    EXPECT_EQ(SendMAPIMail(info), MailClientMissing);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("Error sending mail (-1)."));
    EXPECT_EQ(dialogs.Last().type, pf::TMsgDlgType::Error);
}

// A mail tool that starts and then fails (xdg-email: 3 no mail client found, 4 the hand-off failed) is
// reported in the same box once it has ended; one that hands the mail over is no error.
TEST_F(MailZipTest, AMailToolThatFailsAfterItStartedIsReported)
{
    for (const int exitCode : {3, 4, 0}) {
        SCOPED_TRACE(exitCode);
        // The recorder and the tool are created inside the loop, so each exit code starts with no
        // boxes counted.
        DialogRecorder dialogs;
        RecordingProgram mailTool("xdg-email", exitCode);
        pf::SetMailTool(mailTool.Path());
        // Returns 0 for each exit code, since at this point only the start is known; a later
        // failure reaches the user through the box alone.
        EXPECT_EQ(SendMAPICommand("^", "S^B^^^^^you@x.org", false), 0);
        // The box for a failed tool is expected by the time this wait returns, so the count must
        // not be read earlier.
        ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
        EXPECT_TRUE(mailTool.Ran());
        if (exitCode == 0) {
            EXPECT_EQ(dialogs.Count(), 0);
            continue;
        }
        ASSERT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(dialogs.Last().text, QString("Error sending mail (%1).").arg(exitCode));
        EXPECT_EQ(dialogs.Last().type, pf::TMsgDlgType::Error);
    }
}

}  // namespace

#include "mail_zip_test.moc"
