// The toolbar and user menu files: what their lines say, the toolbar and menus built from them on the
// form, what each item and designed button sends to the host (bytes at the port double), and external
// programs.
#include "de_keys_test_support.h"

#include "hostcmd/host_messages.h"
#include "hostcmd/mq_host_buttons.h"
#include "dataentry/input/de_window_neighbours.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/input/user_menus.h"
#include "platform/ini/ini_file.h"
#include "platform/app/process.h"
#include "platform/fs/app_folder.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/screen_capture.h"
#include "support/dialog_recorder.h"
#include "support/recording_program.h"

#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <fstream>

namespace {

std::vector<std::string> Lines(std::initializer_list<const char*> lines)
{
    return std::vector<std::string>(lines.begin(), lines.end());
}

std::string NoPicture(const std::string&)
{
    return {};
}

class UserMenusTest : public KeysFixture
{
protected:
    void SetUp() override
    {
        KeysFixture::SetUp();
        ResetDEUserMenusForTests();
        SetKeyMap({"F1=112,14,<ESC>OP", "F4=115,14,<ESC>OS", "F6=117,14,<ESC>[17~", "F8=119,14,<ESC>[19~",
                   "F11=122,14,<ESC>[23~", "ShiftF4=115,6,<ESC>[s4", "ShiftF10=121,6,<ESC>[s10"});
        KeyMap.FunctionKeyTableBuilt = false;
    }
    void TearDown() override
    {
        ResetDEUserMenusForTests();
        KeysFixture::TearDown();
    }
    // The shown state of user toolbar button n.
    bool ButtonShown(int n) const
    {
        return DEUserMenus.ToolbarBtns[n] && form->ToolButtonVisible(DEUserMenus.ToolbarBtns[n]);
    }
    // The top-row action of the shown menu bar with that caption.
    static QAction* TopItem(const QString& caption)
    {
        QMenuBar* bar = DEShownMenuBar();
        if (!bar) return nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
    static QAction* ItemIn(QMenu* menu, const QString& caption)
    {
        if (!menu) return nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
    DialogRecorder boxes;
};

// ---- the file formats -----------------------------------------------------------------------------

TEST_F(UserMenusTest, ToolbarSectionsTakeTheirKeysAnywhereInTheLineInAnyCase)
{
    const auto sections = ParseToolbarLines(Lines({
        "comment before the first section",
        "[Button1]",
        "CAPTION=Save",
        "  hint=Save the record",
        "SEND=<F1>x<CR>",
        "nothing here ends the section",
        "[Button2] rest ignored",
        "enabled=true",
        "Caption=Two",
        "[Button3]",
        "ENABLED=yes",
        "[Button4]",
    }));
    ASSERT_EQ(sections.size(), 3u);  // the header on the last line makes no section
    EXPECT_FALSE(sections[0].Enabled);  // no ENABLED=: disabled
    EXPECT_EQ(sections[0].Caption, "Save");
    EXPECT_EQ(sections[0].Hint, "Save the record");
    EXPECT_EQ(sections[0].Send, "\x1bOPx\r");  // one function-key token and the key tokens
    EXPECT_TRUE(sections[1].Enabled);          // "true" in any case
    EXPECT_EQ(sections[1].Caption, "Two");
    EXPECT_FALSE(sections[2].Enabled);

    std::vector<std::string> thirteen;
    for (int i = 1; i <= 13; ++i) {
        thirteen.push_back("[Button" + std::to_string(i) + "]");
        thirteen.push_back("CAPTION=B" + std::to_string(i));
    }
    EXPECT_EQ(ParseToolbarLines(thirteen).size(), 12u);
}

TEST_F(UserMenusTest, MenuItemsHaveTheirLevelsCaptionsAndKeys)
{
    const auto items = ParseUserMenuLines(Lines({
                                              "[File]",
                                              "[^^Word]",
                                              "  send=abc",
                                              "[^^^^^^^^^^^^Deep]",
                                              "SEND=x ENABLED=no",
                                              "[Off]",
                                              "Enabled=false",
                                              "[On]",
                                              "ENABLED=",
                                              "[-]",
                                              "INTERNAL=<COPY>",
                                              "EXTERNAL=prog,a,b",
                                              "EMAIL=a@b.c",
                                              "WWW=example.org",
                                              "ignored line",
                                              "[Last]",
                                          }),
                                          NoPicture);
    ASSERT_EQ(items.size(), 6u);  // the header on the last line is no item
    EXPECT_EQ(items[0].Level, 1);
    EXPECT_EQ(items[0].Caption, "File");
    EXPECT_TRUE(items[0].Enabled);  // no ENABLED=
    EXPECT_EQ(items[1].Level, 3);
    EXPECT_EQ(items[1].Caption, "Word");
    EXPECT_EQ(items[1].SendStr, "abc");  // a key in lower case counts
    EXPECT_EQ(items[2].Level, 11);       // twelve carets count as ten
    EXPECT_EQ(items[2].Caption, "Deep");
    EXPECT_TRUE(items[2].SendStr.empty());  // a line with SEND= and ENABLED= is ENABLED=
    EXPECT_FALSE(items[2].Enabled);
    EXPECT_FALSE(items[3].Enabled);
    EXPECT_TRUE(items[4].Enabled);  // an empty value enables
    EXPECT_EQ(items[5].Caption, "-");
    EXPECT_EQ(items[5].InternalStr, "<COPY>");
    EXPECT_EQ(items[5].ExternalStr, "prog,a,b");
    EXPECT_EQ(items[5].EMailStr, "a@b.c");
    EXPECT_EQ(items[5].WWWStr, "example.org");

    std::vector<std::string> many;
    for (int i = 1; i <= 302; ++i)
        many.push_back("[I" + std::to_string(i) + "]");
    EXPECT_EQ(ParseUserMenuLines(many, NoPicture).size(), 300u);
}

TEST_F(UserMenusTest, MalformedLinesGiveOnlyWhatTheyHold)
{
    const std::string nul("SEND=a\0b", 8);
    const auto items = ParseUserMenuLines({"[", "]", "[]", "[^^^^]", nul, "SEND=", "[x", "ENABLED=T", "[]]", ""},
                                          NoPicture);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Level, 5);  // carets only: an empty caption
    EXPECT_EQ(items[0].Caption, "");
    EXPECT_EQ(items[0].SendStr, "");  // the later SEND= wins
    EXPECT_EQ(items[1].Caption, "]");
    EXPECT_TRUE(ParseToolbarLines({"[Button", "SEND=", std::string(100000, 'x')}).size() == 1);
    EXPECT_TRUE(ParseToolbarLines({}).empty());
    EXPECT_TRUE(UserMenuParents({}).size() == 1);
}

TEST_F(UserMenusTest, ParentsAreTheNearestEarlierSmallerLevelAndNoItemIsItsOwn)
{
    const auto levels = [](std::initializer_list<int> ls) {
        menuItemsInfoArrayType items;
        for (int l : ls) {
            menuItemInfoType item;
            item.Level = l;
            items.push_back(item);
        }
        return UserMenuParents(items);
    };
    // A level-2 item after a level-3 one goes under the level-1 item before them.
    EXPECT_EQ(levels({1, 2, 3, 2, 1, 2}), (std::vector<int>{0, 0, 1, 2, 1, 0, 5}));
    // A first item deeper than level 1 stands in the top row; deeper items with no smaller level before
    // them fall back to it.
    EXPECT_EQ(levels({3, 2, 4}), (std::vector<int>{0, 0, 1, 2}));
}

TEST_F(UserMenusTest, PicturesMustExistAndBeBitmaps)
{
    const std::string bmp = WriteAppFile("pics/one.bmp", "BM");
    WriteAppFile("pics/two.png", "PNG");
    const auto items = ParseUserMenuLines(Lines({"[A]", "BITMAP=pics\\one.bmp", "GLYPH=pics\\missing.bmp",
                                                 "[B]", "GLYPH=pics\\two.png", "[C]", "end"}),
                                          ResolveMenuPicture);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].BitMapStr, bmp);  // a later picture that is missing does not replace it
    EXPECT_TRUE(Logged("BitMapStrFile_not_found=pics\\missing.bmp"));
    EXPECT_TRUE(items[1].BitMapStr.empty());
}

