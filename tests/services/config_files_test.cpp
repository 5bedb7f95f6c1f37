/*
 * Checks which ini file the server address is taken from and how its text is cut or defaulted. The
 * tests write their files through the fixture and then call OpenConfigFiles, since that call
 * settles whether ServerIP.ini is in use and leaves the answer in ConfigFiles. A file that is to
 * count has to exist by then.
 */
#include "support/shell_fixture.h"

#include "platform/ini/ini_file.h"
#include "services/config_files.h"
#include "services/records/startup_values.h"

namespace {

using ConfigFilesTest = ShellFixture;

TEST_F(ConfigFilesTest, ServerAddressTakesTheHostBeforeAColon)
{
    struct Case
    {
        const char* ini;
        const char* expected;
    };
    const Case cases[] = {
        {"[IP Addresses]\r\nServerAddress=192.168.10.5:2323\r\n", "192.168.10.5"},
        {"[IP Addresses]\r\nServerAddress=10.0.0.7\r\n", "10.0.0.7"},
        {"[IP Addresses]\r\nServerAddress=\r\n", ""},
        {"[IP Addresses]\r\nServerPort=23\r\n", "000.000.000.000"},
        {"", "000.000.000.000"},
    };
    for (const Case& c : cases) {
        WriteConfig(c.ini);
        // The search for ServerIP.ini is remembered for the run, so the rows need a reset between
        // them.
        ResetConfigFilesForTests();
        OpenConfigFiles();
        EXPECT_EQ(GetServerAddress(), c.expected) << c.ini;
    }
}

TEST_F(ConfigFilesTest, ServerIPiniOverridesTheMainFileEvenWithoutAnAddress)
{
    WriteConfig("[IP Addresses]\r\nServerAddress=10.1.1.1\r\n");
    WriteAppFile("ServerIP.ini", "[IP Addresses]\r\nServerPort=2323\r\n");
    OpenConfigFiles();
    ASSERT_TRUE(ConfigFiles.ServerIPini);
    EXPECT_EQ(GetServerAddress(), "000.000.000.000");
}

TEST_F(ConfigFilesTest, ServerIPiniIsLookedForOncePerRun)
{
    WriteConfig("[IP Addresses]\r\nServerAddress=10.1.1.1\r\n");
    OpenConfigFiles();
    EXPECT_FALSE(ConfigFiles.ServerIPini);
    WriteAppFile("ServerIP.ini", "[IP Addresses]\r\nServerAddress=10.9.9.9\r\n");
    OpenConfigFiles();
    // The file exists by now, but the first search's answer still holds.
    EXPECT_FALSE(ConfigFiles.ServerIPini);
    EXPECT_EQ(GetServerAddress(), "10.1.1.1");
}

TEST_F(ConfigFilesTest, FilesAreNamedAfterTheConfigurationFileAndReadLive)
{
    Startup.ConfigFileName = "Site.ini";
    WriteAppFile("Site.ini", "[Keys]\r\nReactionDelay=70\r\n");
    WriteAppFile("2Site.ini", "[Colors]\r\nField=3\r\n");
    OpenConfigFiles();
    EXPECT_EQ(ConfigIni().ReadInteger("Keys", "ReactionDelay", 50), 70);
    EXPECT_EQ(SecondConfigIni().ReadInteger("Colors", "Field", 0), 3);
    // An editor changes the file while the program runs: the next read sees it.
    WriteAppFile("Site.ini", "[Keys]\r\nReactionDelay=120\r\n");
    EXPECT_EQ(ConfigIni().ReadInteger("Keys", "ReactionDelay", 50), 120);
}

}  // namespace
