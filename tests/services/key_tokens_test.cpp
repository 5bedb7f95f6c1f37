/*
 * Checks the replacement of key tokens such as <CR>, <UP> or <CTRL>c in a text by the characters
 * to send. ExpandKeyTokens is tested as a whole, and the steps for block-mode names, function keys
 * and control characters also on their own; these change the string passed in. Arrow, page and
 * function tokens take their sequence from the KeyMap lists and the modifiers held now, Delete and
 * Enter from DEParameters. Families.AppTypeCode decides whether block-mode names are tried first.
 */
#include "support/shell_fixture.h"

#include "platform/app/virtual_key_map.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"

#include <string>
#include <vector>

namespace {

const std::string ESC = "\x1b";
const std::string BM = "\x1b\x1bK";  // block-mode key prefix

class KeyTokensTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetKeyMapForTests();
        // Restores the default Delete and Enter sequences, on which the <DEL> and <ENTER> cases
        // rely.
        ResetDEParametersForTests();
        pf::SetKeyboardState(0);
        SetKeyMap({"Up=38,14,<ESC>[A", "ShiftUp=38,6,<ESC>[1;2A", "Down=40,14,<ESC>[B", "Left=37,14,<ESC>[D",
                   "Right=39,14,<ESC>[C", "Home=36,14,<ESC>[H", "End=35,14,<ESC>[F", "PgUp=33,14,<ESC>[5~",
                   "PgDn=34,14,<ESC>[6~", "F1=112,14,<ESC>OP", "F2=113,14,<ESC>OQ",
                   "ShiftF1=112,6,<ESC>[25~"});
    }
    void TearDown() override
    {
        pf::SetKeyboardState(std::nullopt);
        ShellFixture::TearDown();
    }

    // Fills both lists directly, without a file. The value list keeps the whole line,
    // "Up=38,14,<ESC>[A", and the name list the part before the equals sign, in the same order. A
    // search goes by code and state, so the names are free.
    static void SetKeyMap(const std::vector<std::string>& lines)
    {
        KeyMap.KeyMapNames.Clear();
        KeyMap.KeyMapValues.Clear();
        for (const std::string& line : lines) {
            KeyMap.KeyMapValues.Add(line);
            KeyMap.KeyMapNames.Add(line.substr(0, line.find('=')));
        }
    }
};

// One input and its result. The result is a std::string so that it can contain a zero character.
struct Expansion
{
    const char* text;
    std::string expected;
};

TEST_F(KeyTokensTest, EveryTokenGroupOutsideBlockMode)
{
    // With type 1 the block-mode names are not applied, so <UP> comes from the key map and <CMD7>
    // stays as text. <ENTER> still gives a block-mode sequence, because that is its default in
    // DEParameters.
    Families.AppTypeCode = 1;
    const Expansion cases[] = {
        // Group 1
        {"<BS>", "\b"},
        {"ab<CR>", "ab\r"},
        {"<LF>", "\n"},
        {"<UP>", ESC + "[A"},
        {"<up>", "<up>"},  // arrow tokens only in upper case
        // Group 2
        {"<TAB>", "\t"},
        {"<ESC>x", ESC + "x"},
        {"<DEL>", "\x7f"},
        {"<END>", ESC + "[F"},
        // Group 3
        {"<HOME>", ESC + "[H"},
        {"<LEFT>", ESC + "[D"},
        {"<DOWN>", ESC + "[B"},
        {"<PgDn>", ESC + "[6~"},
        {"<pgdn>", ESC + "[6~"},  // the page tokens in any case
        {"<PGUP>", ESC + "[5~"},
        // Group 4
        {"<SPACE>", " "},
        {"<ENTER>", BM + "En"},
        {"<RIGHT>", ESC + "[C"},
        {"<CTRL>c", "\x03"},
        {"<CTRL>A<CTRL>B", "\x01<CTRL>B"},  // only the first kind of control token
        {"<ctrl>a..<CTRL>A", "\x01..\x01"},
        {"<CTRL>[", ESC},
        // Several tokens, repeated tokens, tokens that are not expanded here
        {"<CR><CR>", "\r\r"},
        {"x<TAB>y<ESC><CR>", "x\ty\x1b\r"},
        {"<F1>", "<F1>"},
        {"<CMD7>", "<CMD7>"},
        {"<ROLLUP>", "<ROLLUP>"},
        {"<NOSUCH>", "<NOSUCH>"},
        {"x<CTRL>", "x<CTRL>"},  // nothing after the control token
        {"<CTRL", "<CTRL"},
        {"ab", "ab"},
        {"", ""},
    };
    for (const Expansion& c : cases)
        EXPECT_EQ(ExpandKeyTokens(c.text), c.expected) << c.text;
}

TEST_F(KeyTokensTest, BlockModeNamesComeFirstForUnibol)
{
    // Type 2 replaces the block-mode names before the other tokens. <UP> is gone by the time the
    // key map would be asked, while <END> has no such name and still gets its key map sequence.
    Families.AppTypeCode = 2;
    const Expansion cases[] = {
        {"<CMD7>", BM + "07"},   {"<CMD24>x", BM + "24x"},
        {"<UP>", BM + "Up"},  // the block-mode name wins over the key map
        {"<ENTER>", BM + "En"},  {"<DEL>", BM + "De"},
        {"<HOME>", BM + "Ho"},   {"<ROLLUP><ROLLDN>", BM + "Ru" + BM + "Rd"},
        {"<PgDn>", ESC + "[6~"},  // no block-mode name: the key map
        {"<END>", ESC + "[F"},   {"<CR><TAB>", "\r\t"},
        {"<CTRL>b", "\x02"},     {"<F5>", "<F5>"},
    };
    for (const Expansion& c : cases)
        EXPECT_EQ(ExpandKeyTokens(c.text), c.expected) << c.text;
}

