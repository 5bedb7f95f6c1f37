// SendMapiMail: the recipient and attachment lists, and the hand-off to the mail client's compose
// window (a recording stand-in for xdg-email).
#include "hostcmd/email_mapi.h"
#include "platform/app/mail_client.h"
#include "platform/app/process.h"
#include "support/recording_program.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks how separated lists become recipients and attachments, and what the mail program is
// started with. The sending tests point pf::SetMailTool at a recording program, or at a path that
// names none, and then read the result code or the recorded arguments. The tool setting is not
// part of the fixture object, so it is cleared before the base fixture tears down.
class EmailMapiTest : public ShellFixture
{
protected:
    void TearDown() override
    {
        pf::SetMailTool({});
        ShellFixture::TearDown();
    }
};

TEST_F(EmailMapiTest, EveryNonEmptyItemIsOneRecipientOfItsList)
{
    const auto r = MapiRecipients("ann;bob,,carl", "", "");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Name, "ann");
    EXPECT_EQ(r[1].Name, "bob");
    EXPECT_EQ(r[2].Name, "carl");
    for (const TMapiRecipient& x : r) EXPECT_EQ(x.RecipClass, MapiTo);

    // An empty item makes no recipient: "b;" gives one entry and ",c,d" gives two, so the total is
    // 1 + 1 + 2 = 4, in the order To, Cc, Bcc.
    const auto all = MapiRecipients(" a ", "b;", ",c,d");
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].Name, " a ");  // not trimmed
    EXPECT_EQ(all[1].RecipClass, MapiCc);
    EXPECT_EQ(all[2].RecipClass, MapiBcc);
    EXPECT_EQ(all[3].Name, "d");
    EXPECT_EQ(MapiAttachments("x.txt;;y.txt,"), (std::vector<std::string>{"x.txt", "y.txt"}));
}

TEST_F(EmailMapiTest, TheMessageGoesToTheComposeWindow)
{
    RecordingProgram tool("xdg-email");
    pf::SetMailTool(tool.Path());
    const std::string a = WriteAppFile("a.txt", "A");
    const std::string b = WriteAppFile("b.txt", "B");
    EXPECT_EQ(SendMapiMail("Subj", "Body", "ann@x.org;bob@y.org", "cc@z.org", "bcc@w.org", a + ";" + b, 0), MapiSuccess);
    ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
    // To comes last, as one mailto address with its semicolon turned into a comma.
    EXPECT_EQ(tool.Arguments(),
              (std::vector<std::string>{"--utf8", "--subject", "Subj", "--body", "Body", "--cc", "cc@z.org", "--bcc",
                                        "bcc@w.org", "--attach", a, "--attach", b, "mailto:ann@x.org,bob@y.org"}));
}

TEST_F(EmailMapiTest, AMissingAttachmentOrMailClientIsReturned)
{
    RecordingProgram tool("xdg-email");
    pf::SetMailTool(tool.Path());
    EXPECT_EQ(SendMapiMail("s", "b", "ann@x.org", "", "", AppPath("missing.txt"), 0), MapiAttachmentNotFound);
    // The missing file is noticed before the tool is started.
    EXPECT_FALSE(tool.Ran());
    pf::SetMailTool(AppPath("no-such-tool"));
    EXPECT_EQ(SendMapiMail("s", "b", "ann@x.org", "", "", "", 0), MapiFailure);
}

}  // namespace
