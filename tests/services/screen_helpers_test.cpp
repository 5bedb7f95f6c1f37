/*
 * Checks helpers that read the screen buffer or translate single codes: box edges, colour bits,
 * line characters, form keys and cleaned menu rows. The buffer tests write rows with SetScreenRow
 * and then ask the helper by row and column, both counted from 1. Box and Draw turn plain ASCII
 * pictures into frame characters for them. The translation tests walk tables of codes and expected
 * values.
 */
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include "platform/app/virtual_keys.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/screen_helpers.h"

namespace {

using ScreenHelpersTest = ShellFixture;

// Unlisted characters pass through, so labels can stand inside a picture, as long as they avoid 7,
// L, J and the other picture signs.
std::string Box(char c)
{
    switch (c) {
    case '+': return std::string(1, static_cast<char>(FrameTopLeft));
    case '7': return std::string(1, static_cast<char>(FrameTopRight));
    case 'L': return std::string(1, static_cast<char>(FrameBottomLeft));
    case 'J': return std::string(1, static_cast<char>(FrameBottomRight));
    case '-': return std::string(1, static_cast<char>(FrameHoriz));
    case '|': return std::string(1, static_cast<char>(FrameVert));
    default: return std::string(1, c);
    }
}

// Rows drawn with + 7 L J - | standing for the box characters.
std::string Draw(const std::string& picture)
{
    std::string out;
    for (char c : picture)
        out += Box(c);
    return out;
}

TEST_F(ScreenHelpersTest, FindBoxAroundPosFindsTheFourEdges)
{
    SetScreenText({});
    SetScreenRow(2, Draw("    +--------7"));
    SetScreenRow(3, Draw("    | Item 1 |"));
    SetScreenRow(4, Draw("    | Item 2 |"));
    SetScreenRow(5, Draw("    L--------J"));
    // Four blanks put the left edge in column 5, eight horizontals fill 6 to 13, and the right
    // edge lands in 14. Column 8 lies inside the label.
    const TBoxAroundPos box = FindBoxAroundPos(3, 8);
    EXPECT_TRUE(box.Found);
    EXPECT_EQ(box.Top, 2);
    EXPECT_EQ(box.Left, 5);
    EXPECT_EQ(box.Bottom, 5);
    EXPECT_EQ(box.Right, 14);
}

TEST_F(ScreenHelpersTest, FindBoxAroundPosNeedsAllFourEdges)
{
    SetScreenText({});
    // Row 4 stays blank, yet the box is found once row 2 is drawn. The side edges are looked for
    // on the row asked about, not on those between it and the bottom.
    SetScreenRow(3, Draw("    | Item 1 |"));
    SetScreenRow(5, Draw("    L--------J"));
    EXPECT_FALSE(FindBoxAroundPos(3, 8).Found);  // no top row
    SetScreenRow(2, Draw("    +--------7"));
    EXPECT_TRUE(FindBoxAroundPos(3, 8).Found);
    EXPECT_FALSE(FindBoxAroundPos(3, 15).Found);  // nothing to the right
    EXPECT_FALSE(FindBoxAroundPos(10, 8).Found);  // a row without edges
}

TEST_F(ScreenHelpersTest, SwapColorBitOrderTradesRedAndBlue)
{
    struct Case
    {
        unsigned char in, out;
    };
    // Bits 0 and 2 trade places within a half: 0x1E becomes 0x4B, as 1 turns into 4 and E into B.
    // The upper half is left as it is when its top bit is set, so 0x90 and 0xC0 stay.
    const Case cases[] = {
        {0x01, 0x04}, {0x04, 0x01}, {0x03, 0x06}, {0x06, 0x03}, {0x09, 0x0C}, {0x0C, 0x09},
        {0x0B, 0x0E}, {0x0E, 0x0B}, {0x10, 0x40}, {0x40, 0x10}, {0x30, 0x60}, {0x60, 0x30},
        {0x90, 0x90}, {0xC0, 0xC0}, {0x07, 0x07}, {0x72, 0x72}, {0x1E, 0x4B},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SwapColorBitOrder(c.in), c.out) << int(c.in);
        // The swap undoes itself, so a second call must give the input back.
        EXPECT_EQ(SwapColorBitOrder(SwapColorBitOrder(c.in)), c.in) << int(c.in);
    }
}

TEST_F(ScreenHelpersTest, MapLineDrawCharTable)
{
    // Several codes share one frame character, such as 199 and 204 for the left tee. Codes without
    // a mapping, here 'A' and 183, come back unchanged.
    const std::pair<int, unsigned char> cases[] = {
        {182, FrameRightTee},
        {185, FrameRightTee},
        {186, FrameVert},
        {187, FrameTopRight},
        {188, FrameBottomRight},
        {199, FrameLeftTee},
        {204, FrameLeftTee},
        {200, FrameBottomLeft},
        {211, FrameBottomLeft},
        {201, FrameTopLeft},
        {202, FrameBottomTee},
        {208, FrameBottomTee},
        {203, FrameTopTee},
        {209, FrameTopTee},
        {210, FrameTopTee},
        {205, FrameHoriz},
        {206, FrameCross},
        {215, FrameCross},
        {196, FrameHoriz},
        {'A', 'A'},
        {183, 183},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(MapLineDrawChar(static_cast<unsigned char>(code)), expected) << code;
}

TEST_F(ScreenHelpersTest, FormHandledKeysDependOnTheFamily)
{
    using namespace pf;
    for (int vk :
         {VK_TAB, VK_RETURN, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN, VK_F10, VK_ESCAPE, VK_HOME, VK_INSERT})
        EXPECT_TRUE(IsFormHandledKey(vk)) << vk;
    for (int vk : {VK_F6, VK_F5, VK_F2, VK_END, VK_LEFT, VK_F1, int('A')})
        EXPECT_FALSE(IsFormHandledKey(vk)) << vk;
    // The settings add up from here on, so a key is checked with the earlier families still
    // switched on.
    Families.AppTypeCode = 1;
    EXPECT_TRUE(IsFormHandledKey(VK_F6));
    Families.SystemMode = 1;
    EXPECT_TRUE(IsFormHandledKey(VK_F5));
    Families.WyndSwitch = true;
    EXPECT_TRUE(IsFormHandledKey(VK_F2));
    Families.QueskSwitch = true;
    EXPECT_TRUE(IsFormHandledKey(VK_END));
}

TEST_F(ScreenHelpersTest, CleanScreenRowStripsMenuDecoration)
{
    struct Case
    {
        std::string row, expected;
    };
    // Leading stars and blanks go, but the star after the A stays. In the third row the decoration
    // fills columns 74 to 80; in the fourth the x in column 74 is text and survives.
    const Case cases[] = {
        {"** * MAIN MENU", "MAIN MENU"},
        {" *A* MENU", "A* MENU"},
        {std::string(60, ' ') + "Title" + std::string(8, ' ') + "<*>>*<*", "Title"},
        {"Orders" + std::string(67, ' ') + "x<<<<<<", "Orders" + std::string(67, ' ') + "x"},
        {"", ""},
    };
    SetScreenText({});
    for (const Case& c : cases) {
        SetScreenRow(4, c.row);
        EXPECT_EQ(CleanScreenRow(4), c.expected) << c.row;
    }
}

}  // namespace
