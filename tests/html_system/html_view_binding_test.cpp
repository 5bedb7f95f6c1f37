// A page the template pass made from host screen text, shown in a real HTML view bound to the link
// grammar: clicked links and submitted forms reach the grammar as written in the page, and the host
// receives exactly the keys and the tunnel packet; the same page from elsewhere sends and runs nothing.
#include "engine_calls.h"
#include "navigation/html_link_fixture.h"

#include "navigation/html_templates.h"
#include "navigation/html_view_binding.h"
#include "platform/fs/files.h"
#include "platform/html/html_view.h"
#include "support/screen_fixture.h"
#include "selvane_test_paths.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace engine_calls;
using namespace html_link_test;

class HtmlViewBindingTest : public HtmlLinkHostFixture
{
protected:
    void SetUp() override
    {
        HtmlLinkHostFixture::SetUp();
        std::string templ;
        ASSERT_TRUE(pf::ReadFileBytes(std::string(SELVANE_HTML_FIXTURES_DIR) + "/engine/host_page.htm", templ));
        WriteAppFile("runfiles/HostPageTemplate.htm", templ);
        SetScreenText({"<b>ACME</b> & \"Sons\"", "ORDERS"});
        view = std::make_unique<pf::THtmlView>();
        view->resize(640, 480);
        view->show();
        THtmlViewBinding binding;
        binding.Window = THtmlWindow::DEViewLinkClick;
        binding.Submit = THtmlSubmitRule::DataTunnel;
        BindHtmlView(*view, binding);
        // Counted around the bound handlers, so a test waits for the grammar's answer, not for time.
        const auto link = view->OnLinkClick;
        view->OnLinkClick = [this, link](const pf::THtmlLink& l) {
            hrefs.push_back(l.Href);
            return link(l);
        };
        const auto submit = view->OnSubmit;
        view->OnSubmit = [this, submit](const pf::THtmlSubmit& s) {
            ++submits;
            return submit(s);
        };
    }
    void TearDown() override
    {
        view.reset();
        HtmlLinkHostFixture::TearDown();
    }

    // The page made from the template: the host's first row, two send links.
    std::string MakePage()
    {
        TTemplatePass pass;
        pass.ScreenSubstitution = true;
        pass.ItemCount = 2;
        pass.ItemLine = [](int item, std::string& line) {
            PutMarkup(line, "#ITEM#",
                      item == 1 ? SendLink("A B<CR>", "Next <page>") : SendLink("1%3cCR%3e", "One"));
            return true;
        };
        const std::string page = RunFiles() + "HostPage.htm";
        EXPECT_EQ(RunTemplatePass(RunFiles() + "HostPageTemplate.htm", page, pass), TTemplateResult::Written);
        return page;
    }
    bool Load(const std::string& file)
    {
        bool found = false;
        return Loads(view.get(), [&] { found = view->LoadFile(file); }) && found;
    }
    QVariant Js(const QString& script) { return engine_calls::Js(view.get(), script); }
    void ClickLink(int n)
    {
        const std::size_t before = hrefs.size();
        Js(QStringLiteral("document.querySelectorAll('a')[%1].click()").arg(n));
        ASSERT_TRUE(QTest::qWaitFor([&] { return hrefs.size() == before + 1; }, Limit));
    }
    bool SetValue(const std::string& name, const std::string& value)
    {
        bool done = false, ok = false;
        view->SetControlValue(0, name, value, [&](bool r) {
            ok = r;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, Limit));
        return ok;
    }

    std::unique_ptr<pf::THtmlView> view;
    std::vector<std::string> hrefs;
    int submits = 0;
};

