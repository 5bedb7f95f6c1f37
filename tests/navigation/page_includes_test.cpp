// Include expansion, list substitution, the browser's include commands and the viewers' load with
// substitution, against the golden pages of tests/fixtures/html/includes.
#include "navigation/html_fixtures.h"

#include "navigation/page_includes.h"
#include "platform/fs/app_folder.h"
#include "services/app_type.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "services/records/session_settings.h"
#include "services/records/session_state.h"
#include "services/text_files.h"
#include "support/screen_fixture.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Builds pages in the application folder under the test. Files are written with forward slashes,
// while the names handed to the code use backslashes, as programs and pages write them.
class PageIncludesTest : public TextLogFixture
{
protected:
    // The fixture copied to a folder of the application folder; its program-style name.
    std::string Copy(const std::string& fixture, const std::string& folder)
    {
        WriteAppFile(folder + "/" + fixture, HtmlFixture("includes/" + fixture));
        return pf::AppDir() + "\\" + folder + "\\" + fixture;
    }
    // The page of page.htm with its includes: header, a and b in the menu folder, part in runfiles.
    std::string PageWithIncludes()
    {
        // A folder name without a path, which is taken from the application folder.
        LogOn.HTMLmenuFolder = "menus";
        for (const char* f : {"header.htm", "a.htm", "b.htm"}) Copy(f, "menus");
        Copy("part.htm", "runfiles");
        return Copy("page.htm", "runfiles");
    }
    // Copies the eleven pages of the nesting test and returns their folder with its closing
    // backslash, ready for a file name to be added. The menu folder is the same one, so the pages
    // find each other by bare names.
    std::string Chain()
    {
        LogOn.HTMLmenuFolder = pf::AppDir() + "\\runfiles";
        // Numbers below ten get a zero, giving d01 to d09 and then d10 and d11.
        for (int n = 1; n <= 11; ++n) Copy((n < 10 ? "d0" : "d") + std::to_string(n) + ".htm", "runfiles");
        return pf::AppDir() + "\\runfiles\\";
    }
};

TEST_F(PageIncludesTest, IncludesAreReplacedInPlaceInTheTemporaryPage)
{
    const std::string page = PageWithIncludes();
    std::string out;
    ASSERT_TRUE(expandTheFile(page, out));
    // The result goes to a second file beside the page, with "-tmp" put before the extension.
    EXPECT_EQ(out, pf::AppDir() + "\\runfiles\\page-tmp.htm");
    ExpectGolden(ReadWholeFile(AppPath("runfiles/page-tmp.htm")), "includes/page.expected.htm");
    EXPECT_TRUE(Logged("expandTheFile(" + page + ")"));
    // The page itself is left alone.
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/page.htm")), HtmlFixture("includes/page.htm"));
}

TEST_F(PageIncludesTest, PageTextGivesTheSameExpansion)
{
    const std::string page = PageWithIncludes();
    std::string expanded;
    // The page name is passed along with the text, though the text is not read from that file. The
    // expansion must equal the one made through the temporary page.
    ASSERT_TRUE(ExpandPageIncludes(HtmlFixture("includes/page.htm"), page, expanded));
    ExpectGolden(expanded, "includes/page.expected.htm");
    EXPECT_FALSE(std::filesystem::exists(AppPath("runfiles/page-tmp.htm")));  // nothing written
}

TEST_F(PageIncludesTest, OnlyMissingIncludesGiveFalseAndNoTemporaryPage)
{
    // An older result is put in place first. It has to be gone afterwards, or a caller could show
    // a page that no longer fits its source.
    WriteAppFile("runfiles/page-tmp.htm", "from an earlier call");
    const std::string text = "<p>a</p>\r\n<!--#include file=\"missing.htm\"-->rest\r\n<p>b</p>\r\n";
    const std::string page = WriteAppFile("runfiles/page.htm", text);
    std::string out;
    EXPECT_FALSE(expandTheFile(page, out));
    // Cutting four characters removes ".htm". The name is given back even though the call fails
    // and no such file exists, so the return value must be checked before the name is used.
    EXPECT_EQ(out, page.substr(0, page.size() - 4) + "-tmp.htm");
    EXPECT_FALSE(std::filesystem::exists(AppPath("runfiles/page-tmp.htm")));

    std::string expanded;
    EXPECT_FALSE(ExpandPageIncludes(text, page, expanded));
    // On failure the text comes back unchanged, with the include command still in it.
    EXPECT_EQ(expanded, text);
}

