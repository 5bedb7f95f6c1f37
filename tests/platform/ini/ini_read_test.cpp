/*
 * Checks how pf::TIniFile reads files, mostly by tables: a row pairs file content with a stored
 * query and the text the query should give. Small factories build the queries, and each turns its
 * result into a string so that lists, numbers and yes/no answers fit one expected field. RunCases
 * puts a file, a directory or nothing at test.ini, opens it and compares. The last two tests work
 * without the tables because they change files between reads or copy the reader object.
 */
#include "platform/fs/temp_dir.h"
#include "platform/ini/ini_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using pftest::TempDir;

// Puts "|" before an item only once out holds text, so {"k=1", "j=2"} gives "k=1|j=2". An empty
// list gives "", and so does a list holding one empty string; a row expecting "" can't tell the
// two apart.
std::string Joined(const std::vector<std::string>& items)
{
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : "|") + item;
    return out;
}

using Call = std::function<std::string(const pf::TIniFile&)>;

// The default "<def>" differs from an empty string, which lets a row tell a key that wasn't found
// from a key whose value is empty.
Call String(const std::string& section, const std::string& key)
{
    // Captures by value, since the lambda is stored in a static table and runs long after the
    // section and key parameters are gone.
    return [=](const pf::TIniFile& ini) { return ini.ReadString(section, key, "<def>"); };
}

// Uses -777 as the default, so a row expecting "-777" says the value was missing or refused as a
// number. No row should store -777 as its real value, or the two outcomes would look alike.
Call Integer(const std::string& section, const std::string& key)
{
    return [=](const pf::TIniFile& ini) { return std::to_string(ini.ReadInteger(section, key, -777)); };
}

Call Sections()
{
    return [](const pf::TIniFile& ini) { return Joined(ini.ReadSections()); };
}

Call Keys(const std::string& section)
{
    return [=](const pf::TIniFile& ini) { return Joined(ini.ReadSection(section)); };
}

Call Values(const std::string& section)
{
    return [=](const pf::TIniFile& ini) { return Joined(ini.ReadSectionValues(section)); };
}

// An empty key selects the section check, so this factory can't ask whether a key with an empty
// name exists.
Call Exists(const std::string& section, const std::string& key = std::string())
{
    return [=](const pf::TIniFile& ini) {
        const bool found = key.empty() ? ini.SectionExists(section) : ini.ValueExists(section, key);
        return std::string(found ? "yes" : "no");
    };
}

// Missing has no branch of its own in RunCases: nothing is created, and the reader is given a path
// where no file exists.
enum class Shape { Missing, File, Directory };

struct ReadCase
{
    const char* what;
    Shape shape;
    // Used only when shape is File. It is a std::string rather than a char pointer so that content
    // can hold NUL bytes.
    std::string content;
    Call call;
    std::string expected;
};

// Takes an explicit length because building a std::string from a bare literal stops at the first
// NUL: "a\0b" would become "a", while a size of 3 keeps all three bytes. The size is counted by
// hand and must not exceed the literal.
std::string Bytes(const char* data, size_t size)
{
    return std::string(data, size);
}

