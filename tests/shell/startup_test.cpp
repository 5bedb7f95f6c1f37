/*
 * Runs the start-up inside the test process against a temporary application folder. A test writes
 * an enciphered package and usually a key file there, calls RunStartup for the exit code or
 * StartupSteps for plain success, and then reads the results from global records such as Startup,
 * Forms and AppSwitches. Those records and the application's form list outlive a test, so the
 * fixture resets them on both sides of each one. Where message boxes matter, a DialogRecorder has
 * to exist before the start-up runs.
 */
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include "package_writer.h"
#include "platform/app/application.h"
#include "platform/fs/files.h"
#include "screen/lookup_panel.h"
#include "screen/trimbel_menu.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "shell/intro_form.h"
#include "shell/startup.h"

#include <QFont>
#include <QFontInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// The same two texts encipher the package and go into the key file or the environment, so a test
// makes the two sides disagree only by writing something else on purpose.
const std::string Key = "a package key";
const std::string IV = "iv text";
// The lines of a message are joined by a bare carriage return. The two "Information" messages
// about a missing configuration file do not carry the contact sentence, so they are spelled out in
// full instead of using this.
const std::string Tail = std::string("\r") + StartupContactSentence + "\rApplication will terminate.";

class StartupTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // FormsCreated and the creation-order test read the application's whole form list, so it
        // has to start empty.
        pf::Application().Reset();
        // A key set in the environment of the test run would be picked up by the start-up, and the
        // case that expects a failure for want of a key would no longer fail.
        qunsetenv("SELVANE_PACKAGE_KEY");
        qunsetenv("SELVANE_PACKAGE_IV");
    }
    void TearDown() override
    {
        // The start-up's own state is undone first and the base fixture last, the reverse of
        // SetUp.
        pf::Application().Reset();
        ResetStartupForTests();
        // The start-up writes character and row sizes here, and a fresh record keeps them from
        // reaching the next test.
        DELayout = TDELayout{};
        ResetLookupModelForTests();
        qunsetenv("SELVANE_PACKAGE_KEY");
        qunsetenv("SELVANE_PACKAGE_IV");
        ShellFixture::TearDown();
    }

    // The configuration package beside the executable, made from these files (relative path, content).
    void WritePackage(const std::vector<std::pair<std::string, std::string>>& files)
    {
        // The staging folder is needed only while the package is made. It deletes itself when this
        // method returns.
        QTemporaryDir stage;
        for (const auto& [name, content] : files) {
            const std::filesystem::path path = stage.path().toStdString() + "/" + name;
            // A name such as "runfiles/menu.htm" needs its folder before the stream can create the
            // file.
            std::filesystem::create_directories(path.parent_path());
            // The unnamed stream closes at the end of the statement, so the content is on disk
            // before the folder is packed.
            std::ofstream(path, std::ios::binary) << content;
        }
        std::string error;
        // The leading :: picks the free function, since this method hides it by name. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(::WritePackage(stage.path().toStdString(), AppPath("slvnConfig.dat"), Key, IV, error))
            << error;
    }
    void WriteKeyFile() { WriteAppFile("slvnConfig.key", KeyFileText(Key, IV)); }
    // A package and key the start-up accepts, with a main configuration file.
    void WriteGoodPackage(const std::string& config = "[Application]\r\n")
    {
        // The second file lies in a subfolder, which lets tests check that folders are unpacked
        // and block that one path to force an unzip error.
        WritePackage({{"Default.ini", config}, {"runfiles/menu.htm", "<html></html>"}});
        WriteKeyFile();
    }

    TProcessStart Start(std::vector<std::string> args = {}) const
    {
        return TProcessStart{dir.path().toStdString(), "selvane", std::move(args)};
    }
    // The name is built from Startup.LocalIPAddress as it stands at the call, so ask for it only
    // after the start-up has run.
    std::string PackageFolder() const { return AppPath("ConfigFile." + Startup.LocalIPAddress); }

    static int FormsCreated()
    {
        int n = 0;
        // Entries of the list can be null, so its size would not be the number of forms.
        for (const auto& form : pf::Application().Forms())
            n += form ? 1 : 0;
        return n;
    }
};

// One expected message box. Both fields are compared exactly, carriage returns included.
struct Box
{
    std::string caption;
    std::string text;
};

