// The window, page and menu command packets: what each records for the idle step, and the windows that
// it then opens, offscreen.
#include "command_packet_fixture.h"

#include "hostcmd/first_image_form.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/progress_form.h"
#include "hostcmd/window_commands.h"
#include "platform/app/timer.h"
#include "navigation/nav_handoff_services.h"
#include "platform/fs/app_folder.h"
#include "services/records/logon_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/update_curr_screen.h"

#include <QLabel>
#include <QProgressBar>

#include <string>
#include <vector>

namespace {

// Adds to the packet fixture a configured session and an application that counts as active, so the
// tests can go straight to Command. Command records the request and IdleStep carries out what was
// left pending.
class WindowCommandsTest : public CommandPacketsTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because Configure works on what it sets up.
        CommandPacketsTest::SetUp();
        Configure("");
        pf::Application().SetActiveForTests(1);
    }
    void TearDown() override
    {
        // Undone before the base teardown, in the reverse order of SetUp, so that the forced state
        // does not reach later tests.
        pf::Application().SetActiveForTests(-1);
        CommandPacketsTest::TearDown();
    }
};

TEST_F(WindowCommandsTest, AHostDialogIsShownAndAnswered)
{
    // Twelve fields: the word, the dialog type, nine button flags and the message. Type 4 is a
    // confirmation, and the first two flags ask for Yes and No.
    Command("DLG,4,1,1,0,0,0,0,0,0,0,Save & exit?");
    ASSERT_TRUE(LatePending.ShowDLGpending);
    EXPECT_TRUE(Logged("DLG-found"));
    // Removes anything sent so far, so that Sent() shows only the answer to the dialog.
    port->Sent.clear();
    // The packet has only set ShowDLGpending; the dialog opens, is answered and sends its reply
    // inside this call.
    main->IdleStep();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Save & exit?");
    EXPECT_EQ(dialogs.Last().type, pf::TMsgDlgType::Confirmation);
    EXPECT_EQ(dialogs.Last().buttons, pf::mbYes | pf::mbNo);
    // Enter presses Yes.
    EXPECT_EQ(Sent(), "\xeeYes\xef");
    EXPECT_FALSE(LatePending.ShowDLGpending);

    struct Case
    {
        std::string Text;
        pf::TMsgDlgButtons Buttons;
        int Pressed;
        std::string Message;
        std::string Answer;
    };
    // Flags three and four are OK and Cancel, and six to nine are Abort, Retry, Ignore and All.
    // The word decides the form of the reply: DLG sends the button's name between \xee and \xef,
    // DLG2 a number in the same frame (4 for Cancel here), and DLG3 just a CR. "\xee" and "4" are
    // separate literals because a hex escape would otherwise take in the 4.
    const std::vector<Case> cases = {
        {"DLG2,3,0,0,1,1,0,0,0,0,0,Go on?", pf::mbOK | pf::mbCancel, pf::mrCancel, "Go on?", "\xee" "4\xef"},
        {"DLG3,1,0,0,1,0,0,0,0,0,0,Done", pf::mbOK, pf::mrOk, "Done", "\r"},
        // Fourteen fields: the message is the rest, commas included; the fifth flag adds no button.
        {"DLG,2,0,0,0,0,1,1,1,1,1,a,b,c", pf::mbAbort | pf::mbRetry | pf::mbIgnore | pf::mbAll, pf::mrRetry,
         "a,b,c", "\xeeRetry\xef"},
    };
    for (const Case& c : cases) {
        Command(c.Text);
        port->Sent.clear();
        // Queued before the idle step, because the dialog is answered within that call and the
        // test cannot step in while it is open.
        dialogs.QueueAnswer(c.Pressed);
        main->IdleStep();
        EXPECT_EQ(dialogs.Last().text.toStdString(), c.Message) << c.Text;
        EXPECT_EQ(dialogs.Last().buttons, c.Buttons) << c.Text;
        EXPECT_EQ(Sent(), c.Answer) << c.Text;
    }
    const int shown = dialogs.Count();
    // Without a message there are eleven fields, one too few. The next packet has the right count
    // but a type that is not a number, and is logged under another tag.
    Command("DLG,4,1,1,0,0,0,0,0,0,0");
    EXPECT_FALSE(LatePending.ShowDLGpending);
    EXPECT_TRUE(Logged("Bad_DLGmsg1-DLG,4,1,1,0,0,0,0,0,0,0"));
    Command("DLG,x,1,1,0,0,0,0,0,0,0,m");
    EXPECT_FALSE(LatePending.ShowDLGpending);
    EXPECT_TRUE(Logged("Bad_DLGmsg2-DLG,x"));
    // An idle step after the two refused packets must open nothing, so the number of dialogs stays
    // the same.
    main->IdleStep();
    EXPECT_EQ(dialogs.Count(), shown);
}

