/*
 * Fills the shared Delimiters record and can write it to the log. LoadDelimiters either sets fixed
 * characters, under HalbekSwitch, or reads the configuration and passes each value through
 * ParseDelimiterSetting. LogDelimiterSettings shows whatever the record holds at that moment, so
 * it is useful after loading.
 */
#include "services/delimiters.h"

#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/key_tokens.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"

TDelimiterSettings Delimiters;

namespace {

std::string Char(int code)
{
    // The result is one raw byte, not UTF-8: 253 gives the byte 0xFD.
    return std::string(1, static_cast<char>(code));
}

void ReportBadDelimiter(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
    ShowMessageText(text);
}

}  // namespace

std::string ParseDelimiterSetting(const std::string& value, const std::string& fallback,
                                  const std::string& keyName)
{
    std::string result = value;
    // A lone "#" is too short to be a code and is taken as the delimiter itself.
    if (value.size() >= 2 && value[0] == '#') {
        int code = 0;
        // Copy counts from 1, so position 2 skips the "#". The leading 2 or 1 in the messages
        // tells text that is not a number from a number out of range, such as 0 or 256.
        if (!pf::TryStrToInt(pf::Copy(value, 2, static_cast<int>(value.size())), code)) {
            ReportBadDelimiter("2Delimiter\"" + keyName + "\" is invalid: " + value);
            result = fallback;
        } else if (code < 1 || code > 255) {
            ReportBadDelimiter("1Delimiter\"" + keyName + "\" is invalid: " + value);
            result = fallback;
        } else {
            result = Char(code);
        }
    }
    // A fallback and a decoded character are expanded too, not just plain text.
    return ExpandKeyTokens(result);
}

void TGUIform::LoadDelimiters()
{
    TDelimiterSettings& d = Delimiters;
    if (Families.HalbekSwitch) {
        d.DelimiterD0.clear();
        d.DelimiterD1 = Char(253);
        d.DelimiterD2 = Char(254);
        d.DelimiterD3 = Char(252);
        d.DelimiterD4 = "\r";
        d.DelimiterD5.clear();
        d.GridColumnDelim = '\t';
        return;
    }
    const pf::TIniFile& ini = ConfigIni();
    // `def` stands in for a missing key and is parsed like a configured value, while `fallback`
    // replaces a code that fails to parse. Both name the same character, as in "#253" and
    // Char(253).
    auto read = [&](const char* key, const char* def, const std::string& fallback) {
        return ParseDelimiterSetting(ini.ReadString("Delimiters", key, def), fallback, key);
    };
    d.DelimiterD0 = read("D0", "", "");
    d.DelimiterD1 = read("D1", "#253", Char(253));
    d.DelimiterD2 = read("D2", "#254", Char(254));
    d.DelimiterD3 = read("D3", "#252", Char(252));
    d.DelimiterD4 = read("D4", "#13", "\r");
    d.DelimiterD5 = read("D5", "", "");
    const std::string gridValue = ini.ReadString("Delimiters", "GridColumn", "#09");
    const std::string grid = ParseDelimiterSetting(gridValue, "\t", "GridColumn");
    d.DelimiterD6 = read("D6", "#238", Char(238));
    d.DelimiterD7 = read("D7", "#239", Char(239));
    // GridColumnDelim holds a single char, so an empty or longer result is reported as it was
    // configured and replaced by a tab.
    if (grid.size() == 1) {
        d.GridColumnDelim = grid[0];
    } else {
        ShowMessageText("Delimiter\"GridColumn\" is Invalid: " + gridValue);
        d.GridColumnDelim = '\t';
    }
}

void TGUIform::LogDelimiterSettings()
{
    if (!LogState.LoggingEnabled) return;
    const TDelimiterSettings& d = Delimiters;
    // The values are logged as raw characters, so a carriage return in D4 goes into the log text
    // as such.
    toLog("D0=" + d.DelimiterD0);
    toLog("D1=" + d.DelimiterD1);
    toLog("D2=" + d.DelimiterD2);
    toLog("D3=" + d.DelimiterD3);
    toLog("D4=" + d.DelimiterD4);
    toLog("D5=" + d.DelimiterD5);
    toLog("D6=" + d.DelimiterD6);
    toLog("D7=" + d.DelimiterD7);
    toLog("GridColumnDelim=" + std::string(1, d.GridColumnDelim));
    toLog("DERowHeight1=" + std::to_string(DELayout.DERowHeight));
    toLog("DECharWidth1=" + std::to_string(DELayout.DECharWidth));
    toLog("DECharHeight1=" + std::to_string(DELayout.DECharHeight));
}
