#include "platform/app/mail_client.h"
#include "platform/app/process.h"

#include "support/recording_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(StartProgram, EachArgumentArrivesWholeAndTheEndIsHeard)
{
    RecordingProgram program("tool", 3);
    // An empty string, quotes, a line break and shell syntax would be lost, split or run if a
    // shell stood in between.
    const Args args = {"two words", "", "it's \"quoted\"", "a;b && c", "line1\nline2", "$(echo no)", "-x"};
    // A value the program does not return, so a callback that never ran shows up in the last
    // check.
    int exitCode = -99;
    ASSERT_TRUE(pf::StartProgram(program.Path(), args, [&exitCode](int code) { exitCode = code; }));
    // The record and the exit code are complete only once the program has ended.
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(program.Arguments(), args);
    EXPECT_EQ(exitCode, 3);
}

TEST(StartProgram, AProgramThatCannotStartIsReported)
{
    bool heard = false;
    // Failure is told by the return value alone; the callback stays silent.
    EXPECT_FALSE(pf::StartProgram("/nonexistent/folder/tool", {"x"}, [&heard](int) { heard = true; }));
    EXPECT_TRUE(pf::WaitForStartedPrograms(1000));
    EXPECT_FALSE(heard);
}

TEST(MailtoEncode, NothingButUnreservedCharactersSurvive)
{
    struct Case
    {
        std::string text;
        bool address;
        std::string encoded;
    };
    // The flag marks an address list, where "@" and "," stay as they are, while "?", "&" and "="
    // are still encoded. Bytes are encoded one by one, so the two UTF-8 bytes of "é" give %C3%A9.
    const std::vector<Case> cases = {
        {"Plain-Text_1.0~", false, "Plain-Text_1.0~"},
        {"a b", false, "a%20b"},
        {"x&cc=evil@example.org", false, "x%26cc%3Devil%40example.org"},
        {"?subject=y", false, "%3Fsubject%3Dy"},
        {"100%", false, "100%25"},
        {"l1\r\nl2", false, "l1%0D%0Al2"},
        {"#frag", false, "%23frag"},
        {"caf\xc3\xa9", false, "caf%C3%A9"},
        {"a@b.org,c@d.org", true, "a@b.org,c@d.org"},
        {"a@b.org?cc=e@f.org", true, "a@b.org%3Fcc%3De@f.org"},
        {"a@b.org&bcc=e@f.org", true, "a@b.org%26bcc%3De@f.org"},
        {"a@b.org,c@d.org", false, "a%40b.org%2Cc%40d.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::MailtoEncode(c.text, c.address), c.encoded) << c.text;
}

TEST(ComposeMail, TheToolGetsOneArgumentPerValue)
{
    struct Case
    {
        pf::TMailDraft draft;
        Args args;
    };
    // Empty values leave out their option, and an empty entry among the further attachments is
    // skipped. The link is there even for an empty draft.
    const std::vector<Case> cases = {
        {{"a@b.org", "Hi there", "Line 1\nLine 2 & more", "/tmp/x y.zip", "", "", {}},
         {"--utf8", "--subject", "Hi there", "--body", "Line 1\nLine 2 & more", "--attach", "/tmp/x y.zip",
          "mailto:a@b.org"}},
        // A recipient text cannot become an option or a second field of the link.
        {{"--attach", "", "", "", "", "", {}}, {"--utf8", "mailto:--attach"}},
        {{"a@b.org?cc=e@f.org", "--body", "", "", "", "", {}},
         {"--utf8", "--subject", "--body", "mailto:a@b.org%3Fcc%3De@f.org"}},
        {{}, {"--utf8", "mailto:"}},
        {{"a@b.org", "", "", "/tmp/1", "c@d.org", "e@f.org", {"/tmp/2", ""}},
         {"--utf8", "--cc", "c@d.org", "--bcc", "e@f.org", "--attach", "/tmp/1", "--attach", "/tmp/2", "mailto:a@b.org"}},
    };
    for (const Case& c : cases) {
        // The argument list is checked first by itself, then as a started tool receives it.
        EXPECT_EQ(pf::MailComposeArguments(c.draft), c.args);
        RecordingProgram tool("xdg-email");
        pf::SetMailTool(tool.Path());
        ASSERT_TRUE(pf::ComposeMail(c.draft));
        ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
        EXPECT_EQ(tool.Arguments(), c.args);
    }
    pf::SetMailTool("/nonexistent/xdg-email");
    EXPECT_FALSE(pf::ComposeMail({"a@b.org", "s", "b", "", "", "", {}}));
    // The tool setting outlives this test, so it is put back to empty.
    pf::SetMailTool({});
}

}  // namespace