// Rows here hold the whole file. They pin down that names match without regard to ASCII letter
// case and that the first match wins: with [S] a=1, [T], [s] a=2 b=3, the sections list as "S|T",
// "a" reads "1", and "b" gives the default because the second block is not merged into the first.
// Bytes above 0x7F must match exactly, so \xE9 does not find \xC9. When adding such bytes, keep
// the character after a hex escape from being a hex digit, or the compiler takes it into the
// escape.
const std::vector<ReadCase>& BadInputCases()
{
    static const std::vector<ReadCase> cases = {
        {"missing file: string", Shape::Missing, "", String("S", "k"), "<def>"},
        {"missing file: integer", Shape::Missing, "", Integer("S", "k"), "-777"},
        {"missing file: sections", Shape::Missing, "", Sections(), ""},
        {"missing file: section exists", Shape::Missing, "", Exists("S"), "no"},
        {"empty file", Shape::File, "", String("S", "k"), "<def>"},
        {"empty file: sections", Shape::File, "", Sections(), ""},
        {"directory in the file's place", Shape::Directory, "", String("S", "k"), "<def>"},
        {"directory in the file's place: keys", Shape::Directory, "", Keys("S"), ""},
        {"line without '=' is ignored", Shape::File, "[S]\r\njunk\r\nk=1\r\n", Keys("S"), "k"},
        {"line without '=' is no key", Shape::File, "[S]\r\njunk\r\nk=1\r\n", String("S", "junk"), "<def>"},
        {"line with empty key is ignored", Shape::File, "[S]\r\n=1\r\nk=2\r\n", Keys("S"), "k"},
        {"lines before the first section", Shape::File, "k=0\r\n[S]\r\nk=1\r\n", String("S", "k"), "1"},
        {"lines before the first section: no section", Shape::File, "k=0\r\n", String("", "k"), "<def>"},
        {"comments", Shape::File, "[S]\r\n;k=1\r\n  ;j=2\r\nk=3\r\n", Values("S"), "k=3"},
        {"key holding ';' is a key", Shape::File, "[S]\r\na;b=1\r\n", String("S", "a;b"), "1"},
        {"duplicated section: first only", Shape::File, "[S]\r\na=1\r\n[T]\r\n[s]\r\na=2\r\nb=3\r\n",
         String("S", "a"), "1"},
        {"duplicated section: later keys unseen", Shape::File, "[S]\r\na=1\r\n[T]\r\n[s]\r\na=2\r\nb=3\r\n",
         String("s", "b"), "<def>"},
        {"duplicated section: listed once", Shape::File, "[S]\r\na=1\r\n[T]\r\n[s]\r\na=2\r\nb=3\r\n",
         Sections(), "S|T"},
        {"duplicated key: first wins", Shape::File, "[S]\r\na=1\r\nA=2\r\n", String("S", "a"), "1"},
        {"duplicated key: listed once", Shape::File, "[S]\r\na=1\r\nb=0\r\nA=2\r\n", Values("S"), "a=1|b=0"},
        {"value with trailing blanks and tabs", Shape::File, "[S]\r\nk = \t value  x \t \r\n",
         String("S", "k"), "value  x"},
        {"key with blanks and tabs", Shape::File, "[S]\r\n\t my key \t=v\r\n", Keys("S"), "my key"},
        {"double-quoted value", Shape::File, "[S]\r\nk= \"  x \" \r\n", String("S", "k"), "  x "},
        {"single-quoted value", Shape::File, "[S]\r\nk='y'\r\n", String("S", "k"), "y"},
        {"empty quoted value", Shape::File, "[S]\r\nk=\"\"\r\n", String("S", "k"), ""},
        {"lone quote stays", Shape::File, "[S]\r\nk=\"\r\n", String("S", "k"), "\""},
        {"unmatched quotes stay", Shape::File, "[S]\r\nk=\"a'\r\n", String("S", "k"), "\"a'"},
        {"inner quotes stay", Shape::File, "[S]\r\nk=a \"b\"\r\n", String("S", "k"), "a \"b\""},
        {"quoted value in section values", Shape::File, "[S]\r\nk='v'\r\n", Values("S"), "k=v"},
        {"empty value is not the default", Shape::File, "[S]\r\nk=\r\n", String("S", "k"), ""},
        {"empty value exists", Shape::File, "[S]\r\nk=\r\n", Exists("S", "k"), "yes"},
        {"second '=' belongs to the value", Shape::File, "[S]\r\nk=a=b\r\n", String("S", "k"), "a=b"},
        {"comma list stays one string", Shape::File, "[S]\r\nKeys=13,10,27\r\n", String("S", "keys"),
         "13,10,27"},
        {"8-bit bytes in a value", Shape::File, "[S]\r\nk=caf\xE9 \x80\xFF\r\n", String("S", "k"),
         "caf\xE9 \x80\xFF"},
        {"8-bit byte in a key", Shape::File, "[S]\r\nK\xE9y=1\r\n", String("s", "k\xE9Y"), "1"},
        {"8-bit letters do not fold", Shape::File, "[S]\r\nK\xE9y=1\r\n", String("S", "K\xC9y"), "<def>"},
        {"8-bit byte in a section", Shape::File, "[\xC4rger]\r\nk=1\r\n", Sections(), "\xC4rger"},
        {"NUL byte in a value", Shape::File, Bytes("[S]\r\nk=a\0b\r\n", 11), String("S", "k"),
         Bytes("a\0b", 3)},
        {"NUL byte in a key", Shape::File, Bytes("[S]\r\nk\0=1\r\nj=2\r\n", 15), Values("S"),
         Bytes("k\0=1|j=2", 8)},
        {"CR-only line ends", Shape::File, "[S]\rk=1\rj=2\r[T]\rx=3", Values("S"), "k=1|j=2"},
        {"CR-only line ends: last line", Shape::File, "[S]\rk=1\rj=2\r[T]\rx=3", String("T", "x"), "3"},
        {"LF-only line ends", Shape::File, "[S]\nk=1\nj=2\n", Values("S"), "k=1|j=2"},
        {"mixed line ends", Shape::File, "[S]\r\na=1\nb=2\rc=3\n\r[T]\n", Values("S"), "a=1|b=2|c=3"},
        {"no final line end", Shape::File, "[S]\r\nk=1", String("S", "k"), "1"},
        {"keys in another letter case", Shape::File, "[Main]\r\nFontSize=9\r\n", String("MAIN", "fontsize"),
         "9"},
        {"key list keeps the file's spelling", Shape::File, "[Main]\r\nFontSize=9\r\n", Keys("main"),
         "FontSize"},
        {"section header with blanks and comment", Shape::File, "  [ My Part ]  ; note\r\nk=1\r\n",
         String("my part", "k"), "1"},
        {"section header without ']'", Shape::File, "[Open\r\nk=1\r\n", String("Open", "k"), "1"},
        {"byte-order mark before the first section", Shape::File, "\xEF\xBB\xBF[S]\r\nk=1\r\n", Sections(),
         "S"},
        {"section without keys exists", Shape::File, "[S]\r\n", Exists("s"), "yes"},
        {"missing section", Shape::File, "[S]\r\nk=1\r\n", Values("T"), ""},
    };
    return cases;
}

