// The template pass every page builder runs, its placeholders and its item links, against the golden
// pages of tests/fixtures/html/templates.
#include "navigation/html_fixtures.h"

#include "navigation/html_templates.h"
#include "platform/fs/app_folder.h"
#include "services/logging.h"
#include "services/text_files.h"
#include "support/screen_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each test puts a template into the run-time folder, runs a pass over it and compares the page
// with its golden file, or with text given in the test.
class HtmlTemplatesTest : public TextLogFixture
{
protected:
    // The fixture template copied into the run-time folder; its program-style name.
    std::string Template(const std::string& name)
    {
        // The file keeps its name, so a template that refers to another file by name finds it once
        // that one has been copied as well.
        WriteAppFile("runfiles/" + name, HtmlFixture("templates/" + name));
        return pf::AppDir() + "\\runfiles\\" + name;
    }
    std::string PageName() const { return pf::AppDir() + "\\runfiles\\page.htm"; }
    std::string Page() const { return ReadWholeFile(AppPath("runfiles/page.htm")); }

    // A pass whose items are texts put into "#Item#".
    static TTemplatePass ItemPass(std::vector<std::string> items)
    {
        // ItemCount and ItemLine have to agree: the callback is given numbers from 1 to ItemCount
        // and uses each as an index less 1. The lambda holds its own copy of the texts, because
        // the pass is used after this function has returned.
        TTemplatePass pass;
        pass.ItemCount = static_cast<int>(items.size());
        pass.ItemLine = [items](int item, std::string& line) {
            PutText(line, "#Item#", items[static_cast<std::size_t>(item - 1)]);
            return true;
        };
        return pass;
    }
};

TEST_F(HtmlTemplatesTest, TemplateWithoutRepeatBlockIsCopiedWithItsPlaceholders)
{
    // The two callbacks differ in power: EveryLine can only change a line, while OtherLine can
    // also drop it by returning false.
    TTemplatePass pass;
    pass.EveryLine = [](std::string& line) { PutText(line, "#Title#", "Orders <A&B>"); };
    pass.OtherLine = [](std::string& line) {
        PutMarkup(line, "#Empty#", "");
        return line.find("drop me") == std::string::npos;
    };
    // An assertion and not an expectation, so that after a failed pass no leftover page is
    // compared with the golden file.
    ASSERT_EQ(RunTemplatePass(Template("plain.htm"), PageName(), pass), TTemplateResult::Written);
    ExpectGolden(Page(), "templates/plain.expected.htm");
}

TEST_F(HtmlTemplatesTest, RepeatBlockIsWrittenOncePerItemAndItsMarkerLinesAreDropped)
{
    struct Item
    {
        std::string Keys, Text, Note;
    };
    const std::vector<Item> items = {
        {"1<CR>", "Orders", ""},
        {"<F1>", "Help & <info>", "see <below>"},
        {"say \"hi\"", "Quote", ""},
    };
    TTemplatePass pass;
    pass.ItemCount = static_cast<int>(items.size());
    // Items are captured by reference here, which holds because the pass runs while the vector is
    // still in scope.
    pass.ItemLine = [&items](int n, std::string& line) {
        const Item& item = items[static_cast<std::size_t>(n - 1)];
        // The link is ready-made markup with its keys and text already escaped. PutText would
        // escape the tags a second time and show them as text.
        PutMarkup(line, "#ItemLink#", SendLink(item.Keys, item.Text));
        // This test has to come before the replacement: afterwards the placeholder is gone, and a
        // note line could not be told from other lines, which must stay even when the item has no
        // note.
        if (line.find("#Note#") == std::string::npos) return true;
        PutText(line, "#Note#", item.Note);
        return !item.Note.empty();  // an item without a note drops its note line
    };
    ASSERT_EQ(RunTemplatePass(Template("items.htm"), PageName(), pass), TTemplateResult::Written);
    ExpectGolden(Page(), "templates/items.expected.htm");
}

TEST_F(HtmlTemplatesTest, RepeatBlockWithoutEndMarkerRunsToTheEndAndKeepsTheLastLine)
{
    // Two items, so the rest of the template, its last line included, has to appear twice.
    ASSERT_EQ(RunTemplatePass(Template("no_end.htm"), PageName(), ItemPass({"A", "B"})), TTemplateResult::Written);
    ExpectGolden(Page(), "templates/no_end.expected.htm");
}

TEST_F(HtmlTemplatesTest, SecondRepeatBlockWritesTheFirstBlocksLinesBeforeItsOwn)
{
    // The stored lines of the first block are not cleared when the second one starts, so each item
    // of the second block gets both sets of lines. The golden page records this.
    ASSERT_EQ(RunTemplatePass(Template("two_blocks.htm"), PageName(), ItemPass({"A", "B"})),
              TTemplateResult::Written);
    ExpectGolden(Page(), "templates/two_blocks.expected.htm");
}