TEST_F(UserMenusTest, AMissingMenuFileIsReportedAndChangesNothing)
{
    menuItemsInfoArrayType items(2);
    int count = 7;
    EXPECT_FALSE(main->readValidateMenuFile("nofile.mnu", items, count));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(items.size(), 2u);
    EXPECT_TRUE(Logged("File_not_found-\"" + pf::AppDir() + "\\nofile.mnu\""));
}

// ---- the toolbar ------------------------------------------------------------------------------------

TEST_F(UserMenusTest, TheToolbarFileMakesItsButtonsAndEachSendsItsKeys)
{
    WriteAppFile("tb.txt", "[Button1]\r\nENABLED=True\r\nCAPTION=Go\r\nHINT=Go on\r\nSEND=go<CR>\r\n"
                           "[Button2]\r\nCAPTION=Off\r\nSEND=off\r\n"
                           "[Button3]\r\nENABLED=TRUE\r\nCAPTION=F\r\nSEND=<F4>\r\n");
    DEupdateDEtoolbar("tb.txt");
    EXPECT_TRUE(Logged("updateDEtoolbar(tb.txt)"));
    ASSERT_TRUE(ButtonShown(1));
    EXPECT_EQ(DEUserMenus.ToolbarBtns[1]->text(), "Go");
    EXPECT_EQ(DEUserMenus.ToolbarBtns[1]->toolTip(), "Go on");
    EXPECT_EQ(DEUserMenus.ToolbarBtns[1]->property("Tag").toInt(), 1);
    EXPECT_TRUE(DEUserMenus.ToolbarBtns[1]->isEnabled());
    EXPECT_TRUE(ButtonShown(2));
    EXPECT_FALSE(DEUserMenus.ToolbarBtns[2]->isEnabled());  // visible but disabled
    EXPECT_TRUE(ButtonShown(3));
    EXPECT_FALSE(ButtonShown(4));
    EXPECT_TRUE(DEUserMenus.ToolbarBtns[1]->autoRaise());  // [Borders] flatToolbarBtns defaults to True

    DEUserMenus.ToolbarBtns[1]->click();
    EXPECT_EQ(Sent(), "go\r");
    EXPECT_TRUE(Logged("DEtoolbarBtnClick;Tag=1"));
    DEUserMenus.ToolbarBtns[3]->click();
    EXPECT_EQ(Sent(), "\x1bOS");

    // A second file with fewer sections hides the buttons it does not use.
    WriteAppFile("tb2.txt", "[Button1]\r\nCAPTION=Only\r\n");
    DEupdateDEtoolbar(AppPath("tb2.txt"));
    EXPECT_TRUE(ButtonShown(1));
    EXPECT_EQ(DEUserMenus.ToolbarBtns[1]->text(), "Only");
    EXPECT_FALSE(ButtonShown(2));
    EXPECT_FALSE(ButtonShown(3));

    // A missing file leaves the toolbar as it is.
    DEupdateDEtoolbar("missing.txt");
    EXPECT_TRUE(Logged("missing.txt-does not exist"));
    EXPECT_TRUE(ButtonShown(1));
}