// Conversion is stricter than reading a string: the entire value must be a number that fits 32
// bits, otherwise the default comes back, even for an empty value. Hex is taken as a bit pattern,
// so $FFFFFFFF is -1 while $100000000 is refused. Quotes keep blanks from being trimmed by the
// file, which shows that the conversion itself accepts a leading blank but not a trailing one.
const std::vector<ReadCase>& IntegerCases()
{
    // The value as the file holds it, after "[S]\r\nk=".
    static const std::vector<ReadCase> cases = {
        {"decimal", Shape::File, "12", Integer("S", "k"), "12"},
        {"blank before (trimmed by the file)", Shape::File, " 12", Integer("S", "k"), "12"},
        {"blank after (trimmed by the file)", Shape::File, "12 ", Integer("S", "k"), "12"},
        {"blank before inside quotes", Shape::File, "\" 12\"", Integer("S", "k"), "12"},
        {"blank after inside quotes", Shape::File, "\"12 \"", Integer("S", "k"), "-777"},
        {"hex after $", Shape::File, "$1F", Integer("S", "k"), "31"},
        {"hex after 0x", Shape::File, "0x1F", Integer("S", "k"), "31"},
        {"hex after 0X, lower-case digits", Shape::File, "0Xff", Integer("S", "k"), "255"},
        {"negative", Shape::File, "-5", Integer("S", "k"), "-5"},
        {"plus sign", Shape::File, "+7", Integer("S", "k"), "7"},
        {"negative hex", Shape::File, "-$10", Integer("S", "k"), "-16"},
        {"letters", Shape::File, "abc", Integer("S", "k"), "-777"},
        {"digits then letters", Shape::File, "12abc", Integer("S", "k"), "-777"},
        {"exponent", Shape::File, "1e3", Integer("S", "k"), "-777"},
        {"inner blank", Shape::File, "1 2", Integer("S", "k"), "-777"},
        {"out of range", Shape::File, "99999999999", Integer("S", "k"), "-777"},
        {"largest", Shape::File, "2147483647", Integer("S", "k"), "2147483647"},
        {"one past largest", Shape::File, "2147483648", Integer("S", "k"), "-777"},
        {"smallest", Shape::File, "-2147483648", Integer("S", "k"), "-2147483648"},
        {"one past smallest", Shape::File, "-2147483649", Integer("S", "k"), "-777"},
        {"hex all ones is -1", Shape::File, "$FFFFFFFF", Integer("S", "k"), "-1"},
        {"hex too long", Shape::File, "$100000000", Integer("S", "k"), "-777"},
        {"hex digit in decimal", Shape::File, "1F", Integer("S", "k"), "-777"},
        {"prefix only", Shape::File, "0x", Integer("S", "k"), "-777"},
        {"dollar only", Shape::File, "$", Integer("S", "k"), "-777"},
        {"sign only", Shape::File, "-", Integer("S", "k"), "-777"},
        {"empty", Shape::File, "", Integer("S", "k"), "-777"},
    };
    return cases;
}

