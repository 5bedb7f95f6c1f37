/*
 * Writes a configuration, lets a form load the delimiters from it, and checks the global
 * Delimiters record and the messages shown. The configuration has to be written before
 * LoadDelimiters, which reads it again on each call. A DialogRecorder is created ahead of the load
 * so that it catches the messages. The results are global and outlive the form that loaded them.
 */
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include "platform/app/application.h"
#include "services/delimiters.h"
#include "services/gui_form.h"
#include "services/records/families.h"

namespace {

using DelimitersTest = ShellFixture;

// Makes a string of one byte, so codes above 127 stay single bytes and are not encoded as UTF-8.
std::string Ch(int code)
{
    return std::string(1, static_cast<char>(code));
}

TEST_F(DelimitersTest, DefaultsWithoutSettings)
{
    WriteConfig("");
    DialogRecorder dialogs;
    TGUIform form;
    form.LoadDelimiters();
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_EQ(Delimiters.DelimiterD0, "");
    EXPECT_EQ(Delimiters.DelimiterD1, Ch(253));
    EXPECT_EQ(Delimiters.DelimiterD2, Ch(254));
    EXPECT_EQ(Delimiters.DelimiterD3, Ch(252));
    EXPECT_EQ(Delimiters.DelimiterD4, "\r");
    EXPECT_EQ(Delimiters.DelimiterD5, "");
    EXPECT_EQ(Delimiters.DelimiterD6, Ch(238));
    EXPECT_EQ(Delimiters.DelimiterD7, Ch(239));
    EXPECT_EQ(Delimiters.GridColumnDelim, '\t');
}

TEST_F(DelimitersTest, SettingsAndTheirMessages)
{
    struct Case
    {
        const char* value;
        std::string expected;
        const char* message;  // nullptr: no message
    };
    // A number after # is a character code: 124 gives the bar. Codes 0 and 300 are out of range
    // and #ab is no number, so those fall back to 253 with a message. A lone # and text without #
    // are taken literally.
    const Case cases[] = {
        {"#300", Ch(253), "1Delimiter\"D1\" is invalid: #300"},
        {"#0", Ch(253), "1Delimiter\"D1\" is invalid: #0"},
        {"#ab", Ch(253), "2Delimiter\"D1\" is invalid: #ab"},
        {"|", "|", nullptr},
        {"#124", "|", nullptr},
        {"#", "#", nullptr},
        {"~~", "~~", nullptr},
    };
    for (const Case& c : cases) {
        WriteConfig(std::string("[Delimiters]\r\nD1=") + c.value + "\r\n");
        // A new recorder for each case starts the count at zero.
        DialogRecorder dialogs;
        TGUIform form;
        form.LoadDelimiters();
        EXPECT_EQ(Delimiters.DelimiterD1, c.expected) << c.value;
        if (c.message) {
            ASSERT_EQ(dialogs.Count(), 1) << c.value;
            EXPECT_EQ(dialogs.Last().text.toStdString(), c.message);
            EXPECT_EQ(dialogs.Last().buttons, pf::mbOK);
            EXPECT_EQ(dialogs.Last().caption, pf::Application().Title());
        } else {
            EXPECT_EQ(dialogs.Count(), 0) << c.value;
        }
    }
}

TEST_F(DelimitersTest, GridColumnMustBeOneCharacter)
{
    WriteConfig("[Delimiters]\r\nGridColumn=ab\r\n");
    DialogRecorder dialogs;
    TGUIform form;
    form.LoadDelimiters();
    EXPECT_EQ(Delimiters.GridColumnDelim, '\t');
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Delimiter\"GridColumn\" is Invalid: ab");

    WriteConfig("[Delimiters]\r\nGridColumn=#44\r\n");
    // The same form loads again and picks up the new file: code 44 is the comma.
    form.LoadDelimiters();
    EXPECT_EQ(Delimiters.GridColumnDelim, ',');
}

TEST_F(DelimitersTest, HalbekUsesFixedDelimitersAndKeepsD6D7)
{
    WriteConfig("[Delimiters]\r\nD1=#65\r\nD6=#66\r\n");
    // Marks both values beforehand, to show that the load leaves them alone: D6 keeps x although
    // the file says #66, while D1 takes the fixed 253 in place of #65.
    Delimiters.DelimiterD6 = "x";
    Delimiters.DelimiterD7 = "y";
    Families.HalbekSwitch = true;
    TGUIform form;
    form.LoadDelimiters();
    EXPECT_EQ(Delimiters.DelimiterD1, Ch(253));
    EXPECT_EQ(Delimiters.DelimiterD3, Ch(252));
    EXPECT_EQ(Delimiters.DelimiterD4, "\r");
    EXPECT_EQ(Delimiters.DelimiterD6, "x");
    EXPECT_EQ(Delimiters.DelimiterD7, "y");
}

}  // namespace