TEST_F(UserMenusTest, DesignedButtonsSendTheirKeys)
{
    // The Kelmar family's buttons exist only on a form made with its switch on.
    Families.KelmarSwitch = true;
    auto kelmar = std::make_unique<TDataEntryForm>();
    kelmar->FormCreate();
    struct TCase
    {
        QToolButton* Button;
        std::string Expected;
    };
    const TCase cases[] = {
        {kelmar->cancelBtn, "\x1bOS"},         // F4 under the modifiers held (none)
        {kelmar->clearBtn, "\x1b[19~"},        // F8
        {kelmar->addBtn, "\x1b[17~"},          // F6 from the table
        {kelmar->abortBtn, "\x1bOS"},          // F4 from the table
        {kelmar->saveBtn, "\x1bOP"},           // no active field: F1 only
        {kelmar->mqUpdateBtn, "\x1bOP"},       // the protocol's Update saves too
        {kelmar->jumpBtn, "\x1b[23~"},         // F11
        {kelmar->notesBtn, "\x1b[s10"},        // Shift+F10
        {kelmar->journalStatusBtn, "\x1b[s4"}, // Shift+F4
        {kelmar->helpBtn, "\b"},               //
    };
    for (const TCase& c : cases) {
        ASSERT_NE(c.Button, nullptr);
        SCOPED_TRACE(c.Button->objectName().toStdString());
        SessionTimers.TargetEditField = 4;
        DEFieldFocus.PrevEditField = 3;
        c.Button->setEnabled(true);
        c.Button->click();
        EXPECT_EQ(Sent(), c.Expected);
        EXPECT_EQ(SessionTimers.TargetEditField, 0);
        EXPECT_EQ(DEFieldFocus.PrevEditField, 0);
    }
    kelmar->LookupBtn->setEnabled(true);
    kelmar->LookupBtn->click();
    EXPECT_EQ(Sent(), "");  // F12 has no mapping here
    kelmar.reset();
    Families.KelmarSwitch = false;
    form->mqBrowseBtn->setEnabled(true);
    form->mqBrowseBtn->click();  // Lookup sends only for the Kelmar family
    EXPECT_EQ(Sent(), "");
    IndexSearchBtnClick();
    EXPECT_EQ(Sent(), "\r");
}

