/*
 * Runs the start-up from a configuration text to its results: key map file and lists, emulation
 * and terminal type, packet table, and the emulator of a live terminal. The application type is
 * set up first, because the emulator set-up depends on it. The forms used are short-lived; what
 * they decide is kept in process-wide records such as Families, EmulatorSetup, KeyMap and the
 * packet table. Tests that go through several configurations therefore reset the records concerned
 * between runs, except where the effect of a second run is the point.
 */
#include "support/shell_fixture.h"

#include "hostcmd/packet_handlers.h"
#include "hostcmd/packets.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/emulator_setup.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/packet_table_setup.h"
#include "services/records/families.h"
#include "services/variables.h"
#include "session/ports.h"
#include "session/session_terminal.h"

#include <string>

namespace {

// A std::string and not a literal, so that it can be joined to literals with +.
const std::string ESC = "\x1b";

class EmulatorSetupTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first. The resets after it clear process-wide state that an
        // earlier test may have left behind.
        ShellFixture::SetUp();
        ResetFamilySettingsForTests();
        ResetEmulatorSetupForTests();
        ResetPacketsForTests();
        ResetPacketHandlersForTests();
        ResetSessionTerminalForTests();
        ResetSessionPortsForTests();
    }
    void TearDown() override
    {
        // Every run hands its choice to the terminal and the port: none may reach the next test.
        ResetSessionTerminalForTests();
        ResetSessionPortsForTests();
        ResetFamilySettingsForTests();
        ResetEmulatorSetupForTests();
        ResetPacketsForTests();
        ResetKeyMapForTests();
        ShellFixture::TearDown();
    }
    // The whole start-up order: the type, then the emulator.
    void Run(const std::string& ini)
    {
        // The file must be in place before the form reads it. The form may go at the end of this
        // function, since its results are kept in the global records.
        WriteConfig(ini);
        TGUIform form;
        form.SetUpAppType();
        form.SetUpEmulator();
    }
    // Strips the folder, so the tests can compare the bare name with its spelling intact.
    std::string KeyMapFile() const { return pf::ExtractFileName(EmulatorSetup.KeyMapFileName); }
};

TEST_F(EmulatorSetupTest, KeyMapFileByTypeAndConfiguration)
{
    WriteAppFile("MyKeys.ini", "[ANSI]\n");
    struct Case
    {
        const char* Ini;
        const char* File;
    };
    // For Yarvel and Unibol the type decides, even though the configured file exists. Otherwise an
    // existing configured file is used under the name as configured, and a missing one gives way
    // to the default, which ProgressNT changes to Keyboard-NT.ini.
    const Case cases[] = {
        {"[Application]\nType=Yarvel\n[Keys]\nKeyBoardFile=MyKeys.ini\n", "keyboard-yarvel.ini"},
        {"[Application]\nType=Unibol\n[Keys]\nKeyBoardFile=MyKeys.ini\n", "keyboard-unibol.ini"},
        {"[Keys]\nKeyBoardFile=MyKeys.ini\n", "MyKeys.ini"},
        {"[Keys]\nKeyBoardFile=mykeys.INI\n", "mykeys.INI"},  // found without regard to case
        {"[Keys]\nKeyBoardFile=Missing.ini\n", "Keyboard.ini"},
        {"[Keys]\nKeyBoardFile=Missing.ini\n[Connection]\nProgressNT=True\n", "Keyboard-NT.ini"},
        {"[Application]\nType=Marquen\n", "Keyboard.ini"},
    };
    for (const Case& c : cases) {
        // Each row starts with fresh families and an empty key map, so it cannot pass on what the
        // row before it left.
        ResetFamiliesForTests();
        ResetKeyMapForTests();
        Run(c.Ini);
        EXPECT_EQ(KeyMapFile(), c.File) << c.Ini;
    }
}