TEST_F(PageIncludesTest, MissingPageIsLoggedAndFalse)
{
    // A starting value shows that the name is not touched when the page itself is missing, unlike
    // the failure where its includes are missing.
    std::string out = "untouched";
    EXPECT_FALSE(expandTheFile("<APPDIR>\\runfiles\\none.htm", out));
    EXPECT_EQ(out, "untouched");
    // The log carries the real folder in place of the token.
    EXPECT_TRUE(Logged(pf::AppDir() + "\\runfiles\\none.htm-doesNotExist"));
}

TEST_F(PageIncludesTest, TenLevelsExpandAndAnEleventhEndsTheExpansion)
{
    const std::string folder = Chain();
    std::string out;
    // The page counts as the first level, so starting at d02 uses exactly the ten that are
    // allowed.
    ASSERT_TRUE(expandTheFile(folder + "d02.htm", out));  // d02 to d11: ten files
    ExpectGolden(ReadWholeFile(AppPath("runfiles/d02-tmp.htm")), "includes/d02.expected.htm");

    // One level more gives up the whole expansion. The ten levels that could be read are not kept,
    // and no temporary page remains.
    EXPECT_FALSE(expandTheFile(folder + "d01.htm", out));  // d01 to d11: eleven
    EXPECT_EQ(out, folder + "d01-tmp.htm");
    EXPECT_FALSE(std::filesystem::exists(AppPath("runfiles/d01-tmp.htm")));
    // The log names the file that went over the limit, and the next line names the page the call
    // began with.
    EXPECT_TRUE(Logged("expandTheFile-TooDeep=d11.htm"));
    EXPECT_TRUE(Logged("Exception-expandTheFile(" + folder + "d01.htm)"));

    std::string expanded;
    EXPECT_FALSE(ExpandPageIncludes(HtmlFixture("includes/d01.htm"), folder + "d01.htm", expanded));
    EXPECT_EQ(expanded, HtmlFixture("includes/d01.htm"));
}

TEST_F(PageIncludesTest, PageIncludingItselfEndsAtTheLevelLimit)
{
    // There is no separate check for circles in this case: the page is opened again and again
    // until the level limit ends it.
    const std::string page = WriteAppFile("runfiles/self.htm", "x<!--#include file=\"self.htm\"-->y\r\n");
    LogOn.HTMLmenuFolder = "runfiles";
    std::string out;
    EXPECT_FALSE(expandTheFile(page, out));
    EXPECT_TRUE(Logged("expandTheFile-TooDeep=self.htm"));
}

TEST_F(PageIncludesTest, FolderTokensAndTheMenuFolderName)
{
    // This is the folder that $path stands for, in any letter case.
    SessionSettings.GlobalPathFolder = pf::AppDir() + "\\global";
    WriteAppFile("global/g.htm", "G");
    WriteAppFile("menus/m.htm", "M");
    WriteAppFile("html/h.htm", "H");
    WriteAppFile("runfiles/r.htm", "R");
    // A full path with a closing backslash, whereas other tests use a bare folder name. Both forms
    // must work.
    LogOn.HTMLmenuFolder = pf::AppDir() + "\\menus\\";
    struct Case
    {
        std::string written, expected;
    };
    const std::vector<Case> cases = {
        {"$path\\g.htm", "G"},
        {"$PATH\\g.htm", "G"},
        {"<appdir>\\html\\h.htm", "H"},
        {" m.htm ", "M"},  // blanks around the name
        {"M.HTM", "M"},    // any letter case, as the files were made on Windows
    };
    for (const Case& c : cases) {
        // The brackets show that the command alone is replaced and the text around it stays.
        const std::string page = "[<!--#include file=\"" + c.written + "\"-->]";
        std::string expanded;
        EXPECT_TRUE(ExpandPageIncludes(page, pf::AppDir() + "\\runfiles\\p.htm", expanded)) << c.written;
        EXPECT_EQ(expanded, "[" + c.expected + "]") << c.written;
    }
    // Without a menu folder a relative name is taken from the application folder.
    LogOn.HTMLmenuFolder.clear();
    std::string expanded;
    EXPECT_TRUE(ExpandPageIncludes("<!--#include file=\"runfiles\\r.htm\"-->", pf::AppDir() + "\\p.htm", expanded));
    EXPECT_EQ(expanded, "R");
}

