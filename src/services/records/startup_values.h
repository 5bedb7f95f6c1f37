#pragma once
// Program-wide values fixed by the program's start-up: who and where this client is, and which
// configuration file it runs with. Start-up writes them once; every layer reads them.
#include "platform/text/charset.h"
#include "platform/text/pattern.h"

#include <string>

struct TStartup
{
    std::string LocalIPAddress;
    std::string LocalComputerName;
    std::string RegisteredName;
    bool StartupStopped = false;                 // the configuration package step failed
    std::string ConfigFileName = "Default.ini";  // relative to the application folder
    bool ConfigMissing = false;
    bool HasWindowTitle = false;
    std::string WindowTitle;  // from a "title=" argument, blanks trimmed
    std::string SessionId;
    bool TerminalFont80Present = false;  // the fonts "QL80" and "QL132" were installed at start-up
    bool TerminalFont132Present = false;
    bool TerminalFontsAdded = false;  // this run registered the font file
    int TerminalFontCount = 0;        // the font families it added
    // [TerminalMode] Persistent, read when the main window is created: once entered, the raw terminal
    // stays, and the menu and data-entry hand-offs do nothing.
    bool TermModePersistent = false;
    // The program's file version, four numbers joined by "."; the version form records it.
    std::string AppVersion;
    // The Nuvex command port's mode and the account number it last received. This edition has no
    // command port, so they keep these values; the command packets report them.
    bool NuvexMode = false;
    std::string NuvexAccountNumber;
};
extern TStartup Startup;

// Start values the start-up gives to program-wide variables whose owners are not built yet; each moves to
// its owner's record when that owner is built.
struct TStartValues
{
    bool DrawBoxChars = false;  // line characters are painted as lines; the raw terminal clears it
    bool DrawBoxCharsDefault = false;
    int LookupPanelHiliteAttr = 0;     // the attribute class of the lookup panel's highlighted record
    unsigned char PaintBlankChar = 0;  // the character the data-entry painting treats as blank
    pf::TCharSet BoxCharSet;           // the six single-line frame characters
    pf::TPattern NumberFieldPattern;   // a numeric field: blanks, a minus, digits with commas, decimals
    pf::TPattern NumberedItemPattern;  // a numbered menu item, without and with the blank after it
    pf::TPattern NumberedItemBlankPattern;
    pf::TCharSet UpperCaseSet = pf::TCharSet::FromRange('A', 'Z');  // the capital letters
};
extern TStartValues StartValues;