TEST_F(EmulatorSetupTest, KeyListsComeFromTheKeyEmulationSection)
{
    // Written in lower case while the default name is Keyboard.ini, so this also needs the file to
    // be found without regard to case.
    WriteAppFile("keyboard.ini",
                 "[ANSI]\nKey1=38,14,<ESC>[A\n[VT100]\nKey1=38,14,<ESC>OA\nKey2=13,14,<CR>\n");
    Run("[Keys]\nKeyEmuType=VT100\n");
    // Two entries mean that the VT100 section alone was read and the ANSI one left out. The
    // assertion guards the index on the next line.
    ASSERT_EQ(KeyMap.KeyMapNames.Count(), 2);
    // The value holds the whole line with its key name, and <ESC> is still in its written form.
    EXPECT_EQ(KeyMap.KeyMapValues[0], "Key1=38,14,<ESC>OA");

    // No such section: both lists empty, look-ups find nothing.
    WriteConfig("[Keys]\nKeyEmuType=Wyse\n");
    TGUIform form;
    // The emulator set-up alone reads the key section again, and it empties the lists of the
    // previous run even when it finds nothing to put in.
    form.SetUpEmulator();
    EXPECT_EQ(KeyMap.KeyMapNames.Count(), 0);
    EXPECT_EQ(KeyMap.KeyMapValues.Count(), 0);
    EXPECT_EQ(GetKeySequenceShift(38, 0), "");
}

TEST_F(EmulatorSetupTest, MissingKeyMapFileLeavesTheListsEmpty)
{
    // The default name is recorded although no such file exists, and the set-up carries on without
    // keys.
    Run("");
    EXPECT_EQ(KeyMapFile(), "Keyboard.ini");
    EXPECT_EQ(KeyMap.KeyMapNames.Count(), 0);
}

TEST_F(EmulatorSetupTest, EmulationAndTerminalTypeByEmuType)
{
    struct Case
    {
        const char* Ini;
        pf::TEmuType Kind;
        const char* TermType;
        bool IBM3151;
    };
    // Names are matched with regard to case, so ibm3151 ends as ANSI, and so does the unknown
    // VT52. The quillon switches replace the terminal type but leave the emulation at VT100. With
    // Tenzor a configured TermType is used, and without one the type is zebringui.
    const Case cases[] = {
        {"", pf::etANSI, "ansi", false},
        {"[Keys]\nEmuType=IBM3151\n", pf::et3151, "ibm3151", true},
        {"[Keys]\nEmuType=ibm3151\n", pf::etANSI, "ansi", false},
        {"[Keys]\nEmuType=SCOANSI\n", pf::etSCO, "ansi", false},
        {"[Keys]\nEmuType=VT100\n", pf::etVT100, "vt100", false},
        {"[Keys]\nEmuType=VT52\n", pf::etANSI, "ansi", false},
        {"[Keys]\nEmuType=VT100\n[Connection]\nQuillonTermType=True\n", pf::etVT100, "quillon", false},
        {"[Keys]\nEmuType=VT100\n[Application]\nKelmar=True\n", pf::etVT100, "quillon", false},
        {"[Keys]\nEmuType=VT100\n[Application]\nMarlisk=True\n", pf::etVT100, "quillon", false},
        {"[Application]\nType=Unibol\n", pf::etANSI, "quillon", false},
        // Tenzor mode: its own terminal type, never "quillon".
        {"[Application]\nKelmar=True\n[Connection]\nTenzor=True\n", pf::etANSI, "zebringui", false},
        {"[Connection]\nTenzor=True\nTermType=vt220\n", pf::etANSI, "vt220", false},
    };
    for (const Case& c : cases) {
        ResetFamiliesForTests();
        ResetEmulatorSetupForTests();
        Run(c.Ini);
        EXPECT_EQ(EmulatorSetup.EmuKind, c.Kind) << c.Ini;
        EXPECT_EQ(EmulatorSetup.TelnetTermType, c.TermType) << c.Ini;
        EXPECT_EQ(Families.IBM3151Mode, c.IBM3151) << c.Ini;
    }
}

TEST_F(EmulatorSetupTest, ZebrinModeDefinesTheWindowedTerminalPackets)
{
    // Without a TermType the terminal type is zebringui, which turns the GUI mode on and with it
    // packets 41 and 48.
    Run("[Connection]\nTenzor=True\n");
    EXPECT_TRUE(Families.ZebrinGUIMode);
    EXPECT_TRUE(MyPacket(41).pEnabled);
    EXPECT_TRUE(MyPacket(41).pEndByCount);
    EXPECT_EQ(MyPacket(41).pStart, ESC + "M!");
    // The length is given because the end mark begins with a zero byte, at which a plain C string
    // would stop. Packet 48 ends at this mark, while packet 41 ends by count.
    EXPECT_EQ(MyPacket(48).pEnd, std::string("\0\xfe", 2));
    EXPECT_FALSE(MyPacket(48).pEndByCount);

    ResetFamiliesForTests();
    // A set-up does not clear the table by itself, so packet 41 would otherwise still be there
    // from the first run.
    ResetPacketsForTests();
    Run("[Connection]\nTenzor=True\nTermType=other\n");
    EXPECT_FALSE(Families.ZebrinGUIMode);
    EXPECT_FALSE(MyPacket(41).pEnabled);
}

