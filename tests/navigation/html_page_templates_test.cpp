// Pages from templates: the repeat block, the marker lines, dropped lines, a template that cannot be read,
// and host text made safe for a page.
#include "navigation/html_page_templates.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/logging.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Templates and pages live in the run-time folder, and each page is compared byte for byte, so the
// line ends count as well.
class HtmlPageTemplatesTest : public ShellFixture
{
protected:
    // The base class goes first because it prepares the folder the log is written to. The log must
    // be open before a test starts, since two failures are recognised by their log entries.
    void SetUp() override
    {
        ShellFixture::SetUp();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
    }
    // The backslash form of the path is what the code under test receives; Written reads the same
    // folder through AppPath.
    static std::string Name(const std::string& file) { return pf::AppDir() + "\\runfiles\\" + file; }
    std::string Written() const { return ReadWholeFile(AppPath("runfiles/page.htm")); }
    // Keeps a line as it is. Returning an empty optional instead would drop the line from the
    // page.
    static std::optional<std::string> Same(const std::string& line) { return line; }
};

TEST_F(HtmlPageTemplatesTest, TheBlockIsWrittenOncePerItemInItsPlaceWithoutItsMarkers)
{
    // Text that shares a line with a marker, such as "lost", "x" and "y", disappears with it. Each
    // item drops its own "skip" line, so two items give two lines between head and tail. The
    // template has bare line feeds, but the page gets carriage return and line feed.
    WriteAppFile("runfiles/t.htm", "head #T#\n<p><!-- repeat start --> lost\n  item #I#\nskip\n"
                                   "x<!-- repeat end -->y\ntail #T#\n");
    const bool ok = WriteRepeatTemplatePage(
        Name("t.htm"), Name("page.htm"), 2,
        [](const std::string& line) -> std::optional<std::string> {
            return pf::StringReplace(line, "#T#", "t", true, false);
        },
        [](int item, const std::string& line) -> std::optional<std::string> {
            if (line == "skip") return std::nullopt;
            return pf::StringReplace(line, "#I#", std::to_string(item), true, false);
        });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Written(), "head t\r\n  item 1\r\n  item 2\r\ntail t\r\n");
}

TEST_F(HtmlPageTemplatesTest, NoItemsNoBlockAndABlockWithoutEndRunsToTheTemplatesEnd)
{
    // With an item count of 0 the block is read and left out, and the lines around it stay.
    WriteAppFile("runfiles/t.htm", "a\r\n<!-- repeat start -->\r\nb\r\n<!-- repeat end -->\r\nc\r\n");
    const auto block = [](int, const std::string& line) -> std::optional<std::string> { return line; };
    EXPECT_TRUE(WriteRepeatTemplatePage(Name("t.htm"), Name("page.htm"), 0, Same, block));
    EXPECT_EQ(Written(), "a\r\nc\r\n");

    // Without an end marker the block takes in "b" and "c", so the page has "a" and then both
    // lines once per item.
    WriteAppFile("runfiles/t.htm", "a\n<!-- repeat start -->\nb\nc\n");
    EXPECT_TRUE(WriteRepeatTemplatePage(Name("t.htm"), Name("page.htm"), 2, Same, block));
    EXPECT_EQ(Written(), "a\r\nb\r\nc\r\nb\r\nc\r\n");

    // Without the repeat rule the marker lines are lines like any other.
    EXPECT_TRUE(WriteTemplatePage(Name("t.htm"), Name("page.htm"), Same));
    EXPECT_EQ(Written(), "a\r\n<!-- repeat start -->\r\nb\r\nc\r\n");
}

TEST_F(HtmlPageTemplatesTest, ATemplateThatCannotBeReadWritesNothing)
{
    // The old page must survive: the template has to prove readable before the page is touched.
    WriteAppFile("runfiles/page.htm", "old");
    EXPECT_FALSE(WriteTemplatePage(Name("missing.htm"), Name("page.htm"), Same));
    EXPECT_EQ(Written(), "old");
    EXPECT_EQ(CountOccurrences(ReadWholeFile(TextLogFileName()), "TemplateNotRead-" + Name("missing.htm")),
              1);

    // A page in a folder that is not there is not written either.
    WriteAppFile("runfiles/t.htm", "a\n");
    EXPECT_FALSE(WriteTemplatePage(Name("t.htm"), pf::AppDir() + "\\nofolder\\page.htm", Same));
    EXPECT_EQ(CountOccurrences(ReadWholeFile(TextLogFileName()), "PageNotWritten-"), 1);
}

TEST_F(HtmlPageTemplatesTest, HostTextIsEscapedOnce)
{
    // The third line shows that existing entities get no special treatment: "&amp;" turns into
    // "&amp;amp;". Apostrophes and bytes above 127 pass unchanged.
    EXPECT_EQ(HtmlEscape("plain"), "plain");
    EXPECT_EQ(HtmlEscape("A&B <x> \"q\" 'a'"), "A&amp;B &lt;x&gt; &quot;q&quot; 'a'");
    EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;");
    EXPECT_EQ(HtmlEscape(std::string("\xb3\xc4", 2)), std::string("\xb3\xc4", 2));
}

}  // namespace
