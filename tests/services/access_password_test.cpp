/*
 * Checks how an entered support password is compared with the hashes in the [Security] section,
 * and what reaches the text log. A test writes the config with fresh hashes, hands over an entry
 * and asks for a verdict on one level. The verdict, the pending entry and the failure count sit in
 * the shared AccessPassword state, so a later question in the same test depends on the earlier
 * ones. Time comes from a fake clock, which lets the retry delays be tested to the millisecond
 * without waiting.
 */
#include "log_test_support.h"
#include "support/fake_clock.h"

#include "platform/text/password_hash.h"
#include "services/access_password.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// Few iterations keep the tests quick; the program reads the count from the line.
constexpr int TestIterations = 10;

// The password state outlives a single test, so it is reset on both sides: after the base fixture
// is up, and before that is taken down. The log file is opened last, once the address and the log
// switches are set.
class AccessPasswordTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        ResetAccessPasswordForTests();
        Startup.LocalIPAddress = "10.1.2.3";
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
    }
    void TearDown() override
    {
        ResetAccessPasswordForTests();
        LogFixture::TearDown();
    }
    // An empty argument leaves its key out of the file altogether, so that level has no setting
    // rather than the hash of an empty password.
    void WriteHashes(const std::string& support, const std::string& second)
    {
        std::string ini = "[Security]\r\n";
        if (!support.empty())
            ini += "SupportPasswordHash=" + pf::MakePasswordHash(support, TestIterations) + "\r\n";
        if (!second.empty())
            ini += "SecondSupportPasswordHash=" + pf::MakePasswordHash(second, TestIterations) + "\r\n";
        WriteConfig(ini);
    }
    bool Enter(const std::string& entry, TAccessLevel level = TAccessLevel::Support)
    {
        SetAccessPasswordEntry(entry);
        return AccessPasswordAccepted(level);
    }
    // A log line with that text after its time stamp.
    bool Logged(const std::string& text) const
    {
        // The first ten characters are skipped and the remainder must match as a whole. Shorter
        // lines are passed over first, which keeps substr within the string.
        for (const std::string& l : TextLogLines())
            if (l.size() > 10 && l.substr(10) == text) return true;
        return false;
    }
    // Finds the text anywhere in a line, so it also suits checks that something is absent and
    // messages whose ending varies.
    bool LogMentions(const std::string& text) const
    {
        for (const std::string& l : TextLogLines())
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    FakeClock clock{100000};
};

TEST_F(AccessPasswordTest, TheRightPasswordIsAcceptedAndTheEntryWiped)
{
    WriteHashes("abc", "abcd-efgh");
    EXPECT_FALSE(AccessPasswordAccepted(TAccessLevel::Support)) << "nothing entered yet";
    EXPECT_TRUE(Enter("abc"));
    EXPECT_FALSE(AccessPassword.EntryPending);
    EXPECT_TRUE(AccessPassword.AccessPasswordEntry.empty()) << "the clear entry goes once it is checked";
    // No new entry is made here: the answer comes from the check of "abc", which matched only the
    // first hash.
    EXPECT_FALSE(AccessPasswordAccepted(TAccessLevel::SecondSupport)) << "each password has its own level";
    EXPECT_TRUE(LogMentions("AccessPassword:Accepted"));
    // This covers the second password too, because "abcd-efgh" contains "abc".
    EXPECT_FALSE(LogMentions("abc")) << "entries are never logged";
}

TEST_F(AccessPasswordTest, WrongAndUpperCaseEntriesAreRejected)
{
    WriteHashes("abc", "");
    EXPECT_FALSE(Enter("abd"));
    EXPECT_TRUE(AccessPassword.AccessPasswordEntry.empty()) << "a wrong entry is wiped as well";
    // Steps over the 1000 ms wait after the first failure. Without it "ABC" would be refused
    // unchecked and the count below would stay at 1 instead of reaching 2.
    clock.Advance(AccessPasswordRetryDelay(1));
    // The prompt lower-cases; an entry that reaches the check in capitals is a different password.
    EXPECT_FALSE(Enter("ABC"));
    EXPECT_TRUE(Logged("AccessPassword:Rejected-failures=2"));
    for (const std::string& l : TextLogLines()) {
        EXPECT_EQ(l.find("abd"), std::string::npos) << l;
        EXPECT_EQ(l.find("ABC"), std::string::npos) << l;
    }
}

TEST_F(AccessPasswordTest, WithoutASettingNoPasswordIsAccepted)
{
    WriteConfig("[Security]\r\n");
    EXPECT_FALSE(Enter("abc"));
    EXPECT_FALSE(Enter("", TAccessLevel::SecondSupport));
    EXPECT_TRUE(Logged("AccessPassword:NoSetting"));
    EXPECT_EQ(AccessPassword.ConsecutiveFailures, 0) << "nothing was compared, nothing slows down";
}