TEST_F(UserMenusTest, SaveSendsAChangedActiveFieldFirst)
{
    QLineEdit* e = EditField(1, 5, 10, 6, "old");
    Enter(1, e);
    Screen.CursorCol = 10;
    e->setText("new");
    e->setModified(true);
    form->mqUpdateBtn->setEnabled(true);
    form->mqUpdateBtn->click();
    const std::string sent = Sent();
    EXPECT_NE(sent.find("new"), std::string::npos) << sent;
    EXPECT_EQ(sent.substr(sent.size() - 3), "\x1bOP");  // then F1
}

TEST_F(UserMenusTest, FamilyButtonsReportTheirTag)
{
    // The host's button 7 sends its one key, Enter, as a key message.
    mqBtns[7].ID = 1;
    mqBtns[7].numKeystrokes = 1;
    mqBtns[7].Keys[1] = 13;
    HostMessages.MQMsgRawMode = false;
    mqSystemBtnClick(7);
    EXPECT_TRUE(Logged("mqSystemBtnClick;Tag=7"));
    EXPECT_EQ(Sent(), std::string("\0\0\0\x05\0\0\0\0\0\0\0\0\0\0\0\x06\0\0\0\0\0\x01\0\0\0\x0d", 26));
    HostMessages.MQMsgRawMode = true;
    Families.PlavoSwitch = true;
    PlavoSystemBtnClick(4);
    EXPECT_TRUE(Logged("PlavosystemBtnClick;Tag=4"));
    EXPECT_EQ(Sent(), "\x1bOS");
    Families.PlavoSwitch = false;
}

// ---- the menus --------------------------------------------------------------------------------------

const char* kMenuFile = "[File]\r\n"
                        "SEND=top keys\r\n"
                        "[^Open]\r\n"
                        "SEND=open<CR>\r\n"
                        "[^-]\r\n"
                        "[^Closed]\r\n"
                        "ENABLED=F\r\n"
                        "SEND=closed\r\n"
                        "[^Copy]\r\n"
                        "INTERNAL=<COPY>\r\n"
                        "[Alone]\r\n"
                        "SEND=alone keys\r\n"
                        "[end]\r\n";

