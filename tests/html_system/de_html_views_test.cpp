// The data-entry form's HTML views over the real engine: the background and header views placed over the
// screen panel for 80 and 132 columns, the list-form sub-window built from tunnel text and what the host
// receives from its links and its submit, the Pelk log-in page in the background view.
#include "dataentry/de_views_form.h"
#include "engine_calls.h"
#include "navigation/html_link_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_html_views.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_page_sounds.h"
#include "dataentry/build/de_panel.h"
#include "dataentry/input/de_buttons.h"
#include "platform/app/timer.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/html/html_view.h"
#include "services/app_type.h"
#include "services/controls/gradient_panel.h"
#include "services/key_map.h"
#include "services/paths.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "support/dialog_recorder.h"
#include "support/screen_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

using namespace engine_calls;
using namespace html_link_test;

// Records what the page sounds ask of the player.
struct TPlayer : pf::TSoundPlayer
{
    // Points at a vector owned by the test, because the player itself is handed over to the page
    // sounds. It starts out null, so a test must set it before the first sound, and the vector
    // must outlive the player.
    std::vector<std::string>* Calls = nullptr;
    bool Play(const std::string& path) override
    {
        // Nothing is really played, so the end of a sound is never reported from here. A test that
        // wants the next repeat calls OnFinished itself.
        Calls->push_back("play " + path);
        return true;
    }
    void Close() override { Calls->push_back("close"); }
};

// Gives each test a shown data-entry form on top of the link fixture's host. Tests fill the host
// screen, the family flags or files in the run folder, trigger the form's own functions, and then
// read back widget geometry, the page through script, the log and the text sent to the host.
class DEHtmlViewsTest : public HtmlLinkHostFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so the form lives entirely inside
        // the surroundings the base provides.
        HtmlLinkHostFixture::SetUp();
        form = NewFormForHtmlViews();
        form->show();
    }
    void TearDown() override
    {
        // The form goes before the global form state is reset, the reverse of the order in which
        // SetUp builds things.
        form.reset();
        ResetDEFormForTests();
        HtmlLinkHostFixture::TearDown();
    }
    // The views are looked up through the global accessor on each call instead of being kept in
    // the fixture. A test that replaces the form must therefore call this after the replacement,
    // as the Jovik test does.
    TDEHtmlViews& Views()
    {
        TDEHtmlViews* v = DEHtmlViews();
        EXPECT_NE(v, nullptr);
        return *v;
    }
    // The rectangle is in the panel's own coordinates, which is why it starts at 0,0 wherever the
    // panel sits on the form. A child view that covers its panel has exactly this geometry.
    static QRect Fill(QWidget* panel) { return QRect(0, 0, panel->width(), panel->height()); }

    std::unique_ptr<TDataEntryForm> form;
};