TEST_F(PageIncludesTest, IncludesOutsideTheApplicationsFoldersAreRefused)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const std::string secret = outside.path().toStdString() + "/secret.htm";
    std::ofstream(secret) << "SECRET";
    // The link can't be made before its folder exists.
    std::filesystem::create_directories(AppPath("runfiles"));
    std::filesystem::create_symlink(secret, AppPath("runfiles/link.htm"));
    // This file really exists inside the application folder. Its refusal therefore comes from the
    // ".." in the name and not from a missing file.
    WriteAppFile("inside.htm", "inside");
    LogOn.HTMLmenuFolder = "runfiles";
    const std::vector<std::string> names = {
        secret,                     // absolute
        "..\\..\\" + secret,        // climbs out
        "<APPDIR>\\..\\secret.htm", // climbs out from the folder token
        "..\\inside.htm",           // a ".." step even where it would stay inside
        "link.htm",                 // a link inside that points out
        "\\etc\\hostname",          // from the root
        "C:\\secret.htm",           // a drive
    };
    for (const std::string& name : names) {
        const std::string page = "<p><!--#include file=\"" + name + "\"--></p>";
        std::string expanded;
        // A refused include counts as not replaced, and as the page has no other include, the call
        // gives false.
        EXPECT_FALSE(ExpandPageIncludes(page, pf::AppDir() + "\\runfiles\\p.htm", expanded)) << name;
        EXPECT_EQ(expanded, page) << name;
        // The log keeps the name as the page wrote it, before tokens or folders are worked out.
        EXPECT_TRUE(Logged("expandTheFile-IncludeRefused=" + name)) << name;
    }
}

TEST_F(PageIncludesTest, PagesFromElsewhereGetNoIncludes)
{
    // The include would be found from the menu folder, so the result depends on where the page
    // comes from.
    WriteAppFile("runfiles/h.htm", "H");
    LogOn.HTMLmenuFolder = "runfiles";
    const std::string page = "<!--#include file=\"h.htm\"-->";
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const std::string foreign = outside.path().toStdString() + "/page.htm";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(foreign) << page;
    for (const std::string& name : {std::string("http://example.com/page.htm"), foreign}) {
        std::string expanded;
        EXPECT_FALSE(ExpandPageIncludes(page, name, expanded)) << name;
        EXPECT_EQ(expanded, page) << name;
        // The browser's own commands follow the same rule: the date command stays as text on a
        // page from elsewhere.
        EXPECT_EQ(ExpandViewerIncludes("<!--#date-->", name, QDateTime::currentDateTime()), "<!--#date-->");
    }
    std::string out;
    EXPECT_FALSE(expandTheFile(foreign, out));
    EXPECT_TRUE(Logged("expandTheFile-PageRefused=" + foreign));
    // Nothing is written beside a refused page either.
    EXPECT_FALSE(std::filesystem::exists(outside.path().toStdString() + "/page-tmp.htm"));
}