TEST_F(UserMenusTest, TheMainMenuComesFromTheFileWithLevelsSeparatorsAndEnabledState)
{
    WriteAppFile("de.mnu", kMenuFile);
    DEupdateDEmenu("de.mnu");
    EXPECT_TRUE(Logged("updateDEMenu(de.mnu)"));
    ASSERT_EQ(DEShownMenuBar(), DEUserMenus.UserDefinedMenu.data());
    QAction* file = TopItem("&File");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->menu(), nullptr);
    QMenu* sub = file->menu();
    ASSERT_EQ(sub->actions().size(), 4);
    EXPECT_EQ(sub->actions()[0]->text(), "&Open");  // the menu gives its own accelerators
    EXPECT_TRUE(sub->actions()[1]->isSeparator());
    EXPECT_FALSE(sub->actions()[2]->isEnabled());
    ASSERT_NE(TopItem("&Alone"), nullptr);

    // A top-row item sends nothing of its own; its opening enables the copy item only with a selection.
    DESelection.somethingIsSelected = 0;
    emit sub->aboutToShow();
    EXPECT_FALSE(sub->actions()[3]->isEnabled());
    DESelection.somethingIsSelected = 1;
    emit sub->aboutToShow();
    EXPECT_TRUE(sub->actions()[3]->isEnabled());
    TopItem("&Alone")->trigger();
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(Logged("UserDefinedDEmainMenuClick;Tag=6"));

    sub->actions()[0]->trigger();
    EXPECT_EQ(Sent(), "open\r");
    EXPECT_TRUE(Logged("UserDefinedDEmenuClick;Tag=2"));

    // A failed load keeps the menu; HIDE takes the bar away; DEFAULT shows the designed menu.
    DEupdateDEmenu("gone.mnu");
    EXPECT_EQ(DEShownMenuBar(), DEUserMenus.UserDefinedMenu.data());
    DEupdateDEmenu("hide");
    EXPECT_EQ(DEShownMenuBar(), nullptr);
    DEupdateDEmenu("Default");
    ASSERT_NE(DEShownMenuBar(), nullptr);
    EXPECT_EQ(DEShownMenuBar(), DEUserMenus.DefaultMenuBar.data());
    EXPECT_NE(TopItem("&File"), nullptr);
    // The user menu comes back rebuilt, its old objects freed.
    QPointer<QAction> old = file;
    DEupdateDEmenu("de.mnu");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_NE(TopItem("&File"), nullptr);
}

TEST_F(UserMenusTest, TheDisplayPanelsStandBelowTheMenuBarAndTheToolbarAsTheBarComesAndGoes)
{
    TmyPanel* p1 = DEForm.DEPanels[1];
    ASSERT_NE(p1, nullptr);
    DEupdateDEmenu("hide");
    QCoreApplication::processEvents();
    const int bare = p1->y();
    EXPECT_GT(bare, form->DockBar->geometry().bottom());

    // A user menu file puts a bar above the toolbar: the panels come down by its height.
    WriteAppFile("de.mnu", kMenuFile);
    DEupdateDEmenu("de.mnu");
    QCoreApplication::processEvents();
    const QWidget* bar = form->menuWidget();
    ASSERT_TRUE(bar && bar->isVisible());
    ASSERT_GT(bar->height(), 0);
    EXPECT_GT(form->DockBar->geometry().top(), bar->geometry().bottom() - 1);
    EXPECT_EQ(p1->y(), bare + bar->height());
    EXPECT_GT(p1->y(), form->DockBar->geometry().bottom());
    EXPECT_TRUE(Logged("DEMenuBarHeight=" + std::to_string(bar->height())));

    // Laid out again with the bar shown, the panels stay below it.
    const int shown = p1->y();
    DEForm.LastDEHeight = 0;
    form->SetHeight(form->height());
    EXPECT_EQ(p1->y(), shown);
    EXPECT_GT(p1->y(), form->DockBar->geometry().bottom());
    EXPECT_EQ(DEForm.DEPanel1Top, shown);

    // Taken away again, the panels go back up.
    DEupdateDEmenu("hide");
    QCoreApplication::processEvents();
    EXPECT_EQ(p1->y(), bare);
    EXPECT_EQ(DEForm.DEPanel1Top, bare);
}

