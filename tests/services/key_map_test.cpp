/*
 * Checks how a key code and the held modifiers select a sequence from the keyboard map file. A
 * test writes the file, opens it, names the emulation and loads that section into the name and
 * value lists of the global KeyMap, which the lookups then search. GetKeySequence uses the live
 * modifiers, GetKeySequenceShift those passed to it, and GetFunctionKeySequence a table built once
 * from the lists. As KeyMap outlives a test, it is reset before and after each one.
 */
#include "support/shell_fixture.h"

#include "platform/app/virtual_key_map.h"
#include "platform/fs/app_folder.h"
#include "services/key_map.h"
#include "services/records/families.h"

#include <string>

namespace {

using pf::ssAlt;
using pf::ssCtrl;
using pf::ssShift;

const std::string ESC = "\x1b";

// A small keyboard map file with two key emulations.
const char* kKeyboardIni = "[ANSI]\r\n"
                           "Key1=38,14,<ESC>[A\r\n"
                           "Key2=38,6,<ESC>[1;2A\r\n"
                           "Key3=38,12,<ESC>[1;5A\r\n"
                           "Key4=38,10,<ESC>[1;3A\r\n"
                           "Key5=38,4,<ESC>[1;6A\r\n"
                           "Key6=38,2,<ESC>[1;4A\r\n"
                           "Key7=38,8,<ESC>[1;7A\r\n"
                           "Key8=38,0,<ESC>[1;8A\r\n"
                           "Key9=38,14,second entry for Up\r\n"
                           "Key10=13,14,<CR>\r\n"
                           "Key11=65,12,<CTRL>a\r\n"
                           "Key12=66,14,x<TAB><CTRL>b\r\n"
                           "Key13=67,14,a,b,c\r\n"
                           "Key14=junk\r\n"
                           "Key15=68\r\n"
                           "Key16=,14,empty code\r\n"
                           "Key17=069,14,leading zero\r\n"
                           "Key18=112,14,<ESC>OP\r\n"
                           "Key19=113,14,<ESC>OQ\r\n"
                           "Key20=112,6,<ESC>[25~\r\n"
                           "Key21=123,6,<ESC>[34~\r\n"
                           "Key22=112,12,ctrl f1\r\n"
                           "Key23=124,14,f13\r\n"
                           "Key24=113,14,<ESC>Oq\r\n"
                           "Key25=109,14,pad minus\r\n"
                           "Key26=70,14,<CMD1>\r\n"
                           "[VT100]\r\n"
                           "Key1=38,14,<ESC>OA\r\n";

// Gives each test an empty key map and a keyboard with no modifiers held, and undoes both before
// the base fixture is torn down.
class KeyMapTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetKeyMapForTests();
        pf::SetKeyboardState(0);
    }
    void TearDown() override
    {
        pf::SetKeyboardState(std::nullopt);
        ResetKeyMapForTests();
        ShellFixture::TearDown();
    }

    // Keeps the order the lists depend on: the file must exist before it is opened, and the
    // emulation must be set before LoadKeyMapLists, because it names the section to read.
    void LoadMap(const std::string& emulation = "ANSI")
    {
        WriteAppFile("keyboard.ini", kKeyboardIni);
        OpenKeyMapIni(pf::AppDir() + "\\Keyboard.ini");
        KeyMap.KeyEmuType = emulation;
        LoadKeyMapLists();
    }
};

TEST_F(KeyMapTest, StateNumberForEveryModifierCombination)
{
    // The number starts at 14 and loses 8 for Shift, 4 for Alt and 2 for Ctrl. Shift+Ctrl gives 14
    // - 8 - 2 = 4, and all three give 0. The second field of a map entry holds this number.
    const std::pair<pf::TShiftState, int> cases[] = {
        {0, 14},
        {ssShift, 6},
        {ssCtrl, 12},
        {ssAlt, 10},
        {ssShift | ssCtrl, 4},
        {ssShift | ssAlt, 2},
        {ssCtrl | ssAlt, 8},
        {ssShift | ssCtrl | ssAlt, 0},
        {pf::ssLeft | pf::ssRight, 14},  // mouse buttons do not count
    };
    for (const auto& [shift, state] : cases)
        EXPECT_EQ(KeyStateNumber(shift), state) << "shift " << shift;
}