TEST_F(DEHtmlViewsTest, BackgroundAndHeaderViewsCoverThePanelFor80And132Columns)
{
    TmyPanel* p1 = DEForm.DEPanels[1];
    ASSERT_NE(p1, nullptr);
    // An origin other than 0,0 makes the later checks tell panel coordinates from form
    // coordinates: the views must sit at 0,0 inside a panel that is itself at 12,30.
    p1->setGeometry(12, 30, 748, 488);
    WriteAppFile("runfiles/menu.htm",
                 "<html><body><a href=\"SEND=1\">one</a><p id=\"inc\"><!--#include file=\"part.htm\"--></p>"
                 "</body></html>");
    WriteAppFile("html/part.htm", "from the include");
    Folders.HTMLFolder = pf::AppDir() + "\\html\\";
    WriteAppFile("runfiles/header.htm", "<html><body>Header</body></html>");
    Families.HTMLheaderForDEActive = true;
    FamilySettings.HTMLheaderForDEFile = "header.htm";
    FamilySettings.HTMLheaderForDEHeight = 40;

    TDEHtmlViews& v = Views();
    // Loads starts listening before it runs the action and checks the success flag of the first
    // LoadFinished, so a page that ends in a failed load fails here and not at some later check.
    ASSERT_TRUE(Loads(v.BackgroundHTMLViewer, [&] { DEShowMenuInDEformFile(RunFiles() + "menu.htm"); }));
    ASSERT_TRUE(Loads(v.TopViewer, [] { DECheckTopViewer(); }));
    // The setting held the bare name header.htm. Showing the header replaces it with the full path
    // in the run-files folder, so code that reads the setting afterwards sees a path.
    EXPECT_EQ(FamilySettings.HTMLheaderForDEFile, RunFiles() + "header.htm");
    EXPECT_EQ(v.BackgroundHTMLViewer->parentWidget(), p1);
    EXPECT_EQ(v.TopViewer->parentWidget(), p1);
    EXPECT_TRUE(v.BackgroundMenu1->isChecked());
    EXPECT_TRUE(v.BackgroundHTMLViewer->isVisible());
    EXPECT_TRUE(v.TopViewer->isVisible());
    EXPECT_EQ(v.BackgroundHTMLViewer->geometry(), QRect(0, 0, 748, 488));
    // The header view spans the panel's width but only the configured 40 pixels of height, while
    // the background view keeps the full 488 beneath it.
    EXPECT_EQ(v.TopViewer->geometry(), QRect(0, 0, 748, 40));
    // The background view's page has its include commands expanded from the HTML folder.
    EXPECT_EQ(Js(v.BackgroundHTMLViewer, "document.getElementById('inc').textContent").toString(),
              QStringLiteral("from the include"));

    // Switching to 132 columns widens the panel from 748 to 792. Both views must follow the new
    // width without being loaded again, and the header keeps its height of 40.
    form->Mode132Char();
    ASSERT_EQ(p1->width(), 792);
    EXPECT_EQ(v.BackgroundHTMLViewer->geometry(), Fill(p1));
    EXPECT_EQ(v.TopViewer->geometry(), QRect(0, 0, 792, 40));

    // Going back must restore the exact rectangle set at the start of the test, position included,
    // and not merely the width.
    form->Mode80Char();
    EXPECT_EQ(p1->geometry(), QRect(12, 30, 748, 488));
    EXPECT_EQ(v.BackgroundHTMLViewer->geometry(), QRect(0, 0, 748, 488));
    EXPECT_EQ(v.TopViewer->geometry(), QRect(0, 0, 748, 40));

    // The menu item hides and shows the view without loading the page again.
    v.BackgroundMenu1->trigger();
    EXPECT_FALSE(v.BackgroundHTMLViewer->isVisible());
    v.BackgroundMenu1->trigger();
    EXPECT_TRUE(v.BackgroundHTMLViewer->isVisible());
    // Called directly, the handler flips the check mark itself as well as the view. With the item
    // checked by the second trigger above, the first call clears it and the next one sets it
    // again.
    DEBackgroundMenu1Click();
    EXPECT_FALSE(v.BackgroundMenu1->isChecked());
    EXPECT_FALSE(v.BackgroundHTMLViewer->isVisible());
    DEBackgroundMenu1Click();
    EXPECT_TRUE(v.BackgroundMenu1->isChecked());
    EXPECT_TRUE(v.BackgroundHTMLViewer->isVisible());
    // Read straight after the view is shown again: a reload started by the menu item would still
    // be under way at this point.
    EXPECT_FALSE(v.BackgroundHTMLViewer->Loading());
}