TEST_F(UserMenusTest, TheFormPopupFromAFileSendsEvenFromItsTopRow)
{
    WriteAppFile("pop.mnu", kMenuFile);
    DEupdateDEformPopupMenu("pop.mnu");
    QMenu* popup = form->DEFormPopup;
    ASSERT_EQ(popup->actions().size(), 2);  // File (with its children) and Alone; nothing else
    EXPECT_EQ(popup->actions()[1]->text(), "&Alone");
    popup->actions()[1]->trigger();
    EXPECT_EQ(Sent(), "alone keys");
    EXPECT_TRUE(Logged("DEpopupMenuClick;Tag=6"));
    // An item with children only enables its clipboard children when it opens.
    emit popup->actions()[0]->menu()->aboutToShow();
    EXPECT_EQ(Sent(), "");
    popup->actions()[0]->menu()->actions()[0]->trigger();
    EXPECT_EQ(Sent(), "open\r");
}

// ---- one item carried out -----------------------------------------------------------------------

TEST_F(UserMenusTest, AnInternalFontsItemOpensTheEditorAndStillSendsItsKeys)
{
    AppSwitches.PasswordConfig = false;
    menuItemInfoType item;
    item.InternalStr = "<fonts>";
    item.SendStr = "keys";
    main->handleMenuChoice(item);
    // The colour-scheme command asks for the editor of the current mode.
    EXPECT_TRUE(Reached("TSetColorsFromAttributesForm.ShowModal"));
    EXPECT_EQ(Sent(), "keys");
    EXPECT_TRUE(Logged("handleMenuChoice"));

    // With the password switch on and no accepted password, the prompt comes first and the editor not.
    reached.clear();
    AppSwitches.PasswordConfig = true;
    main->handleMenuChoice(item);
    EXPECT_FALSE(Reached("TSetColorsFromAttributesForm.ShowModal"));
    EXPECT_EQ(Sent(), "keys");
    AppSwitches.PasswordConfig = false;
}

TEST_F(UserMenusTest, InternalCommandsSwitchesAndTheirStore)
{
    WriteConfig("[Application]\r\nPrintKey2000=False\r\n");
    menuItemInfoType item;
    item.InternalStr = "<PRINTKEY2000+>";
    item.SendStr = "not sent";
    main->handleMenuChoice(item);
    EXPECT_TRUE(MainWindowSettings.PrintKey2000);
    EXPECT_TRUE(MainWindowSettings.PrintScreenRequestOnly);
    EXPECT_EQ(ConfigIni().ReadString("Application", "PrintKey2000", ""), "True");
    EXPECT_EQ(ConfigIni().ReadString("Application", "PrintScreenRequestOnly", ""), "True");
    item.InternalStr = "<PRINTKEY2000->";
    main->handleMenuChoice(item);
    EXPECT_FALSE(MainWindowSettings.PrintKey2000);
    EXPECT_EQ(ConfigIni().ReadString("Application", "PrintKey2000", ""), "False");

    const bool before = Families.HideFieldNumbers;
    item.InternalStr = "<toggle-fieldnumbers>";
    main->handleMenuChoice(item);
    EXPECT_NE(Families.HideFieldNumbers, before);
    EXPECT_TRUE(Logged("HideFieldNumbersChanged"));
    EXPECT_EQ(ConfigIni().ReadString("Application", "HideFieldNumbers", ""),
              Families.HideFieldNumbers ? "True" : "False");
    item.InternalStr = "<PRINTWINDOW>";
    main->handleMenuChoice(item);
    EXPECT_TRUE(ScreenCapture.CapturePending);  // the window, not the whole screen
    EXPECT_FALSE(ScreenCapture.CaptureKeyMode);
    EXPECT_EQ(Sent(), "");  // an internal command sends nothing more
    Families.HideFieldNumbers = before;
}

