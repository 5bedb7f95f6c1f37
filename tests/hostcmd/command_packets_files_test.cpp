// The file, mail and program command packets over a temporary application folder, with the names a
// host may use and those it may not.
#include "command_packet_fixture.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/fs/zip.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/session_settings.h"

#include <QTemporaryDir>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Adjacent literals join into one HostCommands list. FE and DE are not in it, yet the tests below
// get answers to them.
const char* const kAllowAll = "[Security]\r\nHostCommands=R,RH,P,DELETEFILE,CREATEDIR,RBYTE,CSL1,ZIP,UNZIP,MAPI,"
                              "MAPI2,EMAIL\r\n";

// Each test gets one file in the run-files folder, a second folder outside the application's that
// holds secret.txt, and a link from the first folder to the second. A command that followed the
// link or a path out would leave its mark in the outside folder.
class FileCommandsTest : public CommandPacketsTest
{
protected:
    void SetUp() override
    {
        CommandPacketsTest::SetUp();
        WriteAppFile("runfiles/a.txt", "first\r\nsecond\r\n");
        WriteOutside("secret.txt", "keep");
        // A link inside the run-files folder that leads out of it.
        fs::create_directory_symlink(outside.path().toStdString(), AppPath("runfiles/out"));
        Configure(kAllowAll);
        Folders.FormFolder = pf::AppDir() + "\\custom\\";
    }
    std::string Outside(const std::string& name) const { return outside.path().toStdString() + "/" + name; }
    void WriteOutside(const std::string& name, const std::string& data) const
    {
        std::ofstream(Outside(name), std::ios::binary) << data;
    }

    QTemporaryDir outside;
};

TEST_F(FileCommandsTest, QuestionsLookOnlyInsideTheApplicationsFolders)
{
    WriteAppFile("runfiles/sub/b.txt", "b");
    // Refused tells two kinds of "0" apart: a name that was looked up and not found, and a name
    // that was turned down, which leaves a _Path- line in the log.
    struct Case
    {
        std::string Text;
        std::string Reply;
        bool Refused;
    };
    // out\secret.txt does exist, so its "0" can only come from the refusal. The name ending in
    // \x01 is given its length of 9: three bytes for "FE,", five for a.txt and the control byte.
    const std::vector<Case> cases = {
        {"FE,<APPDIR>\\Default.ini", "1", false},
        {"FE,<appdir>\\runfiles\\a.txt", "1", false},
        {"FE,a.txt", "1", false},  // a relative name is in the run-files folder
        {"FE,sub\\b.txt", "1", false},
        {"FE,nosuch.txt", "0", false},
        {"FE,runfiles", "0", false},
        {"FE,..\\Default.ini", "0", true},
        {"FE,<APPDIR>\\runfiles\\..\\Default.ini", "0", true},
        {"FE,/etc/passwd", "0", true},
        {"FE,\\etc\\passwd", "0", true},
        {"FE,C:\\Windows\\win.ini", "0", true},
        {"FE,out\\secret.txt", "0", true},
        {std::string("FE,a.txt\x01", 9), "0", true},
        {"FE,", "0", true},
        {"FE,a.txt,b", "0", false},  // the count is wrong: Bad_FEmsg1-
        {"DE,<APPDIR>\\runfiles", "1", false},
        {"DE,sub", "1", false},
        {"DE,a.txt", "0", false},
        {"DE,/tmp", "0", true},
        {"DE,out", "0", true},
    };
    for (const Case& c : cases) {
        // The log grows through the whole loop, and the text "FE," is the beginning of the seven
        // refused FE texts before it, so only a rise in the count says that this command was
        // refused.
        const int refusals = CountOccurrences(Log(), "_Path-" + c.Text);
        EXPECT_EQ(Command(c.Text), c.Reply) << c.Text;
        EXPECT_EQ(CountOccurrences(Log(), "_Path-" + c.Text) > refusals, c.Refused) << c.Text << "\n" << Log();
    }
    EXPECT_TRUE(Logged("Bad_FEmsg1-FE,a.txt,b"));
    EXPECT_TRUE(Logged("Refused_FE_Path-FE,/etc/passwd"));
}

