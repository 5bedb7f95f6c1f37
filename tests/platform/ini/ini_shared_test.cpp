// Ini files written where the folder is read-only, and one file used from two threads at once.
#include "platform/fs/temp_dir.h"
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using pftest::TempDir;

// Runs fn on a thread of its own that has given up the capabilities that let root pass over file
// permissions. Linux keeps capabilities per thread, so the rest of the test program keeps them; a
// user who is not root has none to give up. False (with the reason) when the thread could not drop
// them.
bool RunWithoutPermissionOverride(const std::function<void()>& fn, std::string& why)
{
    bool dropped = false;
    std::thread worker([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) != 0) {
            why = "capget failed";
            return;
        }
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            data[0].effective &= ~(1u << cap);
        if (::syscall(SYS_capset, &header, data) != 0) {
            why = "capset failed";
            return;
        }
        dropped = true;
        fn();
    });
    worker.join();
    return dropped;
}

// True when a file can be created in the folder by the calling thread.
bool CanCreateIn(const std::string& folder)
{
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

class IniReadOnlyFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("locked/test.ini", "[A]\r\nx=1\r\n");
        ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
    }
    void TearDown() override { ::chmod((dir / "locked").c_str(), 0755); }

    // Runs fn where the folder refuses new files; false (the test is skipped) when that cannot be had.
    bool Locked(const std::function<void()>& fn)
    {
        std::string why;
        bool refused = false;
        const bool ran = RunWithoutPermissionOverride(
            [&] {
                refused = !CanCreateIn(dir / "locked");
                if (refused) fn();
            },
            why);
        if (!ran) skipReason = "cannot give up the file permission capabilities: " + why;
        else if (!refused) skipReason = "this file system lets the test create files in a read-only folder";
        return ran && refused;
    }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir / "locked"))
            names.push_back(e.path().filename().string());
        return names;
    }

    TempDir dir;
    std::string skipReason;
};

TEST_F(IniReadOnlyFolderTest, AWritableFileIsWrittenInPlace)
{
    pf::TIniFile ini(dir / "locked/test.ini");
    bool changed = false, added = false;
    if (!Locked([&] {
            changed = ini.WriteString("A", "x", "2");
            added = ini.WriteString("B", "y", "3");
        }))
        GTEST_SKIP() << skipReason;
    EXPECT_TRUE(changed);
    EXPECT_TRUE(added);
    EXPECT_EQ(dir.Read("locked/test.ini"), "[A]\r\nx=2\r\n\r\n[B]\r\ny=3\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"test.ini"}) << "no temporary file left behind";
}

TEST_F(IniReadOnlyFolderTest, AReadOnlyFileStaysAsItWas)
{
    ASSERT_EQ(::chmod((dir / "locked/test.ini").c_str(), 0444), 0);
    pf::TIniFile ini(dir / "locked/test.ini");
    bool written = true;
    if (!Locked([&] { written = ini.WriteString("A", "x", "2"); })) GTEST_SKIP() << skipReason;
    EXPECT_FALSE(written);
    EXPECT_EQ(dir.Read("locked/test.ini"), "[A]\r\nx=1\r\n");
}

TEST(IniReplace, KeepsThePermissionsAndWritesThroughALink)
{
    TempDir dir;
    dir.Write("conf/main.ini", "[A]\r\nx=1\r\n");
    ASSERT_EQ(::chmod((dir / "conf/main.ini").c_str(), 0640), 0);
    std::filesystem::create_symlink(dir / "conf/main.ini", dir / "link.ini");
    pf::TIniFile ini(dir / "link.ini");
    ASSERT_TRUE(ini.WriteString("A", "x", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(dir.Read("conf/main.ini"), "[A]\r\nx=2\r\n");
    struct stat st;
    ASSERT_EQ(::stat((dir / "conf/main.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// One thread writes two long values by turns (and a key that makes the file grow and shrink), the
// other reads: every read must see one whole value, never a mix, a cut or a missing key.
class IniTwoThreadsTest : public ::testing::Test
{
protected:
    const std::string first = std::string(300, 'a');
    const std::string second = std::string(300, 'b');

    void Hammer(pf::TIniFile& writer, const pf::TIniFile& reader, const std::function<void(std::function<void()>)>& runWriter)
    {
        ASSERT_TRUE(writer.WriteString("A", "x", first));
        std::atomic<bool> done{false};
        std::vector<std::string> bad;
        int reads = 0;
        std::thread readerThread([&] {
            while (!done.load()) {
                const std::string v = reader.ReadString("A", "x", "<missing>");
                ++reads;
                if (v != first && v != second && bad.size() < 5) bad.push_back(v.substr(0, 40));
            }
        });
        runWriter([&] {
            for (int i = 0; i < 300; ++i) {
                writer.WriteString("A", "x", i % 2 ? first : second);
                if (i % 3 == 0) writer.WriteString("B", "pad" + std::to_string(i % 7), std::string(i, 'p'));
                if (i % 5 == 0) writer.EraseSection("B");
            }
        });
        done = true;
        readerThread.join();
        EXPECT_GT(reads, 0);
        EXPECT_TRUE(bad.empty()) << bad.size() << " broken reads, the first: \"" << bad.front() << "\"";
    }

    static void OnThisThread(const std::function<void()>& fn) { fn(); }

    TempDir dir;
};

TEST_F(IniTwoThreadsTest, OneObjectSharedByBothThreads)
{
    dir.Write("test.ini", "");
    pf::TIniFile ini(dir / "test.ini");
    Hammer(ini, ini, OnThisThread);
}

TEST_F(IniTwoThreadsTest, TwoObjectsOnOneFile)
{
    dir.Write("test.ini", "");
    pf::TIniFile writer(dir / "test.ini");
    const pf::TIniFile reader(dir / "TEST.INI");  // the same file under another spelling
    Hammer(writer, reader, OnThisThread);
}

TEST_F(IniTwoThreadsTest, TwoObjectsOnOneFileWrittenInPlace)
{
    dir.Write("locked/test.ini", "");
    ASSERT_EQ(::chmod((dir / "locked").c_str(), 0555), 0);
    pf::TIniFile writer(dir / "locked/test.ini");
    const pf::TIniFile reader(dir / "locked/test.ini");
    std::string why;
    bool refused = false;
    Hammer(writer, reader, [&](const std::function<void()>& writes) {
        RunWithoutPermissionOverride(
            [&] {
                refused = !CanCreateIn(dir / "locked");
                if (refused) writes();
            },
            why);
    });
    ::chmod((dir / "locked").c_str(), 0755);
    if (!refused) GTEST_SKIP() << "the folder could not be made read-only for the writer " << why;
}

}  // namespace