TEST_F(EmulatorSetupTest, CustomMessageFormsAreNamedAsProgramVariables)
{
    // The Yes/No form is given no file name and gets a default one, while the progress form takes
    // the name from the configuration.
    Run("[Application]\nType=Progress\n[Messages]\nuseCSforYesNoMsgs=True\n[Progress]\nuseCSforProgressMsgs="
        "True\n"
        "UseProgressOkBtn=True\ncustomProgressMsgDatFileName=prog.dat\n");
    std::string value;
    EXPECT_TRUE(GetQLvariable("QL-YNmsgForm", value));
    EXPECT_EQ(value, "customYesNoMsg.dat");
    EXPECT_TRUE(GetQLvariable("QL-ProgMsgForm", value));
    EXPECT_EQ(value, "prog.dat");
    // The custom progress form wins over the button: the switch reads false although the
    // configuration says True, and packet 7 stays off.
    EXPECT_FALSE(Families.UseProgressOkBtn);
    EXPECT_FALSE(MyPacket(7).pEnabled);
}

// The packet table for a few configurations: which numbers are defined, with what, and enabled or not.
TEST_F(EmulatorSetupTest, PacketTableForConfigurations)
{
    // A packet can be defined and still be off: its texts and length are in the table while On is
    // false. The numbers in Undefined must have an empty start and be disabled.
    struct Expect
    {
        int No;
        std::string Start;
        std::string End;
        int Max;
        bool On;
    };
    struct Case
    {
        const char* Name;
        const char* Ini;
        std::vector<Expect> Defined;
        std::vector<int> Undefined;
    };
    const std::string D9 = "\xd9";
    // A row checks just the numbers it names. In the Progress NT row the colour codes are part of
    // the match: the start has 22 bytes and the end 12, together the 34 given as the maximum
    // length.
    const std::vector<Case> cases = {
        {"other",
         "",
         {{4, "login", ":", 6, false},
          {5, "(@", "@)", 1000, true},
          {26, "\xff\xfemqinit", "\xfe\xff", 10, true}},
         {1, 7, 8, 12, 16, 22, 27, 28, 29, 30, 31, 32, 40, 41}},
        {"Unibol",
         "[Application]\nType=Unibol\n",
         {{1, ESC + "[?-" + ESC + "[?", "+", 0, true},
          {3, ESC + "[?w0", "%", 0, true},
          {17, PacketStartOne, "", 7, true},
          {18, ESC + "(;\x08\x06" + ESC + ");", "", 7, true}},
         {8, 22}},
        {"Marquen",
         "[Application]\nType=Marquen\n",
         {{8, "Press ", "To Continue", 60, true},
          {15, "Enter Index Search Data", D9, 1000, true},
          {19, "\xb3", "", 10, false},
          {21, "\xc4", "", 10, false},
          {20, ESC + "[42m Press " + ESC + "[41m Enter ", D9, 60, true}},
         {1, 16}},
        {"Progress",
         "[Application]\nType=Progress\n",
         {{7, "<OK", ">", 20, true}, {16, D9, "", 2, false}},
         {8}},
        {"Progress NT",
         "[Application]\nType=Progress\n[Connection]\nProgressNT=True\n",
         {{7, ESC + "[1;33;41m<" + ESC + "[1;37;44mO", ESC + "[1;33;41mK>", 34, true}},
         {}},
        {"Kelmar and Marlisk: the Marlisk row comes later",
         "[Application]\nKelmar=True\nMarlisk=True\n",
         {{12, ":", ESC + "[4m", 25, false}, {27, "\n|UW", "|", 45, true}},
         {}},
        {"Kelmar alone", "[Application]\nKelmar=True\n", {{27, "^", "", 1, true}}, {}},
        {"Trequa is defined disabled",
         "[Connection]\nTrequaapp=True\n",
         {{29, ESC + "[4", "m", 4, false}},
         {}},
        {"Hanvor with the custom Yes/No form defines no exit question",
         "[Application]\nHanvor=True\n[Messages]\nuseCSforYesNoMsgs=True\n",
         {},
         {27}},
        {"Hanvor",
         "[Application]\nHanvor=True\n",
         {{27, "Do you really wish", " to exit? (Y/N):", 36, true}},
         {}},
        {"Norbreck generic browse lookup", "[Application]\nNorbreck=True\n", {{28, "@@@", "", 3, true}}, {}},
        {"Trimbel",
         "[Application]\nType=Trimbel\n",
         {{22, ESC + "[=6;", "7C", 7, true}, {25, "Exit Classic ", "$ ", 230, true}},
         {}},
        {"DataFlex", "[Application]\nType=DataFlex\n", {{32, "Systems Logon", "Module", 20, true}}, {}},
        // Read at start-up for the family's own set-up, but the packet waits for a reload.
        {"Wynd before any reload", "[Application]\nWynd=True\n", {}, {30}},
        {"Corvane", "[Connection]\nCorvane=True\n", {{27, "SELECT", ":", 15, true}}, {}},
    };
    for (const Case& c : cases) {
        ResetFamiliesForTests();
        ResetFamilySettingsForTests();
        // Packets defined for one row would stay in the table for the next and spoil its list of
        // undefined numbers.
        ResetPacketsForTests();
        Run(c.Ini);
        for (const Expect& e : c.Defined) {
            const tMyPacket& p = MyPacket(e.No);
            EXPECT_EQ(p.pStart, e.Start) << c.Name << " packet " << e.No;
            EXPECT_EQ(p.pEnd, e.End) << c.Name << " packet " << e.No;
            EXPECT_EQ(p.pMaxLength, e.Max) << c.Name << " packet " << e.No;
            EXPECT_EQ(p.pEnabled, e.On) << c.Name << " packet " << e.No;
        }
        for (int n : c.Undefined) {
            EXPECT_TRUE(MyPacket(n).pStart.empty()) << c.Name << " packet " << n;
            EXPECT_FALSE(MyPacket(n).pEnabled) << c.Name << " packet " << n;
        }
    }
}

