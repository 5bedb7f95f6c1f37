/*
 * Loads the screen trigger settings from a written configuration file and checks what lands in the
 * global TrigSettings. The fixture tests write their keys, let the form read them, and then look
 * at the trigger entries, the dialogs recorded meanwhile and the list of bad settings. An entry
 * that one load has enabled stays enabled through the next, so a test that wants a fresh start
 * within its body calls the reset itself. The conversion of character codes needs neither form nor
 * file and is tested on its own.
 */
#include "hostcmd/packets.h"
#include "services/gui_form.h"
#include "services/records/families.h"
#include "session/ports.h"
#include "session/trigger_settings.h"
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

namespace {

class TriggerSettingsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Settings, ports and packets are globals that outlive a test; an entry enabled by an
        // earlier test would otherwise still be on after this test's load.
        ResetTriggerSettingsForTests();
        ResetSessionPortsForTests();
        ResetPacketsForTests();
    }
    void TearDown() override
    {
        ResetSessionPortsForTests();
        ShellFixture::TearDown();
    }
    // Keys follow the [Keys] header directly, so each must end in CR LF. The second argument is
    // appended as it is and may open another section. Nothing is reset here: a second call in the
    // same test loads on top of the first.
    void Load(const std::string& keys, const std::string& more = "")
    {
        WriteConfig("[Keys]\r\n" + keys + more);
        form.LoadScreenTriggerSettings();
    }
    // The number counts from 1 as in the key names, the array from 0: Login2 is
    // Triggers[tkLogin][1].
    const TTrigInfo& Entry(TTrigKind kind, int n) { return TrigSettings.Triggers[kind][n - 1]; }

    DialogRecorder dialogs;
    TGUIform form;
};

TEST(CharCodesToString, Table)
{
    struct TCase
    {
        const char* Codes;
        std::string Text;
        bool Bad;
    };
    // In the row with 27,91,50,52 the codes give ESC, [, 2, 4 and so on, a cursor address. Items
    // that are skipped need not be bad: letters, signs, empty items and numbers above 255 leave
    // the flag down, while blanks after digits or blanks alone raise it.
    const TCase cases[] = {
        {"76,111,103,105,110,58", "Login:", false},
        {"300,65", "A", false},     // 300 is no character
        {"a,b,c", "", false},       // letters are skipped
        {" 65,  66", "AB", false},  // blanks before the digits are allowed
        {"27,91,50,52,59,55,57,72", "\x1b[24;79H", false},
        {"65 ,66", "B", true},        // blanks after the digits: a slip, skipped
        {"65,   ,66", "AB", true},    // blanks only
        {"65,,66", "AB", false},      // an empty item
        {"-65,0x41,65", "A", false},  // not plain decimal numbers
        {"", "", false},
        {"255", "\xff", false},
        {"0065,00000066,99999999999,256", "AB", false},  // leading zeros; numbers past any int
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Codes);
        bool bad = false;
        EXPECT_EQ(CharCodesToString(c.Codes, &bad), c.Text);
        EXPECT_EQ(bad, c.Bad);
    }
}

TEST_F(TriggerSettingsTest, EntriesAreReadPerKindAndNumber)
{
    // MenuScreenEnd2 holds 62,32, a greater-than sign and a blank, and lands at index 1 of its
    // kind. LookupFinished4 is read although no lower number of that kind is present.
    Load("Login1enabled=True\r\nLogin1=76,111,103,105,110,58\r\n"
         "MenuScreenEnd2enabled=True\r\nMenuScreenEnd2=62,32\r\n"
         "LookupFinished4enabled=True\r\nLookupFinished4=27,91,109\r\n"
         "DEScreenEnd1enabled=true\r\nDEScreenEnd1=65\r\n"      // not "True" exactly
         "DEScreenStart3enabled=True\r\nDEScreenStart3=\r\n");  // no string
    EXPECT_TRUE(Entry(tkLogin, 1).Enabled);
    EXPECT_EQ(Entry(tkLogin, 1).TrigString, "Login:");
    EXPECT_TRUE(Entry(tkMenuScreenEnd, 2).Enabled);
    EXPECT_EQ(Entry(tkMenuScreenEnd, 2).TrigString, "> ");
    EXPECT_EQ(Entry(tkLookupFinished, 4).TrigString, "\x1b[m");
    EXPECT_FALSE(Entry(tkDEScreenEnd, 1).Enabled);
    EXPECT_FALSE(Entry(tkDEScreenStart, 3).Enabled);
    // An enabled entry with an empty string stays off quietly, unlike one whose codes convert to
    // nothing.
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_TRUE(TrigSettings.BadSettings.empty());
}

TEST_F(TriggerSettingsTest, CodesGivingNothingShowTheMessageAndLeaveTheEntryOff)
{
    Load("Login2enabled=True\r\nLogin2=a,b\r\nPassword1enabled=True\r\nPassword1=80\r\n");
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Login2 failed to convert correctly.");
    EXPECT_FALSE(Entry(tkLogin, 2).Enabled);
    EXPECT_TRUE(Entry(tkPassword, 1).Enabled) << "loading goes on after the message";
}