TEST_F(WindowCommandsTest, ImageWindowRequests)
{
    Command("D,10,20,a.bmp");
    // References into the global records, so the checks further down see what later commands
    // write.
    const TImageWindowRequest& one = WindowCommands.Images[1];
    const TImageWindowRequest& two = WindowCommands.Images[2];
    EXPECT_EQ(one.Top, 10);
    EXPECT_EQ(one.Left, 20);
    EXPECT_FALSE(one.FixedSize);
    EXPECT_EQ(one.PictureFile, "a.bmp");
    EXPECT_TRUE(LatePending.FirstImagePending);
    EXPECT_FALSE(LatePending.SecondImagePending);
    EXPECT_TRUE(LatePending.FirstImageToFront && LatePending.SecondImageToFront);

    // Clears the flags but not the image records, so what follows can tell a new request from a
    // value that was kept.
    LatePending = TLatePendingFlags{};
    // The short form of DF has top, left, width, height and file; this long one adds the same five
    // for the second window. Each number is taken by itself: "x" leaves Top at 10 while Left
    // becomes 5. The last field is empty, so the second window has its numbers stored but no
    // picture to show.
    Command("DF,x,5,300,200,b.jpg,1,2,3,4,");
    EXPECT_EQ(one.Top, 10) << "not a number: the old value stays";
    EXPECT_EQ(one.Left, 5);
    EXPECT_TRUE(one.FixedSize);
    EXPECT_EQ(one.Width, 300);
    EXPECT_EQ(one.Height, 200);
    EXPECT_EQ(one.PictureFile, "b.jpg");
    EXPECT_EQ(two.Top, 1);
    EXPECT_EQ(two.Height, 4);
    EXPECT_TRUE(LatePending.FirstImagePending);
    EXPECT_FALSE(LatePending.SecondImagePending);
    EXPECT_TRUE(Logged("Invalid Image 2 Display Request: DF,x,5,300,200,b.jpg,1,2,3,4,"));

    // A wrong count only brings the windows to the front.
    LatePending = TLatePendingFlags{};
    // Five fields where D takes four: the stored request stays as it was, and b.jpg is still the
    // picture.
    Command("D,1,2,3,4");
    EXPECT_FALSE(LatePending.FirstImagePending);
    EXPECT_TRUE(LatePending.FirstImageToFront && LatePending.SecondImageToFront);
    EXPECT_EQ(one.PictureFile, "b.jpg");

    // X closes the first window, which is built, and asks for the second.
    auto* first = new TFirstImageForm();
    // Makes the form known to the application, which is where the X command looks for it. The test
    // still owns the form and deletes it at the end.
    pf::Application().AdoptForm(first);
    first->show();
    Command("X,1,2");
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(Reached("TSecondImageForm.Close"));
    delete first;
}

TEST_F(WindowCommandsTest, WithoutTheGUIThePageAndImageCommandsDoNothing)
{
    Configure("[Connection]\r\nNoGUI=True\r\n");
    // Runs after Configure because NoGUI has to be in the ini text before the settings are loaded.
    main->LoadScreenTriggerSettings();
    Command("D,10,20,a.bmp");
    Command("DF,1,2,3,4,a.bmp");
    Command("E,page.htm,1,2,3,4");
    // The page exists, so if nothing is pending below, the cause is NoGUI and not a missing file.
    WriteAppFile("menus/main.htm", "<html></html>");
    Command("M," + AppPath("menus/main.htm"));
    Command("MT,t," + AppPath("menus/main.htm"));
    EXPECT_FALSE(DataArrival.HTMLmenuPending);
    EXPECT_FALSE(HostMessages.HTMLtargetedFilePending);
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_FALSE(LatePending.FirstImagePending);
    // Even a malformed D raises this flag when there is a GUI, so finding it clear shows that the
    // command stopped before any of its effects.
    EXPECT_FALSE(LatePending.FirstImageToFront);
    EXPECT_FALSE(LatePending.ShowEmbeddedHTMLPending);
    EXPECT_EQ(WindowCommands.Images[1].PictureFile, "");
}

