/*
 * Starts the local message server from the fixture's application folder and checks that a failed
 * start returns 0 and shows one dialog, while a good start returns LocalMsgServerStarted, shows
 * none and runs the program with its argument in its own folder.
 */
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include "services/local_msg_server.h"

#include <QDeadlineTimer>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using LocalMsgServerTest = ShellFixture;

TEST_F(LocalMsgServerTest, MissingProgramTellsTheUser)
{
    DialogRecorder dialogs;
    EXPECT_EQ(StartLocalMsgServer(), 0);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, "There was a problem starting the Message Server");
}

TEST_F(LocalMsgServerTest, StartsTheProgramWithItsArgument)
{
    // A stand-in server that records its argument and working folder.
    const std::string program =
        WriteAppFile("ostrevan/OSTREVAN.EXE", "#!/bin/sh\necho \"$1 $(pwd)\" > started.tmp\n"
                                              "mv started.tmp started.txt\n");
    // The script can be launched as a program only with its execute permission set.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    DialogRecorder dialogs;
    EXPECT_EQ(StartLocalMsgServer(), LocalMsgServerStarted);
    EXPECT_EQ(dialogs.Count(), 0);

    const std::string record = AppPath("ostrevan/started.txt");
    // The record can appear after the start call has returned, so the test polls for it and gives
    // up after ten seconds. The script renames a finished file into place, so a record that exists
    // is complete.
    QDeadlineTimer deadline(10000);
    while (!std::filesystem::exists(record) && !deadline.hasExpired())
        QThread::msleep(10);
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    const std::string folder = std::filesystem::canonical(AppPath("ostrevan")).string();
    EXPECT_EQ(text.str(), "autoOpenPort=True " + folder + "\n");
}

}  // namespace