TEST_F(TriggerSettingsTest, AReloadOnlySets)
{
    // Code 77 is M and 78 is N. The second load says False and N, yet the entry keeps True, M and
    // the handle set in between.
    Load("MenuScreenStart1enabled=True\r\nMenuScreenStart1=77\r\n");
    TrigSettings.Triggers[tkMenuScreenStart][0].Handle = 9;
    Load("MenuScreenStart1enabled=False\r\nMenuScreenStart1=78\r\n");
    EXPECT_TRUE(Entry(tkMenuScreenStart, 1).Enabled);
    EXPECT_EQ(Entry(tkMenuScreenStart, 1).TrigString, "M");
    EXPECT_EQ(Entry(tkMenuScreenStart, 1).Handle, 9);
}

TEST_F(TriggerSettingsTest, DeferSwitchesFollowEnabledEntries)
{
    // The switch number is not simply the entry number: switch 5 belongs to UserPromptStart1, and
    // only while this family flag is on. DeferMenuEndTrig is indexed by the number in the key,
    // without the shift that Triggers has.
    Families.UserPromptStartAsMenuEnd = true;
    Load("MenuScreenEnd2enabled=True\r\nMenuScreenEnd2=65\r\ndeferMenuEndTrig2=True\r\n"
         "deferMenuEndTrig3=True\r\n"  // entry 3 not enabled
         "UserPromptStart1enabled=True\r\nUserPromptStart1=66\r\ndeferMenuEndTrig5=True\r\n");
    EXPECT_TRUE(TrigSettings.DeferMenuEndTrig[2]);
    EXPECT_FALSE(TrigSettings.DeferMenuEndTrig[3]);
    EXPECT_TRUE(TrigSettings.DeferMenuEndTrig[5]);

    ResetTriggerSettingsForTests();
    // The file written above still stands, so only the flag differs in this second load.
    Families.UserPromptStartAsMenuEnd = false;
    form.LoadScreenTriggerSettings();
    EXPECT_FALSE(TrigSettings.DeferMenuEndTrig[5]);
}

TEST_F(TriggerSettingsTest, SerialLoginBecomesPacketFour)
{
    SessionPorts.UseComPortConnection = true;
    // "Login:" has six characters: the first four become the packet's start, the last two its end,
    // and the whole length its maximum. The entry itself is then switched off, as the packet has
    // taken its place.
    Load("Login1enabled=True\r\nLogin1=76,111,103,105,110,58\r\nLogin2enabled=True\r\nLogin2=85,115\r\n");
    EXPECT_FALSE(Entry(tkLogin, 1).Enabled);
    EXPECT_TRUE(Entry(tkLogin, 2).Enabled) << "only the first enabled entry";
    const tMyPacket& p = MyPacket(4);
    EXPECT_EQ(p.pStart, "Logi");
    EXPECT_EQ(p.pEnd, "n:");
    EXPECT_EQ(p.pMaxLength, 6);
    EXPECT_TRUE(p.pEnabled);

    // The serial switch stays on, so the Persistent key alone makes the difference: Login1 remains
    // a trigger and packet 4 stays disabled.
    ResetTriggerSettingsForTests();
    ResetPacketsForTests();
    Load("Login1enabled=True\r\nLogin1=76,111,103,105,110,58\r\n", "[TerminalMode]\r\nPersistent=True\r\n");
    EXPECT_TRUE(Entry(tkLogin, 1).Enabled);
    EXPECT_FALSE(MyPacket(4).pEnabled);
}

TEST_F(TriggerSettingsTest, SpeedWareTurnsOffTheSecondAutoResponse)
{
    // Must be set before Load, because the load itself consults the family.
    Families.SpeedWare = true;
    Load(
        "AutoResponse1enabled=True\r\nAutoResponse1=65\r\nAutoResponse2enabled=True\r\nAutoResponse2=66\r\n");
    EXPECT_TRUE(Entry(tkAutoResponse, 1).Enabled);
    EXPECT_FALSE(Entry(tkAutoResponse, 2).Enabled);
}

