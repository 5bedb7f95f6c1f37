/*
 * Replays a stream into the program's terminal and prints the resulting screen model as text.
 * LoadFamilySwitches, when used, comes first, because it sets global switches and terminal
 * settings. PrintScreen then creates the terminal, feeds it the whole input, refreshes the global
 * Screen once and prints characters, cursor, colours and extended attributes from it. The terminal
 * is destroyed at the end, but Screen stays filled for the recognisers.
 */
#include "replay_screen.h"

#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/session_terminal.h"
#include "session/terminal_settings.h"
#include "session/update_curr_screen.h"

#include <cstdio>
#include <map>
#include <ostream>

namespace replay {

namespace {

std::string Hex(unsigned char b)
{
    char s[4];
    std::snprintf(s, sizeof s, "%02X", b);
    return s;
}

// Tests the bits from lowest to highest, so the letters have a fixed order: 5 is bits 1 and 4 and
// gives "bB".
std::string XAttrLetters(unsigned char b)
{
    static const char Letters[] = "bIBhuxyz";  // bits 1, 2, 4, 8, 16, 32, 64, 128
    std::string s;
    for (int bit = 0; bit < 8; ++bit)
        if (b & (1 << bit)) s += Letters[bit];
    return s;
}

// Runs of equal cells that differ from `skip`, as "FROM-TO=VALUE" (one cell: "COL=VALUE"), 1-based.
template <typename F>
std::string Runs(const unsigned char* cells, int count, int skip, F format)
{
    std::string out;
    // Each pass takes one whole run, skipped or not, and continues behind it. Cells 07 07 1F 1F 07
    // with skip 07 give "3-4=1F".
    for (int c = 0; c < count;) {
        int end = c;
        while (end + 1 < count && cells[end + 1] == cells[c]) ++end;
        if (cells[c] != skip) {
            if (!out.empty()) out += ' ';
            out += std::to_string(c + 1);
            if (end > c) out += '-' + std::to_string(end + 1);
            out += '=' + format(cells[c]);
        }
        c = end + 1;
    }
    return out;
}

}  // namespace

std::string ColourRuns(const unsigned char* cells, int count, unsigned char background)
{
    return Runs(cells, count, background, Hex);
}

// Cells with no attribute bits are the ones left out, so a plain row gives an empty string.
std::string XAttrRuns(const unsigned char* cells, int count)
{
    return Runs(cells, count, 0, XAttrLetters);
}

bool LoadFamilySwitches(const std::string& iniPath, std::string& error)
{
    if (!pf::FileExists(iniPath)) {
        error = "cannot read " + iniPath;
        return false;
    }
    // Stored in the global ConfigFiles, since ConfigIni() below and later LoadFinderSettings read
    // from there.
    ConfigFiles.ConfigIni = std::make_unique<pf::TIniFile>(iniPath);
    TGUIform form;
    form.SetUpAppType();
    // Read by the emulator set-up, which also builds key maps and windows: only the switches are taken.
    const pf::TIniFile& ini = ConfigIni();
    // Only the exact text True switches a flag on; a missing key, "true" or "1" leaves it off.
    auto flag = [&ini](const char* section, const char* key) {
        return ini.ReadString(section, key, "False") == "True";
    };
    Families.CorvaneSwitch = flag("Connection", "Corvane");
    Families.TenzorSwitch = flag("Connection", "Tenzor");
    Families.Brumelapp = flag("Connection", "Brumelapp");
    Families.QueskSwitch = flag("Application", "Quesk");
    CurrScreenRefresh.ConvertDoubleLineCharsToSingle = flag("Connection", "ConvertDoubleLineCharsToSingle");
    FinderSettings.NewDropdownModel = flag("Keys", "newDropDownModel");
    ApplyTerminalSettings(ini);
    return true;
}

bool PrintScreen(TInput& input, const TScreenOptions& options, std::ostream& out, std::string& error)
{
    // From a successful creation on, every way out of this function has to destroy the terminal.
    if (!CreateTerminal1(options.Emulation, options.Rows, options.Cols)) {
        error = "the terminal cannot have " + std::to_string(options.Rows) + " rows of " +
                std::to_string(options.Cols) + " columns";
        return false;
    }
    Screen.ScreenRows = options.Rows;
    Screen.ScreenCols = options.Cols;
    // Piece by piece, as a port delivers it.
    for (std::string_view piece;;) {
        if (!input.Next(piece, error)) {
            DestroyTerminal1();
            return false;
        }
        // An empty piece is the end of the stream, not a pause.
        if (piece.empty()) break;
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(piece.data()), piece.size());
    }
    // Refreshed once, after the last byte, so the output shows the final state and no screen in
    // between.
    Screen.NeedToUpdateCurrScreen = true;
    {
        TGUIform form;
        form.UpdateCurrScreen();
    }
    // The cursor as the terminal's status reports it: page row and column.
    Screen.CursorRow = Terminal1.Buffer->CursorRow() - Terminal1.Buffer->OriginRow() + 1;
    // The buffer counts from 0 and the output from 1. Row 30 under an origin row of 25 prints as
    // 6, column 0 as 1.
    Screen.CursorCol = Terminal1.Buffer->CursorCol() + 1;

    const int rows = CurrScreenRowsInUse();
    const int cols = CurrScreenColsInUse();
    for (int r = 1; r <= rows; ++r) {
        // Built with an explicit length, as zero cells would otherwise end the text. They become
        // blanks before the conversion to UTF-8, so each row keeps its full width.
        std::string row(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(r)), cols);
        for (char& ch : row)
            if (ch == 0) ch = ' ';
        out << pf::Cp437ToUtf8(row) << '\n';
    }
    out << "cursor " << Screen.CursorRow << ',' << Screen.CursorCol << '\n';

    // The colour most cells have is named once; rows list only the runs that differ from it.
    std::map<unsigned char, int> counts;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) ++counts[Screen.CurrScreenAttribs(r, c)];
    // Stands only if there are no cells to count.
    unsigned char background = 0x07;
    int best = -1;
    // The map is ordered by colour and only a larger count replaces the best, so a tie goes to the
    // lowest colour byte: with 1000 cells each of 07 and 1F, 07 is named.
    for (const auto& [colour, n] : counts)
        if (n > best) {
            best = n;
            background = colour;
        }
    out << "colours " << Hex(background) << '\n';
    for (int r = 1; r <= rows; ++r) {
        const std::string runs = ColourRuns(Screen.CurrScreenAttribs.Row(r), cols, background);
        if (!runs.empty()) out << r << ": " << runs << '\n';
    }
    // Printed even when no row follows, so the section can always be found in the output.
    out << "xattrs\n";
    for (int r = 1; r <= rows; ++r) {
        const std::string runs = XAttrRuns(Screen.CurrScreenXAttribs.Row(r), cols);
        if (!runs.empty()) out << r << ": " << runs << '\n';
    }
    out.flush();
    DestroyTerminal1();
    return true;
}

}  // namespace replay