TEST_F(DEHtmlViewsTest, ThePagesTheBackgroundViewFollowsAndItsFramesHaveTheirIncludesExpanded)
{
    WriteAppFile("html/part.htm", "from the include");
    Folders.HTMLFolder = pf::AppDir() + "\\html\\";
    WriteAppFile("runfiles/menu.htm",
                 "<html><body><a id=\"next\" href=\"next.htm\">next</a>"
                 "<iframe name=\"side\" src=\"side.htm\"></iframe></body></html>");
    WriteAppFile("runfiles/side.htm", "<html><body><p id=\"inc\"><!--#include file=\"part.htm\"--></p></body></html>");
    WriteAppFile("runfiles/next.htm",
                 "<html><head><title>Next</title></head><body><p id=\"inc\"><!--#include file=\"part.htm\"--></p>"
                 "</body></html>");

    TDEHtmlViews& v = Views();
    // Nothing on this outer page has an include command. The commands are in the frame's page and
    // in the page its link leads to, so only expansion beyond the first load can make the checks
    // below pass.
    ASSERT_TRUE(Loads(v.BackgroundHTMLViewer, [&] { DEShowMenuInDEformFile(RunFiles() + "menu.htm"); }));
    // The frame's document is polled on its own, so that its text is not read before the frame has
    // finished.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Js(v.BackgroundHTMLViewer, "frames['side'].document.readyState").toString() == QLatin1String("complete"); },
        30000));
    EXPECT_EQ(Js(v.BackgroundHTMLViewer, "frames['side'].document.getElementById('inc').textContent").toString(),
              QStringLiteral("from the include"));

    ASSERT_TRUE(Loads(v.BackgroundHTMLViewer, [&] { Js(v.BackgroundHTMLViewer, "document.getElementById('next').click()"); }));
    EXPECT_EQ(v.BackgroundHTMLViewer->Title(), "Next");
    // The view's idea of its current file moves along when a link is followed inside the page.
    // Both sides are compared in the form ResolveName gives.
    EXPECT_EQ(v.BackgroundHTMLViewer->CurrentFile(), pf::ResolveName(RunFiles() + "next.htm"));
    EXPECT_EQ(Js(v.BackgroundHTMLViewer, "document.getElementById('inc').textContent").toString(),
              QStringLiteral("from the include"));
}

