/*
 * Checks small text routines: line breaks, column lists, tokens, character tests, the names used
 * for alignments and bevels, and fonts written as text. Most are plain calls compared with a fixed
 * result, and the converters are also run in both directions. The parsers fall back instead of
 * failing: an unknown name gives 0, a bad column item is skipped, and unreadable font text leaves
 * the font as it was.
 */
#include "services/font_text.h"
#include "services/screen_file_names.h"
#include "services/text_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, NormalizeLineBreaks)
{
    // Only a CR without its LF is completed; a lone LF stays. In "\r\r\n\r" the first and last CR
    // each gain an LF and the pair between them is kept, which makes three breaks.
    const std::pair<std::string, std::string> cases[] = {
        {"a\rb", "a\r\nb"},           {"a\r", "a\r\n"}, {"a\r\nb", "a\r\nb"}, {"a\nb", "a\nb"},
        {"\r\r\n\r", "\r\n\r\n\r\n"}, {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizeLineBreaks(in), out);
}

TEST(TextHelpers, ParseColumnList)
{
    struct Case
    {
        const char* text;
        std::vector<int> set;
    };
    // Columns run from 1 to 25. "24-30" is cut to 24 and 25, a reversed range selects nothing, and
    // an item with one unreadable bound, such as "7-y", is dropped whole.
    const Case cases[] = {
        {"3-5, 30, 2", {2, 3, 4, 5}}, {"5-3", {}}, {" 1 , 25 ,26,0", {1, 25}}, {"24-30", {24, 25}}, {"", {}},
        {"x, 7-y, 8", {8}},           {",,,", {}},
        // Bounds at the end of the integer range are clamped to the table, not counted up to.
        {"1-2147483647", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
        {"2147483647", {}},
        {"25-2147483647", {25}},
    };
    for (const Case& c : cases) {
        // Element 0 is spare so that a column number can be used as the index. any starts as true
        // to show that the parser also clears it.
        bool flags[26] = {};
        bool any = true;
        ParseColumnList(c.text, flags, any);
        std::vector<int> set;
        for (int i = 1; i <= 25; ++i)
            if (flags[i]) set.push_back(i);
        EXPECT_EQ(set, c.set) << c.text;
        EXPECT_EQ(any, !c.set.empty()) << c.text;
    }
}

TEST(TextHelpers, NextTokenSkipsLeadingDelimiters)
{
    std::string text = "||12|Arial||x";
    EXPECT_EQ(NextToken("|", text), "12");
    EXPECT_EQ(NextToken("|", text), "Arial");
    EXPECT_EQ(NextToken("|", text), "x");
    EXPECT_EQ(NextToken("|", text), "");
    EXPECT_EQ(text, "");
    std::string words = " a, b";
    EXPECT_EQ(NextToken(" ,", words), "a");
    // The delimiter behind a token stays in the text and is skipped by the next call as a leading
    // one.
    EXPECT_EQ(words, ", b");
}

TEST(TextHelpers, SmallPredicates)
{
    // These are the first and last codes of each accepted range. The list below takes their
    // neighbours just outside, plus 13.
    for (int vk : {48, 57, 65, 90, 96, 111, 186, 192, 219, 222})
        EXPECT_TRUE(IsCharacterKey(vk)) << vk;
    for (int vk : {47, 58, 64, 91, 95, 112, 185, 193, 218, 223, 13})
        EXPECT_FALSE(IsCharacterKey(vk)) << vk;
    EXPECT_TRUE(CharInSet("b", "abc"));
    EXPECT_FALSE(CharInSet("", "abc"));
    EXPECT_FALSE(CharInSet("d", "abc"));
    EXPECT_EQ(BoolToTF(true), "T");
    EXPECT_EQ(BoolToTF(false), "F");
    EXPECT_EQ(MinOf(-3, 2), -3);
    EXPECT_EQ(MaxOf(-3, 2), 2);
}

TEST(ScreenFileNames, ConversionsBothWays)
{
    EXPECT_EQ(AlignmentToStr(2), "C");
    EXPECT_EQ(StrToAlignment("R"), 1);
    // Letter case matters here: "r" is not recognised and falls back to 0.
    EXPECT_EQ(StrToAlignment("r"), 0);
    EXPECT_EQ(BevelStyleToStr(1), "Raised");
    EXPECT_EQ(StrToBevelStyle("Raised"), 1);
    EXPECT_EQ(StrToBevelStyle("raised"), 0);
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(StrToBevelShape(BevelShapeToStr(v)), v);
    EXPECT_EQ(BevelShapeToStr(3), "Bottom");
    EXPECT_EQ(StrToBevelShape("box"), 0);
    EXPECT_EQ(StrToBevelShape("Frame"), 1);
    for (int v = 0; v <= 2; ++v)
        EXPECT_EQ(StrToBevelCut(BevelCutToStr(v)), v);
    EXPECT_EQ(StrToBevelCut("lowered"), 2);
    EXPECT_EQ(StrToBevelCut("None"), 0);
}

TEST(FontText, RoundTrip)
{
    TFontDesc font;
    font.Color = -16777208;
    font.Name = "DejaVu Sans Mono";
    font.Pitch = 2;
    font.PixelsPerInch = 96;
    font.SetSize(10);
    font.Bold = true;
    font.StrikeOut = true;
    const std::string text = FontToStr(font);
    // The height follows from the size: 10 points at 96 pixels per inch is 10 * 96 / 72 = 13.3,
    // kept as -13. Of the four style letters the first is bold and the last is strikeout.
    EXPECT_EQ(text, "-16777208|-13|DejaVu Sans Mono|2|96|10|ynny");
    TFontDesc back;
    StrToFont(text, back);
    EXPECT_EQ(FontToStr(back), text);

    // A height given as a cell height (positive) survives the trip too.
    font.Height = 16;
    StrToFont(FontToStr(font), back);
    EXPECT_EQ(back.Height, 16);
    EXPECT_EQ(back.Size(), font.Size());
}

TEST(FontText, BadTextKeepsThePreviousFont)
{
    TFontDesc font;
    font.Name = "Keep";
    font.SetSize(12);
    const std::string before = FontToStr(font);
    // In turn: a height that is no number, a text that stops before the size, a pitch that is no
    // number, and zero pixels per inch. The comparison covers the whole font, so a text that fails
    // late must not leave its earlier fields behind.
    for (const char* bad : {"12|x|Arial|0|96|9|nnnn", "0|-12|Arial|0|96|", "0|-12|Arial|zero|96|9|yyyy",
                            "0|-12|Arial|0|0|9|yyyy"}) {
        StrToFont(bad, font);
        EXPECT_EQ(FontToStr(font), before) << bad;
    }
    StrToFont("", font);
    EXPECT_EQ(FontToStr(font), before);
    // Missing style letters count as "n".
    StrToFont("255|-16|Courier|1|96|12|y", font);
    EXPECT_EQ(FontToStr(font), "255|-16|Courier|1|96|12|ynnn");
    // Bold was set by the text before, so an empty style field has to clear it, not keep it.
    StrToFont("255|-16|Courier|1|96|12|", font);
    EXPECT_FALSE(font.Bold);
}

}  // namespace