TEST_F(WindowCommandsTest, TheEmbeddedPage)
{
    // The folder has no closing backslash; one is put between it and the page name.
    Configure("[Folders]\r\nEmbeddedHTMLFolder=<APPDIR>\\pages\r\n");
    Command("E,page.htm,3,4,40,10");
    EXPECT_TRUE(LatePending.ShowEmbeddedHTMLPending);
    EXPECT_TRUE(WindowCommands.EmbeddedHTMLShowing);
    EXPECT_EQ(LatePending.EmbeddedHTML.FileName, pf::AppDir() + "\\pages\\page.htm");
    EXPECT_EQ(LatePending.EmbeddedHTML.TopRow, 3);
    EXPECT_EQ(LatePending.EmbeddedHTML.LeftCol, 4);
    EXPECT_EQ(LatePending.EmbeddedHTML.Width, 40);
    EXPECT_EQ(LatePending.EmbeddedHTML.Height, 10);
    EXPECT_TRUE(Logged("ShowEmbeddedHTMLPending=True"));
    // Hiding is a request of its own for the idle step, while EmbeddedHTMLShowing changes at once,
    // ahead of the window.
    Command("EX");
    EXPECT_TRUE(LatePending.HideEmbeddedHTMLPending);
    EXPECT_FALSE(WindowCommands.EmbeddedHTMLShowing);
    EXPECT_TRUE(Logged("HideEmbeddedHTMLPending:=True"));

    LatePending = TLatePendingFlags{};
    // With no folder configured, the name is passed on exactly as the host sent it.
    Configure("");
    Command("E,page.htm,3,4,40,10");
    EXPECT_EQ(LatePending.EmbeddedHTML.FileName, "page.htm");
    LatePending = TLatePendingFlags{};
    // Five fields instead of six fail the count check, logged as cmd2; the later packet has six
    // but ends in "y", which fails the number check, logged as cmd1. Neither leaves a page
    // pending.
    Command("E,page.htm,3,4,40");
    EXPECT_FALSE(LatePending.ShowEmbeddedHTMLPending);
    EXPECT_TRUE(Logged("Bad_eHTML_cmd2-E,page.htm,3,4,40"));
    Command("E,page.htm,3,4,40,y");
    EXPECT_FALSE(LatePending.ShowEmbeddedHTMLPending);
    EXPECT_TRUE(Logged("Bad_eHTML_cmd1-E,page.htm,3,4,40,y"));
}