TEST_F(PageIncludesTest, SubstitutionDataLinesFillTheBlock)
{
    // Each line is split at its first caret and the blanks around the parts are dropped, so
    // "Orders ^ 1<CR>" gives Orders and 1<CR>, and A^B^C gives A and B^C. The line without a caret
    // adds nothing.
    WriteAppFile("runfiles/list.txt", "Orders ^ 1<CR>\r\nno caret\r\nA^B^C\r\n");
    TTextFile templ = TTextFile::FromText(
        "t.htm", "<a href=\"SEND=SendString\">ItemText</a>\r\n<br>\r\n<!-- Substitute-End -->\r\nnext\r\n");
    // The output is not empty at the start, because the block must be added to what is there and
    // not replace it.
    std::string output = "before\r\n";
    EXPECT_TRUE(handleSubstitute(templ, output, "<!-- Substitute-Begin: <appdir>\\runfiles\\list.txt -->"));
    // The whole block is repeated for each usable data line, with ItemText taking the part before
    // the caret and SendString the part after it.
    EXPECT_EQ(output,
              "before\r\n<a href=\"SEND=1<CR>\">Orders</a>\r\n<br>\r\n<a href=\"SEND=B^C\">A</a>\r\n<br>\r\n");
    EXPECT_EQ(templ.ReadLn(), "next");  // the end line is consumed
}

TEST_F(PageIncludesTest, SubstitutionWithoutDataFileReadsNothing)
{
    // The first name has no file. The second begin line lacks its closing mark, so it gives no
    // data although list.txt exists. Neither is an error, and both calls return true.
    for (const std::string& begin :
         {std::string("<!-- Substitute-Begin: missing.txt -->"), std::string("<!-- Substitute-Begin: list.txt")}) {
        WriteAppFile("runfiles/list.txt", "a^b\r\n");
        TTextFile templ = TTextFile::FromText("t.htm", "ItemText\r\n<!-- Substitute-End -->\r\n");
        std::string output;
        EXPECT_TRUE(handleSubstitute(templ, output, begin)) << begin;
        EXPECT_EQ(output, "") << begin;
        // The template still stands at the first line of the block, so the caller goes on reading
        // it as ordinary page text.
        EXPECT_EQ(templ.ReadLn(), "ItemText") << begin;
    }
}

TEST_F(PageIncludesTest, SubstitutionBlockOfThirtyOneLinesIsATemplateError)
{
    WriteAppFile("runfiles/list.txt", "a^b\r\n");
    // The largest block that is accepted and the first that is not.
    for (const int lines : {30, 31}) {
        std::string block;
        for (int i = 1; i <= lines; ++i) block += "ItemText\r\n";
        TTextFile templ = TTextFile::FromText("t.htm", block + "<!-- Substitute-End -->\r\nnext\r\n");
        std::string output;
        const bool ok = handleSubstitute(templ, output, "<!-- Substitute-Begin: list.txt -->");
        EXPECT_EQ(ok, lines == 30) << lines;
        // With one data line, thirty template lines give thirty lines of output. The block that is
        // too long gives none at all, not the first thirty.
        EXPECT_EQ(CountOccurrences(output, "a\r\n"), lines == 30 ? 30 : 0) << lines;
        // The block is read to its end line even after the error, so the rest of the page is not
        // mixed up with it.
        EXPECT_EQ(templ.ReadLn(), "next") << lines;
    }
    EXPECT_TRUE(Logged("handleSubstitute-TooManyLines=31"));
}