TEST_F(StartupTest, EveryFailureShowsItsMessageAndEndsWithoutAForm)
{
    const std::string package = AppPath("slvnConfig.dat");
    struct Case
    {
        const char* name;
        // Runs after the folder has been emptied, so it must write everything its case needs.
        std::function<void()> prepare;
        std::vector<std::string> args;
        // In the order in which they are shown.
        std::vector<Box> boxes;
    };
    const std::vector<Case> cases = {
        {"missing package", [] {}, {}, {{"selvane", "Configuration file not found: " + package + Tail}}},
        {"no key",
         [this] {
             // The package itself is good. With no key file and the environment variables unset,
             // there is nothing to decipher it with.
             WritePackage({{"Default.ini", ""}});
         },
         {},
         {{"selvane", "An error occurred processing the configuration file." + Tail}}},
        {"key file without its IV line",
         [this] {
             WritePackage({{"Default.ini", ""}});
             WriteAppFile("slvnConfig.key", Key + "\n");
         },
         {},
         {{"selvane", "An error occurred processing the configuration file." + Tail}}},
        {"no zip archive inside",
         [this] {
             // Padding and enciphering are correct here, so deciphering succeeds and only the look
             // for an archive fails.
             WriteAppFile("slvnConfig.dat", EncipherBlocks(PadPackage("this is no zip archive"), Key, IV));
             WriteKeyFile();
         },
         {},
         {{"selvane", "Configuration file appears to be corrupt." + Tail}}},
        {"pad count beyond the data",
         [this] {
             // Fifteen letters and one last byte of 200 make 16 bytes whose pad count claims 200
             // of them. PadPackage is left out because it would add a valid count. This is the one
             // case with two boxes, the file's name first and then the general message.
             WriteAppFile("slvnConfig.dat", EncipherBlocks(std::string(15, 'z') + char(200), Key, IV));
             WriteKeyFile();
         },
         {},
         {{"selvane", "Error in file: " + package},
          {"selvane", "Configuration file appears to be corrupt." + Tail}}},
        {"a folder in the way of a file",
         [this] {
             WriteGoodPackage();
             // A folder with the same path as a packed file keeps that file from being written,
             // although the package and key are good.
             std::filesystem::create_directories(AppPath("runfiles/menu.htm"));
         },
         {},
         {{"selvane", "An unzip error occurred processing the configuration file." + Tail}}},
        {"named file missing, though Default.ini is there",
         [this] { WriteGoodPackage(); },
         {"title=x", "Stock.ini"},
         {{"Information", "Configuration file \"Stock.ini\" not found.\rApplication will terminate."}}},
        {"Default.ini missing",
         [this] {
             // The title argument does not count as a file name, so Default.ini is looked for. Its
             // message gives the full path without quotes, while a file named as an argument is
             // quoted as it was typed.
             WritePackage({{"Other.ini", ""}});
             WriteKeyFile();
         },
         {"title=only a title"},
         {{"Information",
           "Configuration file " + AppPath("Default.ini") + " not found.\rApplication will terminate."}}},
    };
    for (const Case& c : cases) {
        // The fixture's SetUp runs once for the whole table, so each case clears the folder and
        // the global state itself. A Default.ini unpacked by one case would otherwise satisfy a
        // later one.
        std::filesystem::remove_all(dir.path().toStdString());
        std::filesystem::create_directories(dir.path().toStdString());
        pf::Application().Reset();
        ResetStartupForTests();
        ResetConfigFilesForTests();
        c.prepare();
        DialogRecorder dialogs;

        EXPECT_EQ(RunStartup(Start(c.args)), 1) << c.name;

        // An ASSERT, because the loop below indexes the recorded requests by the expected count.
        ASSERT_EQ(dialogs.Count(), static_cast<int>(c.boxes.size())) << c.name;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(dialogs.Requests()[i].caption.toStdString(), c.boxes[i].caption) << c.name;
            EXPECT_EQ(dialogs.Requests()[i].text.toStdString(), c.boxes[i].text) << c.name;
            EXPECT_EQ(dialogs.Requests()[i].buttons, pf::mbOK) << c.name;
        }
        EXPECT_EQ(FormsCreated(), 0) << c.name;
        EXPECT_EQ(Forms.IntroForm, nullptr) << c.name;
        // Either flag will do, as the table mixes failures of the package with missing
        // configuration files.
        EXPECT_TRUE(Startup.StartupStopped || Startup.ConfigMissing) << c.name;
    }
}