// The prefix goes before the content of File rows only; the other shapes ignore both.
void RunCases(const std::vector<ReadCase>& cases, const std::string& prefix)
{
    for (const ReadCase& c : cases) {
        // Adds the row's name to a failure message. Without it a failure would point at the same
        // EXPECT_EQ for every row; as that check is not fatal, the remaining rows still run.
        SCOPED_TRACE(c.what);
        // Created inside the loop so that a Missing or Directory row does not meet the test.ini of
        // the row before it.
        TempDir dir;
        if (c.shape == Shape::File)
            dir.Write("test.ini", prefix + c.content);
        else if (c.shape == Shape::Directory)
            dir.MakeDir("test.ini");
        const pf::TIniFile ini(dir / "test.ini");
        EXPECT_EQ(c.call(ini), c.expected);
    }
}

TEST(IniRead, BadAndOddInput)
{
    RunCases(BadInputCases(), "");
}

TEST(IniRead, ReadInteger)
{
    // The prefix opens section S and starts key k, so the content "$1F" becomes a file whose last
    // line is "k=$1F", with no line end after it.
    RunCases(IntegerCases(), "[S]\r\nk=");
}

// One reader object is kept while the file appears, is renamed and rewritten, and is deleted.
// Every read must therefore find and load the file anew; a result cached from an earlier read
// would fail the next check.
TEST(IniRead, ResolvesTheProgramStyleNameAtEachAccess)
{
    TempDir dir;
    // Backslashes and letter case differ on purpose from the conf/settings.ini written below, so
    // the read succeeds only if the name is matched loosely against the disk.
    std::string name = dir.Path() + "\\Conf\\Settings.INI";
    const pf::TIniFile ini(name);
    // The name comes back exactly as given, not in the form found on disk.
    EXPECT_EQ(ini.FileName(), name);
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "none");

    dir.Write("conf/settings.ini", "[S]\r\nk=1\r\n");
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "1");

    // Changes the spelling on disk, then the content, so that "renamed" can come only from a new
    // lookup and a new read, while "1" would reveal an old result.
    std::filesystem::rename(dir / "conf/settings.ini", dir / "conf/SETTINGS.ini");
    dir.Write("conf/SETTINGS.ini", "[S]\r\nk=renamed\r\n");
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "renamed");

    // With the file gone the default must return, not the last value read.
    std::filesystem::remove(dir / "conf/SETTINGS.ini");
    EXPECT_EQ(ini.ReadString("S", "k", "none"), "none");
}

// The source is read once before it is copied, so the copy is taken from an object already in use.
// Assigning another reader to the copy must switch it to b.ini and leave the source on a.ini.
TEST(IniRead, CopiesReadTheSameFile)
{
    TempDir dir;
    dir.Write("a.ini", "[S]\r\nk=a\r\n");
    dir.Write("b.ini", "[S]\r\nk=b\r\n");
    pf::TIniFile a(dir / "a.ini");
    EXPECT_EQ(a.ReadString("S", "k", ""), "a");
    pf::TIniFile copy(a);
    EXPECT_EQ(copy.ReadString("S", "k", ""), "a");
    copy = pf::TIniFile(dir / "b.ini");
    EXPECT_EQ(copy.ReadString("S", "k", ""), "b");
    EXPECT_EQ(a.ReadString("S", "k", ""), "a");
}

}  // namespace