TEST_F(FileCommandsTest, DeleteAndCreateStayInsideTheHostsFolders)
{
    WriteAppFile("runfiles/gone.txt", "x");
    WriteAppFile("transfer/gone2.txt", "x");
    Command("DELETEFILE,gone.txt");
    Command("DELETEFILE,<APPDIR>\\transfer\\gone2.txt");
    EXPECT_FALSE(fs::exists(AppPath("runfiles/gone.txt")));
    EXPECT_FALSE(fs::exists(AppPath("transfer/gone2.txt")));
    EXPECT_TRUE(Logged("DeletingFile=" + pf::AppDir() + "\\runfiles\\gone.txt"));
    // The application folder itself, a link out of it, "..", absolute names: kept.
    for (const std::string& name : {std::string("<APPDIR>\\Default.ini"), std::string("..\\Default.ini"),
                                    std::string("out\\secret.txt"), Outside("secret.txt")})
        Command("DELETEFILE," + name);
    // The APPDIR name and ..\Default.ini both mean this file, as the run-files folder lies one
    // level below the application folder; the link and the absolute name both lead to secret.txt.
    EXPECT_TRUE(fs::exists(AppPath("Default.ini")));
    EXPECT_TRUE(fs::exists(Outside("secret.txt")));
    Command("DELETEFILE,a,b");
    EXPECT_TRUE(Logged("Bad_DELETEFILEmsg1-DELETEFILE,a,b"));

    Command("CREATEDIR,made");
    Command("CREATEDIR,<APPDIR>\\custom");
    EXPECT_TRUE(fs::is_directory(AppPath("runfiles/made")));
    EXPECT_TRUE(fs::is_directory(AppPath("custom")));
    EXPECT_TRUE(Logged("CreateDir-" + pf::AppDir() + "\\runfiles\\made"));
    // One level only: the parent must exist.
    Command("CREATEDIR,deep\\er");
    EXPECT_FALSE(fs::exists(AppPath("runfiles/deep")));
    Command("CREATEDIR,out\\made");
    Command("CREATEDIR,..\\made");
    Command("CREATEDIR," + Outside("made"));
    // out\made and the absolute name lead to this one folder, so one check serves both; ..\made
    // would have appeared beside the run-files folder.
    EXPECT_FALSE(fs::exists(Outside("made")));
    EXPECT_FALSE(fs::exists(AppPath("made")));
    Command("CREATEDIR");
    EXPECT_TRUE(Logged("Bad_CREATEDIRmsg1-CREATEDIR"));
    // None of them answers the host.
    EXPECT_EQ(Sent(), "");
}