TEST_F(DEHtmlViewsTest, TheListSubWindowIsAHostPageWhoseLinksAndSubmitReachTheHost)
{
    // theTitle, theMenuItem and theResult are the marks that the sub-window's text replaces. The
    // line with the link is repeated for each item, so the two items sent below give two links in
    // the finished page.
    WriteAppFile("runfiles/DEMSWtemplate.htm",
                 "<html><head><title>theTitle</title></head><body>\r\n"
                 "<p><a href=\"theResult\">theMenuItem</a></p>\r\n"
                 "<form action=\"x.htm\"><input name=\"cust\" value=\"\"><input name=\"qty\" value=\"1\">"
                 "<input type=\"submit\" id=\"go\" value=\"OK\"></form>\r\n</body></html>\r\n");
    TDEHtmlViews& v = Views();
    // The text is cut at each ^: title, row 3, column 5, 40 columns, 10 rows, then pairs of item
    // text and link. The pairs here are "Item <1>" with SEND=1<CR> and "Run" with tool.exe x.
    ASSERT_TRUE(Loads(v.SWHTML, [] {
        EXPECT_TRUE(DEBuildMenuSubWindowFrom("Pick <one>^3^5^40^10^Item <1>^SEND=1<CR>^Run^tool.exe x"));
    }));
    // Placed over rows 3 to 12 and columns 5 to 44 of the screen.
    const QRect expected(form->DEPanel->x() + DEForm.DEScreenLeftOffset + 4 * 9,
                         form->DEPanel->y() + DEForm.DEScreenTopOffset + 2 * 20, 40 * 9, 10 * 20);
    // With cells of 9 by 20 pixels, column 5 lies 4 * 9 = 36 to the right of the screen's left
    // edge and row 3 lies 2 * 20 = 40 below its top. The size is 40 * 9 = 360 by 10 * 20 = 200.
    EXPECT_EQ(v.MenuSWpanel->geometry(), expected);
    EXPECT_TRUE(v.MenuSWpanel->isVisible());
    // The host's texts are text on the page.
    EXPECT_EQ(Js(v.SWHTML, "document.title").toString(), QStringLiteral("Pick <one>"));
    EXPECT_EQ(Js(v.SWHTML, "document.querySelectorAll('a')[0].textContent").toString(), QStringLiteral("Item <1>"));

    std::vector<std::string> hrefs;
    // The form's own handler is copied before it is replaced, so the wrapper can note the link and
    // still pass it on. Returning the handler's result keeps the view's behaviour as it is without
    // the wrapper.
    const auto link = v.SWHTML->OnLinkClick;
    v.SWHTML->OnLinkClick = [&](const pf::THtmlLink& l) {
        hrefs.push_back(l.Href);
        return link(l);
    };
    int submits = 0;
    const auto submit = v.SWHTML->OnSubmit;
    v.SWHTML->OnSubmit = [&](const pf::THtmlSubmit& s) {
        ++submits;
        return submit(s);
    };

    // The host named a program: nothing runs from its page.
    Js(v.SWHTML, "document.querySelectorAll('a')[1].click()");
    // The click reaches the handler through the event loop, so its effects must be waited for. The
    // condition is tested again only after the handler has returned, which means the refusal is
    // already logged when the wait ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hrefs.size() == 1; }, Limit));
    EXPECT_EQ(hrefs.back(), "tool.exe x");
    EXPECT_TRUE(Logged("HTMLclick_refused:.EXE;hostpage="));
    EXPECT_EQ(TakeSent(), "");

    Js(v.SWHTML, "document.querySelectorAll('a')[0].click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hrefs.size() == 2; }, Limit));
    EXPECT_EQ(hrefs.back(), "SEND=1<CR>");
    // The text after SEND= goes to the host with <CR> turned into a carriage return. TakeSent also
    // empties the record, so each check sees only what came after the previous one.
    EXPECT_EQ(TakeSent(), "1\r");
    EXPECT_TRUE(DEFormState.HTMLClickPending);
    EXPECT_TRUE(DEFormState.MenuSWpanelClosePending);

    // The link click has already set this flag. It is cleared so that the check after the submit
    // shows that submitting sets it too.
    DEFormState.MenuSWpanelClosePending = false;
    for (const auto& [name, value] : {std::pair{"cust", "A1"}, std::pair{"qty", "3"}}) {
        bool done = false;
        // The value is set asynchronously and its completion arrives in the callback. Each one is
        // awaited, because a submit sent earlier could still carry the old value.
        v.SWHTML->SetControlValue(0, name, value, [&](bool) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, Limit));
    }
    Js(v.SWHTML, "document.getElementById('go').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return submits == 1; }, Limit));
    // The fields go out as name=value pairs joined by ^ between an opening and a closing escape
    // sequence: cust set to A1 and qty set to 3 give cust=A1^qty=3.
    EXPECT_EQ(TakeSent(), ESC + "[85;26icust=A1^qty=3" + ESC + "[86;1i");
    EXPECT_TRUE(DEFormState.MenuSWpanelClosePending);
    EXPECT_TRUE(Logged("SWHTMLFormSubmit"));

    // A value that would end the frame early is refused.
    bool done = false;
    // Since ^ separates the pairs, this value would read as qty=3 followed by a further field x=1.
    // The whole submit is dropped, including the valid cust, and the log names the field at fault.
    v.SWHTML->SetControlValue(0, "qty", "3^x=1", [&](bool) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, Limit));
    Js(v.SWHTML, "document.getElementById('go').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return submits == 2; }, Limit));
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(Logged("SWHTMLFormSubmit-refused:qty"));
}

TEST_F(DEHtmlViewsTest, AFrameOfAHostPageCountsAsTheHostsThoughItShowsAPageOfTheProgram)
{
    // The program's template is a frame set; the host's text fills the page that holds it.
    WriteAppFile("runfiles/DEMSWtemplate.htm",
                 "<html><head><title>theTitle</title></head><frameset rows='*'><frame name='inner' "
                 "src='inner.htm'></frameset></html>\r\n");
    // The full path of the frame's page is kept because the refusal is logged with the page the
    // link was on, not with the page that holds the frame.
    const std::string inner =
        WriteAppFile("runfiles/inner.htm", "<html><body><a href='FILE:tool.exe x'>run</a>"
                                           "<a href='http://127.0.0.1/SEND=2<CR>'>send</a></body></html>");
    TDEHtmlViews& v = Views();
    ASSERT_TRUE(
        Loads(v.SWHTML, [] { EXPECT_TRUE(DEBuildMenuSubWindowFrom("Pick^3^5^40^10^Item^SEND=1<CR>")); }));
    std::vector<std::string> hrefs;
    const auto link = v.SWHTML->OnLinkClick;
    v.SWHTML->OnLinkClick = [&](const pf::THtmlLink& l) {
        hrefs.push_back(l.Href);
        return link(l);
    };
    Js(v.SWHTML, "frames['inner'].document.links[0].click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hrefs.size() == 1; }, Limit));
    EXPECT_TRUE(Logged("HTMLclick_refused:.EXE;hostpage=" + inner)) << Log();
    // Its send links act as the host page's own do.
    Js(v.SWHTML, "frames['inner'].document.links[1].click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hrefs.size() == 2; }, Limit));
    // The link carries a server address in front of SEND=. Only the part after SEND= reaches the
    // host, so the result is the same as for a bare send link.
    EXPECT_EQ(TakeSent(), "2\r");
}

TEST_F(DEHtmlViewsTest, ThePagesActiveControlGetsTheFocusOnceItIsShown)
{
    // The hidden field ActiveControl carries the name of the control that is to get the focus,
    // here the second visible input.
    WriteAppFile("runfiles/focus.htm",
                 "<html><body><form><input type=\"hidden\" name=\"ActiveControl\" value=\"qty\">"
                 "<input name=\"cust\"><input name=\"qty\"></form></body></html>");
    TDEHtmlViews& v = Views();
    DEShowMenuSWpanel(10, 10, 400, 200, true);
    DELoadMenuSWpanelFile(RunFiles() + "focus.htm");
    EXPECT_FALSE(DEFormState.HTMLinputFieldExists);  // until the page is in
    pf::TTimer* timer = DEActiveControlTimer();
    ASSERT_NE(timer, nullptr);
    // The timer is started only when the loaded page turns out to name an active control, so
    // waiting for it also waits for the page and for the search in it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer->Enabled(); }, Limit));
    EXPECT_TRUE(DEFormState.HTMLinputFieldExists);
    EXPECT_TRUE(Logged("TDataEntryFormActiveControl-found"));
    EXPECT_EQ(timer->Interval(), 200);

    // The timer's handler is called directly instead of waiting for its interval. It stops the
    // timer once it has done its work, which is what the next wait looks for.
    DEActiveControlTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->Enabled(); }, Limit));
    EXPECT_TRUE(Logged("SWHTML.FormControlList.Count=3"));
    // The index counts from zero and includes the hidden field: ActiveControl is 0, cust is 1 and
    // qty is 2, out of the three controls logged above.
    EXPECT_TRUE(Logged("DataEntryForm.SetFocus2-i=2"));
    EXPECT_EQ(Js(v.SWHTML, "document.activeElement.name").toString(), QStringLiteral("qty"));
}

