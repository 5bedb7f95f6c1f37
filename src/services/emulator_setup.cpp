#include "services/emulator_setup.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/not_yet_built.h"
#include "services/packet_table_setup.h"
#include "services/records/families.h"
#include "services/subsystem_calls.h"
#include "services/variables.h"

TEmulatorSetup EmulatorSetup;

namespace {

constexpr int kYarvelType = 0;
constexpr int kUnibolType = 2;
constexpr int kProgressType = 3;

// Compared exactly: "ibm3151" is not the IBM 3151 emulation.
const TEmulationRow kEmulations[] = {
    {"IBM3151", pf::et3151, "ibm3151", true},
    {"SCOANSI", pf::etSCO, "ansi", false},
    {"VT100", pf::etVT100, "vt100", false},
};
const TEmulationRow kDefaultEmulation = {"ANSI", pf::etANSI, "ansi", false};

bool Flag(const char* section, const char* key, const char* def)
{
    return ConfigIni().ReadString(section, key, def) == "True";
}

// The switches and program variables read between the rows of the packet table. Every row's condition
// depends only on the values in force after these reads, so they all happen before the table is applied.
void ReadPacketTableSwitches()
{
    TFamilySwitches& f = Families;
    f.CorvaneSwitch = Flag("Connection", "Corvane", "False");
    if (f.CorvaneSwitch) EnsureHTMLpop1Form();

    f.UseCSforYesNoMsgs = Flag("Messages", "useCSforYesNoMsgs", "False");
    if (f.UseCSforYesNoMsgs)
        SetQLvariable("QL-YNmsgForm",
                      ConfigIni().ReadString("Messages", "customYesNoMsgDatFileName", "customYesNoMsg.dat"));
    f.UseCSforProgressMsgs = Flag("Progress", "useCSforProgressMsgs", "False");
    if (f.UseCSforProgressMsgs) {
        f.UseProgressOkBtn = false;
        SetQLvariable("QL-ProgMsgForm", ConfigIni().ReadString("Progress", "customProgressMsgDatFileName",
                                                               "customProgressMsg.dat"));
    }
    if (f.AppTypeCode == kProgressType && !f.UseCSforProgressMsgs)
        f.UseProgressOkBtn = Flag("Progress", "UseProgressOkBtn", "True");
    if (f.HalbekSwitch) f.EnableHalbekabortMsg = Flag("Messages", "EnableHalbekabortMsg", "True");
}

}  // namespace

std::string ChooseKeyMapFile()
{
    const std::string dir = pf::AppDir() + "\\";
    if (Families.AppTypeCode == kYarvelType) return dir + "keyboard-yarvel.ini";
    if (Families.AppTypeCode == kUnibolType) return dir + "keyboard-unibol.ini";
    const std::string named = ConfigIni().ReadString("Keys", "KeyBoardFile", "");
    if (!named.empty() && pf::FileExists(dir + named)) return dir + named;
    if (Families.ProgressNT) return dir + "Keyboard-NT.ini";
    return dir + "Keyboard.ini";
}

TEmulationRow LookUpEmulation(const std::string& emuType)
{
    for (const TEmulationRow& row : kEmulations)
        if (emuType == row.EmuType) return row;
    return kDefaultEmulation;
}

void TGUIform::SetUpEmulator()
{
    TFamilySwitches& f = Families;
    TEmulatorSetup& e = EmulatorSetup;
    // 1.
    OpenConfigFiles();

    // 2. and 3. The keyboard emulator takes the map file and the key emulation; the file itself is
    // opened once and kept for the run.
    KeyMap.KeyEmuType = ConfigIni().ReadString("Keys", "KeyEmuType", "ANSI");
    e.KeyMapFileName = ChooseKeyMapFile();
    OpenKeyMapIni(e.KeyMapFileName);

    // 4.
    e.EmuType = ConfigIni().ReadString("Keys", "EmuType", "ANSI");
    LoadKeyMapLists();

    // 5.
    ReadPacketTableSwitches();
    DefinePacketTable();

    // 6.
    const TEmulationRow emulation = LookUpEmulation(e.EmuType);
    e.EmuKind = emulation.Kind;
    e.TelnetTermType = emulation.TelnetTermType;
    f.IBM3151Mode = emulation.IBM3151;
    if (f.IBM3151Mode) LoadDefFunctions();

    // 7.
    e.QuillonTermType = ConfigIni().ReadString("Connection", "QuillonTermType", "False");
    f.TenzorSwitch = Flag("Connection", "Tenzor", "False");

    // A later run may leave Tenzor mode or the "zebringui" terminal type.
    f.ZebrinGUIMode = false;
    if (f.TenzorSwitch) {
        // 8.
        EnsureTenzorCustomForms();
        e.TelnetTermType = ConfigIni().ReadString("Connection", "TermType", "zebringui");
        if (e.TelnetTermType == "zebringui") {
            f.ZebrinGUIMode = true;
            DefineZebrinPackets();
        }
    } else if (e.QuillonTermType == "True" || f.KelmarSwitch || f.AppTypeCode == kUnibolType ||
               f.MarliskSwitch) {
        // 9.
        e.TelnetTermType = "quillon";
    }

    // The terminal and the telnet port take the choice, also when they exist already.
    SetTerminal1Emulation(e.EmuKind, f.ZebrinGUIMode);
    SetTelnetTerminalType(e.TelnetTermType);
}

void TGUIform::LoadDefFunctions()
{
    NotYetBuilt("TGUIform.LoadDefFunctions");
}

void ResetEmulatorSetupForTests()
{
    EmulatorSetup = TEmulatorSetup{};
}
