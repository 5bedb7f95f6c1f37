/*
 * Replaces key tokens inside a text by the bytes a host expects. ExpandKeyTokens runs the
 * replacements in a fixed order and asks the key map for cursor keys; the other translators can
 * also be called alone. The dependency runs both ways, since the key map uses these functions on
 * its own entries. It does not loop, because GetKeySequence calls only TranslateCmdTokens and
 * ConvertCtrlToken, never ExpandKeyTokens.
 */
#include "services/key_tokens.h"

#include "platform/text/pattern.h"
#include "platform/text/strings.h"
#include "services/key_map.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"

namespace {

constexpr int kUnibolType = 2;

struct BlockModeKey
{
    const char* token;
    const char* letters;
};

// In this order: the columns of the block-mode key list, each top to bottom.
constexpr BlockModeKey kBlockModeKeys[] = {
    {"<UP>", "Up"},         {"<DOWN>", "Do"},     {"<LEFT>", "Le"},    {"<RIGHT>", "Ri"},
    {"<CURSORBACK>", "Bs"}, {"<FLDADV>", "Fa"},   {"<FLDBACK>", "Fb"}, {"<RESET>", "Er"},
    {"<DEL>", "De"},

    {"<INS>", "Is"},        {"<ERASEINP>", "Ei"}, {"<ENTER>", "En"},   {"<FLDEXIT>", "Fe"},
    {"<FLDPLUS>", "Fp"},    {"<FLDMINUS>", "Fm"}, {"<PRINT>", "Pr"},   {"<ROLLUP>", "Ru"},
    {"<ROLLDN>", "Rd"},

    {"<CLEAR>", "Cl"},      {"<HELP>", "He"},     {"<HOME>", "Ho"},    {"<DUP>", "Du"},
    {"<INQ>", "Iq"},        {"<REFRESH>", "Re"},  {"<HEX>", "Hx"},     {"<RECORD>", "Rc"},
    {"<PLAY>", "Pl"},       {"<VCON>", "Vc"},     {"<SCON>", "Sc"},    {"<NEWLINE>", "Nl"},
};

const std::string kBlockModePrefix = "\x1b\x1bK";

void ReplaceAll(std::string& text, const std::string& token, const std::string& by, bool ignoreCase = false)
{
    text = pf::StringReplace(text, token, by, true, ignoreCase);
}

bool Contains(const std::string& text, const std::string& token, bool ignoreCase)
{
    if (ignoreCase) return pf::Pos(pf::UpperCase(token), pf::UpperCase(text)) > 0;
    return pf::Pos(token, text) > 0;
}

// A key token that stands for the key map's sequence; looked up only when the text holds it, because the
// look-up reads the live keyboard.
void ReplaceByKey(std::string& text, const std::string& token, int virtualKey, bool ignoreCase = false)
{
    if (Contains(text, token, ignoreCase)) ReplaceAll(text, token, GetKeySequence(virtualKey), ignoreCase);
}

int Len(const std::string& text)
{
    return static_cast<int>(text.size());
}

}  // namespace

void TranslateCmdTokens(std::string& text)
{
    // Every token below starts with "<", so a text without one is spared 54 replacements.
    if (text.find('<') == std::string::npos) return;
    for (int n = 1; n <= 24; ++n) {
        // Two digits keep each command sequence five characters long: "<CMD3>" gives ESC ESC "K03"
        // and "<CMD24>" gives ESC ESC "K24".
        const std::string number = (n < 10 ? "0" : "") + pf::IntToStr(n);
        ReplaceAll(text, "<CMD" + pf::IntToStr(n) + ">", kBlockModePrefix + number);
    }
    for (const BlockModeKey& k : kBlockModeKeys)
        ReplaceAll(text, k.token, kBlockModePrefix + k.letters);
}

void TranslateFnToken(std::string& text)
{
    static const pf::TPattern fnToken = pf::TPattern::Compile("<F[1-9][0-9]*>");
    int start = 1;
    const int length = fnToken.Search(text, start);
    if (length == 0) return;
    const std::string token = pf::Copy(text, start, length);
    int n = 0;
    // Cuts the number out between "<F" and ">": "<F12>" has length 5, so two characters from
    // position 3 give 12.
    if (!pf::TryStrToInt(pf::Copy(token, 3, length - 3), n) || n < 1 || n > 12) return;
    ReplaceAll(text, token, GetFunctionKeySequence(n));
}

void ConvertCtrlToken(std::string& text)
{
    const std::string upper = pf::UpperCase(text);
    const int at = pf::Pos("<CTRL>", upper);
    // Positions count from 1, so at + 6 is the character after the token. For a bare "<CTRL>" that
    // is 7 against a length of 6, and the text stays.
    if (at == 0 || at + 6 > Len(text)) return;
    const std::string token = pf::Copy(text, at, 7);
    const unsigned char c = static_cast<unsigned char>(pf::UpperCase(pf::Copy(token, 7, 1))[0]);
    // "a" is upper-cased to 65 and gives 1; "[" is 91 and gives 27, the ESC character. Codes below
    // 64 wrap around: "1" is 49 and gives 241.
    const char control = static_cast<char>((c - 64) & 0xFF);
    ReplaceAll(text, token, std::string(1, control), true);
}

std::string ExpandKeyTokens(const std::string& input)
{
    std::string text = input;
    // This must come first: "<UP>", "<ENTER>", "<DEL>" and others are also block-mode names, and
    // the later steps would otherwise replace them with key map or data-entry sequences.
    if (Families.AppTypeCode == kUnibolType) TranslateCmdTokens(text);
    // The length is measured again before each group, after earlier replacements may have changed
    // it. A skipped group loses nothing, as the text is then too short to hold any of its tokens.
    if (Len(text) > 3) {
        ReplaceAll(text, "<BS>", "\b");
        ReplaceAll(text, "<CR>", "\r");
        ReplaceAll(text, "<LF>", "\n");
        ReplaceByKey(text, "<UP>", 38);
    }
    if (Len(text) > 4) {
        ReplaceAll(text, "<TAB>", "\t");
        ReplaceAll(text, "<ESC>", "\x1b");
        ReplaceAll(text, "<DEL>", DEParameters.DelKeySequence);
        ReplaceByKey(text, "<END>", 35);
    }
    if (Len(text) > 5) {
        ReplaceByKey(text, "<HOME>", 36);
        ReplaceByKey(text, "<LEFT>", 37);
        ReplaceByKey(text, "<DOWN>", 40);
        ReplaceByKey(text, "<PgDn>", 34, true);
        ReplaceByKey(text, "<PgUp>", 33, true);
    }
    if (Len(text) > 6) {
        ReplaceAll(text, "<SPACE>", " ");
        ReplaceAll(text, "<ENTER>", DEParameters.EnterKeySequence);
        ReplaceByKey(text, "<RIGHT>", 39);
        ConvertCtrlToken(text);
    }
    return text;
}