TEST_F(AccessPasswordTest, ADamagedSettingAcceptsNothingAndSaysWhich)
{
    WriteConfig("[Security]\r\nSupportPasswordHash=abc\r\n");
    EXPECT_FALSE(Enter("abc")) << "a setting holding the text itself is no hash";
    // Both lines are expected: one names the setting that cannot be used, the other says that no
    // usable setting is left.
    EXPECT_TRUE(Logged("AccessPassword:BadSetting-SupportPasswordHash"));
    EXPECT_TRUE(Logged("AccessPassword:NoSetting"));
}

TEST_F(AccessPasswordTest, TheSecondSupportPasswordHasItsOwnLevel)
{
    WriteHashes("abc", "abcd-efgh");
    EXPECT_FALSE(Enter("abcd-efgh", TAccessLevel::Support));
    EXPECT_TRUE(AccessPasswordAccepted(TAccessLevel::SecondSupport))
        << "one entry is checked against both, so a caller asking the other level next still sees it";
    // An entry that matches either hash is no failure, even when the caller asked about the other
    // level.
    EXPECT_EQ(AccessPassword.ConsecutiveFailures, 0);
}

TEST_F(AccessPasswordTest, TheVerdictHoldsForTheRestOfTheRun)
{
    WriteHashes("abc", "");
    ASSERT_TRUE(Enter("abc"));
    WriteConfig("[Security]\r\n");  // even a setting that goes away later
    EXPECT_TRUE(AccessPasswordAccepted(TAccessLevel::Support));
    EXPECT_TRUE(Enter("wrong")) << "a later entry does not take an accepted password back";
}

TEST_F(AccessPasswordTest, FailuresSlowTheNextChecksDown)
{
    WriteHashes("abc", "");
    ASSERT_FALSE(Enter("x"));
    clock.Advance(999);
    EXPECT_FALSE(Enter("abc")) << "within a second of a failure even the right password is refused";
    EXPECT_TRUE(LogMentions("AccessPassword:Refused-waitMs=1"));
    EXPECT_TRUE(AccessPassword.AccessPasswordEntry.empty()) << "a refused entry is wiped unchecked";
    EXPECT_EQ(AccessPassword.ConsecutiveFailures, 1) << "a refusal is no new failure";
    // The refusal did not restart the wait: 999 + 1 ms after the first failure the next entry is
    // compared again.
    clock.Advance(1);
    ASSERT_FALSE(Enter("y"));  // second failure: two seconds
    clock.Advance(1999);
    EXPECT_FALSE(Enter("abc"));
    clock.Advance(1);
    EXPECT_TRUE(Enter("abc"));
    // Acceptance takes the count from 2 back to 0, so the delays start over.
    EXPECT_EQ(AccessPassword.ConsecutiveFailures, 0);
}

TEST_F(AccessPasswordTest, TheInstallersHashToolMakesALineTheProgramAccepts)
{
    QProcess tool;
    tool.start(QStringLiteral(SELVANE_MKPACKAGE), {QStringLiteral("--hash-password")});
    ASSERT_TRUE(tool.waitForStarted());
    tool.write("Sup-Port\n");  // typed with capitals: the prompt lower-cases, so the tool does too
    // Closing the channel gives the tool an end of input, so it cannot sit waiting for more text.
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // Trimming drops the line ending, so that only the hash itself goes into the setting.
    const std::string line = QString::fromUtf8(tool.readAllStandardOutput()).trimmed().toStdString();
    EXPECT_EQ(line.find("Sup-Port"), std::string::npos);
    EXPECT_EQ(line.find("sup-port"), std::string::npos);
    WriteConfig("[Security]\r\nSupportPasswordHash=" + line + "\r\n");
    EXPECT_TRUE(Enter("sup-port"));
}

TEST_F(AccessPasswordTest, TheDelayDoublesUpToThirtySeconds)
{
    // One failure costs 1000 ms and each further one doubles it: five give 16000. Six would give
    // 32000 and are cut to 30000. The row with 40 makes sure the cap still holds where doubling in
    // 32 bits would overflow.
    const struct
    {
        int failures;
        int64_t delay;
    } cases[] = {{0, 0}, {1, 1000}, {2, 2000}, {3, 4000}, {5, 16000}, {6, 30000}, {40, 30000}};
    for (const auto& c : cases)
        EXPECT_EQ(AccessPasswordRetryDelay(c.failures), c.delay) << c.failures;
}

}  // namespace