TEST_F(DEHtmlViewsTest, TheDailyStripMenuSitsOverRows17And18AndItsPeriodButtonsMoveTheHighlight)
{
    const std::string right = ESC + "[C";
    // The highlight is moved by sending the host the sequence mapped to the Right key, so the key
    // map must hold that key before a period button is clicked.
    KeyMap.KeyMapValues.Add("Right=39,14," + right);
    KeyMap.KeyMapNames.Add("Right");
    Families.Pelkapp = true;
    WriteAppFile("runfiles/DailyStripMenu.htm",
                 "<html><body><form>"
                 "<input type=\"radio\" name=\"p\" value=\"Daily\" id=\"d\">"
                 "<input type=\"radio\" name=\"p\" value=\"Month\" id=\"m\">"
                 "<input type=\"radio\" name=\"p\" value=\"Year\" id=\"y\" onclick=\"SEND\">"
                 "</form><a id=\"a\" href=\"R24C12\">item</a></body></html>");
    SetScreenRow(20, "   Daily    Month To Date    Year To Date");
    // Column 13 with length 5 is exactly the word Month in the row above, after three blanks,
    // Daily and four more blanks. The inverse attribute is what marks Month as the highlighted
    // period.
    SetXAttribs(20, 13, 5, XAttrInverse);
    SetScreenRow(22, "Use Cursor Keys to choose");
    DEForm.DEScreenTopOffset = 4;
    DEForm.DEScreenLeftOffset = 14;
    DEForm.DEPaintTopShift = DEForm.DEPaintLeftShift = 0;
    TDEHtmlViews& v = Views();
    // Set beforehand so that the check after the load can show that InitDEbtns clears it.
    DEFormState.HTMLClickPending = true;
    ASSERT_TRUE(Loads(v.HTMLStripMenu1, [] { InitDEbtns(); }));
    EXPECT_FALSE(DEFormState.HTMLClickPending);
    EXPECT_EQ(v.StripMenuPanel1->parentWidget(), DEForm.DEPanels[2]);
    // isHidden looks at the panel's own state, while isVisible would also depend on its parents
    // being shown.
    EXPECT_FALSE(v.StripMenuPanel1->isHidden());
    const int left = 14 - 6 + 3 * 9;
    // The left edge is 14 - 6 + 27 = 35 and the right edge 14 + 666 + 12 = 692, which leaves a
    // width of 657. Sixteen rows of 20 plus the offset of 4 put the top at 324, and the height is
    // two rows.
    EXPECT_EQ(v.StripMenuPanel1->geometry(), QRect(left, 4 + 16 * 20, 14 + 74 * 9 + 12 - left, 40));
    // The highlighted period's button is checked once the page is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Js(v.HTMLStripMenu1, "document.getElementById('m').checked").toBool(); },
                                Limit));

    // "Year" from "Month": one Right, then the value itself for its SEND.
    Js(v.HTMLStripMenu1, "document.getElementById('y').click()");
    // Waits for the Right sequence plus the four letters of Year. Waiting merely for something to
    // be sent could end before the value has followed the key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return port->Sent.size() >= right.size() + 4; }, Limit));
    EXPECT_EQ(TakeSent(), right + "Year");

    // A strip-menu link with the host cursor elsewhere is consumed and does nothing.
    Screen.CursorRow = 3;
    int clicks = 0;
    const auto handler = v.HTMLStripMenu1->OnLinkClick;
    v.HTMLStripMenu1->OnLinkClick = [&](const pf::THtmlLink& l) {
        ++clicks;
        return handler(l);
    };
    const std::string before = v.HTMLStripMenu1->CurrentFile();
    Js(v.HTMLStripMenu1, "document.getElementById('a').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, Limit));
    EXPECT_TRUE(Logged("StripMenu click"));
    EXPECT_EQ(TakeSent(), "");
    EXPECT_EQ(v.HTMLStripMenu1->CurrentFile(), before);

    // Off the daily screen the strip menu goes.
    SetScreenRow(22, "");
    // Only row 22 has been blanked and the period names still stand in row 20, so the loss of that
    // one line is enough to hide the strip.
    InitDEbtns();
    EXPECT_TRUE(v.StripMenuPanel1->isHidden());
}

