// The built program as a whole process: started in a fresh application folder on the offscreen platform,
// its boxes answered and written down by the headless responder (SELVANE_DIALOG_LOG).
#include "package_writer.h"
#include "shell/startup.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class StartupProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Beside the build's program, so that it can be linked rather than copied; the program takes the
        // folder it runs from as its application folder.
        const QString build = QFileInfo(QStringLiteral(SELVANE_PROGRAM)).absolutePath();
        dir = std::make_unique<QTemporaryDir>(build + QStringLiteral("/startup-test-XXXXXX"));
        ASSERT_TRUE(dir->isValid());
        app = dir->path().toStdString() + "/app";
        std::filesystem::create_directories(app);
        const std::string program = app + "/selvane";
        if (::link(SELVANE_PROGRAM, program.c_str()) != 0)
            std::filesystem::copy_file(SELVANE_PROGRAM, program);
    }

    void WritePackage(const std::string& config)
    {
        const std::string stage = dir->path().toStdString() + "/stage";
        std::filesystem::create_directories(stage);
        std::ofstream(stage + "/Default.ini", std::ios::binary) << config;
        std::string error;
        ASSERT_TRUE(::WritePackage(stage, app + "/slvnConfig.dat", "demo key", "demo iv", error)) << error;
        std::ofstream(app + "/slvnConfig.key", std::ios::binary) << KeyFileText("demo key", "demo iv");
    }

    // Runs the program to its end; its exit code, or -1 when it did not end normally.
    int Run(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SELVANE_DIALOG_LOG"), QString::fromStdString(DialogLog()));
        env.insert(QStringLiteral("SELVANE_QUIT_AFTER_SHOW"), QStringLiteral("1"));
        env.remove(QStringLiteral("SELVANE_PACKAGE_KEY"));
        env.remove(QStringLiteral("SELVANE_PACKAGE_IV"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir->path());
        p.start(QString::fromStdString(app + "/selvane"), args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return -1;
        return p.exitCode();
    }

    std::string DialogLog() const { return dir->path().toStdString() + "/dialogs.txt"; }

    std::unique_ptr<QTemporaryDir> dir;
    std::string app;
};

TEST_F(StartupProcess, AFailedStartShowsItsMessageAndEnds)
{
    EXPECT_EQ(Run({}), 1);
    EXPECT_EQ(ReadAll(DialogLog()), "selvane\tConfiguration file not found: " + app + "/slvnConfig.dat\r" +
                                        StartupContactSentence + "\rApplication will terminate.\n");

    std::filesystem::remove(DialogLog());
    WritePackage("[Application]\r\n");
    EXPECT_EQ(Run({QStringLiteral("Stock.ini")}), 1);
    EXPECT_EQ(ReadAll(DialogLog()),
              "Information\tConfiguration file \"Stock.ini\" not found.\rApplication will terminate.\n");
}

TEST_F(StartupProcess, AGoodPackageStartsTheProgramToItsIntroForm)
{
    WritePackage("[Application]\r\nType=Marquen\r\n");
    EXPECT_EQ(Run({QStringLiteral("title=Stock Room")}), 0);
    EXPECT_FALSE(std::filesystem::exists(DialogLog())) << ReadAll(DialogLog());
    // The package's file, to which the data-entry form's creation adds its class fonts.
    const std::string config = ReadAll(app + "/Default.ini");
    EXPECT_EQ(config.rfind("[Application]\r\nType=Marquen\r\n", 0), 0u) << config;
    EXPECT_NE(config.find("\r\n[Fonts]\r\nDE0Font="), std::string::npos) << config;
}

}  // namespace
