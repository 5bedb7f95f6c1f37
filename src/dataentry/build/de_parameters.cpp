// The form's parameters from the configuration and the key map, set up once per run.
#include "services/records/de_parameters.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_update_display.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/message_boxes.h"
#include "services/records/families.h"
#include "session/idle_step.h"

#include <QLabel>
#include <QStatusBar>

#include <vector>

namespace {

// The comma fields of a key-map value, at least three (missing ones read as "").
std::vector<std::string> AtCommas(const std::string& value)
{
    std::vector<std::string> fields = pf::SplitAt(value, ',');
    // Padding to three lets callers read f[2] without a bounds check; the max keeps longer lists
    // from being cut.
    fields.resize(std::max<size_t>(fields.size(), 3));
    return fields;
}

// The first "<F" + one digit + ">" token, else the first with two digits; its number, 0 when none.
int FunctionKeyToken(const std::string& text, std::string& token)
{
    // The one-digit pass covers the whole text before the two-digit pass starts, so in "<F12><F3>"
    // the match is <F3>, with 3 returned, though <F12> stands first.
    for (int digits = 1; digits <= 2; ++digits)
        for (size_t at = text.find("<F"); at != std::string::npos; at = text.find("<F", at + 1)) {
            // Index where the closing bracket must stand: for "<F12>" at 0 it is 3 in the first
            // pass, which holds '2' and is rejected, and 4 in the second, which matches.
            const size_t close = at + 2 + static_cast<size_t>(digits);
            if (close >= text.size() || text[close] != '>') continue;
            bool allDigits = true;
            for (size_t i = at + 2; i < close; ++i)
                allDigits = allDigits && text[i] >= '0' && text[i] <= '9';
            if (!allDigits) continue;
            token = text.substr(at, close - at + 1);
            return std::stoi(text.substr(at + 2, static_cast<size_t>(digits)));
        }
    // Negative means no token; zero could not say that, because "<F0>" is itself a match.
    return -1;
}

// The function-key rule of the field-move sequences: one token is replaced by the key map's sequence;
// a key without one is reported and the token stays.
std::string WithFunctionKey(std::string text)
{
    std::string token;
    const int n = FunctionKeyToken(text, token);
    if (n < 0) return text;
    const std::string sequence = GetFunctionKeySequence(n);
    if (!sequence.empty()) return pf::StringReplace(text, token, sequence, true, false);
    ShowMessageText(std::string("The specified Function Key ") + '"' + "F" + std::to_string(n) +
                    " does not " + "\r" + "have a valid keyboard mapping." + "\r" + "\r" +
                    "Please restart this program and click on " + '"' + "Application Configuration Table" +
                    '"' + ", " + "click on the " + '"' + "Set Keyboard Mapping" + '"' +
                    " button and correct the problem.");
    return text;
}

bool Has(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

}  // namespace

void TDataEntryForm::InitParameters()
{
    TDEParameters& p = DEParameters;
    // The flag drops before any work, so a second call, even one made while this one is still
    // running, returns at once and does not read the configuration again.
    if (!p.InitParametersFirstCall) return;
    p.InitParametersFirstCall = false;
    auto& ini = ConfigIni();

    // 1.
    // The caption font is one of the fixed caption-bar values the title bar is measured with.
    p.TitleBarFont = TitleBarCaptionFont();
    // 2.
    SetupPopupMenuObject();
    // 3.
    if (DEStatusBar) {
        DEStatusBar->show();
        if (IdleMachine.ShowDateTimeInDE) {
            DEStatusPanels[0]->setFixedWidth(600);
            DEStatusPanels[1]->setFixedWidth(200);
        }
    }
    // 4. and 5. The Delete key without modifiers (virtual key 46, state 14) of the key map.
    p.EnterKeySequence = "\x1b\x1b"
                         "KEn";
    // Stays in force when the key map has no entry for 46 and 14.
    p.DelKeySequence = "\x7f";
    // Entries are asked for by name, from Key1 up to the count, and the first match ends the
    // search. Here <CR> and <ESC> are replaced before the split, while the Shift+Tab search below
    // expands only the third field after it.
    for (int r = 1; r <= KeyMap.KeyMapValues.Count(); ++r) {
        std::string value = KeyMap.KeyMapValues.Values("Key" + std::to_string(r));
        value = pf::StringReplace(value, "<CR>", "\r", true, false);
        value = pf::StringReplace(value, "<ESC>", "\x1b", true, false);
        const std::vector<std::string> f = AtCommas(value);
        if (f[0] == "46" && f[1] == "14") {
            p.DelKeySequence = f[2];
            break;
        }
    }
    // 6.
    if (Families.AppTypeCode == 2) {
        // Both sequences are fixed for this type; the MoveUp and MoveDown settings are read only
        // for the others.
        p.MoveUp = "\x1b\x1b"
                   "KFb";
        p.MoveDown = "\x1b\x1b"
                     "KFa";
    } else {
        // Key tokens are expanded first; a function-key token still in the text after that is
        // looked up in the key map.
        p.MoveDown = WithFunctionKey(ExpandKeyTokens(ini.ReadString("Keys", "MoveDown", "<DOWN>")));
        p.MoveUp = WithFunctionKey(ExpandKeyTokens(ini.ReadString("Keys", "MoveUp", "<UP>")));
    }
    // 7. Tab with Shift (virtual key 9, state 6).
    p.BackTabSequence.clear();
    // With no match the sequence stays empty, as cleared above.
    for (int i = 0; i < KeyMap.KeyMapNames.Count(); ++i) {
        const std::vector<std::string> f = AtCommas(KeyMap.KeyMapValues.Values(KeyMap.KeyMapNames[i]));
        if (f[0] == "9" && f[1] == "6") {
            p.BackTabSequence = ExpandKeyTokens(f[2]);
            break;
        }
    }
    // 8.
    p.ExactAttribute = ini.ReadString("InputFields", "ExactAttribute", "False") == "True";
    // 9. The attribute bits that mark input fields.
    int& attribute = FinderSettings.InputFieldAttribMask;
    const std::string words = ini.ReadString("InputFields", "Attribute", "");
    if (!words.empty()) {
        // Each word found adds its bit, so "Bold,Underline" gives 4 + 16 = 20. Text with none of
        // the four words gives 0 and does not fall through to the defaults below.
        attribute = (Has(words, "Inverse") ? 2 : 0) + (Has(words, "Bold") ? 4 : 0) +
                    (Has(words, "Underline") ? 16 : 0) + (Has(words, "Blink") ? 1 : 0);
    } else if (Families.Kwerinapp) {
        // In the bits above this is 16 + 4, underline and bold.
        attribute = 20;
    } else if (Families.SpeedWare) {
        // This is 16 + 2, underline and inverse.
        attribute = 18;
    } else {
        const std::string type = ini.ReadString("Keys", "EditFieldType", "Inverse");
        // The match is exact and takes a single word; anything else leaves the mask at the value
        // it had before.
        if (type == "Inverse") attribute = 2;
        if (type == "Underline") attribute = 16;
        if (type == "Bold") attribute = 4;
        if (type == "Blink") attribute = 1;
    }
    // 10.
    FinderSettings.TrimbelColor = ini.ReadString("Colors", "TrimbelColor", "False") == "True";
    // 11. The screen font.
    auto& a = DEAppearance;
    TFontDesc& f = a.DEScreenFont;
    // The default font is copied first so that a missing name, size, height or colour falls back
    // to it; the four style flags fall back to the literals given here instead.
    f = a.DefDEScreenFont;
    f.Name = ini.ReadString("Fonts", "DataEntryScreenFontName", f.Name);
    f.SetSize(ini.ReadInteger("Fonts", "DataEntryScreenFontSize", f.Size()));
    // Read after SetSize, so the fallback is the height the font has once its size is set.
    f.Height = ini.ReadInteger("Fonts", "DataEntryScreenFontHeight", f.Height);
    f.Color = ini.ReadInteger("Fonts", "DataEntryScreenFontColor", f.Color);
    f.Bold = ini.ReadString("Fonts", "DataEntryScreenFontBold", "True") == "True";
    f.Italic = ini.ReadString("Fonts", "DataEntryScreenFontItalic", "False") == "True";
    f.Underline = ini.ReadString("Fonts", "DataEntryScreenFontUnderline", "False") == "True";
    f.StrikeOut = ini.ReadString("Fonts", "DataEntryScreenFontStrikeout", "False") == "True";
    // 12.
    StrToFont(ini.ReadString("Fonts", "DataEntry132ScreenFont", ""), a.CondensedScreenFont);
    StrToFont(ini.ReadString("Fonts", "DataEntry132EditFont", ""), a.CondensedEditFieldFont);
    // 13.
    ApplyUpdatedDEfont();
    // 14.
    p.FieldByNumberDelimiter =
        ExpandKeyTokens(ini.ReadString("TerminalMode", "FieldByNumberDelimiter", "<SPACE>-<SPACE>"));
}