TEST_F(TriggerSettingsTest, OptionsTable)
{
    struct TCase
    {
        const char* Ini;  // whole file
        std::function<void()> Check;
    };
    // A reference and not a copy, so the checks see what the load just before them stored.
    const TScreenTriggerSettings& o = TrigSettings;
    const std::vector<TCase> cases = {
        {"",
         [&] {
             EXPECT_TRUE(o.CloseOnDisconnect);
             EXPECT_EQ(o.MenuLastRow, 24);
             // The key is the letter's control code: B is 66 and 66 - 64 = 2; in the next case t
             // becomes T, 84, and gives 20.
             EXPECT_EQ(o.RawModeKey, 2);
             EXPECT_EQ(o.RawModeKeyChar, 66);
             // A configured pair combines as background * 16 + foreground, so 1 and 2 give 18
             // below. The pair 8 and 3 is not taken and leaves this default.
             EXPECT_EQ(o.ProgressNTfieldColor, 31);
             EXPECT_TRUE(o.ActionKeyAlignment);
             EXPECT_TRUE(o.SendEnter);
             EXPECT_FALSE(o.DEeditMode);
             EXPECT_EQ(o.XattrForDisabledInputFields, 127);
             EXPECT_TRUE(o.BadSettings.empty());
         }},
        {"[Application]\r\nrawModeKey=t\r\n",
         [&] {
             EXPECT_EQ(o.RawModeKey, 20);
             EXPECT_EQ(o.RawModeKeyChar, 'T');
         }},
        {"[Application]\r\nrawModeKey=1\r\n", [&] { EXPECT_EQ(o.RawModeKey, 2); }},
        {"[InputFields]\r\nBGColor=8\r\nFGColor=3\r\n", [&] { EXPECT_EQ(o.ProgressNTfieldColor, 31); }},
        {"[InputFields]\r\nBGColor=1\r\nFGColor=2\r\n", [&] { EXPECT_EQ(o.ProgressNTfieldColor, 18); }},
        {"[Keys]\r\nAmbiguousActionKeys=True\r\nSendEnter=True\r\n", [&] { EXPECT_FALSE(o.SendEnter); }},
        {"[Keys]\r\nActionKeyAlignment=Right\r\nDEeditMode=byChar\r\n",
         [&] {
             EXPECT_FALSE(o.ActionKeyAlignment);
             EXPECT_TRUE(o.DEeditMode);
         }},
        {"[Keys]\r\nMenuCharDelay=abc\r\n[Connection]\r\nInterCharDelay=x\r\n",
         [&] {
             EXPECT_EQ(o.MenuCharDelay, 0);
             EXPECT_EQ(o.InterCharDelay, 0);
         }},
        // The mended cases: a bad value takes its default, is named, and the loading goes on.
        {"[Keys]\r\nMenuLastRow=abc\r\nDEeditMode=byChar\r\n[InputFields]\r\nBGColor=red\r\nFGColor=2\r\n",
         [&] {
             EXPECT_EQ(o.MenuLastRow, 24);
             EXPECT_EQ(o.BGColor, -1);
             EXPECT_EQ(o.ProgressNTfieldColor, 31);
             EXPECT_TRUE(o.DEeditMode) << "keys after the bad one are still read";
             // The order is that of reading, not of the file, where [Keys] stands first.
             EXPECT_EQ(o.BadSettings,
                       (std::vector<std::string>{"[InputFields]BGColor=red", "[Keys]MenuLastRow=abc"}));
         }},
        {"[Keys]\r\nIgnoreMenuRegionRow1=5\r\nIgnoreMenuRegionStartCol1=\r\nIgnoreMenuRegionEndCol5=x\r\n",
         [&] {
             EXPECT_EQ(o.IgnoreMenuRegionRow[1], 5);
             // An empty number reads as 0 without being named; x also gives 0 but is listed.
             EXPECT_EQ(o.IgnoreMenuRegionStartCol[1], 0);
             EXPECT_EQ(o.IgnoreMenuRegionEndCol[5], 0);
             EXPECT_EQ(o.BadSettings, std::vector<std::string>{"[Keys]IgnoreMenuRegionEndCol5=x"});
         }},
        {"[InputFields]\r\nshowDisabledInputFieldsByXattr=True\r\nXattrForDisabledInputFields=300\r\n"
         "disabledFieldColor=255\r\n",
         [&] {
             EXPECT_EQ(o.XattrForDisabledInputFields, 127);
             EXPECT_EQ(o.disabledFieldColor, 255);
             EXPECT_EQ(o.BadSettings,
                       std::vector<std::string>{"[InputFields]XattrForDisabledInputFields=300"});
         }},
        {"[InputFields]\r\nXattrForDisabledInputFields=3\r\ndisabledFieldColor=255\r\n",
         [&] {
             EXPECT_EQ(o.XattrForDisabledInputFields, 127) << "read only with one of the two switches";
             EXPECT_EQ(o.disabledFieldColor, 12632256);
         }},
        {"[Keys]\r\nLogin1enabled=True\r\nLogin1=65 ,66\r\n",
         [&] {
             EXPECT_EQ(o.Triggers[tkLogin][0].TrigString, "B");
             EXPECT_EQ(o.BadSettings, std::vector<std::string>{"[Keys]Login1=65 ,66"});
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Ini);
        // Without this a row would start from the entries and options of the row before.
        ResetTriggerSettingsForTests();
        WriteConfig(c.Ini);
        form.LoadScreenTriggerSettings();
        c.Check();
    }
}

}  // namespace
