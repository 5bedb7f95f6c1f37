// libFuzzer target: the program variables' expansion (ExpandQLvariables) with variables defined from the
// input (SetQLvariable), names compared with or without letter case. The expansion must end, say whether
// the text held a placeholder, keep within its growth limit, and leave a text alone when no variable is
// defined; a variable set is found again under its name.
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "platform/fs/app_folder.h"
#include "platform/text/strings.h"
#include "services/logging.h"
#include "services/variables.h"

#include <string>

void FuzzVariablesInit() {}

void FuzzVariablesOne(const std::uint8_t* data, std::size_t size)
{
    ResetVariablesForTests();
    selvane::fuzz::TInput input(data, size);
    const std::uint8_t options = input.Byte();
    Variables.CaseSensitiveQLvariables = input.Bit(options, 0);
    LogState.LoggingEnabled = input.Bit(options, 1);
    // "name=value" lines up to an empty one; a value may repeat itself through its text.
    for (int i = 0; i < 16 && !input.Empty(); ++i) {
        const std::string line = input.Until('\n');
        if (line.empty()) break;
        const std::size_t equals = line.find('=');
        const std::string name = line.substr(0, equals);
        std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
        // A count byte in front of the value repeats it, so that the growth limit can be reached.
        if (input.Bit(options, 2) && !value.empty()) {
            const int times = static_cast<unsigned char>(value[0]) % 64;
            std::string repeated;
            for (int k = 0; k < times; ++k)
                repeated += value.substr(1);
            value = repeated;
        }
        SetQLvariable(name, value);
        const std::string trimmed = pf::Trim(name);
        std::string found;
        if (Variables.CaseSensitiveQLvariables && !trimmed.empty())
            FUZZ_CHECK(GetQLvariable(trimmed, found) &&
                      found == pf::StringReplace(value, "<APPDIR>", pf::AppDir(), true, true),
                  "a variable set is not found under its name");
    }
    const std::string original = input.Rest();

    std::string text = original;
    const bool found = ExpandQLvariables(text);
    int start = 1;
    FUZZ_CHECK(found == (Variables.QLvariablePattern.Search(original, start) > 0), "placeholder found differs");
    FUZZ_CHECK(text.size() <= original.size() + MaxQLvariableExpansionGrowth, "expansion grew past its limit");
    if (Variables.QLvariableCount == 0) FUZZ_CHECK(text == original, "a text changed without variables");
    LogState.LoggingEnabled = false;
    ResetVariablesForTests();
}

SELVANE_FUZZ_ENTRY(FuzzVariablesInit, FuzzVariablesOne)