TEST_F(HtmlViewBindingTest, TheProgramsPageSendsTheLinksAsWrittenAndTheSubmittedFields)
{
    ASSERT_TRUE(Load(MakePage()));
    // The host's text is text on the page, not markup.
    EXPECT_EQ(Js("document.getElementById('host').textContent.trimEnd()").toString(),
              QStringLiteral("<b>ACME</b> & \"Sons\""));
    EXPECT_EQ(Js("document.getElementsByTagName('b').length").toInt(), 0);

    ClickLink(0);
    EXPECT_EQ(hrefs.back(), "http://127.0.0.1/SEND=A B<CR>");
    EXPECT_EQ(TakeSent(), "A B\r");
    EXPECT_TRUE(DEFormState.HTMLClickPending);

    // One send per host screen; the next screen clears the flag.
    ClickLink(1);
    EXPECT_EQ(TakeSent(), "");
    DEFormState.HTMLClickPending = false;
    ClickLink(1);
    EXPECT_EQ(hrefs.back(), "http://127.0.0.1/SEND=1%3cCR%3e");
    EXPECT_EQ(TakeSent(), "1\r");

    ASSERT_TRUE(SetValue("cust", "A1"));
    ASSERT_TRUE(SetValue("qty", "3"));
    Js("document.getElementById('go').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return submits == 1; }, Limit));
    EXPECT_EQ(TakeSent(), ESC + "[85;26icust=A1^qty=3" + ESC + "[86;1i");
    // Consumed: the view stays on the page.
    EXPECT_NE(view->CurrentFile().find("HostPage.htm"), std::string::npos);
}

TEST_F(HtmlViewBindingTest, TheSamePageFromElsewhereSendsAndRunsNothing)
{
    std::string bytes;
    ASSERT_TRUE(pf::ReadFileBytes(MakePage(), bytes));
    QTemporaryDir elsewhere;
    const std::string copy = elsewhere.filePath("HostPage.htm").toStdString();
    ASSERT_TRUE(pf::WriteFileBytes(copy, bytes));
    ASSERT_TRUE(Load(copy));

    ClickLink(0);
    EXPECT_EQ(hrefs.back(), "http://127.0.0.1/SEND=A B<CR>");
    ClickLink(2);
    EXPECT_EQ(hrefs.back(), "FILE:tool.exe x");
    ASSERT_TRUE(SetValue("cust", "A1"));
    Js("document.getElementById('go').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return submits == 1; }, Limit));

    EXPECT_EQ(TakeSent(), "");
    EXPECT_FALSE(DEFormState.HTMLClickPending);
    EXPECT_TRUE(Logged("HTMLclick_refused:SEND=;page=" + copy));
    EXPECT_TRUE(Logged("HTMLclick_refused:.EXE;page=" + copy));
    EXPECT_TRUE(Logged("HTMLclick_refused:SUBMIT;page=" + copy));
}

TEST_F(HtmlViewBindingTest, InTheProgramsFrameSetOnlyItsOwnFrameActsAnotherOriginsOrAFileFromElsewhereDoesNot)
{
    // The frame of another origin: a data: page has an origin of its own, as a remote page has (the
    // engine loads no remote page into a local one at all). Its links stand one above the other, 40
    // pixels high, from the frame's top.
    const std::string block = " style='display:block;height:40px;margin:0;padding:0;border:0'";
    const std::string remote = "<html><body style='margin:0'><a href='http://127.0.0.1/SEND=R<CR>'" + block +
                               ">send</a><a href='MSG:remote'" + block + ">msg</a><a href='FILE:tool.exe x'" +
                               block + ">run</a><form action='sent.htm'><input name=cust value=R1" + block +
                               "><input type=submit id=go" + block + "></form></body></html>";
    QTemporaryDir elsewhere;
    const std::string other = elsewhere.filePath("other.htm").toStdString();
    ASSERT_TRUE(pf::WriteFileBytes(other, "<html><body><a href='http://127.0.0.1/SEND=E<CR>'>send</a>"
                                          "<a href='FILE:tool.exe x'>run</a></body></html>"));
    WriteAppFile("runfiles/own.htm",
                 "<html><body><a href='http://127.0.0.1/SEND=O<CR>'>send</a></body></html>");
    const std::string frames = WriteAppFile(
        "runfiles/frames.htm",
        "<html><frameset cols='160,160,*' frameborder='0' border='0' framespacing='0'>"
        "<frame name='own' src='own.htm'><frame name='elsewhere' src='" +
            QUrl::fromLocalFile(QString::fromStdString(other)).toString(QUrl::FullyEncoded).toStdString() +
            "'><frame name='web' src='data:text/html," +
            QUrl::toPercentEncoding(QString::fromStdString(remote)).toStdString() + "'></frameset></html>");
    ASSERT_TRUE(Load(frames));
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));

    // The program's own page in its frame set sends.
    Js("frames['own'].document.links[0].click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hrefs.size() == 1; }, Limit));
    EXPECT_EQ(TakeSent(), "O\r");
    DEFormState.HTMLClickPending = false;

    // A file from outside the program's folders in the next frame sends and runs nothing.
    Js("frames['elsewhere'].document.links[0].click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hrefs.size() == 2; }, Limit));
    Js("frames['elsewhere'].document.links[1].click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hrefs.size() == 3; }, Limit));
    EXPECT_TRUE(Logged("HTMLclick_refused:SEND=;page=" + other)) << Log();
    EXPECT_TRUE(Logged("HTMLclick_refused:.EXE;page=" + other)) << Log();
    EXPECT_EQ(TakeSent(), "");
    EXPECT_FALSE(DEFormState.HTMLClickPending);

    // Nor does the page of another origin in the last frame. The frame set's own script cannot reach
    // into it, so the user clicks.
    QWidget* surface = view->findChild<QWebEngineView*>()->focusProxy();
    for (int link = 0; link < 3; ++link) {
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(340, 20 + 40 * link));
        ASSERT_TRUE(QTest::qWaitFor([&] { return hrefs.size() == 4u + static_cast<size_t>(link); }, Limit))
            << link;
    }
    EXPECT_EQ(hrefs[3], "http://127.0.0.1/SEND=R<CR>");
    EXPECT_EQ(hrefs[4], "MSG:remote");
    EXPECT_EQ(hrefs[5], "FILE:tool.exe x");
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(340, 180));  // below the edit: the submit button
    ASSERT_TRUE(QTest::qWaitFor([&] { return submits == 1; }, Limit));

    EXPECT_EQ(TakeSent(), "") << "neither frame reached the host";
    EXPECT_FALSE(DEFormState.HTMLClickPending);
    const std::string log = Log();
    EXPECT_EQ(CountOccurrences(log, "HTMLclick_refused:SEND=;page="), 2) << log;
    EXPECT_EQ(CountOccurrences(log, "HTMLclick_refused:.EXE;page="), 2) << log;
    EXPECT_EQ(CountOccurrences(log, "HTMLclick_refused:MSG:;page="), 1) << log;
    EXPECT_EQ(CountOccurrences(log, "HTMLclick_refused:SUBMIT;page="), 1) << log;
}

}  // namespace