TEST_F(StartupTest, ThePackageIsUnpackedAndTheFormsAreCreatedInTheirOrder)
{
    WriteGoodPackage("[Application]\r\nSingleTaskBarBtn=False\r\nSlavePrint=raw\r\n"
                     "[Connection]\r\nInhibitSplashEffects=false\r\n");
    DialogRecorder dialogs;
    // The file is named outright and the title tag is in capitals with blanks around its text,
    // which must be trimmed to "Two Words".
    ASSERT_TRUE(StartupSteps(Start({"Default.ini", "TITLE=  Two Words  "})));
    EXPECT_EQ(dialogs.Count(), 0);

    // The package went into the folder; the deciphered archive is gone, the package and the folder stay.
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/menu.htm")), "<html></html>");
    EXPECT_TRUE(std::filesystem::is_regular_file(AppPath("slvnConfig.dat")));
    EXPECT_TRUE(std::filesystem::is_directory(PackageFolder()));
    EXPECT_TRUE(std::filesystem::is_empty(PackageFolder()));
    EXPECT_EQ(Startup.RegisteredName, "Selvane client");

    EXPECT_EQ(Startup.ConfigFileName, "Default.ini");
    EXPECT_TRUE(Startup.HasWindowTitle);
    EXPECT_EQ(Startup.WindowTitle, "Two Words");
    EXPECT_EQ(Startup.SessionId, "slvn");
    EXPECT_FALSE(AppSwitches.SingleTaskBarBtn);
    EXPECT_TRUE(AppSwitches.SlavePrintRaw);     // upper-cased before it is compared
    // InhibitSplashEffects=false therefore still leaves the effects off.
    EXPECT_FALSE(AppSwitches.SplashEffectsOn);  // "false" is not "False"

    // The whole list is compared, so a missing, additional or swapped form fails the test. When a
    // form is added to the start-up, its class name has to go in at the same place here.
    const std::vector<std::string> order = {
        "TIntroForm",     "TGUIform",        "TConfigureForm",     "TExitWarningForm",     "TLowLevelPWDform",
        "TDataEntryForm", "TFirstImageForm", "TSecondImageForm",   "TSetColorDetailsForm", "TContinueForm",
        "TBrowseForm",    "TSLForm",         "TIDandPasswordForm", "TgetNewPasswordForm"};
    std::vector<std::string> created;
    for (const auto& form : pf::Application().Forms())
        if (form) created.push_back(form->metaObject()->className());
    EXPECT_EQ(created, order);
    EXPECT_EQ(pf::Application().MainForm(), static_cast<QWidget*>(Forms.IntroForm));
    EXPECT_EQ(pf::Application().Title(), QStringLiteral("Selvane"));
}

TEST_F(StartupTest, StartValues)
{
    // The configuration holds an empty section only, so the values below are the ones the start-up
    // gives by itself.
    WriteGoodPackage();
    ASSERT_TRUE(StartupSteps(Start()));
    // Given at the start; the intro form's instance check clears it again until the host's reload.
    EXPECT_FALSE(AppSwitches.HideUnderscores);
    EXPECT_TRUE(StartValues.DrawBoxChars);
    EXPECT_TRUE(StartValues.DrawBoxCharsDefault);
    EXPECT_EQ(DELayout.DECharWidth, 9);
    EXPECT_EQ(Screen.ScreenCols, 80);
    EXPECT_EQ(DELayout.DERowHeight, 21);
    EXPECT_EQ(DELayout.DERowPadding, 21);
    EXPECT_EQ(SessionTimers.ReactionDelay, 50);
    EXPECT_EQ(SessionTimers.CurrReactionDelay, 50);
    EXPECT_EQ(IdleMachine.IdleInterval, 2000);
    EXPECT_EQ(SessionTimers.UnibolScrEndDelay, 500);
    EXPECT_EQ(TrimbelMenu.TrimbelMenuIndex, -2);
    EXPECT_EQ(LookupModel.LookupPanelAttr, 47);
    EXPECT_EQ(StartValues.LookupPanelHiliteAttr, 31);
    EXPECT_EQ(StartValues.PaintBlankChar, ' ');

    // All 256 codes are tried, which proves that the set holds the six frame characters and
    // nothing else.
    for (int c = 0; c < 256; ++c) {
        const bool frame = c == FrameTopLeft || c == FrameTopRight || c == FrameBottomLeft ||
                           c == FrameBottomRight || c == FrameVert || c == FrameHoriz;
        EXPECT_EQ(StartValues.BoxCharSet.Contains(static_cast<unsigned char>(c)), frame) << c;
    }
    struct Case
    {
        const pf::TPattern* pattern;
        std::string text;
        std::string match;  // empty: no match
    };
    const Case cases[] = {
        {&StartValues.NumberFieldPattern, "Qty  -1,234.50 each", "  -1,234.50"},
        {&StartValues.NumberFieldPattern, "Total 17", " 17"},
        {&StartValues.NumberFieldPattern, "none-here", ""},
        {&StartValues.NumberedItemPattern, " 12. Orders", "12."},
        {&StartValues.NumberedItemPattern, "+3.Exit", "+3."},
        {&StartValues.NumberedItemBlankPattern, "+3.Exit 4. Back", "4. "},
    };
    for (const Case& c : cases) {
        // Search moves this to the start of the match, counted from 1, and returns the length. For
        // "Total 17" it gives position 6 and length 3, so substr(5, 3) is " 17".
        int at = 1;
        const int n = c.pattern->Search(c.text, at);
        EXPECT_EQ(n > 0 ? c.text.substr(at - 1, n) : "", c.match) << c.pattern->Source() << " in " << c.text;
    }
}