TEST_F(HtmlTemplatesTest, NoItemsWriteNoBlockLines)
{
    // The same template without items leaves just the three paragraphs outside its blocks.
    ASSERT_EQ(RunTemplatePass(Template("two_blocks.htm"), PageName(), ItemPass({})), TTemplateResult::Written);
    EXPECT_EQ(Page(), "<p>first</p>\r\n<p>second</p>\r\n<p>end</p>\r\n");
}

TEST_F(HtmlTemplatesTest, ScreenTextFromTheLineAfterTheMarkerIsSubstitutedEscaped)
{
    // The field ##R1;11;9## names row 1, column 11 and nine characters. "CUSTOMER" and two blanks
    // fill columns 1 to 10, so the field yields "A<B&C Ltd", which goes into the page escaped.
    SetScreenText({"CUSTOMER  A<B&C Ltd", "say \"hi\" > x"});
    TTemplatePass pass = ItemPass({"A"});
    pass.ScreenSubstitution = true;
    ASSERT_EQ(RunTemplatePass(Template("legacy.htm"), PageName(), pass), TTemplateResult::Written);
    ExpectGolden(Page(), "templates/legacy.expected.htm");

    // A builder that does not ask for it gets the fields as written.
    pass.ScreenSubstitution = false;
    ASSERT_EQ(RunTemplatePass(Template("legacy.htm"), PageName(), pass), TTemplateResult::Written);
    EXPECT_NE(Page().find("<p>Customer: ##R1;11;9##</p>"), std::string::npos);
}

TEST_F(HtmlTemplatesTest, SubstitutionBlockIsExpandedFromItsDataFile)
{
    // Called for the copy alone: the template names this data file, which must be in the folder
    // before the pass runs.
    Template("hanvor.txt");
    TTemplatePass pass;
    pass.ListSubstitution = true;
    pass.EveryLine = [](std::string& line) { PutText(line, "#Title#", "Menu"); };
    ASSERT_EQ(RunTemplatePass(Template("hanvor.htm"), PageName(), pass), TTemplateResult::Written);
    ExpectGolden(Page(), "templates/hanvor.expected.htm");

    // Only a builder that asks for it.
    pass.ListSubstitution = false;
    ASSERT_EQ(RunTemplatePass(Template("hanvor.htm"), PageName(), pass), TTemplateResult::Written);
    EXPECT_NE(Page().find("<!-- Substitute-Begin: hanvor.txt -->"), std::string::npos);
}

TEST_F(HtmlTemplatesTest, ThirtyBlockLinesWorkAndThirtyOneAreATemplateError)
{
    // 30 is the last length that fits, so both sides of the limit are tested with otherwise equal
    // templates.
    for (const int lines : {30, 31}) {
        std::string text = "<p>before</p>\r\n<!-- repeat start -->\r\n";
        for (int i = 1; i <= lines; ++i) text += "<i>" + std::to_string(i) + "</i>\r\n";
        text += "<!-- repeat end -->\r\n<p>after</p>\r\n";
        const std::string name = WriteAppFile("runfiles/long.htm", text);
        const TTemplateResult result = RunTemplatePass(name, PageName(), ItemPass({"A"}));
        if (lines == 30) {
            EXPECT_EQ(result, TTemplateResult::Written);
            EXPECT_NE(Page().find("<i>30</i>\r\n<p>after</p>\r\n"), std::string::npos);
        } else {
            EXPECT_EQ(result, TTemplateResult::TemplateError);
            EXPECT_EQ(Page(), "<p>before</p>\r\n");  // the page as far as it was written
            EXPECT_NE(Log().find("Error:RepeatBlockTooLong-" + name), std::string::npos);
        }
    }
    // The two blocks of one template share the store.
    std::string two = "<!-- repeat start -->\r\n";
    // 20 and 11 lines are each within the limit, but together they make 31, one more than the
    // store holds.
    for (int i = 1; i <= 20; ++i) two += "a\r\n";
    two += "<!-- repeat end -->\r\n<!-- repeat start -->\r\n";
    for (int i = 1; i <= 11; ++i) two += "b\r\n";
    two += "<!-- repeat end -->\r\n";
    EXPECT_EQ(RunTemplatePass(WriteAppFile("runfiles/two.htm", two), PageName(), ItemPass({"A"})),
              TTemplateResult::TemplateError);
}

