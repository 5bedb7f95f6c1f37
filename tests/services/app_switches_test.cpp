/*
 * Checks how ReadApplicationSwitches turns the config file into the shared AppSwitches and
 * Families values. A test writes a whole file, reads it and looks at the globals, often several
 * times in a row, so some cases show what a second read replaces and what it leaves alone. The
 * cases centre on defaults, on exact spelling of values and on switches that override or unlock
 * other keys.
 */
#include "support/shell_fixture.h"

#include "platform/app/application.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"

namespace {

using AppSwitchesTest = ShellFixture;

TEST_F(AppSwitchesTest, DefaultsWhenTheFileIsEmpty)
{
    WriteConfig("");
    ReadApplicationSwitches();
    EXPECT_TRUE(AppSwitches.SingleTaskBarBtn);
    EXPECT_TRUE(AppSwitches.HideUnderscores);
    EXPECT_TRUE(AppSwitches.SlavePrintRaw);
    EXPECT_FALSE(AppSwitches.DEResizeable);
    EXPECT_EQ(AppSwitches.CustomWidth, 1024);
    EXPECT_EQ(AppSwitches.CustomHeight, 768);
    EXPECT_FALSE(AppSwitches.PasswordConfig);
    EXPECT_FALSE(Families.WyndSwitch);
    EXPECT_EQ(AppSwitches.DialogMsgBottom, 0);
}

TEST_F(AppSwitchesTest, CustomSizeRules)
{
    struct Case
    {
        const char* keys;
        int width, height;
    };
    // UseCustomSize wins over Use1024x768 and takes both numbers from the file. Use1024x768 alone
    // fixes the size at 1024 by 740 and ignores CustomWidth=1280. With neither switch the two
    // numbers are still read, each falling back to its own default, which is how 800 ends up
    // beside 768.
    const Case cases[] = {
        {"UseCustomSize=True\r\nUse1024x768=True\r\nCustomWidth=1280\r\nCustomHeight=1000\r\n", 1280, 1000},
        {"Use1024x768=True\r\nCustomWidth=1280\r\n", 1024, 740},
        {"UseCustomSize=true\r\nUse1024x768=True\r\n", 1024, 740},  // "true" is not "True"
        {"CustomWidth=800\r\nCustomHeight=six\r\n", 800, 768},      // not a number: the default
    };
    for (const Case& c : cases) {
        WriteConfig(std::string("[Application]\r\n") + c.keys);
        ReadApplicationSwitches();
        EXPECT_EQ(AppSwitches.CustomWidth, c.width) << c.keys;
        EXPECT_EQ(AppSwitches.CustomHeight, c.height) << c.keys;
    }
}

// Wynd overrides an explicit False for both switches, and a missing BackupInField becomes
// "<LEFT>".
TEST_F(AppSwitchesTest, WyndForcesPasswordConfigAndResizing)
{
    WriteConfig("[Application]\r\nWynd=True\r\nPasswordConfig=False\r\nDEResizeable=False\r\n");
    ReadApplicationSwitches();
    EXPECT_TRUE(Families.WyndSwitch);
    EXPECT_TRUE(AppSwitches.PasswordConfig);
    EXPECT_TRUE(AppSwitches.DEResizeable);
    EXPECT_EQ(AppSwitches.BackupInField, "<LEFT>");
    EXPECT_TRUE(AppSwitches.BackupInFieldSet);

    WriteConfig("[Application]\r\nWynd=True\r\nBackupInField=\r\n");
    ReadApplicationSwitches();
    // A key that is present but empty differs from a missing one: it turns the field off instead
    // of bringing in "<LEFT>".
    EXPECT_FALSE(AppSwitches.BackupInFieldSet);
}

TEST_F(AppSwitchesTest, TolvaMessageLineIsReadOnlyWithTheSwitch)
{
    WriteConfig("[Application]\r\nTolva=False\r\ndialogMsgBottom=20\r\n");
    ReadApplicationSwitches();
    // The 20 in the file is ignored while Tolva is off, so the value stays at 0.
    EXPECT_EQ(AppSwitches.DialogMsgBottom, 0);

    WriteConfig("[Application]\r\nTolva=True\r\n");
    ReadApplicationSwitches();
    EXPECT_EQ(AppSwitches.DialogMsgBottom, 16);
    EXPECT_EQ(AppSwitches.DialogMsgRight, 65);

    // A later reload with the switch off keeps the values read before.
    WriteConfig("[Application]\r\nTolva=False\r\ndialogMsgBottom=3\r\n");
    ReadApplicationSwitches();
    EXPECT_FALSE(Families.TolvaSwitch);
    EXPECT_EQ(AppSwitches.DialogMsgBottom, 16);
}

TEST_F(AppSwitchesTest, SlavePrintIsComparedUpperCased)
{
    // An empty value counts as not raw, although a file without the key gives raw, as the defaults
    // test expects.
    for (const auto& [value, raw] : std::initializer_list<std::pair<const char*, bool>>{
             {"raw", true}, {"Raw", true}, {"RAW", true}, {"GDI", false}, {"", false}}) {
        WriteConfig(std::string("[Application]\r\nSlavePrint=") + value + "\r\n");
        ReadApplicationSwitches();
        EXPECT_EQ(AppSwitches.SlavePrintRaw, raw) << value;
    }
}

TEST_F(AppSwitchesTest, SpeedWarePatternFindsTwoDigitsBetweenFrameBars)
{
    WriteConfig("[Application]\r\nSpeedWare=True\r\n");
    ReadApplicationSwitches();
    ASSERT_TRUE(AppSwitches.SpeedWarePattern.Valid());
    const std::string bar(1, static_cast<char>(FrameVert));
    // Counted from 1, the bars stand at 3, 5, 7 and 10. The single digit between the first two
    // does not match; the match is bar, "42", bar, so Search returns the length 4 and moves start
    // to 7.
    const std::string row = "  " + bar + "7" + bar + " " + bar + "42" + bar;
    int start = 1;
    EXPECT_EQ(AppSwitches.SpeedWarePattern.Search(row, start), 4);
    EXPECT_EQ(start, 7);
}

TEST_F(AppSwitchesTest, SplashEffectsFollowTheScreenWidth)
{
    WriteConfig("[Connection]\r\nInhibitSplashEffects=False\r\n");
    ReadApplicationSwitches();
    EXPECT_EQ(AppSwitches.SplashEffectsOn, pf::Application().ScreenWidth() >= 800);

    // The narrow screen keeps the effects off even though the file does not inhibit them.
    pf::Application().SetScreenSizeForTests(640, 480);
    ReadApplicationSwitches();
    EXPECT_FALSE(AppSwitches.SplashEffectsOn);
    pf::Application().SetScreenSizeForTests(1280, 1024);
    ReadApplicationSwitches();
    EXPECT_TRUE(AppSwitches.SplashEffectsOn);
    // Only the exact spelling "False" lets the effects on, so the lower-case value leaves them off
    // on a screen wide enough for them.
    WriteConfig("[Connection]\r\nInhibitSplashEffects=false\r\n");
    ReadApplicationSwitches();
    EXPECT_FALSE(AppSwitches.SplashEffectsOn);
    // The size is held by the shared application object and could otherwise affect later tests.
    // EXPECT failures do not end the test, so this line is still reached after one.
    pf::Application().SetScreenSizeForTests(0, 0);
}

}  // namespace