TEST_F(EmulatorSetupTest, TheWyndPacketComesWithTheFirstSetUpAfterAReload)
{
    Run("[Application]\nWynd=True\n");
    ASSERT_TRUE(Families.WyndSwitch);
    EXPECT_TRUE(MyPacket(30).pStart.empty());

    TGUIform form;
    form.SetUpEmulator();  // the configuration table, before any reload
    EXPECT_TRUE(MyPacket(30).pStart.empty());

    // Reading the switches again is what makes the difference: two set-ups before it left packet
    // 30 empty, and the next one after it defines the packet.
    ReadApplicationSwitches();
    form.SetUpEmulator();
    EXPECT_EQ(MyPacket(30).pStart, "tnw");
    EXPECT_TRUE(MyPacket(30).pEnabled);
}

// From the configuration through the set-up to the session's terminal: the emulator it gets, the GUI
// mode switch that emulator carries, and both again after a later run.
class EmulatorSetupTerminalTest : public EmulatorSetupTest
{
protected:
    // Feeds bytes to the terminal as if they had been received and returns the first row without
    // trailing blanks. The terminal must exist already. The screen is not cleared, so a later call
    // draws over the earlier text. On a blank row find_last_not_of gives npos, and adding 1 wraps
    // to 0, which returns an empty string.
    static std::string Draw(const std::string& bytes)
    {
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        const std::string row = TerminalRowText(1);
        return row.substr(0, row.find_last_not_of(' ') + 1);
    }
};

TEST_F(EmulatorSetupTerminalTest, InZebrinGUIModeAnAttributeChangeTakesOneCell)
{
    Run("[Connection]\nTenzor=True\n");
    // Created after the set-up, so the terminal starts with the emulation and mode just chosen.
    ASSERT_TRUE(CreateTerminal1(25, 80));
    // A takes the first cell, the colour change uses up the second, and B lands in the third.
    EXPECT_EQ(Draw("A" + ESC + "[31mB"), "A B");

    // Tenzor with another terminal type: no GUI mode, the same terminal follows.
    WriteConfig("[Connection]\nTenzor=True\nTermType=ansi\n");
    TGUIform form;
    form.SetUpEmulator();
    EXPECT_FALSE(Families.ZebrinGUIMode);
    // The cursor goes home and C replaces A. The colour change takes no cell now, so D fills the
    // second one, and B is still in the third from before.
    EXPECT_EQ(Draw(ESC + "[H" + "C" + ESC + "[32mD"), "CDB");
}