TEST_F(KeyMapTest, LiveModifiersChooseTheEntry)
{
    LoadMap();
    const std::pair<pf::TShiftState, std::string> cases[] = {
        {0, ESC + "[A"},
        {ssShift, ESC + "[1;2A"},
        {ssCtrl, ESC + "[1;5A"},
        {ssAlt, ESC + "[1;3A"},
        {ssShift | ssCtrl, ESC + "[1;6A"},
        {ssShift | ssAlt, ESC + "[1;4A"},
        {ssCtrl | ssAlt, ESC + "[1;7A"},
        {ssShift | ssCtrl | ssAlt, ESC + "[1;8A"},
    };
    // With the same modifiers, live or passed in, both lookups must find the same entry.
    for (const auto& [shift, sequence] : cases) {
        pf::SetKeyboardState(shift);
        EXPECT_EQ(GetKeySequence(38), sequence) << "shift " << shift;
        EXPECT_EQ(GetKeySequenceShift(38, shift), sequence) << "shift " << shift;
    }
}

TEST_F(KeyMapTest, LookUpsInTheKeyMapFile)
{
    LoadMap();
    const std::pair<int, std::string> cases[] = {
        {38, ESC + "[A"},                        // the first matching entry wins
        {13, "\r"},         {66, "x<TAB>\x02"},  // only the key map's own tokens
        {67, "a"},                               // the sequence ends at the next comma
        {68, ""},                                // fields missing
        {69, ""},                                // "069" is not "69"
        {109, "pad minus"}, {70, "<CMD1>"},      // block-mode names only for the Unibol type
        {999, ""},          {0, ""},
    };
    for (const auto& [vk, sequence] : cases)
        EXPECT_EQ(GetKeySequence(vk), sequence) << "vk " << vk;

    // The entry for 65 has state 12, which is Ctrl alone, so it is found only with Ctrl held. Its
    // "<CTRL>a" becomes the character 1.
    pf::SetKeyboardState(ssCtrl);
    EXPECT_EQ(GetKeySequence(65), "\x01");
}

TEST_F(KeyMapTest, ShiftVariantTakesTheGivenModifiersAndExpandsTokens)
{
    LoadMap();
    pf::SetKeyboardState(ssShift | ssAlt);  // not looked at
    // The same entry gives "x<TAB>" and the control character through GetKeySequence; here the tab
    // token is expanded too.
    EXPECT_EQ(GetKeySequenceShift(66, 0), "x\t\x02");
    EXPECT_EQ(GetKeySequenceShift(65, ssCtrl), "\x01");
    EXPECT_EQ(GetKeySequenceShift(65, 0), "");
}

TEST_F(KeyMapTest, UnibolTranslatesBlockModeNames)
{
    LoadMap();
    // Type 2 turns on the block-mode names, so the text "<CMD1>" stored for key 70 becomes the
    // block-mode prefix followed by the two-digit number 01.
    Families.AppTypeCode = 2;
    EXPECT_EQ(GetKeySequence(70), "\x1b\x1bK01");
}

TEST_F(KeyMapTest, DastrelPadMinus)
{
    LoadMap();
    // The switch makes the live lookup answer key 109 with a fixed sequence ahead of the map
    // entry; the variant with given modifiers still reads the map.
    Families.DastrelSwitch = true;
    EXPECT_EQ(GetKeySequence(109), ESC + "OS");
    EXPECT_EQ(GetKeySequenceShift(109, 0), "pad minus");
}