TEST_F(DEHtmlViewsTest, TheJovikHeaderAndFooterPagesAreHostPagesInTheirPanels)
{
    // The family must be set before the form is built, which is why the form from SetUp is
    // replaced here. The new form is complete before the old one is destroyed.
    Families.Jovikapp = true;
    form = NewFormForHtmlViews();  // the family keeps the two panels
    form->show();
    ASSERT_NE(form->HeaderPanel, nullptr);
    ASSERT_NE(form->FooterPanel, nullptr);
    WriteAppFile("runfiles/Header.htm", "<html><body><a id=\"a\" href=\"tool.exe x\">run</a></body></html>");
    WriteAppFile("runfiles/Footer.htm", "<html><body><a id=\"f\" href=\"SEND=<CR>\">F1</a></body></html>");
    // The date at the start of the first row is what brings up the header; the end of the test
    // removes it and nothing else.
    SetScreenRow(1, "12-17-26  ORDER ENTRY");
    TDEHtmlViews& v = Views();
    ASSERT_NE(v.HTMLheader, nullptr);
    ASSERT_TRUE(Loads(v.HTMLheader, [] { InitDEbtns(); }));
    EXPECT_EQ(v.HTMLheader->parentWidget(), form->HeaderPanel);
    EXPECT_EQ(form->HeaderPanel->y(), 2);
    EXPECT_EQ(form->HeaderPanel->height(), 2 * 20 + 10);
    EXPECT_FALSE(form->HeaderPanel->isHidden());
    EXPECT_TRUE(form->FooterPanel->isHidden());  // no footer items on the screen
    EXPECT_EQ(v.HTMLheader->geometry(), QRect(0, 0, form->HeaderPanel->width(), form->HeaderPanel->height()));

    // Written from host rows: nothing on it runs a program.
    Js(v.HTMLheader, "document.getElementById('a').click()");
    // A refused click sends nothing and leaves the page as it is, so the log line is the event to
    // wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Logged("HTMLclick_refused:.EXE;hostpage="); }, Limit));

    // The footer sits below the screen panel down to the form's bottom, and its send links reach the host.
    DEForm.DEPanel1Top = 30;
    DEForm.DEPanel1Height = 480;
    // InitDEbtns left the footer hidden, so its page is shown by a direct call. The two values set
    // just before give its top: 30 + 480 + 9 = 519, less the dock bar's height. A bar 25 high
    // would put it at 494.
    ASSERT_TRUE(Loads(v.HTMLFooter, [] { DEShowFooterPage(pf::AppDir() + "\\runfiles\\Footer.htm"); }));
    const int top = 30 + 480 + 9 - form->DockBar->height();
    EXPECT_EQ(form->FooterPanel->y(), top);
    EXPECT_EQ(form->FooterPanel->height(), form->ISGGradient1->height() - top - 2);
    EXPECT_FALSE(form->FooterPanel->isHidden());
    Js(v.HTMLFooter, "document.getElementById('f').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return port->Sent == "\r"; }, Limit));
    TakeSent();

    // A first row without the date hides both.
    SetScreenRow(1, "ORDER ENTRY");
    InitDEbtns();
    EXPECT_TRUE(form->HeaderPanel->isHidden());
    EXPECT_TRUE(form->FooterPanel->isHidden());
}

TEST_F(DEHtmlViewsTest, ASubWindowPagesBackgroundSoundPlaysTwiceAndStopsWithThePage)
{
    std::vector<std::string> calls;
    auto player = std::make_unique<TPlayer>();
    player->Calls = &calls;
    // Ownership moves to the page sounds on the next line, so a plain pointer is kept for
    // reporting the end of a sound later.
    TPlayer* p = player.get();
    SetDEPageSoundPlayerForTests(std::move(player));
    // Four bytes are enough, since the recording player never opens the file.
    WriteAppFile("runfiles/ding.wav", "RIFF");
    WriteAppFile("runfiles/sound.htm", "<html><head><bgsound src=\"ding.wav\" loop=2></head><body>s</body></html>");
    WriteAppFile("runfiles/quiet.htm", "<html><body>q</body></html>");
    TDEHtmlViews& v = Views();
    DEShowMenuSWpanel(10, 10, 300, 200, false);
    DELoadMenuSWpanelFile(RunFiles() + "sound.htm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !calls.empty(); }, Limit));
    EXPECT_EQ(DEPageSounds().Owner, v.SWHTML.data());
    // loop=2 does not start two plays at once. The second begins only when the player reports that
    // the first has finished.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("/runfiles/ding.wav"), std::string::npos) << calls[0];
    p->OnFinished(true);
    EXPECT_EQ(calls.size(), 2u);
    // A page without a sound must release the player: the owner goes back to null and the last
    // call recorded is the close.
    ASSERT_TRUE(Loads(v.SWHTML, [] { DELoadMenuSWpanelFile(RunFiles() + "quiet.htm"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return DEPageSounds().Owner == nullptr; }, Limit));
    EXPECT_EQ(calls.back(), "close");
    ResetDEPageSoundsForTests();
}

TEST_F(DEHtmlViewsTest, ASoundAskedForByAFrameFromElsewhereIsNotPlayed)
{
    std::vector<std::string> calls;
    auto player = std::make_unique<TPlayer>();
    player->Calls = &calls;
    SetDEPageSoundPlayerForTests(std::move(player));
    // The folder lies outside the program's own folders and holds both the frame's page and the
    // sound, so the sound belongs to a page from elsewhere although the frame set comes from the
    // run folder.
    QTemporaryDir elsewhere;
    const std::string other = elsewhere.filePath("other.htm").toStdString();
    ASSERT_TRUE(pf::WriteFileBytes(elsewhere.filePath("ding.wav").toStdString(), "RIFF"));
    ASSERT_TRUE(
        pf::WriteFileBytes(other, "<html><head><bgsound src=\"ding.wav\"></head><body>o</body></html>"));
    WriteAppFile("runfiles/frames.htm",
                 "<html><frameset rows='*'><frame name='other' src='" +
                     QUrl::fromLocalFile(QString::fromStdString(other)).toString().toStdString() +
                     "'></frameset></html>");
    TDEHtmlViews& v = Views();
    DEShowMenuSWpanel(10, 10, 300, 200, false);
    ASSERT_TRUE(Loads(v.SWHTML, [] { DELoadMenuSWpanelFile(RunFiles() + "frames.htm"); }));
    // The refusal is awaited before the list of calls is checked. An empty list on its own could
    // just mean that the request had not arrived yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Logged("SoundRequest_refused:page=" + other); }, Limit))
        << Log();
    EXPECT_TRUE(calls.empty());
    ResetDEPageSoundsForTests();
}

TEST_F(DEHtmlViewsTest, ThePelkLogInPageIsShownOnTheSecondPanel)
{
    Families.Pelkapp = true;
    DialogRecorder boxes;
    WriteAppFile("runfiles/pelk-login.htm", "<html><body>log in</body></html>");
    // This text in row 18 is what the display update recognises as the log-in screen.
    SetScreenRow(18, "   Supportable Days: 12");
    TDEHtmlViews& v = Views();
    ASSERT_TRUE(Loads(v.BackgroundHTMLViewer, [] { DEUpdateDisplay(); }));
    // The logged path is a fixed one and not the run-files folder into which the test wrote its
    // page.
    EXPECT_TRUE(Logged("BGHTMLViewer.LoadFromFile=c:\\quillon\\html\\pelk-login.htm"));
    EXPECT_FALSE(v.BackgroundHTMLViewer->isHidden());
    EXPECT_EQ(v.BackgroundHTMLViewer->parentWidget(), DEForm.DEPanels[2]);
    // The recorder was in place before the update, so any message box raised while the page was
    // being shown would be counted here.
    EXPECT_EQ(boxes.Count(), 0);
}

}  // namespace