TEST_F(KeyTokensTest, KeySequencesFollowTheModifiersHeldNow)
{
    EXPECT_EQ(ExpandKeyTokens("<UP>"), ESC + "[A");
    // The text is the same as above; only the held Shift makes the search look for state 6 instead
    // of 14.
    pf::SetKeyboardState(pf::ssShift);
    EXPECT_EQ(ExpandKeyTokens("<UP>"), ESC + "[1;2A");
    // No entry for Shift+Down: the token goes, nothing takes its place.
    EXPECT_EQ(ExpandKeyTokens("a<DOWN>b"), "ab");
}

TEST_F(KeyTokensTest, DeleteAndEnterComeFromTheDataEntryParameters)
{
    // Both values differ from the defaults that other tests see, so the result shows that the
    // parameters are read at the time of the call.
    DEParameters.DelKeySequence = ESC + "[3~";
    DEParameters.EnterKeySequence = "\r";
    EXPECT_EQ(ExpandKeyTokens("<DEL><ENTER>"), ESC + "[3~\r");
}

TEST_F(KeyTokensTest, EveryBlockModeName)
{
    const std::pair<const char*, const char*> names[] = {
        {"<UP>", "Up"},         {"<DOWN>", "Do"},    {"<LEFT>", "Le"},     {"<RIGHT>", "Ri"},
        {"<CURSORBACK>", "Bs"}, {"<FLDADV>", "Fa"},  {"<FLDBACK>", "Fb"},  {"<RESET>", "Er"},
        {"<DEL>", "De"},        {"<INS>", "Is"},     {"<ERASEINP>", "Ei"}, {"<ENTER>", "En"},
        {"<FLDEXIT>", "Fe"},    {"<FLDPLUS>", "Fp"}, {"<FLDMINUS>", "Fm"}, {"<PRINT>", "Pr"},
        {"<ROLLUP>", "Ru"},     {"<ROLLDN>", "Rd"},  {"<CLEAR>", "Cl"},    {"<HELP>", "He"},
        {"<HOME>", "Ho"},       {"<DUP>", "Du"},     {"<INQ>", "Iq"},      {"<REFRESH>", "Re"},
        {"<HEX>", "Hx"},        {"<RECORD>", "Rc"},  {"<PLAY>", "Pl"},     {"<VCON>", "Vc"},
        {"<SCON>", "Sc"},       {"<NEWLINE>", "Nl"},
    };
    for (const auto& [token, letters] : names) {
        // The token appears twice, so that a translation which stops after the first one fails,
        // and the "a" must survive in front.
        std::string text = std::string("a") + token + token;
        TranslateCmdTokens(text);
        EXPECT_EQ(text, "a" + BM + letters + BM + letters) << token;
    }
    for (int n = 1; n <= 24; ++n) {
        std::string text = "<CMD" + std::to_string(n) + ">";
        TranslateCmdTokens(text);
        // The number always has two digits: <CMD7> gives 07 and <CMD24> gives 24.
        EXPECT_EQ(text, BM + (n < 10 ? "0" : "") + std::to_string(n));
    }
    // Names match only in upper case and numbers only from 1 to 24; everything else has to come
    // back unchanged.
    std::string other = "<up><CMD25><CMD0>";
    TranslateCmdTokens(other);
    EXPECT_EQ(other, "<up><CMD25><CMD0>");
}

TEST_F(KeyTokensTest, FunctionKeyTokens)
{
    // Only the plain numbers 1 to 12 are translated, so a leading zero, a 0 or a number too large
    // for an int leaves the text alone. A valid key without a map entry, such as <F3>, is removed.
    const Expansion cases[] = {
        {"<F2>x<F2>", ESC + "OQx" + ESC + "OQ"},  // every occurrence of the token
        {"<F1><F2>", ESC + "OP<F2>"},             // one token kind per call
        {"<F13><F1>", "<F13><F1>"},               // the first token decides: beyond 12, nothing
        {"<F3>", ""},                             // no key map entry
        {"<F0>", "<F0>"},
        {"<F01>", "<F01>"},
        {"<F99999999999>", "<F99999999999>"},
        {"<f1>", "<f1>"},
        {"F1", "F1"},
    };
    for (const Expansion& c : cases) {
        std::string text = c.text;
        TranslateFnToken(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

TEST_F(KeyTokensTest, ControlTokens)
{
    // The result is the upper-case character's code minus 64: "z" counts as "Z", 90 - 64 = 26. For
    // "1" it is 49 - 64 = -15, which as a byte is 0xF1. A token with nothing after it stays.
    const Expansion cases[] = {
        {"<CTRL>z", "\x1a"},
        {"<CtRl>Z", "\x1a"},
        {"<CTRL>@", std::string(1, '\0')},
        {"<CTRL>1", "\xf1"},  // below '@' the code wraps round
        {"<CTRL>", "<CTRL>"},
        {"a<CTRL>b<CTRL>", "a\x02<CTRL>"},
    };
    for (const Expansion& c : cases) {
        std::string text = c.text;
        ConvertCtrlToken(text);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

}  // namespace