TEST_F(WindowCommandsTest, TheProgressWindowAndTheSubWindowHold)
{
    // PW starts the sub-window timer, so the session timers have to exist before the command
    // arrives.
    CreateSessionTimers(*main);
    Command("PW,1");
    EXPECT_TRUE(CurrScreenRefresh.SubWindowArriving);
    ASSERT_TRUE(SessionTimers.SubWindowTimer);
    EXPECT_TRUE(SessionTimers.SubWindowTimer->Enabled());
    EXPECT_EQ(SessionTimers.SubWindowTimer->Interval(), 4000);
    // Calls the timer's handler directly instead of waiting out the 4000 ms. It ends the hold, so
    // the screen is not held for good if the sub-window never comes.
    main->SubWindowTimerTimer();
    EXPECT_FALSE(CurrScreenRefresh.SubWindowArriving);
    Command("PW");
    EXPECT_TRUE(Logged("Bad_PWmsg2-PW"));

    // Hiding a window that does not exist does nothing.
    Command("PBH,1");
    EXPECT_FALSE(ProgressFormExists());
    // The first PBS creates the form and shows it; unlike the dialogs, this needs no idle step.
    Command("PBS,1,40,Copying files");
    auto* form = pf::Application().FindForm<TProgBar1Form>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ProgBar->value(), 40);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Copying files"));
    Command("PBS,1,75,Almost");
    // The same pointer as before: a later PBS updates the existing window and does not open a
    // second one.
    EXPECT_EQ(pf::Application().FindForm<TProgBar1Form>(), form);
    EXPECT_EQ(form->ProgBar->value(), 75);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Almost"));
    // Only window number 1 is accepted. The number is checked before anything is hidden, so the
    // form stays visible.
    Command("PBH,3");
    EXPECT_TRUE(Logged("Bad_PBHmsg0-PBH,3"));
    EXPECT_TRUE(form->isVisible());
    Command("PBH,1");
    EXPECT_FALSE(form->isVisible());
    // PBS logs its errors under the PBH tag as well: msg0 for the window number, msg2 for the
    // field count and msg1 for a position that is not a number.
    Command("PBS,2,1,x");
    EXPECT_TRUE(Logged("Bad_PBHmsg0-PBS,2,1,x"));
    Command("PBS,1,x");
    EXPECT_TRUE(Logged("Bad_PBHmsg2-PBS,1,x"));
    Command("PBS,1,x,y");
    EXPECT_TRUE(Logged("Bad_PBHmsg1-PBS,1,x,y"));
    // The form was hidden above, and none of the three refused PBS packets may bring it back.
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowCommandsTest, ToolbarMenuAndTemplateFiles)
{
    Command("TB, 2 ,<APPDIR>\\tb.ini");
    EXPECT_TRUE(Pending.ToolbarChangePending);
    // The target is stored with its spaces, while <APPDIR> in the file name is already replaced.
    // Whoever reads the target has to allow for the spaces.
    EXPECT_EQ(Pending.ToolbarChangeTarget, " 2 ");
    EXPECT_EQ(Pending.ToolbarChangeFile, pf::AppDir() + "\\tb.ini");
    Command("WM,1,menu.ini");
    EXPECT_TRUE(Pending.MenuChangePending);
    EXPECT_EQ(Pending.MenuChangeTarget, "1");
    EXPECT_EQ(Pending.MenuChangeFile, "menu.ini");
    Command("MTS,3");
    EXPECT_TRUE(Pending.menuTemplateChangePending);
    EXPECT_EQ(Pending.menuTemplateNumber, "3");

    struct Case
    {
        std::string Text;
        bool DE, Browse;
    };
    // 0 selects the data entry menu, 1 the browse menu and 2 both; 3 selects neither and is
    // logged. Spaces around the number do not matter here.
    const std::vector<Case> cases = {
        {"PM,0,<APPDIR>\\p.txt", true, false},
        {"PM, 1,<APPDIR>\\p.txt", false, true},
        {"PM,2 ,<APPDIR>\\p.txt", true, true},
        {"PM,3,<APPDIR>\\p.txt", false, false},
    };
    for (const Case& c : cases) {
        // Start each row with clear flags, or the menu chosen by the row before would still count
        // as pending.
        Pending = TPendingFlags{};
        Command(c.Text);
        EXPECT_EQ(Pending.DEPopupMenuChangePending, c.DE) << c.Text;
        EXPECT_EQ(Pending.BrowsePopupMenuChangePending, c.Browse) << c.Text;
        EXPECT_EQ(Pending.DEPopupMenuFile, c.DE ? pf::AppDir() + "\\p.txt" : "") << c.Text;
        EXPECT_EQ(Pending.BrowsePopupMenuFile, c.Browse ? pf::AppDir() + "\\p.txt" : "") << c.Text;
    }
    EXPECT_TRUE(Logged("Bad_PMmsg3-PM,3"));
    Pending = TPendingFlags{};
    // Each of these is one field short. They run together after one reset, so a single check shows
    // that none of them left a request behind.
    for (const char* bad : {"TB,1", "WM,1", "PM,1", "MTS"}) Command(bad);
    EXPECT_FALSE(Pending.ToolbarChangePending || Pending.MenuChangePending || Pending.DEPopupMenuChangePending ||
                 Pending.BrowsePopupMenuChangePending || Pending.menuTemplateChangePending);
    for (const char* tag : {"Bad_TBmsg2-TB,1", "Bad_MENUmsg2-WM,1", "Bad_PMmsg2-PM,1", "Bad_MTSmsg2-MTS"})
        EXPECT_TRUE(Logged(tag)) << tag;
}

