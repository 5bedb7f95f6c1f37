/*
 * Pins down how TStringList edits lines by index, looks up name=value pairs, and turns its lines
 * into text, comma text, delimited text and files and back. ListOf fills a list through Add, so
 * tests can start from known lines. The tables for SetText and SetCommaText load over an old line
 * to show that former content is replaced. SaveToFile must write exactly the bytes of Text(), with
 * CR LF after a line.
 */
#include "platform/text/string_list.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pf {
namespace {

TStringList ListOf(const std::vector<std::string>& lines)
{
    TStringList l;
    for (const std::string& s : lines)
        l.Add(s);
    return l;
}

TEST(StringList, EditingAndOutOfRangeIndices)
{
    TStringList l;
    EXPECT_EQ(l.Add("b"), 0);
    EXPECT_EQ(l.Add("d"), 1);
    l.Insert(0, "a");
    l.Insert(2, "c");
    // An index past the end appends and a negative one goes to the front, so 99 puts "e" last and
    // -3 puts "0" before "a".
    l.Insert(99, "e");
    l.Insert(-3, "0");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"0", "a", "b", "c", "d", "e"}));
    l.Delete(0);
    // Five lines remain after Delete(0), so -1 and 5 lie just outside 0..4 and both calls must
    // change nothing.
    l.Delete(-1);
    l.Delete(5);
    EXPECT_EQ(l.Count(), 5);
    EXPECT_EQ(l[0], "a");
    EXPECT_EQ(l[4], "e");
    EXPECT_EQ(l[5], "");
    EXPECT_EQ(l[-1], "");
    l.SetString(1, "B");
    l.SetString(7, "ignored");
    EXPECT_EQ(l[1], "B");
    EXPECT_EQ(l.Count(), 5);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l[0], "");
}

TEST(StringList, LookUpsIgnoreAsciiCase)
{
    // Index 5 has an empty name before its '='. Of the two Host lines, a lookup by name must
    // return the first; the second is read by its index.
    TStringList l = ListOf({"Alpha", "beta", "Host=Main", "host=Second", "plain", "=empty name", "\xC4x"});
    EXPECT_EQ(l.IndexOf("ALPHA"), 0);
    EXPECT_EQ(l.IndexOf("Beta"), 1);
    EXPECT_EQ(l.IndexOf("gamma"), -1);
    EXPECT_EQ(l.IndexOf("\xE4X"), -1);  // no folding above 127
    EXPECT_EQ(l.IndexOf("\xC4X"), 6);
    EXPECT_EQ(l.IndexOfName("HOST"), 2);
    EXPECT_EQ(l.IndexOfName("plain"), -1);  // no '=' means no name
    EXPECT_EQ(l.IndexOfName(""), 5);
    EXPECT_EQ(l.Values("host"), "Main");
    EXPECT_EQ(l.Values("missing"), "");
    EXPECT_EQ(l.Names(2), "Host");
    EXPECT_EQ(l.Names(4), "");
    EXPECT_EQ(l.Names(99), "");
    EXPECT_EQ(l.ValueFromIndex(3), "Second");
    EXPECT_EQ(l.ValueFromIndex(4), "");
    EXPECT_EQ(l.ValueFromIndex(-1), "");
}

TEST(StringList, NameValueUpdates)
{
    TStringList l = ListOf({"Port=23", "Url=a=b", "Mode=Telnet"});
    EXPECT_EQ(l.Values("url"), "a=b");  // only the first '=' separates
    l.SetValue("PORT", "2323");
    EXPECT_EQ(l[0], "PORT=2323");  // the line is rewritten with the name as given
    l.SetValue("Speed", "9600");
    EXPECT_EQ(l[3], "Speed=9600");
    // An empty value removes the line, so Speed moves from index 3 to 2. For a name that is not
    // there, an empty value adds no line.
    l.SetValue("mode", "");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"PORT=2323", "Url=a=b", "Speed=9600"}));
    l.SetValue("absent", "");
    EXPECT_EQ(l.Count(), 3);
}