TEST_F(HtmlTemplatesTest, TemplateThatCannotBeReadIsReportedWithAnEmptyPage)
{
    // Unlike WriteRepeatTemplatePage, this pass empties the page when the template cannot be read,
    // so the earlier content must be gone while the file itself remains.
    WriteAppFile("runfiles/page.htm", "the previous page");
    const std::string missing = pf::AppDir() + "\\runfiles\\missing.htm";
    EXPECT_EQ(RunTemplatePass(missing, PageName(), ItemPass({"A"})), TTemplateResult::TemplateUnreadable);
    EXPECT_TRUE(std::filesystem::exists(AppPath("runfiles/page.htm")));
    EXPECT_EQ(Page(), "");
    EXPECT_NE(Log().find("FileError-" + missing), std::string::npos);
    // An empty template name ends in the same result as a missing file.
    EXPECT_EQ(RunTemplatePass("", PageName(), ItemPass({"A"})), TTemplateResult::TemplateUnreadable);
}

TEST_F(HtmlTemplatesTest, PageThatCannotBeCreatedIsReported)
{
    // The template itself is readable, so the result can come only from the page. The missing
    // folder must not be created on the way.
    const std::string page = pf::AppDir() + "\\nofolder\\page.htm";
    EXPECT_EQ(RunTemplatePass(Template("plain.htm"), page, TTemplatePass{}), TTemplateResult::PageNotWritten);
    EXPECT_FALSE(std::filesystem::exists(AppPath("nofolder")));
}

TEST_F(HtmlTemplatesTest, PassOverOpenTemplateGivesThePageText)
{
    // The template comes from memory, and the page is returned as text. The first line keeps its
    // "#Item#" because the item callback is not run on lines outside the block.
    TTextFile templ = TTextFile::FromText("inline.htm", "<p>#Item#</p>\r\n<!-- repeat start -->\r\n#Item#\r\n");
    std::string page;
    EXPECT_EQ(ApplyTemplate(templ, ItemPass({"x", "y"}), page), TTemplateResult::Written);
    EXPECT_EQ(page, "<p>#Item#</p>\r\nx\r\ny\r\n");
}

TEST_F(HtmlTemplatesTest, PlaceholdersAreLiteralCaseSensitiveAndNotScannedAgain)
{
    struct Case
    {
        const char* label;
        std::string line, placeholder, value, expected;
        bool text;
    };
    // In "#A#A#" the first match uses up characters 1 to 3, and the "A#" left over has no opening
    // sign, so the result is "xA#". A value that contains the placeholder shows that the search
    // goes on behind the inserted text; starting again from the front would never end.
    const std::vector<Case> cases = {
        {"every occurrence", "#A# and #A#", "#A#", "x", "x and x", false},
        {"other case stays", "#a# #A#", "#A#", "x", "#a# x", false},
        {"empty value removes", "[#A#]", "#A#", "", "[]", false},
        {"value not scanned again", "#A#", "#A#", "#A##A#", "#A##A#", false},
        {"left to right, no overlap", "#A#A#", "#A#", "x", "xA#", false},
        {"bare word", "HeaderLeft | HeaderLeft", "HeaderLeft", "<b>", "<b> | <b>", false},
        {"markup stays markup", "#A#", "#A#", "<b>&nbsp;</b>", "<b>&nbsp;</b>", false},
        {"text is escaped", "#A#", "#A#", "<b>&nbsp;\"</b>", "&lt;b&gt;&amp;nbsp;&quot;&lt;/b&gt;", true},
        {"other bytes pass", "#A#", "#A#", "\xB3 caf\xE9 'q'", "\xB3 caf\xE9 'q'", true},
    };
    for (const Case& c : cases) {
        // The functions change the line in place, so they work on a copy and the table stays
        // constant.
        std::string line = c.line;
        if (c.text)
            PutText(line, c.placeholder, c.value);
        else
            PutMarkup(line, c.placeholder, c.value);
        EXPECT_EQ(line, c.expected) << c.label;
    }
}

TEST_F(HtmlTemplatesTest, ItemLinks)
{
    struct Case
    {
        std::string link, expected;
    };
    const std::vector<Case> cases = {
        {SendLink("1<CR>", "Orders"), "<a target=\"_top\" href=\"http://127.0.0.1/SEND=1&lt;CR&gt;\">Orders</a>"},
        {SendLink("<RIGHT><ENTER>", "A & B"),
         "<a target=\"_top\" href=\"http://127.0.0.1/SEND=&lt;RIGHT&gt;&lt;ENTER&gt;\">A &amp; B</a>"},
        {SendLink("\"><script>", "x"),
         "<a target=\"_top\" href=\"http://127.0.0.1/SEND=&quot;&gt;&lt;script&gt;\">x</a>"},
        {StripLink(24, 7, "Exit <F3>"), "<a href=\"SELECT=R24C7\">Exit &lt;F3&gt;</a>"},
        {MailLink("sales@example.com"), "<a href=\"MAILTO:sales@example.com\">sales@example.com</a>"},
        {WebLink("www.example.com/a?b=1&c=2"),
         "<a href=\"HTTP://www.example.com/a?b=1&amp;c=2\">www.example.com/a?b=1&amp;c=2</a>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.link, c.expected);
}

}  // namespace