TEST_F(FileCommandsTest, FirstLineOfAFormFolderFile)
{
    WriteAppFile("custom/form.txt", "line one\r\nline two\r\n");
    WriteAppFile("custom/empty.txt", "");
    const std::string custom = pf::AppDir() + "\\custom\\";
    struct Case
    {
        std::string Text;
        std::string Reply;
    };
    // A reply is \xfd, L1 and the name, \xfd, the line, \xfe and a carriage return. A name that is
    // accepted comes back as its full path, a refused one just as the host sent it. Some literals
    // are split because a hex escape takes in every hex digit after it: "\xfdfirst" would swallow
    // the f.
    const std::vector<Case> cases = {
        {"CSL1,form.txt", "\xfdL1" + custom + "form.txt\xfdline one\xfe\r"},
        {"CSL1,empty.txt", "\xfdL1" + custom + "empty.txt\xfd\xfe\r"},
        {"CSL1,<APPDIR>\\runfiles\\a.txt", "\xfdL1" + pf::AppDir() + "\\runfiles\\a.txt\xfd" "first\xfe\r"},
        {"CSL1,missing.txt", "\xfdL1" + custom + "missing.txt\xfd" "ERROR-FILE-NOT-FOUND\xfe\r"},
        {"CSL1,..\\Default.ini", "\xfdL1..\\Default.ini\xfd" "ERROR-ON-FILEOPEN\xfe\r"},
        {"CSL1,<APPDIR>\\runfiles\\out\\secret.txt",
         "\xfdL1<APPDIR>\\runfiles\\out\\secret.txt\xfd" "ERROR-ON-FILEOPEN\xfe\r"},
        {"CSL1,a,b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Command(c.Text), c.Reply) << c.Text;
    EXPECT_TRUE(Logged("Bad_CSL1msg1-CSL1,a,b"));
    EXPECT_TRUE(Logged("SendFirstLineOfTextFile=" + custom + "missing.txt"));
    EXPECT_TRUE(Logged("File-not-found"));
}

TEST_F(FileCommandsTest, ByteReplacement)
{
    const std::string file = AppPath("runfiles/bytes.dat");
    struct Case
    {
        std::string Text;
        std::string Before;
        std::string After;
        std::string Logged;
    };
    // 65 to 66 turns every A into B, also after the null byte, which the explicit length of 6
    // keeps in the string. 256 and -1 are numbers outside a byte's range, x is not a number, and a
    // missing field has its own message. The last name leads to bytes.dat itself but is refused
    // for its "..".
    const std::vector<Case> cases = {
        {"RBYTE,bytes.dat,65,66", std::string("ABBA\0A", 6), std::string("BBBB\0B", 6), "ReplaceByteInFile-end"},
        {"RBYTE,bytes.dat,0,32", std::string("a\0b\0", 4), "a b ", "ReplaceByteInFile-end"},
        {"RBYTE,<APPDIR>\\runfiles\\bytes.dat,65,65", "AAA", "AAA", "ReplaceByteInFile-end"},
        {"RBYTE,bytes.dat,65,256", "AAA", "AAA", "RbyteError:rByte1=65rByte2=256"},
        {"RBYTE,bytes.dat,-1,1", "AAA", "AAA", "RbyteError:rByte1=-1rByte2=1"},
        {"RBYTE,bytes.dat,x,1", "AAA", "AAA", "Bad_RBYTE_msg1-RBYTE,bytes.dat,x,1"},
        {"RBYTE,bytes.dat,65", "AAA", "AAA", "Bad_RBYTE_msg2-RBYTE,bytes.dat,65"},
        {"RBYTE,nosuch.dat,65,66", "AAA", "AAA", "doesNotExist"},
        {"RBYTE,..\\runfiles\\bytes.dat,65,66", "AAA", "AAA", "Refused_RBYTE_Path-"},
    };
    for (const Case& c : cases) {
        WriteAppFile("runfiles/bytes.dat", c.Before);
        EXPECT_EQ(Command(c.Text), "") << c.Text;
        EXPECT_EQ(ReadWholeFile(file), c.After) << c.Text;
        EXPECT_TRUE(Logged(c.Logged)) << c.Text << "\n" << Log();
    }
    // A link out of the folder is not followed.
    Command("RBYTE,out\\secret.txt,107,120");
    // 107 is k and 120 is x: had the link been followed, the file would now read "xeep".
    EXPECT_EQ(ReadWholeFile(Outside("secret.txt")), "keep");
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(FileCommandsTest, AFailedByteReplacementKeepsTheFile)
{
    // Writes past 1 MB fail, so the new content cannot be written whole.
    const std::string original(2 * 1024 * 1024, 'A');
    WriteAppFile("runfiles/big.dat", original);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit goes down; the hard one stays, so the process may raise the soft one
    // back without extra rights.
    small.rlim_cur = 1024 * 1024;
    // SIGXFSZ ends the process by default. Ignored, it lets the write past the limit fail with an
    // error that the command can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Command("RBYTE,big.dat,65,66");
    // Limit and handler belong to the whole process, so they are put back at once, before the
    // checks and the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/big.dat")), original);
    EXPECT_TRUE(Logged("1exception-ReplaceByteInFile"));
    EXPECT_EQ(std::distance(fs::directory_iterator(AppPath("runfiles")), fs::directory_iterator()), 3)
        << "a.txt, out and big.dat only";
}

TEST_F(FileCommandsTest, ZipAndUnzip)
{
    WriteAppFile("runfiles/one.txt", "1");
    WriteAppFile("runfiles/sub/two.txt", "2");
    Command("ZIP,<APPDIR>\\transfer\\pack.zip,f,one.txt,sub\\two.txt");
    EXPECT_TRUE(Logged("zipUpFiles:result=0:ZIP,<APPDIR>\\transfer\\pack.zip,f,one.txt,sub\\two.txt"));
    Command("UNZIP,<APPDIR>\\transfer\\pack.zip,<APPDIR>\\transfer\\back,T,t");
    EXPECT_TRUE(Logged("UNZIP-result=0"));
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/back/two.txt")), "2");
    EXPECT_EQ(ReadWholeFile(AppPath("transfer/back/one.txt")), "1");
    // Exactly three fields: an empty list, so no archive.
    Command("ZIP,empty.zip,T");
    EXPECT_TRUE(Logged("zipUpFiles:result=3:ZIP,empty.zip,T"));
    // Archives and destinations outside the host's folders.
    Command("ZIP," + Outside("x.zip") + ",F,one.txt");
    EXPECT_FALSE(fs::exists(Outside("x.zip")));
    Command("ZIP,out\\x.zip,F,one.txt");
    EXPECT_FALSE(fs::exists(Outside("x.zip")));
    Command("UNZIP,<APPDIR>\\transfer\\pack.zip," + Outside("unpacked") + ",T,T");
    EXPECT_FALSE(fs::exists(Outside("unpacked")));
    // An archive with an entry that leaves its destination unpacks nothing.
    for (const std::string& entry : {std::string("../../slip.txt"), std::string("/tmp/slip-abs.txt"),
                                     std::string("ok/../../slip.txt")}) {
        // Each round needs an archive with its own bad entry and no other.
        fs::remove(AppPath("transfer/slip.zip"));
        // WriteZip is called directly, with pairs of source file and entry name, since the name
        // has to be a bad one. good.txt stands first: its absence shows that the entries are
        // judged before any is unpacked.
        ASSERT_TRUE(pf::WriteZip(AppPath("transfer/slip.zip"),
                                 {{AppPath("runfiles/one.txt"), "good.txt"}, {AppPath("runfiles/one.txt"), entry}})
                        .Ok);
        Command("UNZIP,<APPDIR>\\transfer\\slip.zip,<APPDIR>\\transfer\\in,T,T");
        EXPECT_FALSE(fs::exists(AppPath("transfer/in/good.txt"))) << entry;
        // Seen from transfer/in, ../../slip.txt climbs to the application folder, while
        // ok/../../slip.txt climbs only to transfer; each place is checked after every entry.
        EXPECT_FALSE(fs::exists(AppPath("slip.txt"))) << entry;
        EXPECT_FALSE(fs::exists(AppPath("transfer/slip.txt"))) << entry;
        EXPECT_FALSE(fs::exists("/tmp/slip-abs.txt")) << entry;
    }
    EXPECT_TRUE(Logged("UNZIP-result=-2"));
    Command("UNZIP,a,b,T");
    EXPECT_TRUE(Logged("Bad_UNZIPmsg2-UNZIP,a,b,T"));
    Command("ZIP,a");
    EXPECT_TRUE(Logged("Bad_ZIPmsg2-ZIP,a"));
}

TEST_F(FileCommandsTest, MailTakesNoSenderFromTheHost)
{
    // The seven fields are subject, body, attachment, sender's name and address, recipient's name
    // and address. The delimiter field is empty here and the list is cut at ^; MAPI2 below names ~
    // as its own.
    Command("MAPI,,Subject^Body^a.txt^Mallory^mallory@evil.example^You^you@x.org");
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    const std::vector<std::string> args = mailTool.Arguments();
    const std::string all = [&] {
        std::string s;
        for (const std::string& a : args) s += a + "\n";
        return s;
    }();
    EXPECT_NE(all.find("Subject"), std::string::npos) << all;
    EXPECT_NE(all.find("you@x.org"), std::string::npos) << all;
    EXPECT_EQ(all.find("mallory"), std::string::npos) << all;
    EXPECT_EQ(all.find("Mallory"), std::string::npos) << all;
    EXPECT_TRUE(Logged("1result:handleMAPImsg=0:MAPI,,Subject^Body"));

    // The mail helper gets the seven fields one argument each: the sender's two are empty, and an
    // attachment outside the host's folders is passed empty.
    RecordingProgram helper("qlnewmail", 0, pf::AppDir());
    // out\secret.txt exists but lies behind the link, which is why the third argument below is
    // empty.
    Command("MAPI2,~,S~B~out\\secret.txt~Mallory~mallory@evil.example~You~you@x.org");
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(helper.Arguments(), (std::vector<std::string>{"S", "B", "", "", "", "You", "you@x.org"}));
    EXPECT_TRUE(Logged("1result:handleMAPI2msg=42:MAPI2,~"));

    Command("MAPI,^");
    EXPECT_TRUE(Logged("Bad_MAPI-MAPI,^"));
    Command("MAPI2,^");
    EXPECT_TRUE(Logged("Bad_MAPI2-MAPI2,^"));
    Command("EMAIL,^");
    EXPECT_TRUE(Logged("Bad_EMAIL-EMAIL,^"));
    EXPECT_EQ(Sent(), "");
}

TEST_F(FileCommandsTest, RunningPrograms)
{
    // A missing program.
    Command("R,nosuch.exe,");
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("File Not Found: nosuch.exe"));
    EXPECT_TRUE(Logged("File_Execute_FailedR,nosuch.exe,"));
    EXPECT_TRUE(Logged("ErrorCode=2"));
    // Its parameters reach it as arguments, never through a shell.
    RecordingProgram program("prog", 0, AppPath("runfiles"));
    // Quotes hold "two words" together as one argument; the semicolon and $(id) arrive as plain
    // text. The last field, after the parameters, is a folder.
    Command("R,<APPDIR>\\runfiles\\prog,one \"two words\" ;rm -rf x $(id)," + pf::AppDir() + "\\runfiles");
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(program.Arguments(), (std::vector<std::string>{"one", "two words", ";rm", "-rf", "x", "$(id)"}));
    // "$path" in either, "<APPDIR>" only for R.
    Command("P," + pf::AppDir() + "\\runfiles");
    // The folder kept here is what $path stands for in the RH command below.
    EXPECT_EQ(SessionSettings.GlobalPathFolder, pf::AppDir() + "\\runfiles");
    RecordingProgram hidden("hidden", 0, AppPath("runfiles"));
    Command("RH,$path\\hidden,a");
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(hidden.Arguments(), std::vector<std::string>{"a"});
    const int before = dialogs.Count();
    // RH leaves the APPDIR mark as it stands, so the path is not found although the program is
    // there, and the box shows the unexpanded name.
    Command("RH,<APPDIR>\\runfiles\\hidden,b");
    ASSERT_EQ(dialogs.Count(), before + 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Path Not Found: <APPDIR>\\runfiles\\hidden");
    // A wrong count.
    Command("R,x");
    // R,x has no parameter field at all; the first command of this test has an empty one and
    // passes the count.
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("Invalid Run Request: R,x"));
    EXPECT_EQ(Sent(), "");
}

TEST_F(FileCommandsTest, ThePathVariable)
{
    struct Case
    {
        std::string Text;
        std::string Path;
        std::string Message;
    };
    // The order matters: x sets a path again so that BlAnK has one to clear, whatever its letter
    // case, and the two wrong counts then start from an empty path.
    const std::vector<Case> cases = {
        {"P,forms", "forms", ""},
        {"P,blank", "", ""},
        {"P,x", "x", ""},
        {"P,BlAnK", "", ""},
        {"P,a,b", "", "Invalid Path Command2: P,a,b"},
        {"P", "", "Invalid Path Command2: P"},
    };
    for (const Case& c : cases) {
        // The recorder keeps the boxes of earlier cases, so only the difference from this count
        // belongs to the command.
        const int before = dialogs.Count();
        Command(c.Text);
        EXPECT_EQ(SessionSettings.GlobalPathFolder, c.Path) << c.Text;
        if (c.Message.empty()) {
            EXPECT_EQ(dialogs.Count(), before) << c.Text;
        } else {
            ASSERT_EQ(dialogs.Count(), before + 1) << c.Text;
            EXPECT_EQ(dialogs.Last().text.toStdString(), c.Message);
            EXPECT_TRUE(Logged(c.Message));
        }
    }
}

}  // namespace