TEST(StringList, TextSplitsOnAnyLineBreak)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> lines;
    };
    // A break ends a line and does not open a new one, so "a\r\n" is one line and "\r\n" is one
    // empty line. The text with a NUL passes its length of 5, since a plain literal would stop
    // there.
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\r", {"a", ""}},  // LF then a lone CR: two breaks
        {"a\r\rb", {"a", "", "b"}},
        {std::string("x\0y\n\xFF", 5), {std::string("x\0y", 3), "\xFF"}},
    };
    for (const Case& c : cases) {
        TStringList l;
        l.Add("old");
        l.SetText(c.text);
        EXPECT_EQ(l.Lines(), c.lines) << c.text;
    }
    EXPECT_EQ(ListOf({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
    EXPECT_EQ(TStringList().Text(), "");
}

TEST(StringList, CommaTextWriting)
{
    struct Case
    {
        std::vector<std::string> items;
        std::string text;
    };
    // An item is quoted when it is empty or holds a blank, comma, tab or double quote. A quote
    // inside is doubled, so an item of one quote becomes four.
    const std::vector<Case> cases = {
        {{}, ""},
        {{"a", "b", "c"}, "a,b,c"},
        {{""}, "\"\""},
        {{"a", "", "c"}, "a,\"\",c"},
        {{"two words"}, "\"two words\""},
        {{"x,y"}, "\"x,y\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"\""}, "\"\"\"\""},
        {{"tab\there"}, "\"tab\there\""},
        {{"'single'", "\xC4\xC4"}, "'single',\xC4\xC4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListOf(c.items).CommaText(), c.text);
}

TEST(StringList, CommaTextReading)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> items;
    };
    // Blanks around a comma belong to the separator, but a comma next to another leaves an empty
    // item: "a,,b" gives three items. Tab, CR and LF separate just as blanks do.
    const std::vector<Case> cases = {
        {"", {}},
        {"   ", {}},
        {"a,b,c", {"a", "b", "c"}},
        {"a b  c", {"a", "b", "c"}},  // blanks separate unquoted items
        {" a , b ", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},  // a final delimiter adds an empty item
        {",a", {"", "a"}},
        {"\"\"", {""}},
        {"\"two words\",x", {"two words", "x"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"ab\"cd", {"ab", "cd"}},  // text right after a closing quote is the next item
        {"\"open", {"open"}},        // an unclosed quote runs to the end
        {"a\"b", {"a\"b"}},          // a quote inside an unquoted item is kept
        {"\tx\r\ny\n", {"x", "y"}},
    };
    for (const Case& c : cases) {
        TStringList l;
        l.Add("old");
        l.SetCommaText(c.text);
        EXPECT_EQ(l.Lines(), c.items) << c.text;
    }
}

TEST(StringList, CommaTextRoundTrips)
{
    // These lists hold what an unquoted form would lose: {""} must come back as one item and not
    // as an empty list, and blanks, commas, quotes and control bytes inside items must survive.
    const std::vector<std::vector<std::string>> lists = {
        {"a"},
        {""},
        {"", ""},
        {"", "x", ""},
        {"with blank", "with,comma", "with\"quote", "\"", "\"\"", ""},
        {" lead", "trail ", "  "},
        {"ctl\x01", std::string("nul\0", 4), "line\r\nbreak"},
        {"\xB3\xC4\xDA", "100%", "a=b"},
    };
    for (const auto& items : lists) {
        TStringList back;
        back.SetCommaText(ListOf(items).CommaText());
        EXPECT_EQ(back.Lines(), items) << ListOf(items).CommaText();
    }
}

TEST(StringList, DelimitedTextWithOtherDelimiterAndQuote)
{
    TStringList l = ListOf({"a;b", "it's", "c d", ""});
    // Delimiter and QuoteChar steer both DelimitedText and SetDelimitedText, so the list that
    // reads needs the same two values set before it parses.
    l.Delimiter = ';';
    l.QuoteChar = '\'';
    EXPECT_EQ(l.DelimitedText(), "'a;b';'it''s';'c d';''");
    EXPECT_EQ(l.CommaText(), "a;b,it's,\"c d\",\"\"");  // comma text keeps its own rules
    TStringList back;
    back.Delimiter = ';';
    back.QuoteChar = '\'';
    back.SetDelimitedText(l.DelimitedText());
    EXPECT_EQ(back.Lines(), l.Lines());
    // With ';' as delimiter a comma is ordinary text, but blanks still separate, so "y , z" gives
    // y, a lone comma and z. The last ';' adds an empty item.
    back.SetDelimitedText("x;y , z;");
    EXPECT_EQ(back.Lines(), (std::vector<std::string>{"x", "y", ",", "z", ""}));
}

TEST(StringList, SortIgnoresCaseAndKeepsTies)
{
    // Letters compare as upper case, so '_' (95) sorts after 'D' (68), and 0xC4 comes last as an
    // unsigned byte. alpha and ALPHA tie and keep the order in which they were added.
    TStringList l = ListOf({"delta", "Bravo", "alpha", "ALPHA", "charlie", "_x", "\xC4"});
    l.Sort();
    EXPECT_EQ(l.Lines(),
              (std::vector<std::string>{"alpha", "ALPHA", "Bravo", "charlie", "delta", "_x", "\xC4"}));
}

TEST(StringList, FileRoundTripKeepsEveryByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("list.txt").toStdString();

    std::string high;
    for (int b = 128; b < 256; ++b)
        high += static_cast<char>(b);
    TStringList l = ListOf({"Name=\xC4\xB3", high, "", std::string("tab\tnul\0end", 11)});
    ASSERT_TRUE(l.SaveToFile(path));

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, l.Text());
    EXPECT_EQ(bytes.substr(0, 9), "Name=\xC4\xB3\r\n");

    TStringList back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Lines(), l.Lines());
}

TEST(StringList, FileFailuresReturnFalse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TStringList l = ListOf({"keep"});
    EXPECT_FALSE(l.LoadFromFile(dir.filePath("missing.txt").toStdString()));
    // A failed load must leave the old line in place, so the list is checked after the missing
    // file and again after the folder.
    EXPECT_EQ(l.Lines(), std::vector<std::string>{"keep"});
    EXPECT_FALSE(l.SaveToFile(dir.filePath("no/such/folder/x.txt").toStdString()));
    EXPECT_FALSE(l.LoadFromFile(dir.path().toStdString()));  // a folder is not a file
    EXPECT_EQ(l.Lines(), std::vector<std::string>{"keep"});
}

}  // namespace
}  // namespace pf