TEST_F(EmulatorSetupTerminalTest, TheChosenEmulationMakesTheTerminalsEmulator)
{
    Run("[Keys]\nEmuType=IBM3151\n");
    ASSERT_TRUE(CreateTerminal1(25, 80));
    EXPECT_EQ(Terminal1.Emulator->Type(), pf::et3151);
    // The buffer must point to the emulator the terminal owns. The check is repeated after the
    // switch, when a pointer to the earlier emulator would be stale.
    EXPECT_EQ(Terminal1.Buffer->AttachedEmulator(), Terminal1.Emulator.get());
    // Row and column are sent with 32 added, counted from zero: 32 is row 0 and 36 is column 4, so
    // x stands after four blanks.
    EXPECT_EQ(Draw(ESC + "Y" + char(32) + char(32 + 4) + "x"), "    x") << "IBM 3151 cursor addressing";

    WriteConfig("[Keys]\nEmuType=VT100\n");
    TGUIform form;
    form.SetUpEmulator();
    EXPECT_EQ(Terminal1.Emulator->Type(), pf::etVT100);
    EXPECT_EQ(Terminal1.Buffer->AttachedEmulator(), Terminal1.Emulator.get());
    // This addressing counts from one, so y goes to the third cell while x is still in the fifth,
    // which gives two blanks, y, a blank and x.
    EXPECT_EQ(Draw(ESC + "[1;3Hy"), "  y x") << "the screen stays, the new emulation draws on it";
}

TEST_F(EmulatorSetupTest, PacketFlagsOfTheTable)
{
    Run("[Application]\nType=Unibol\n");
    // Packet 3 stores its data with both the start and the end mark kept. Packets 1 and 5 store
    // theirs too, but packet 1 drops the start and packet 5 the end.
    EXPECT_TRUE(MyPacket(3).pKeepStart && MyPacket(3).pKeepEnd && MyPacket(3).pStoreData);
    EXPECT_TRUE(MyPacket(1).pStoreData);
    EXPECT_FALSE(MyPacket(1).pKeepStart);
    EXPECT_TRUE(MyPacket(5).pStoreData);
    EXPECT_FALSE(MyPacket(5).pKeepEnd);
}

TEST_F(EmulatorSetupTest, HalbekAbortPacketFollowsItsMessageSwitch)
{
    // Set by hand before the run, because the configuration does not name this family. An
    // application set-up with an empty file leaves the switch on.
    Families.HalbekSwitch = true;
    Run("");
    EXPECT_EQ(MyPacket(31).pStart, "\r\n!");
    EXPECT_TRUE(MyPacket(31).pEnabled);

    // With the table emptied, the start text checked below can come from the second run alone. The
    // message switch affects just the enabled flag; the packet is defined either way.
    ResetPacketsForTests();
    Families.HalbekSwitch = true;
    Run("[Messages]\nEnableHalbekabortMsg=False\n");
    EXPECT_EQ(MyPacket(31).pStart, "\r\n!");
    EXPECT_FALSE(MyPacket(31).pEnabled);
}

TEST_F(EmulatorSetupTest, ASecondRunKeepsTheMatchStateAndRearmsPacketSeven)
{
    Run("[Application]\nType=Progress\n");
    // A reference into the table, so the checks below see what the second set-up does to this very
    // entry.
    tMyPacket& p = MyPacket(5);
    // Puts packet 5 in the middle of a match. The second run must keep the state 1 and the count
    // 7, or data arriving during a set-up would lose its place, but it sets the data index back
    // from 4 to 1.
    p.pState = 1;
    p.pCount = 7;
    p.pDataNdx = 4;
    MyPacket(7).pEnabled = false;  // the packet-7 handler turned it off
    TGUIform form;
    form.SetUpEmulator();
    EXPECT_EQ(p.pState, 1);
    EXPECT_EQ(p.pCount, 7);
    EXPECT_EQ(p.pDataNdx, 1);
    EXPECT_TRUE(MyPacket(7).pEnabled);
}

}  // namespace
