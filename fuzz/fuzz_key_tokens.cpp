// libFuzzer target: the key-token language (ExpandKeyTokens, TranslateCmdTokens, TranslateFnToken,
// ConvertCtrlToken) over a key map from the input, as the keyboard map file's section gives it
// (KeyMapNames, KeyMapValues), with the Unibol type's block-mode names on or off and a held modifier
// state. A text without "<" holds no token and must come out as it went in; a converted "<CTRL>" token
// is gone from the text; the key map's own look-ups (GetKeySequenceShift, the function-key table) expand
// its entries too.
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "platform/app/virtual_key_map.h"
#include "platform/text/strings.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"

#include <string>

void FuzzKeyTokensInit() {}

void FuzzKeyTokensOne(const std::uint8_t* data, std::size_t size)
{
    ResetKeyMapForTests();
    ResetFamiliesForTests();
    ResetDEParametersForTests();

    selvane::fuzz::TInput input(data, size);
    const std::uint8_t options = input.Byte();
    Families.AppTypeCode = input.Bit(options, 0) ? 2 : 0;
    const pf::TKeyboardStateScope held((options >> 1) & pf::ssModifierKeys);
    if (input.Bit(options, 4)) {
        DEParameters.DelKeySequence = input.Until('\n');
        DEParameters.EnterKeySequence = input.Until('\n');
    }
    // The key map: "name=code,state,sequence" lines up to an empty one.
    for (int i = 0; i < 24 && !input.Empty(); ++i) {
        const std::string line = input.Until('\n');
        if (line.empty()) break;
        KeyMap.KeyMapValues.Add(line);
        KeyMap.KeyMapNames.Add(KeyMap.KeyMapValues.Names(KeyMap.KeyMapValues.Count() - 1));
    }
    const std::string text = input.Rest();

    const std::string expanded = ExpandKeyTokens(text);
    if (text.find('<') == std::string::npos) FUZZ_CHECK(expanded == text, "a text without tokens changed");

    std::string commands = text;
    TranslateCmdTokens(commands);
    if (text.find('<') == std::string::npos) FUZZ_CHECK(commands == text, "block-mode names without a token");

    std::string control = text;
    ConvertCtrlToken(control);
    const int at = pf::Pos("<CTRL>", pf::UpperCase(text));
    if (at > 0 && at + 6 <= static_cast<int>(text.size())) {
        // Every copy of that token, in any case, became one control character; only a control character
        // that is itself a letter of the token can make a new copy with its neighbours.
        const std::string token = pf::UpperCase(text.substr(static_cast<std::size_t>(at - 1), 7));
        const char made = static_cast<char>((static_cast<unsigned char>(token[6]) - 64) & 0xFF);
        if (std::string("<CTRLctrl>").find(made) == std::string::npos && token[6] != '<')
            FUZZ_CHECK(pf::UpperCase(control).find(token) == std::string::npos, "a <CTRL> token stayed: " + token);
    }

    std::string function = text;
    TranslateFnToken(function);

    for (int vk : {36, 38, 112})
        GetKeySequenceShift(vk, (options >> 5) & pf::ssModifierKeys);
    for (int n = 0; n <= 25; ++n)
        GetFunctionKeySequence(n);

    ResetKeyMapForTests();
    ResetFamiliesForTests();
    ResetDEParametersForTests();
}

SELVANE_FUZZ_ENTRY(FuzzKeyTokensInit, FuzzKeyTokensOne)