// Receives the mail and web links the desktop is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const char* scheme : {"mailto", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~UrlCatcher() override
    {
        for (const char* scheme : {"mailto", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    std::vector<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

TEST_F(UserMenusTest, MailAndWebItemsOpenWithTheDesktopAndSendNothing)
{
    UrlCatcher desktop;
    menuItemInfoType item;
    item.EMailStr = "sales@example.org?cc=x@y.z";
    item.WWWStr = "not used";
    item.SendStr = "not sent";
    main->handleMenuChoice(item);
    item.EMailStr.clear();
    item.WWWStr = "www.example.org/a b";
    main->handleMenuChoice(item);
    ASSERT_EQ(desktop.urls.size(), 2u);
    EXPECT_EQ(desktop.urls[0].scheme(), "mailto");
    // The address is one recipient: its "?" cannot add a field.
    EXPECT_EQ(desktop.urls[0].toString(QUrl::FullyEncoded).toStdString(), "mailto:sales@example.org%3Fcc%3Dx@y.z");
    EXPECT_EQ(desktop.urls[1].toString(QUrl::FullyEncoded).toStdString(), "http://www.example.org/a%20b");
    EXPECT_EQ(Sent(), "");
}

TEST_F(UserMenusTest, AnExternalProgramStartsWithAnArgumentListInItsFolder)
{
    RecordingProgram program("tool", 0, pf::AppDir());
    menuItemInfoType item;
    item.ExternalStr = "$PATH/tool,one \"two words\" $(id);x,";
    item.FromInstallation = true;
    SessionSettings.GlobalPathFolder = pf::AppDir();
    main->handleMenuChoice(item);
    ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
    EXPECT_EQ(program.Arguments(), (std::vector<std::string>{"one", "two words", "$(id);x"}));
    EXPECT_TRUE(Logged("executeExternal$PATH/tool,"));
    EXPECT_EQ(boxes.Count(), 0);

    // A program name followed by two commas starts with no parameters and no folder.
    executeExternal(program.Path() + ",,");
    ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
    EXPECT_TRUE(program.Arguments().empty());
    SessionSettings.GlobalPathFolder.clear();
}

TEST_F(UserMenusTest, ExternalRunRequestsThatFailAreShown)
{
    struct TCase
    {
        std::string Spec;
        std::string Message;
    };
    const std::string missing = pf::AppDir() + "/nothere";
    const TCase cases[] = {
        {"prog", "Invalid tokenCount: 1"},
        {"a,b,c,d", "Invalid tokenCount: 4"},
        {missing + ",,", "File Not Found: " + missing},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Spec);
        DialogRecorder shown;
        executeExternal(c.Spec);
        ASSERT_EQ(shown.Count(), 1);
        EXPECT_EQ(shown.Requests()[0].text.toStdString(), c.Message);
    }
    EXPECT_TRUE(Logged("File_Execute_Failed" + missing + ",,"));
}

TEST_F(UserMenusTest, AMenuFromOutsideTheInstallationStartsNoProgram)
{
    QTemporaryDir elsewhere;
    RecordingProgram program("tool", 0, pf::AppDir());
    const std::string file = elsewhere.path().toStdString() + "/outside.mnu";
    {
        std::ofstream out(file);
        out << "[Run]\nEXTERNAL=" << program.Path() << ",x,\n[end]\n";
    }
    menuItemsInfoArrayType items;
    int count = 0;
    ASSERT_TRUE(main->readValidateMenuFile(file, items, count));
    ASSERT_EQ(count, 1);
    EXPECT_FALSE(items[0].FromInstallation);
    main->handleMenuChoice(items[0]);
    pf::WaitForStartedPrograms(2000);
    EXPECT_FALSE(program.Ran());
    EXPECT_TRUE(Logged("Refused_EXTERNAL_NotAnInstallationFile="));

    // The same menu inside the installation runs it.
    WriteAppFile("inside.mnu", "[Run]\nEXTERNAL=" + program.Path() + ",x,\n[end]\n");
    ASSERT_TRUE(main->readValidateMenuFile("inside.mnu", items, count));
    EXPECT_TRUE(items[0].FromInstallation);
    main->handleMenuChoice(items[0]);
    ASSERT_TRUE(pf::WaitForStartedPrograms(5000));
    EXPECT_EQ(program.Arguments(), (std::vector<std::string>{"x"}));
}

}  // namespace

#include "user_menus_test.moc"