TEST_F(WindowCommandsTest, AnHTMLMenuPage)
{
    WriteAppFile("menus/main.htm", "<html><body>menu</body></html>");
    // No closing backslash here, while the template test below sets the folder with one; both must
    // give a path with a single backslash.
    LogOn.HTMLmenuFolder = pf::AppDir() + "\\menus";
    Command("M,main.htm");
    const std::string page = pf::AppDir() + "\\menus\\main.htm";
    EXPECT_TRUE(DataArrival.HTMLmenuPending);
    EXPECT_TRUE(DataArrival.BrowseFormInUse);
    EXPECT_EQ(MenuPages.HTMLmenuFile, page);
    EXPECT_EQ(WindowCommands.LastHTMLmenuPage, page);
    EXPECT_TRUE(WindowCommands.HTMLMenuShowing);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);
    EXPECT_EQ(MenuPages.PendingHistoryNdx, -1);
    EXPECT_TRUE(Reached("TBrowseForm.FrameViewer.fvOptions"));
    // The idle step hands the page to the menu browser.
    reached.clear();
    main->IdleStep();
    EXPECT_FALSE(DataArrival.HTMLmenuPending);
    EXPECT_TRUE(Reached("TBrowseForm.LoadFile"));

    // SHOW while a page is pending changes nothing but the flag.
    DataArrival.HTMLmenuPending = true;
    Command("m,show");
    EXPECT_TRUE(Logged("HTMLmenuPending-ignore-SHOW"));
    EXPECT_FALSE(Reached("TBrowseForm.HistoryNdxToLoad"));
    // Otherwise the last page comes back from the browser's history.
    DataArrival.HTMLmenuPending = false;
    Command("M,SHOW");
    EXPECT_TRUE(Reached("TBrowseForm.HistoryNdxToLoad"));
    EXPECT_TRUE(DataArrival.HTMLmenuPending);
    EXPECT_EQ(MenuPages.HTMLmenuFile, page);

    // GOBACK: the browser steps back and comes forward; the main window is hidden.
    main->show();
    reached.clear();
    Command("M,GoBack");
    EXPECT_TRUE(Reached("TBrowseForm.FrameViewer.GoBack"));
    EXPECT_TRUE(Reached("TBrowseForm.Show"));
    EXPECT_EQ(IdleMachine.ReturnForm, 1);
    EXPECT_FALSE(main->isVisible());
    Command("M,GOBACK");
    // Each GOBACK adds one to ReturnForm, so two in a row give 2.
    EXPECT_EQ(IdleMachine.ReturnForm, 2);

    // A missing page leaves the browser as it was.
    DataArrival.HTMLmenuPending = false;
    reached.clear();
    Command("M,<APPDIR>\\menus\\nosuch.htm");
    EXPECT_FALSE(DataArrival.HTMLmenuPending);
    // It was set by the first page; a page that cannot be found clears it again, so the browser
    // does not count as in use for nothing.
    EXPECT_FALSE(DataArrival.BrowseFormInUse);
    EXPECT_TRUE(Logged("1Invalid_HTML_menu_File_not_found"));
    // The last good page is kept, so a later M,SHOW can still return to it.
    EXPECT_EQ(WindowCommands.LastHTMLmenuPage, page);
    EXPECT_TRUE(reached.empty());
    Command("M,a,b");
    EXPECT_TRUE(Logged("Invalid_token_count:_M,a,b"));
    // M reports its errors only in the log. MT, tested next, also puts them in front of the user.
    EXPECT_EQ(dialogs.Count(), 0);
}

TEST_F(WindowCommandsTest, AnHTMLMenuPageWithATemplate)
{
    WriteAppFile("menus/frame.htm", "<html></html>");
    LogOn.HTMLmenuFolder = pf::AppDir() + "\\menus\\";
    // The template name is stored as written. No sub.tpl was created, so the request goes through
    // without the template having to exist; only the page is looked for.
    Command("MT,sub.tpl,frame.htm");
    EXPECT_EQ(WindowCommands.HTMLmenuTemplate, "sub.tpl");
    EXPECT_EQ(MenuPages.HTMLmenuFile, pf::AppDir() + "\\menus\\frame.htm");
    EXPECT_TRUE(HostMessages.HTMLtargetedFilePending);
    EXPECT_TRUE(DataArrival.HTMLmenuPending);
    EXPECT_TRUE(DataArrival.BrowseFormInUse);
    EXPECT_TRUE(WindowCommands.HTMLMenuFileShowing);
    EXPECT_EQ(dialogs.Count(), 0);

    // The flags set by the good request are still up, so this also shows that a missing page takes
    // them back.
    Command("MT,sub.tpl,gone.htm");
    EXPECT_FALSE(HostMessages.HTMLtargetedFilePending);
    EXPECT_FALSE(DataArrival.HTMLmenuPending);
    EXPECT_FALSE(DataArrival.BrowseFormInUse);
    EXPECT_TRUE(Logged("2Invalid_HTML_menu_File_not_found"));
    // The message appears while the command is handled, with no idle step in between, and shows
    // the full path that was tried.
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Invalid HTML Menu Request: MT,sub.tpl,gone.htm\r"
                                                 "Menu File Not Found: " + pf::AppDir() + "\\menus\\gone.htm");
    // Two fields are too few to name a page, so the message has no second line about a file.
    Command("MT,x");
    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Invalid HTML Menu Request: MT,x");
}

}  // namespace
