#include "platform/text/codepage.h"
#include "platform/text/qt_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
namespace {

std::string AllBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

// Decodes UTF-8 written in this file into code units, so expectations read as the glyphs they are.
std::u16string Units(const char* utf8)
{
    return QString::fromUtf8(utf8).toStdU16String();
}

TEST(Cp437, BoxLines179To218)
{
    const std::u16string expected = Units("│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌");
    ASSERT_EQ(expected.size(), 40u);
    for (int b = 179; b <= 218; ++b) {
        EXPECT_EQ(Cp437ToUnicode(static_cast<unsigned char>(b)), expected[b - 179]) << b;
        EXPECT_EQ(UnicodeToCp437(expected[b - 179]), b) << b;
    }
}

TEST(Cp437, ControlBytesShowAsSymbols)
{
    const std::u16string expected = Units("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼");
    ASSERT_EQ(expected.size(), 31u);
    for (int b = 1; b <= 31; ++b)
        EXPECT_EQ(Cp437ToUnicode(static_cast<unsigned char>(b)), expected[b - 1]) << b;
    EXPECT_EQ(Cp437ToUnicode(0x00), u'\0');
    EXPECT_EQ(Cp437ToUnicode(0x7F), u'⌂');
    EXPECT_EQ(Cp437ToUnicode(0x20), u' ');
    EXPECT_EQ(Cp437ToUnicode('A'), u'A');
    EXPECT_EQ(Cp437ToUnicode(0x7E), u'~');
}

TEST(Cp437, HighHalfSamples)
{
    struct Case
    {
        unsigned char byte;
        char16_t code;
    };
    const std::vector<Case> cases = {
        {0x80, u'Ç'}, {0x81, u'ü'}, {0x9B, u'¢'}, {0x9E, u'₧'}, {0x9F, u'ƒ'}, {0xA8, u'¿'},      {0xA9, u'⌐'},
        {0xB0, u'░'}, {0xB1, u'▒'}, {0xB2, u'▓'}, {0xDB, u'█'}, {0xDC, u'▄'}, {0xDF, u'▀'},      {0xE0, u'α'},
        {0xE1, u'ß'}, {0xE6, u'µ'}, {0xF9, u'∙'}, {0xFA, u'·'}, {0xFE, u'■'}, {0xFF, u'\u00A0'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp437ToUnicode(c.byte), c.code) << int(c.byte);
}

TEST(Cp437, ReverseTakesControlsAsThemselvesAndRejectsTheRest)
{
    EXPECT_EQ(UnicodeToCp437(U'\t'), 9);
    EXPECT_EQ(UnicodeToCp437(U'\r'), 13);
    EXPECT_EQ(UnicodeToCp437(0x7F), 0x7F);
    EXPECT_EQ(UnicodeToCp437(U'☺'), 1);
    EXPECT_EQ(UnicodeToCp437(0), 0);
    EXPECT_EQ(UnicodeToCp437(U'€'), -1);
    EXPECT_EQ(UnicodeToCp437(U'é'), 0x82);
    EXPECT_EQ(UnicodeToCp437(0x1F600), -1);
    EXPECT_EQ(UnicodeToCp437(0x110000), -1);
}

TEST(Cp1252, SpecialsFrom0x80To0x9F)
{
    // The undefined bytes keep their own C1 code points so that nothing is lost on a round trip.
    const std::u16string expected = Units("€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F\u0090‘’“”•–—˜™š›œ\u009DžŸ");
    ASSERT_EQ(expected.size(), 32u);
    EXPECT_EQ(expected[31], u'Ÿ');
    for (int b = 0x80; b <= 0x9F; ++b) {
        EXPECT_EQ(Cp1252ToUnicode(static_cast<unsigned char>(b)), expected[b - 0x80]) << b;
        EXPECT_EQ(UnicodeToCp1252(expected[b - 0x80]), b) << b;
    }
    // The C1 code points of defined bytes have no byte: 0x80 is the euro sign.
    EXPECT_EQ(UnicodeToCp1252(0x80), -1);
    EXPECT_EQ(UnicodeToCp1252(0x9F), -1);
    EXPECT_EQ(Cp1252ToUnicode(0xA0), u'\u00A0');
    EXPECT_EQ(Cp1252ToUnicode(0xE9), u'é');
    EXPECT_EQ(Cp1252ToUnicode(0x00), u'\0');
    EXPECT_EQ(UnicodeToCp1252(U'│'), -1);
}

TEST(CodePages, EveryByteRoundTripsThroughUtf8)
{
    const std::string bytes = AllBytes();
    const std::string u437 = Cp437ToUtf8(bytes);
    const std::string u1252 = Cp1252ToUtf8(bytes);
    EXPECT_EQ(Utf8ToCp437(u437), bytes);
    EXPECT_EQ(Utf8ToCp1252(u1252), bytes);
    // The UTF-8 is what Qt's own decoder reads back as the same characters.
    const std::u16string fromQt437 = QString::fromUtf8(u437.data(), qsizetype(u437.size())).toStdU16String();
    ASSERT_EQ(fromQt437.size(), 256u);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(fromQt437[b], Cp437ToUnicode(static_cast<unsigned char>(b))) << b;
    EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
    EXPECT_EQ(Cp1252ToUtf8("caf\xE9 \x80"), "café €");
}

TEST(CodePages, Utf8ToBytesReplacesMalformedAndUnmapped)
{
    struct Case
    {
        std::string utf8;
        std::string cp1252;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE2\x82\xAC", "\x80"},      // euro
        {"\xE2\x94\x82", "?"},         // box line: none in 1252
        {"\xF0\x9F\x98\x80!", "?!"},   // emoji: valid, unmapped
        {"a\x80z", "a?z"},             // stray continuation byte
        {"a\xE2\x82z", "a?z"},         // truncated sequence counts once
        {"a\xE2\x82", "a?"},           // truncated at the end
        {"\xC0\xAF", "??"},            // overlong: the lead is invalid, then a stray byte
        {"\xE0\x80\x80", "???"},       // overlong three-byte form
        {"\xED\xA0\x80", "???"},       // surrogate
        {"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
        {"\xFF\xFE", "??"},
        {std::string("\0x", 2), std::string("\0x", 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    EXPECT_EQ(Utf8ToCp437("\xE2\x94\x82\xE2\x82\xAC", '_'), "\xB3_");
    EXPECT_EQ(Utf8ToCp1252("\xE2\x94\x82", ' '), " ");
}

TEST(QtText, ConvertsThroughTheTables)
{
    const std::string bytes = AllBytes();
    const QString s437 = FromCp437(bytes);
    const QString s1252 = FromCp1252(bytes);
    ASSERT_EQ(s437.size(), 256);
    EXPECT_EQ(s437.at(179), QChar(0x2502));
    EXPECT_EQ(s437.at(1), QChar(0x263A));
    EXPECT_EQ(s1252.at(0x80), QChar(0x20AC));
    EXPECT_EQ(ToCp437(s437), bytes);
    EXPECT_EQ(ToCp1252(s1252), bytes);
    EXPECT_EQ(ToCp437(QString::fromUtf8("└─┘ €")), "\xC0\xC4\xD9 ?");
    EXPECT_EQ(ToCp1252(QString::fromUtf8("naïve │")), "na\xEFve ?");
    // A character outside the BMP is one '?', a lone surrogate is one '?' too.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("\xF0\x9F\x98\x80x")), "?x");
    QString lone;
    lone.append(QChar(0xD800));
    lone.append(QChar('y'));
    EXPECT_EQ(ToCp437(lone), "?y");
    EXPECT_TRUE(FromCp437("").isEmpty());
}

}  // namespace
}  // namespace pf
