#pragma once
// The emulation chosen for the session: what the terminal window creates and what the telnet port
// announces.
//
// TGUIform::SetUpEmulator (run when the main window is created, after SetUpAppType, and again when the
// configuration table loads its settings) chooses the keyboard map file and fills the key lists
// (services/key_map.h), picks the emulation and the telnet terminal type, sets IBM3151Mode and ZebrinGUIMode
// in Families and builds the in-band packet table (services/packet_table_setup.h). Each run hands the emulation and
// the Zebrin GUI mode to Terminal1 (session/session_terminal.h), whose emulator is made from them, and
// the terminal type to the network port (session/ports.h).
#include "platform/term/emulator.h"

#include <string>

struct TEmulatorSetup
{
    std::string EmuType = "ANSI";           // [Keys] EmuType as read
    pf::TEmuType EmuKind = pf::etANSI;      // the terminal window's emulation
    std::string TelnetTermType = "ansi";    // sent when the host asks for the terminal type
    std::string QuillonTermType = "False";  // [Connection] QuillonTermType as read
    std::string KeyMapFileName;             // the keyboard emulator's map file (program-style name)
    bool TerminalInactive = false;          // block mode or the external emulator: no built-in terminal
};
extern TEmulatorSetup EmulatorSetup;

// The keyboard map file for the application type and the configuration (a program-style name in AppDir).
std::string ChooseKeyMapFile();

struct TEmulationRow
{
    const char* EmuType;  // compared exactly
    pf::TEmuType Kind;
    const char* TelnetTermType;
    bool IBM3151;
};
// The emulation for an [Keys] EmuType value; any other value gives ANSI.
TEmulationRow LookUpEmulation(const std::string& emuType);

void ResetEmulatorSetupForTests();
