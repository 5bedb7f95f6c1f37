#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include "platform/app/application.h"
#include "services/records/current_screen.h"
#include "services/records/input_fields.h"
#include "services/screen_helpers.h"
#include "services/screen_services.h"

#include <QString>

namespace {

using ScreenServicesTest = ShellFixture;

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

TEST_F(ScreenServicesTest, DumpWritesOneTemplateLinePerRowWithAttributeDigits)
{
    SetScreenText({"CUSTOMER", "Name: [          ]"});
    Screen.ScreenRows = 11;
    // Row 2: underline+bold over the field, then plain to the end.
    SetXAttribs(2, 7, 12, XAttrUnderline | XAttrBold);
    SetXAttribs(11, 1, 1, XAttrBlink | XAttrInverse);

    const std::vector<std::string> lines = SplitLines(BuildScreenDumpText());
    ASSERT_EQ(lines.size(), 11u);
    const std::string blanks(80, ' ');
    // A uniform row: exactly one digit follows the text.
    EXPECT_EQ(lines[0], "{##R1, 1, 80}CUSTOMER" + std::string(72, ' ') + "0");
    // Digits up to the first column of the trailing run of equal attributes (column 19).
    EXPECT_EQ(lines[1], "{##R2, 1, 80}Name: [          ]" + std::string(62, ' ') + "000000" +
                            std::string(12, '5') + "0");
    EXPECT_EQ(lines[10], "{##R11,1, 80}" + blanks + "A0");
}

TEST_F(ScreenServicesTest, DumpHeaderStaysEightyColumnsIn132Mode)
{
    SetScreenText({"WIDE"}, 132);
    Screen.ScreenRows = 1;
    const std::string dump = BuildScreenDumpText();
    EXPECT_EQ(dump, "{##R1, 1, 80}WIDE" + std::string(128, ' ') + "0");
}

TEST_F(ScreenServicesTest, ClipboardGetsTheDumpAsText)
{
    const unsigned char corner = FrameTopLeft;
    SetScreenText({std::string(1, static_cast<char>(corner)) + "Menu", "two"});
    Screen.ScreenRows = 2;
    Screen.CurrScreenChars(1, 10) = 0;  // a cell the host never wrote
    Screen.CurrScreenChars(1, 11) = '\r';  // a screen glyph, not a line end
    CopyScreenDumpToClipboard();
    const QString text = pf::Application().ClipboardText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("{##R1, 1, 80}\u250CMenu")));
    EXPECT_FALSE(text.contains(QChar(0)));
    // The rows are apart by real line ends, one pair between them.
    const QStringList rows = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].contains(QChar(0x266A)));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("{##R2, 1, 80}two")));
}

void AddField(int row, int col, int len)
{
    tBevels& b = InputFields.Bevels[++InputFields.BevelCount];
    b.Row = row;
    b.Col = col;
    b.Len = len;
}

TEST_F(ScreenServicesTest, FieldLookupsByPosition)
{
    // Not ordered by row, as the finders may leave the table.
    AddField(5, 10, 5);  // 1: columns 10..14
    AddField(3, 20, 2);  // 2: columns 20..21
    AddField(9, 1, 80);  // 3
    AddField(5, 30, 4);  // 4
    struct Case
    {
        int row, col, at, atOrAfter;
    };
    const Case cases[] = {
        {5, 10, 1, 1}, {5, 14, 1, 1}, {5, 15, 0, 1}, {5, 9, 0, 0},  {3, 21, 2, 2}, {3, 22, 0, 2},
        {9, 80, 3, 3}, {5, 33, 4, 4}, {5, 34, 0, 4}, {4, 12, 0, 0}, {0, 0, 0, 0},  {26, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FieldIndexAt(c.row, c.col), c.at) << c.row << "," << c.col;
        EXPECT_EQ(FieldIndexAtOrAfter(c.row, c.col), c.atOrAfter) << c.row << "," << c.col;
    }
    InputFields.BevelCount = 500;  // a corrupt count never reads past the table
    EXPECT_EQ(FieldIndexAt(9, 5), 3);
}

}  // namespace