// The intro form's designer button shows for the designer switch "blue" in admin mode only, as the main
// window's creation decides after the intro form exists.
TEST_F(StartupTest, TheDesignerButtonShowsOnTheIntroFormForBlueInAdminMode)
{
    struct Case
    {
        const char* Config;
        bool Shown;
    };
    // The second case lacks admin mode and the third has another designer value, so each drops one
    // of the two conditions.
    const Case cases[] = {
        {"[Application]\r\nDesigner=blue\r\n[Keys]\r\nAdmin=True\r\n", true},
        {"[Application]\r\nDesigner=blue\r\n", false},
        {"[Application]\r\nDesigner=True\r\n[Keys]\r\nAdmin=True\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Config);
        // Gives every case a fresh fixture. The framework's own SetUp and TearDown enclose the
        // loop, so the calls still pair up. The application folder keeps its files through this.
        TearDown();
        SetUp();
        std::filesystem::remove(AppPath("Default.ini"));  // the last case's unpacked configuration
        WriteGoodPackage(c.Config);
        ASSERT_TRUE(StartupSteps(Start()));
        ASSERT_NE(Forms.IntroForm, nullptr);
        // isVisible is false for a child of a hidden form, whatever the button's own setting.
        Forms.IntroForm->show();
        EXPECT_EQ(Forms.IntroForm->DesignerBtn->isVisible(), c.Shown);
    }
}

TEST_F(StartupTest, TheKeyMayComeFromTheEnvironment)
{
    // No key file is written, so the key can come from the environment alone. TearDown unsets the
    // variables again.
    WritePackage({{"Default.ini", ""}});
    qputenv("SELVANE_PACKAGE_KEY", QByteArray::fromStdString(Key));
    qputenv("SELVANE_PACKAGE_IV", QByteArray::fromStdString(IV));
    DialogRecorder dialogs;
    EXPECT_TRUE(StartupSteps(Start()));
    EXPECT_EQ(dialogs.Count(), 0);
}

TEST_F(StartupTest, AWrongKeyIsNeverShown)
{
    WritePackage({{"Default.ini", ""}});
    const std::string wrong = "not the package key";
    // The key file is well formed and its IV is right, so only the key is at fault.
    WriteAppFile("slvnConfig.key", KeyFileText(wrong, IV));
    DialogRecorder dialogs;
    EXPECT_FALSE(StartupSteps(Start()));
    // Wrongly deciphered data ends in an arbitrary byte, which may or may not pass as a pad count.
    // The number of boxes is therefore left open and only the last one is compared.
    ASSERT_GE(dialogs.Count(), 1);
    for (const pf::TDialogRequest& r : dialogs.Requests())
        EXPECT_EQ(r.text.indexOf(QString::fromStdString(wrong)), -1) << r.text.toStdString();
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Configuration file appears to be corrupt." + Tail);
}

TEST_F(StartupTest, TerminalFontsHaveAStandInWhenTheFontFileGivesNone)
{
    // No font file: nothing is registered, and the terminal fonts draw with the monospace stand-in.
    RegisterTerminalFonts();
    EXPECT_FALSE(Startup.TerminalFontsAdded);
    EXPECT_EQ(Startup.TerminalFontCount, 0);
    // QFontInfo tells the family really used for drawing, where QFont would only repeat the name
    // asked for.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("QL80"))).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("QL132"))).family(), QStringLiteral("DejaVu Sans Mono"));

    // A file that cannot be registered changes nothing, and says nothing.
    WriteAppFile("QL.fon", "MZ not a font");
    DialogRecorder dialogs;
    RegisterTerminalFonts();
    EXPECT_FALSE(Startup.TerminalFontsAdded);
    EXPECT_EQ(dialogs.Count(), 0);
}

TEST_F(StartupTest, AFontFileIsRegisteredWhenATerminalFontIsMissing)
{
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    // The font's path depends on the system, so the test is skipped where it is not installed.
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "no font file to register";
    std::filesystem::copy_file(font, AppPath("QL.fon"));
    RegisterTerminalFonts();
    // The copied font's family is not a terminal font's name, so the 80-column font still counts
    // as missing although one font was registered.
    EXPECT_FALSE(Startup.TerminalFont80Present);
    EXPECT_TRUE(Startup.TerminalFontsAdded);
    EXPECT_EQ(Startup.TerminalFontCount, 1);
}

}  // namespace
