// Running a program or opening a document as the shell call without a verb does; playing a sound;
// a parameter text split into arguments.
#include "platform/app/process.h"
#include "platform/app/shell_open.h"
#include "platform/app/sound.h"

#include "support/recording_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// Only blanks separate, runs of them count as one, and double quotes hold a part together and are
// dropped. Backslashes and shell signs are ordinary characters, so an unquoted path with a blank
// falls into two arguments.
TEST(SplitArguments, BlanksSeparateQuotesGroup)
{
    struct Case
    {
        std::string text;
        Args args;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"-v", {"-v"}},
        {"  a   b  ", {"a", "b"}},
        {"a \"b c\" d", {"a", "b c", "d"}},
        {"a;b && c $(id) `x`", {"a;b", "&&", "c", "$(id)", "`x`"}},
        {"C:\\Program Files\\x", {"C:\\Program", "Files\\x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pf::SplitArguments(c.text), c.args) << c.text;
}

// Receives what the desktop is asked to open.
class FileCatcher : public QObject
{
    Q_OBJECT
public:
    // Qt calls the handler by its slot name, which is why the class needs Q_OBJECT and Open must
    // be a slot.
    FileCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // Qt keeps a plain pointer to the handler, so it must be taken out before the object goes.
    ~FileCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

// An executable file is started with its arguments; any other existing file goes to the desktop as
// a file URL, and its arguments are dropped.
TEST(ShellExecuteFile, AProgramRunsWithItsArgumentsADocumentOpens)
{
    RecordingProgram program("tool");
    EXPECT_EQ(pf::ShellExecuteFile(program.Path(), {"a b", "c"}), pf::ShellOpenOk);
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(program.Arguments(), (Args{"a b", "c"}));

    QTemporaryDir dir;
    const std::string doc = dir.path().toStdString() + "/report.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is opened below.
    std::ofstream(doc) << "x";
    FileCatcher desktop;
    EXPECT_EQ(pf::ShellExecuteFile(doc, {"ignored"}), pf::ShellOpenOk);
    ASSERT_EQ(desktop.urls.size(), 1u);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(QString::fromStdString(doc)));

    // The folder exists and only the file is missing, which gives a different code from the next
    // line, where the folder is missing too. A bare name that is not found counts as a missing
    // file.
    EXPECT_EQ(pf::ShellExecuteFile(dir.path().toStdString() + "/missing.exe", {}), pf::ShellFileNotFound);
    EXPECT_EQ(pf::ShellExecuteFile("/no/such/folder/x.exe", {}), pf::ShellPathNotFound);
    EXPECT_EQ(pf::ShellExecuteFile("no-such-program-anywhere", {}), pf::ShellFileNotFound);
}

TEST(ShellExecuteFile, AProgramStartsInTheFolderItIsGiven)
{
    QTemporaryDir dir, work;
    const std::string script = dir.path().toStdString() + "/where";
    const std::string record = dir.path().toStdString() + "/where.txt";
    // The script writes its working folder to a file named by its full path, so the record lands
    // in the same place whatever folder it starts in.
    std::ofstream(script) << "#!/bin/sh\npwd > '" << record << "'\n";
    // Without the execute right the script would not count as a program.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ASSERT_EQ(pf::ShellExecuteFile(script, {}, work.path().toStdString()), pf::ShellOpenOk);
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    std::ifstream in(record);
    std::string folder;
    std::getline(in, folder);
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, which pwd can show differently.
    EXPECT_EQ(std::filesystem::canonical(folder), std::filesystem::canonical(work.path().toStdString()));
}

TEST(PlaySoundFile, ThePlayerGetsTheFile)
{
    RecordingProgram player("player");
    pf::SetSoundPlayer(player.Path());
    // The blank in the file name must not split it into two arguments.
    EXPECT_TRUE(pf::PlaySoundFile("/sounds/ding one.wav"));
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(player.Arguments(), (Args{"/sounds/ding one.wav"}));
    pf::SetSoundPlayer("/no/such/player");
    EXPECT_FALSE(pf::PlaySoundFile("/sounds/ding.wav"));
    // An empty name takes back the player set here, which would otherwise stay in force for later
    // tests.
    pf::SetSoundPlayer("");
}

TEST(SoundPlayer, TellsWhenASoundIsOverAndWhetherItPlayed)
{
    QTemporaryDir dir;
    // Writes an executable shell script into the temporary folder and returns its path. Using the
    // same name again replaces the earlier script.
    const auto script = [&](const std::string& name, const std::string& body) {
        const std::string path = dir.path().toStdString() + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    std::unique_ptr<pf::TSoundPlayer> player = pf::NewSoundPlayer();
    std::vector<bool> ends;
    player->OnFinished = [&](bool ok) { ends.push_back(ok); };
    struct TCase
    {
        std::string Body;
        bool Ok;
    };
    // Only a normal end with code 0 counts as played; the last script kills itself with a signal,
    // which must report false just as exit code 3 does.
    for (const TCase& c : {TCase{"exit 0", true}, TCase{"exit 3", false}, TCase{"kill -9 $$", false}}) {
        pf::SetSoundPlayer(script("player", c.Body));
        ends.clear();
        ASSERT_TRUE(player->Play("/sounds/ding.wav")) << c.Body;
        // The end is reported through the event loop, so the test has to keep events running while
        // it waits.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ends.empty(); }, 10000)) << c.Body;
        EXPECT_EQ(ends, std::vector<bool>{c.Ok}) << c.Body;
    }
    // A sound stopped, or replaced by the next, reports nothing.
    pf::SetSoundPlayer(script("long", "sleep 30"));
    ends.clear();
    ASSERT_TRUE(player->Play("/sounds/a.wav"));
    ASSERT_TRUE(player->Play("/sounds/b.wav"));
    player->Close();
    QCoreApplication::processEvents();  // the killed players' ends, had they been reported
    EXPECT_TRUE(ends.empty());
    pf::SetSoundPlayer("/no/such/player");
    // A player that cannot start is told by the return value of Play.
    EXPECT_FALSE(player->Play("/sounds/a.wav"));
    pf::SetSoundPlayer("");
}

}  // namespace

#include "shell_open_test.moc"