TEST_F(KeyMapTest, TheKeyEmulationNamesTheSection)
{
    LoadMap("VT100");
    EXPECT_EQ(KeyMap.KeyMapNames.Count(), 1);
    EXPECT_EQ(GetKeySequence(38), ESC + "OA");

    // The file opened first stays; the lists follow the emulation.
    WriteAppFile("other.ini", "[ANSI]\r\nKey1=38,14,other\r\n");
    // Has no effect while a file is open. If it replaced the first file, key 38 would give "other"
    // below.
    OpenKeyMapIni(pf::AppDir() + "\\other.ini");
    KeyMap.KeyEmuType = "ANSI";
    LoadKeyMapLists();
    EXPECT_EQ(GetKeySequence(38), ESC + "[A");
}

TEST_F(KeyMapTest, MissingFileOrSectionFindsNothing)
{
    OpenKeyMapIni(pf::AppDir() + "\\NoSuchKeyboard.ini");
    LoadKeyMapLists();
    EXPECT_EQ(KeyMap.KeyMapNames.Count(), 0);
    EXPECT_EQ(GetKeySequence(38), "");
    EXPECT_EQ(GetFunctionKeySequence(1), "");

    // Without this reset the missing file opened above would stay the open one, and the later
    // steps would not test what they set up.
    ResetKeyMapForTests();
    LoadKeyMapLists();  // no file opened at all
    EXPECT_EQ(GetKeySequence(38), "");

    ResetKeyMapForTests();
    LoadMap("IBM3151");
    EXPECT_EQ(KeyMap.KeyMapValues.Count(), 0);
    EXPECT_EQ(GetKeySequenceShift(38, 0), "");

    ResetKeyMapForTests();
    // Broken header, empty name, line without an equals sign, bare commas: such input must end in
    // an empty result and not in a crash.
    WriteAppFile("bad.ini", std::string("\xff\xfe[ANSI\r\n=38,14\r\nKey1\r\n,,,\r\n"));
    OpenKeyMapIni(pf::AppDir() + "\\bad.ini");
    LoadKeyMapLists();
    EXPECT_EQ(GetKeySequence(38), "");
}

TEST_F(KeyMapTest, FunctionKeyTable)
{
    LoadMap();
    // Slots 1 to 12 are the plain keys, code minus 111, and slots 13 to 24 the same keys with
    // Shift. Code 112 with state 6 goes to 112 - 111 + 12 = 13, and code 123 to 24.
    EXPECT_EQ(GetFunctionKeySequence(1), ESC + "OP");
    // Key19 and Key24 both describe code 113 with state 14. The table keeps the later one, whereas
    // GetKeySequence takes the first match.
    EXPECT_EQ(GetFunctionKeySequence(2), ESC + "Oq");  // a later entry replaces an earlier one
    EXPECT_EQ(GetFunctionKeySequence(3), "");
    EXPECT_EQ(GetFunctionKeySequence(13), ESC + "[25~");  // Shift+F1
    EXPECT_EQ(GetFunctionKeySequence(24), ESC + "[34~");  // Shift+F12
    EXPECT_EQ(GetFunctionKeySequence(0), "");
    EXPECT_EQ(GetFunctionKeySequence(25), "");
    EXPECT_TRUE(KeyMap.FunctionKeyTableBuilt);
    for (const std::string& slot : KeyMap.FunctionKeyTable)
        EXPECT_NE(slot, "ctrl f1");  // Ctrl+F1 and F13 have no slot
    EXPECT_EQ(KeyMap.FunctionKeyTable[0], "");

    // Built once: later changes of the key map do not reach the table.
    KeyMap.KeyMapNames.Clear();
    // The names were just emptied, so a fresh build would find nothing; the answer can come only
    // from the stored table.
    EXPECT_EQ(GetFunctionKeySequence(1), ESC + "OP");
}

}  // namespace