TEST_F(PageIncludesTest, ViewerIncludeCommandsWithAFixedClock)
{
    FamilySettings.ShortDateFormat = "mm/dd/yyyy";
    Folders.HTMLFolder = pf::AppDir() + "\\html\\";
    Copy("snippet.htm", "html");
    // Lies one folder above the page, where a ".." step from the html folder would reach it.
    WriteAppFile("secret.txt", "SECRET");
    // The time is passed in, so the page does not change with the day of the run. One-digit parts
    // such as 7, 5 and 9 show whether zeros are filled in.
    const QDateTime now(QDate(2024, 3, 7), QTime(14, 5, 9));
    const std::string page = ExpandViewerIncludes(HtmlFixture("includes/viewer.htm"),
                                                  pf::AppDir() + "\\html\\viewer.htm", now);
    const std::string time = LongTimeText(14, 5, 9);
    // Makes sure the helper gives a real time with two-digit minutes and seconds. Otherwise an
    // empty text could match on both sides.
    ASSERT_NE(time.find("05:09"), std::string::npos);
    std::string golden = HtmlFixture("includes/viewer.expected.htm");
    // The expected page holds a placeholder of six characters, since the long time form is worked
    // out when the test runs. The first one found is replaced.
    golden.replace(golden.find("@TIME@"), 6, time);
    EXPECT_EQ(page, golden);
    EXPECT_TRUE(Logged("FrameViewerInclude-Refused=..\\secret.txt"));
    EXPECT_TRUE(Logged("FrameViewerInclude-Refused=/etc/hostname"));
}

TEST_F(PageIncludesTest, LoadWithSubstitutionByExtension)
{
    SessionState.SessionConnected = true;
    // The marker ##R1;1;4## in the pages below then stands for ACME, the four characters from row
    // 1, column 1.
    SetScreenText({"ACME"});
    // The odd letter case in the extensions shows that the kind of page is chosen without regard
    // to case.
    WriteAppFile("html/notes.TxT", "Legacy-Substitute\r\na < b & ##R1;1;4##\r\n");
    WriteAppFile("html/pic.PNG", "not really a picture");
    WriteAppFile("html/my pic#1.jpg", "x");
    WriteAppFile("html/screen.htm", "Legacy-Substitute\r\n<p>##R1;1;4##</p>\r\n");
    const std::string html = pf::AppDir() + "\\html\\";
    struct Case
    {
        std::string file;
        bool substitute;
        TPageLoadKind kind;
        std::string shownAs, page;
    };
    // A text file is escaped and wrapped, and its marker stays even with substitution on. A
    // picture becomes a page with one image, where a blank is written %20 and # is written %23, as
    // a bare # would end the file name. Only the html page is substituted, and its result is shown
    // under a "-temp" name, so the source is not overwritten.
    const std::vector<Case> cases = {
        {"notes.TxT", true, TPageLoadKind::PlainText, "notes.TxT",
         "<html><body><pre>Legacy-Substitute\r\na &lt; b &amp; ##R1;1;4##\r\n</pre></body></html>"},
        {"pic.PNG", true, TPageLoadKind::Picture, "pic.PNG", "<html><body><img src=\"pic.PNG\"></body></html>"},
        {"my pic#1.jpg", false, TPageLoadKind::Picture, "my pic#1.jpg",
         "<html><body><img src=\"my%20pic%231.jpg\"></body></html>"},
        {"screen.htm", true, TPageLoadKind::Html, "screen-temp.htm", "Legacy-Substitute\r\n<p>ACME</p>\r\n"},
        {"screen.htm", false, TPageLoadKind::Html, "screen.htm", "Legacy-Substitute\r\n<p>##R1;1;4##</p>\r\n"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, since screen.htm is loaded once with the setting on and once
        // with it off.
        Families.SubstituteFromCUI = c.substitute;
        TPageLoad load;
        ASSERT_TRUE(LoadFileWithSubstitution(html + c.file, load)) << c.file;
        EXPECT_EQ(load.Kind, c.kind) << c.file;
        EXPECT_EQ(load.FileName, html + c.shownAs) << c.file;
        EXPECT_EQ(load.Html, c.page) << c.file;
    }
    TPageLoad load;
    // An empty name is not a failure: the call succeeds and the kind says there is nothing to
    // show.
    EXPECT_TRUE(LoadFileWithSubstitution("", load));
    EXPECT_EQ(load.Kind, TPageLoadKind::Nothing);
    // One missing file for each way of loading: html, text and picture.
    for (const char* missing : {"missing.htm", "missing.txt", "missing.gif"})
        EXPECT_FALSE(LoadFileWithSubstitution(html + missing, load)) << missing;
}

}  // namespace
