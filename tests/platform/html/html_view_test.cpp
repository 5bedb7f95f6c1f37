// The HTML view over the real browser engine, on the offscreen platform. Pages are clicked and submitted
// by running script in the page's own world, as the page's links and buttons would be.
#include "platform/app/dialogs.h"
#include "platform/fs/files.h"
#include "platform/html/html_view.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// In milliseconds. The waits end as soon as their condition holds, so a passing test does not
// spend this time.
constexpr int Limit = 30000;  // the engine starts slowly on a loaded machine

// Receives the addresses that Qt would hand to the desktop. QDesktopServices calls the slot by its
// name, so the class needs Q_OBJECT and the moc include at the end of the file.
class TUrlRecorder : public QObject
{
    Q_OBJECT

public:
    std::vector<QUrl> Opened;

public slots:
    void Open(const QUrl& url) { Opened.push_back(url); }
};

// Turns the view's asynchronous calls into ones that return a value: the helpers start the work
// and run the event loop until the callback has come. Handlers such as OnLinkClick can therefore
// fire inside a helper. When the time runs out, a helper records a failure and goes on with an
// empty or false result.
class HtmlView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        view = std::make_unique<pf::THtmlView>();
        view->resize(640, 480);
        view->show();
    }

    // The name need not exist on disk; pages loaded from text are given such names.
    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    void Write(const std::string& name, const std::string& text) { ASSERT_TRUE(pf::WriteFileBytes(Path(name), text)); }

    // Runs an action that loads a page and waits for the page; true when it loaded.
    template <class Action> bool Loads(Action action)
    {
        // Connected before the action starts, so that no finished load goes unrecorded. The first
        // load to finish decides the result, even when more follow.
        QSignalSpy finished(view.get(), &pf::THtmlView::LoadFinished);
        action();
        return finished.wait(Limit) && finished.first().first().toBool();
    }
    bool LoadHtml(const std::string& html, const std::string& name)
    {
        return Loads([&] { view->LoadHtml(html, Path(name)); });
    }

    // The engine's widget is a child that the view makes when it first shows a page; until then
    // this is null. Js therefore needs a page shown before it.
    QWebEnginePage* Page() const
    {
        auto* engine = view->findChild<QWebEngineView*>();
        return engine ? engine->page() : nullptr;
    }
    // Script in the page's own world, as the page itself would run it.
    QVariant Js(const QString& script)
    {
        QVariant out;
        bool done = false;
        Page()->runJavaScript(script, [&](const QVariant& v) {
            out = v;
            done = true;
        });
        // The answer comes through the event loop, so waiting without running the loop would never
        // end.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, Limit)) << script.toStdString();
        return out;
    }
    std::vector<pf::THtmlControl> Controls()
    {
        std::vector<pf::THtmlControl> out;
        bool done = false;
        view->ListControls([&](std::vector<pf::THtmlControl> c) {
            out = std::move(c);
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, Limit));
        return out;
    }
    // Hands call a bool callback to pass on as its completion. A timeout gives false too, but is
    // told from a real false by the failure it records.
    template <class Call> bool Answer(Call call)
    {
        bool done = false, result = false;
        call([&](bool ok) {
            result = ok;
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, Limit));
        return result;
    }
    // The frame is the number that THtmlControl::FrameIndex reports: 0 for the page itself, then
    // the frames in page order.
    bool SetValue(int frame, const std::string& name, const std::string& value)
    {
        return Answer([&](auto done) { view->SetControlValue(frame, name, value, done); });
    }
    // The pointer leads into the given list, so the list has to outlive it; for a temporary list
    // it may only be compared with null. Of several controls with one name, as in a radio group,
    // the first is found.
    static const pf::THtmlControl* Named(const std::vector<pf::THtmlControl>& controls, const std::string& name)
    {
        for (const pf::THtmlControl& c : controls)
            if (c.Name == name) return &c;
        return nullptr;
    }
    // Records every link click; send links are handled, the others left to the view.
    void RecordLinks()
    {
        // Returning true tells the view that the link is dealt with, false lets the view follow
        // it. Both kinds are recorded, so counts of links include the followed ones.
        view->OnLinkClick = [this](const pf::THtmlLink& link) {
            links.push_back(link);
            return link.Href.find("SEND=") != std::string::npos;
        };
    }
    // The number is the total since the test began, not what this click adds, because links is not
    // cleared in between.
    void Click(const QString& script, size_t clicksThen)
    {
        Js(script);
        EXPECT_TRUE(QTest::qWaitFor([&] { return links.size() == clicksThen; }, Limit)) << script.toStdString();
    }
    // "frame:index:name=value" for each control, in order.
    static std::vector<std::string> Summary(const std::vector<pf::THtmlControl>& controls)
    {
        std::vector<std::string> out;
        for (const pf::THtmlControl& c : controls)
            out.push_back(c.Frame + ":" + std::to_string(c.FrameIndex) + ":" + c.Name + "=" + c.Value);
        return out;
    }
    static void ExpectLink(const pf::THtmlLink& link, const std::string& href, const std::string& target,
                           const std::string& frame, int frameIndex, bool local)
    {
        EXPECT_EQ(link.Href, href);
        EXPECT_EQ(link.Target, target);
        EXPECT_EQ(link.Frame, frame);
        EXPECT_EQ(link.FrameIndex, frameIndex);
        EXPECT_EQ(link.LocalPage, local);
    }
    std::vector<std::string> HistoryFiles() const
    {
        std::vector<std::string> out;
        for (const pf::THtmlHistoryEntry& e : view->History())
            out.push_back(e.FileName);
        return out;
    }

    // Declared ahead of view, and so destroyed after it: the view is gone before the folder with
    // its pages is removed.
    QTemporaryDir dir;
    std::unique_ptr<pf::THtmlView> view;
    std::vector<pf::THtmlLink> links;
};

TEST_F(HtmlView, TheEngineStartsOnlyWhenAViewFirstShowsAPage)
{
    EXPECT_EQ(view->findChild<QWebEngineView*>(), nullptr);
    bool done = false;
    // Starts with one element, so that an empty list afterwards can only have come from the
    // answer.
    std::vector<pf::THtmlControl> controls{pf::THtmlControl{}};
    view->ListControls([&](std::vector<pf::THtmlControl> c) {
        controls = std::move(c);
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, Limit));
    EXPECT_TRUE(controls.empty());
    // Asking for the controls is answered without starting the engine.
    EXPECT_EQ(view->findChild<QWebEngineView*>(), nullptr);
    EXPECT_EQ(view->CurrentFile(), "");
    EXPECT_FALSE(view->CurrentPageIsLocal());
}

TEST_F(HtmlView, AHandlerMayDeleteTheViewAndOutstandingCallsThenAnswerNoOne)
{
    // A plain pointer, because the handler below deletes the view itself.
    auto* doomed = new pf::THtmlView();
    doomed->show();
    {
        // In a block of its own, so that the spy is gone before the view it watches is deleted.
        QSignalSpy finished(doomed, &pf::THtmlView::LoadFinished);
        doomed->LoadHtml("<a id=a href=\"x.htm\">x</a><input name=q>", Path("doomed.htm"));
        ASSERT_TRUE(finished.wait(Limit));
    }
    bool answered = false;
    doomed->OnLinkClick = [&](const pf::THtmlLink&) {
        // The question is put and the view deleted before the engine can answer; the callback must
        // then be dropped, not called late.
        doomed->ListControls([&](std::vector<pf::THtmlControl>) { answered = true; });
        delete doomed;
        doomed = nullptr;
        // The view is already gone when this value reaches the code that called the handler, so
        // that code may not touch its members afterwards.
        return true;
    };
    auto* engine = doomed->findChild<QWebEngineView*>();
    ASSERT_NE(engine, nullptr);
    // Started without waiting for an answer, unlike in Js: the click ends with the deletion of the
    // page that would give it.
    engine->page()->runJavaScript(QStringLiteral("document.getElementById('a').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return doomed == nullptr; }, Limit));
    // Another view's page loads and answers: the loop has run past whatever the first could still send.
    ASSERT_TRUE(LoadHtml("<input name=later>", "later.htm"));
    EXPECT_EQ(Controls().size(), 1u);
    EXPECT_FALSE(answered);
}

TEST_F(HtmlView, ALinkReachesTheHandlerAsWrittenAndOnlyAnUnhandledOneIsFollowed)
{
    Write("sub page.htm", "<html><head><title>Sub</title></head><body>sub</body></html>");
    // The page stands for a file that is not on disk; its title is Windows-1252.
    ASSERT_TRUE(LoadHtml("<html><head><title>Men\xfa</title></head><body>"
                         "<a id=send href=\"http://127.0.0.1/SEND=1<CR>\">one</a> "
                         "<a id=sub href=\"sub page.htm\">sub</a> <a id=down href=\"#end\">down</a> "
                         "<a id=script href=\"javascript:document.body.dataset.ran='yes'\">script</a>"
                         "<form><input name=q value=typed><input type=hidden name=SendCR value=True></form>"
                         "<p id=end>end</p></body></html>",
                         "menu.htm"));
    // The byte 0xFA goes in and the same single byte comes out: texts keep their Windows-1252 form
    // at the view's interface, though the engine works in Unicode.
    EXPECT_EQ(view->Title(), "Men\xfa");
    EXPECT_EQ(view->CurrentFile(), Path("menu.htm"));
    EXPECT_TRUE(view->CurrentPageIsLocal());
    EXPECT_EQ(view->ExpandLinkName("sub page.htm"), Path("sub page.htm"));

    RecordLinks();
    Click("document.getElementById('send').click()", 1);
    ASSERT_EQ(links.size(), 1u);
    // The address is the attribute's own text. A resolved address would have the angle brackets of
    // <CR> percent-encoded.
    ExpectLink(links[0], "http://127.0.0.1/SEND=1<CR>", "", "", 0, true);
    EXPECT_EQ(links[0].PageFile, Path("menu.htm")) << "a page shown from text is the file it stands for";
    // The controls are a snapshot taken with the click, hidden fields included, so a handler can
    // use them without asking the view again.
    EXPECT_EQ(Summary(links[0].Controls), (std::vector<std::string>{":0:q=typed", ":0:SendCR=True"}));

    // A link within the page and a script link are carried out in the page.
    Js("document.getElementById('down').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Js("location.hash").toString() == QLatin1String("#end"); }, Limit));
    Js("document.getElementById('script').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Js("document.body.dataset.ran").toString() == QLatin1String("yes"); }, Limit));
    // The handler saw three clicks so far: send, down and script. It returned false for the last
    // two, which left them to the view.
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[1].Href, "#end");
    // A jump within the page adds no entry.
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("menu.htm")}));

    ASSERT_TRUE(Loads([&] { Js("document.getElementById('sub').click()"); }));
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[3].Href, "sub page.htm");
    EXPECT_EQ(view->CurrentFile(), Path("sub page.htm"));
    EXPECT_EQ(view->Title(), "Sub");
    EXPECT_TRUE(view->CurrentPageIsLocal());
    // The handled link went nowhere: the history holds the menu and the page followed, nothing between.
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("sub page.htm"), Path("menu.htm")}));
}

TEST_F(HtmlView, ALinkInAFrameNamesItsFrameAndIsFollowedIntoItsTarget)
{
    Write("left.htm", "<html><body><a id=send href=\"http://127.0.0.1/SEND=2<CR>\" target=right>send</a> "
                      "<a id=next href=\"right two.htm\" target=right>next</a><input name=l value=L></body></html>");
    Write("right.htm", "<html><body><form><input name=first value=1></form></body></html>");
    Write("right two.htm", "<html><body><form><input name=second value=2></form></body></html>");
    ASSERT_TRUE(LoadHtml("<html><head><title>Frames</title></head><frameset cols=\"50%,50%\">"
                         "<frame name=left src=\"left.htm\"><frame name=right src=\"right.htm\"></frameset></html>",
                         "frames.htm"));

    RecordLinks();
    // The script of the frame set reaches into its frames, which browsers allow only between
    // documents of one origin; a frame of another origin has to be clicked with the mouse.
    Click("frames['left'].document.getElementById('send').click()", 1);
    ASSERT_EQ(links.size(), 1u);
    // Frames are numbered in page order: 0 is the frame set, 1 is left and 2 is right. The link
    // reports the frame it stands in, and its target separately.
    ExpectLink(links[0], "http://127.0.0.1/SEND=2<CR>", "right", "left", 1, true);
    EXPECT_EQ(links[0].PageFile, Path("left.htm")) << "the frame's own document, not the frame set";
    // The snapshot covers every frame, in page order.
    EXPECT_EQ(Summary(links[0].Controls), (std::vector<std::string>{"left:1:l=L", "right:2:first=1"}));

    Click("frames['left'].document.getElementById('next').click()", 2);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1].Href, "right two.htm");
    // Polls for a control that only the new page has, since the frame's old document may still
    // answer for a while.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Named(Controls(), "second") != nullptr; }, Limit));  // pointer only compared
    EXPECT_EQ(Summary(Controls()), (std::vector<std::string>{"left:1:l=L", "right:2:second=2"}));
    // Frame number 2 still means the right frame after its document has changed.
    EXPECT_TRUE(SetValue(2, "second", "set in a frame"));
    EXPECT_EQ(Js("frames['right'].document.forms[0].second.value").toString(), "set in a frame");
    // A frame's own navigation is no page of the history.
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("frames.htm")}));
    EXPECT_EQ(view->Title(), "Frames");
}

TEST_F(HtmlView, APageOfAnotherOriginInAFrameIsNoLocalPageAndItsControlsStayUnread)
{
    // A data: page has an origin of its own, as a remote page has, without needing the network.
    const std::string two = "data:text/html,<body style='margin:0'><a href='second.htm' "
                            "style='display:block;height:40px'>two</a><script>parent.postMessage('two', '*')</script></body>";
    // The layout makes the mouse positions below certain: without margins and with links 40 pixels
    // high, y = 20 hits the first link and y = 60 the second. The quotes around the second address
    // are written as &quot; because they stand inside the src attribute.
    ASSERT_TRUE(LoadHtml("<html><body style=\"margin:0\"><iframe name=web style=\"border:0;width:300px;height:200px\" "
                         "src=\"data:text/html,<body style='margin:0'><a href='http://127.0.0.1/SEND=9<CR>' "
                         "style='display:block;height:40px'>send</a><a href=&quot;" + two + "&quot; "
                         "style='display:block;height:40px'>next</a><input name=remote></body>\"></iframe>"
                         "<input name=top></body></html>",
                         "local.htm"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    RecordLinks();
    // The page's own script cannot reach into a frame of another origin: the user clicks.
    QWidget* surface = view->findChild<QWebEngineView*>()->focusProxy();
    // Mouse events go to the focus proxy, the widget that takes the input for the engine's view.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.size() == 1; }, Limit));
    // LocalPage speaks of the document that holds the link, so it is false here although the page
    // around the frame is local.
    ExpectLink(links[0], "http://127.0.0.1/SEND=9<CR>", "", "web", 1, false);
    EXPECT_EQ(links[0].PageFile, "") << "a document of another origin cannot be read";
    // The frame's control named remote is left out; the outer page's own control is still listed.
    EXPECT_EQ(Summary(links[0].Controls), (std::vector<std::string>{":0:top="}));

    // Not handled: the frame itself goes to the next page, which says so, and whose link then stands
    // where the first one was.
    Js("window.addEventListener('message', e => { if (e.data === 'two') document.title = 'two'; })");
    // The listener has to stand before this click, because the new page posts its message once,
    // while it loads.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, 60));
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.size() == 2; }, Limit));
    EXPECT_EQ(links[1].Href, two);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Js("document.title").toString() == QLatin1String("two"); }, Limit));
    // The frame now shows the second page, whose one link fills the place of the first link
    // before.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.size() == 3; }, Limit));
    EXPECT_EQ(links[2].Href, "second.htm");
    EXPECT_FALSE(links[2].LocalPage);
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("local.htm")}));
}

TEST_F(HtmlView, FormControlsAreListedSetTypedIntoAndSubmitted)
{
    Write("result.htm", "<html><head><title>Result</title></head><body>done</body></html>");
    ASSERT_TRUE(LoadHtml("<html><body><form id=f action=\"result.htm\" method=get>"
                         "<input name=user value=\"\">"
                         "<input type=hidden name=SendCR value=True>"
                         "<input type=password name=pw>"
                         "<input type=checkbox name=opt value=yes>"
                         "<select name=pick><option value=a>A<option value=b selected>B</select>"
                         "<textarea name=note>n</textarea>"
                         "<input type=radio name=r value=1 checked onclick=\"SEND\">"
                         "<input type=radio name=r value=2 onclick=\"SEND\">"
                         "<input type=submit name=go value=Go>"
                         "</form></body></html>",
                         "form.htm"));

    std::vector<pf::THtmlControl> controls = Controls();
    struct TExpected
    {
        const char* name;
        const char* kind;
        const char* value;
        bool visible;
    };
    // Page order, with hidden controls included. The buttons of a radio group are entries of their
    // own under a shared name. A checkbox gives its value attribute whether ticked or not; Checked
    // tells the state.
    const TExpected expected[] = {{"user", "text", "", true},      {"SendCR", "hidden", "True", false},
                                  {"pw", "password", "", true},    {"opt", "checkbox", "yes", true},
                                  {"pick", "select", "b", true},   {"note", "textarea", "n", true},
                                  {"r", "radio", "1", true},       {"r", "radio", "2", true},
                                  {"go", "submit", "Go", true}};
    // An ASSERT, because the loop below uses the index of one list in the other.
    ASSERT_EQ(controls.size(), std::size(expected));
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i].Name, expected[i].name) << i;
        EXPECT_EQ(controls[i].Kind, expected[i].kind) << i;
        EXPECT_EQ(controls[i].Value, expected[i].value) << i;
        EXPECT_EQ(controls[i].Visible, expected[i].visible) << i;
        EXPECT_FALSE(controls[i].Changed) << i;
        EXPECT_EQ(controls[i].Frame, "") << i;
    }
    EXPECT_TRUE(controls[6].Checked);
    // The attribute's text is passed on as written, without regard to whether it is a script that
    // could run.
    EXPECT_EQ(controls[6].OnClick, "SEND");

    EXPECT_TRUE(SetValue(0, "user", "hello"));
    // Setting fails for a name the frame does not have and, in the next line, for a value that
    // none of the select's options has.
    EXPECT_FALSE(SetValue(0, "nosuch", "x"));
    EXPECT_FALSE(SetValue(0, "pick", "zzz"));
    EXPECT_TRUE(SetValue(0, "pick", "a"));

    // The user types into the password field; the page itself ticks the checkbox.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    EXPECT_TRUE(Answer([&](auto done) { view->FocusControl(0, "pw", done); }));
    EXPECT_FALSE(Answer([&](auto done) { view->FocusControl(0, "SendCR", done); }));  // hidden
    // Asked again after the refused call, so that the keys below surely go to the password field.
    EXPECT_TRUE(Answer([&](auto done) { view->FocusControl(0, "pw", done); }));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Real key events, because Changed has to tell typing from values set through SetControlValue.
    QTest::keyClicks(QApplication::focusWidget(), "s3cret");
    Js("document.forms.f.opt.checked = true");
    // Key events reach the page through another process, so the test polls until the 6 characters
    // of "s3cret" have arrived. The list is kept in a variable while pw points into it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::vector<pf::THtmlControl> now = Controls();
        const pf::THtmlControl* pw = Named(now, "pw");
        return pw && pw->Value.size() == 6;
    }, Limit));
    controls = Controls();
    EXPECT_TRUE(Named(controls, "pw")->Value == "s3cret");  // not printed: a password stays out of logs
    EXPECT_TRUE(Named(controls, "pw")->Changed);
    // A tick made by the page's script counts as a change too; what matters is that
    // SetControlValue did not make it.
    EXPECT_TRUE(Named(controls, "opt")->Changed);
    EXPECT_TRUE(Named(controls, "opt")->Checked);
    // Values the program set are its own, not changes the user made.
    EXPECT_EQ(Named(controls, "user")->Value, "hello");
    EXPECT_FALSE(Named(controls, "user")->Changed);
    EXPECT_EQ(Named(controls, "pick")->Value, "a");
    EXPECT_FALSE(Named(controls, "pick")->Changed);

    std::vector<pf::THtmlObjectClick> clicks;
    view->OnObjectClick = [&](const pf::THtmlObjectClick& click) { clicks.push_back(click); };
    Js("document.querySelector('input[name=r][value=\"2\"]').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.size() == 1; }, Limit));
    EXPECT_EQ(clicks[0].Control.Kind, "radio");
    EXPECT_EQ(clicks[0].Control.Value, "2");
    EXPECT_TRUE(clicks[0].Control.Checked);
    EXPECT_EQ(clicks[0].Control.OnClick, "SEND");
    EXPECT_TRUE(clicks[0].LocalPage);
    EXPECT_EQ(clicks[0].PageFile, Path("form.htm"));
    // A click brings the state of the whole page with it, not just the clicked control.
    EXPECT_EQ(clicks[0].Controls.size(), std::size(expected));

    std::vector<pf::THtmlSubmit> submits;
    bool handle = true;
    // The flag is read at the time of the call, so changing handle later turns the same handler
    // into one that leaves the form to the view.
    view->OnSubmit = [&](const pf::THtmlSubmit& submit) {
        submits.push_back(submit);
        return handle;
    };
    // requestSubmit raises the submit event and counts the given button as pressed; the older
    // submit() would do neither.
    Js("document.forms.f.requestSubmit(document.forms.f.go)");
    ASSERT_TRUE(QTest::qWaitFor([&] { return submits.size() == 1; }, Limit));
    EXPECT_EQ(submits[0].Action, "result.htm");
    EXPECT_EQ(submits[0].Method, "get");
    EXPECT_EQ(submits[0].Target, "");
    EXPECT_TRUE(submits[0].LocalPage);
    EXPECT_EQ(submits[0].PageFile, Path("form.htm"));
    // Nine controls give eight results, because a radio group sends just its checked button. That
    // is 2 since the click above, and go is there as the pressed button.
    const std::vector<std::pair<std::string, std::string>> results = {
        {"user", "hello"}, {"SendCR", "True"}, {"pw", "s3cret"}, {"opt", "yes"},
        {"pick", "a"},     {"note", "n"},      {"r", "2"},       {"go", "Go"}};
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the password on a failure.
    EXPECT_TRUE(submits[0].Results == results);
    EXPECT_EQ(submits[0].Controls.size(), std::size(expected));

    handle = false;
    ASSERT_TRUE(Loads([&] { Js("document.forms.f.requestSubmit(document.forms.f.go)"); }));
    EXPECT_EQ(submits.size(), 2u);
    // The get method adds the fields to the address as a query; the file name comes without it.
    EXPECT_EQ(view->CurrentFile(), Path("result.htm"));
    EXPECT_EQ(view->Title(), "Result");
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("result.htm"), Path("form.htm")}));
}

TEST_F(HtmlView, APagesBackgroundSoundIsAskedForAndStoppedWhenThePageGoes)
{
    std::vector<pf::THtmlSoundRequest> requests;
    view->OnSoundRequest = [&](const pf::THtmlSoundRequest& r) { requests.push_back(r); };
    ASSERT_TRUE(LoadHtml("<html><head><BGSOUND SRC=\"ding.wav\" LOOP=2></head><body>s</body></html>", "s.htm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 1; }, Limit));
    EXPECT_FALSE(requests[0].Stop);
    EXPECT_EQ(requests[0].Source, "ding.wav");
    EXPECT_EQ(requests[0].Loop, 2);
    EXPECT_TRUE(requests[0].LocalPage);
    EXPECT_EQ(requests[0].PageFile, Path("s.htm"));
    EXPECT_EQ(requests[0].FrameIndex, 0);

    // The next page stops it; a page without a sound asks nothing, and its going stops nothing.
    ASSERT_TRUE(LoadHtml("<html><body>quiet</body></html>", "q.htm"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 2; }, Limit));
    // The stop belongs to s.htm and comes when that page goes.
    EXPECT_TRUE(requests[1].Stop);
    ASSERT_TRUE(LoadHtml("<html><body><bgsound src=\"x.wav\" loop=\"infinite\">once</body></html>", "i.htm"));
    // Three requests and not four: the quiet page caused none, neither when it came nor when it
    // went.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 3; }, Limit));
    EXPECT_FALSE(requests[2].Stop);
    // The word "infinite" is reported as -1.
    EXPECT_EQ(requests[2].Loop, -1);
    ASSERT_TRUE(LoadHtml("<html><body><bgsound src=\"y.wav\"></body></html>", "y.htm"));
    // This load adds two requests at once, the stop for i.htm and then the start for y.htm. The
    // order matters, as a stop coming last would silence the new sound.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 5; }, Limit));
    EXPECT_TRUE(requests[3].Stop);
    EXPECT_EQ(requests[4].Source, "y.wav");
    // Without a LOOP attribute the sound is to play once.
    EXPECT_EQ(requests[4].Loop, 1);
}

TEST_F(HtmlView, HistoryKeepsTheLastSixPagesNewestFirst)
{
    Write("c.htm", "<html><head><title>C</title></head><body>c</body></html>");
    ASSERT_TRUE(LoadHtml("<title>A</title>a", "a.htm"));
    ASSERT_TRUE(LoadHtml("no title here", "b.htm"));
    EXPECT_EQ(view->Title(), "");
    ASSERT_TRUE(Loads([&] { EXPECT_TRUE(view->LoadFile(Path("c.htm"))); }));
    EXPECT_EQ(view->Title(), "C");
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("c.htm"), Path("b.htm"), Path("a.htm")}));
    // 0 is the newest page; Back raises the index and Forward lowers it. At either end the call
    // returns false.
    EXPECT_EQ(view->HistoryIndex(), 0);
    EXPECT_FALSE(view->Forward());

    ASSERT_TRUE(Loads([&] { EXPECT_TRUE(view->Back()); }));
    EXPECT_EQ(view->CurrentFile(), Path("b.htm"));
    EXPECT_EQ(view->HistoryIndex(), 1);
    // No file b.htm was written, so this text can only come from what the view kept with its
    // history.
    EXPECT_EQ(Js("document.body.textContent").toString(), "no title here");
    ASSERT_TRUE(Loads([&] { EXPECT_TRUE(view->Back()); }));
    EXPECT_EQ(view->CurrentFile(), Path("a.htm"));
    EXPECT_EQ(view->Title(), "A");
    EXPECT_FALSE(view->Back());
    ASSERT_TRUE(Loads([&] { EXPECT_TRUE(view->Forward()); }));
    EXPECT_EQ(view->CurrentFile(), Path("b.htm"));
    ASSERT_TRUE(Loads([&] { view->Reload(); }));
    EXPECT_EQ(view->CurrentFile(), Path("b.htm"));
    // Reloading keeps the place in the history and makes no new entry.
    EXPECT_EQ(view->HistoryIndex(), 1);

    // A new page while an older one is shown drops the newer ones.
    ASSERT_TRUE(LoadHtml("<title>D</title>d", "d.htm"));
    // The page shown was b.htm at index 1, so c.htm in front of it is dropped and d.htm takes its
    // place.
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("d.htm"), Path("b.htm"), Path("a.htm")}));
    EXPECT_EQ(view->History()[0].Title, "D");
    EXPECT_EQ(view->History()[2].Title, "A");

    for (const char* name : {"e.htm", "f.htm", "g.htm", "h.htm"})
        ASSERT_TRUE(LoadHtml("x", name));
    // Four more pages on top of three would make seven; the oldest, a.htm, falls out.
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("h.htm"), Path("g.htm"), Path("f.htm"), Path("e.htm"),
                                                        Path("d.htm"), Path("b.htm")}));
    // Counted from the newest: h is 0, g 1, f 2, e 3 and d 4. Going there leaves the newer pages
    // in place.
    ASSERT_TRUE(Loads([&] { view->GoToHistory(4); }));
    EXPECT_EQ(view->CurrentFile(), Path("d.htm"));
    // A file that cannot be read is refused in the return value, and the page shown stays.
    EXPECT_FALSE(view->LoadFile(Path("missing.htm")));
    EXPECT_EQ(view->CurrentFile(), Path("d.htm"));
}

TEST_F(HtmlView, PrintsToPdfAndFinds)
{
    ASSERT_TRUE(LoadHtml("<html><body><p>a needle in the page</p></body></html>", "print.htm"));
    EXPECT_TRUE(Answer([&](auto done) { view->Find("needle", true, done); }));
    EXPECT_FALSE(Answer([&](auto done) { view->Find("absent", true, done); }));
    // The last argument makes letter case count: the page holds "needle" but not "NEEDLE".
    EXPECT_FALSE(Answer([&](auto done) { view->Find("NEEDLE", false, done, true); }));

    const std::string pdf = Path("page.pdf");
    EXPECT_TRUE(Answer([&](auto done) { view->PrintToPdf(pdf, done); }));
    std::string bytes;
    ASSERT_TRUE(pf::ReadFileBytes(pdf, bytes));
    // These four characters open a PDF file, which shows that a document was written and not just
    // an empty file.
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");

    QPrinter printer(QPrinter::ScreenResolution);  // pages rendered at a printer's resolution take long
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(Path("printed.pdf")));
    // Answer returns once printing has reported its end, so the printer on the stack outlives the
    // job.
    EXPECT_TRUE(Answer([&](auto done) { view->Print(&printer, done); }));
    // Emptied, so that the check below cannot pass on the content of the first file.
    bytes.clear();
    ASSERT_TRUE(pf::ReadFileBytes(Path("printed.pdf"), bytes));
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
}

TEST_F(HtmlView, APageTooLargeForTextStillResolvesWhereItsFileLies)
{
    Write("sub page.htm", "<html><head><title>Sub</title></head><body>sub</body></html>");
    std::string html = "<!DOCTYPE html><html><head><title>Big</title></head><body>"
                       "<a id=sub href=\"sub page.htm\">sub</a><input name=q value=v>";
    // Bytes the data: URL spells as three characters each.
    html += "<p>Line of a long report \xe9</p><!--" + std::string(720 * 1024, '\xe9') + "--></body></html>";
    // 720 * 1024 is 737280 bytes, which at three characters each make 2211840 in a data: URL. That
    // is more than the 2 MB the engine takes as text, so this page has to reach it another way.
    ASSERT_TRUE(LoadHtml(html, "big.htm"));
    EXPECT_EQ(view->Title(), "Big");
    EXPECT_EQ(view->CurrentFile(), Path("big.htm"));
    // The single byte 0xE9 has become the two UTF-8 bytes of the same letter, so the large page
    // was read as Windows-1252 as well.
    EXPECT_EQ(Js("document.querySelector('p').textContent").toString(), QString::fromUtf8("Line of a long report \xc3\xa9"));
    ASSERT_EQ(Controls().size(), 1u);

    RecordLinks();
    ASSERT_TRUE(Loads([&] { Js("document.getElementById('sub').click()"); }));
    ASSERT_EQ(links.size(), 1u);
    // The link is still reported as written, and below it leads to the file beside big.htm.
    EXPECT_EQ(links[0].Href, "sub page.htm");
    EXPECT_TRUE(links[0].LocalPage);
    EXPECT_EQ(view->CurrentFile(), Path("sub page.htm"));
}

// An owner's hook for the tests: every "@@" becomes "expanded".
std::string Expanded(std::string html)
{
    // The search starts again from the front after each replacement. It ends because the inserted
    // word holds no "@@" itself.
    for (size_t at; (at = html.find("@@")) != std::string::npos;)
        html.replace(at, 2, "expanded");
    return html;
}

TEST_F(HtmlView, TheOwnersHookMakesEveryLocalDocumentTheEngineWouldReadItself)
{
    std::vector<std::string> hooked;
    // What the hook returns is shown in place of the file's content. The names are collected to
    // show which documents passed through it, and in which order.
    view->OnLocalDocument = [&](const std::string& html, const std::string& fileName) {
        hooked.push_back(fileName);
        return Expanded(html);
    };
    Write("followed.htm", "<html><head><title>Followed @@</title></head><body><p id=m>@@</p>"
                          "<a id=up href=\"#top\">up</a></body></html>");
    Write("inner.htm", "<html><body><form><input name=probe value=\"@@\"></form></body></html>");
    Write("framed.htm", "<html><frameset cols=\"50%,50%\"><frame name=one src=\"inner.htm\">"
                        "<frame name=two src=\"followed.htm\"></frameset></html>");

    // The frames of a page shown: each document as the hook makes it, the page's own text as given.
    ASSERT_TRUE(LoadHtml("<html><head><title>Top @@</title></head><frameset cols=\"50%,50%\">"
                         "<frame name=left src=\"inner.htm\"><frame name=right src=\"framed.htm\"></frameset></html>",
                         "top.htm"));
    // Text given to LoadHtml is the owner's own and does not pass through the hook, so its "@@"
    // stays.
    EXPECT_EQ(view->Title(), "Top @@");
    // Frames within frames are counted in depth: top is 0, left 1, right 2, and inside it one is 3
    // and two is 4. The frames right and two have no controls, so just 1 and 3 appear.
    EXPECT_EQ(Summary(Controls()), (std::vector<std::string>{"left:1:probe=expanded", "one:3:probe=expanded"}));
    EXPECT_EQ(Js("frames['right'].frames['two'].document.getElementById('m').textContent").toString(), "expanded");
    // The outer frames come first, then those of framed.htm. A document shown in two frames passes
    // through the hook twice.
    EXPECT_EQ(hooked, (std::vector<std::string>{Path("inner.htm"), Path("framed.htm"), Path("inner.htm"),
                                                Path("followed.htm")}));

    // A page the view follows by itself: made by the hook, under its own name in the history.
    ASSERT_TRUE(LoadHtml("<html><body><a id=go href=\"followed.htm\">go</a> @@</body></html>", "start.htm"));
    // Emptied so that what follows counts the followed page alone.
    hooked.clear();
    ASSERT_TRUE(Loads([&] { Js("document.getElementById('go').click()"); }));
    EXPECT_EQ(hooked, (std::vector<std::string>{Path("followed.htm")}));
    EXPECT_EQ(view->Title(), "Followed expanded");
    EXPECT_EQ(Js("document.getElementById('m').textContent").toString(), "expanded");
    EXPECT_EQ(view->CurrentFile(), Path("followed.htm"));
    EXPECT_TRUE(view->CurrentPageIsLocal());
    EXPECT_EQ(view->ExpandLinkName("inner.htm"), Path("inner.htm"));
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("followed.htm"), Path("start.htm"), Path("top.htm")}));
    // A jump inside it stays in the page.
    Js("document.getElementById('up').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Js("location.hash").toString() == QLatin1String("#top"); }, Limit));
    // A jump within the page reads no document again, so the hook is not called.
    EXPECT_EQ(hooked.size(), 1u);
    EXPECT_EQ(HistoryFiles().size(), 3u);
    ASSERT_TRUE(Loads([&] { EXPECT_TRUE(view->Back()); }));
    EXPECT_EQ(view->CurrentFile(), Path("start.htm"));
    ASSERT_TRUE(Loads([&] { EXPECT_TRUE(view->Forward()); }));
    // A page reached again through the history shows the hook's text too, not the file's.
    EXPECT_EQ(Js("document.getElementById('m').textContent").toString(), "expanded");
}

TEST_F(HtmlView, APageALinkTakesAFrameToIsTheOneTheOwnersHookMakes)
{
    view->OnLocalDocument = [](const std::string& html, const std::string&) { return Expanded(html); };
    RecordLinks();
    Write("left.htm", "<html><body><a id=next href=\"next.htm#end\" target=right>next</a>"
                      "<a id=top href=\"whole.htm\" target=_top>whole</a></body></html>");
    Write("right.htm", "<html><body>right</body></html>");
    Write("next.htm", "<html><body><form><input name=probe value=\"@@\"></form><p id=end>end</p></body></html>");
    Write("whole.htm", "<html><head><title>Whole @@</title></head><body>whole</body></html>");
    ASSERT_TRUE(LoadHtml("<html><frameset cols=\"50%,50%\"><frame name=left src=\"left.htm\">"
                         "<frame name=right src=\"right.htm\"></frameset></html>",
                         "frames.htm"));

    // The link carries a fragment and a target frame; both have to survive although the document
    // passes through the hook on its way.
    Click("frames['left'].document.getElementById('next').click()", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Named(Controls(), "probe") != nullptr; }, Limit));
    // The page in the left frame has links but no controls, so the right frame is the only one
    // listed.
    EXPECT_EQ(Summary(Controls()), (std::vector<std::string>{"right:2:probe=expanded"}));
    EXPECT_EQ(Js("frames['right'].location.hash").toString(), "#end");
    // Links in the page it now shows resolve where the page lies.
    EXPECT_EQ(Js("frames['right'].document.baseURI").toString(),
              QUrl::fromLocalFile(QString::fromStdString(Path("next.htm"))).toString());
    // The frame set stays the one page of the history; a page that replaces it through _top
    // becomes an entry below.
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("frames.htm")}));

    // A link of a frame to the top frame: the page under its own name.
    ASSERT_TRUE(Loads([&] { Js("frames['left'].document.getElementById('top').click()"); }));
    EXPECT_EQ(view->Title(), "Whole expanded");
    EXPECT_EQ(view->CurrentFile(), Path("whole.htm"));
    EXPECT_EQ(HistoryFiles(), (std::vector<std::string>{Path("whole.htm"), Path("frames.htm")}));
}

TEST_F(HtmlView, ImagesCanBeSwitchedOff)
{
    // Its width of 2 pixels is what the page's script reads once the image has loaded.
    QImage dot(2, 2, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(QString::fromStdString(Path("dot.png"))));
    view->SetImagesEnabled(false);
    ASSERT_TRUE(LoadHtml("<html><body><img id=i src=\"dot.png\"></body></html>", "img.htm"));
    // naturalWidth is 0 for an image that was not loaded, whatever room it takes in the layout.
    EXPECT_EQ(Js("document.getElementById('i').naturalWidth").toInt(), 0);
    // Switching images on loads the page again, which is why the change itself is waited for as a
    // load.
    ASSERT_TRUE(Loads([&] { view->SetImagesEnabled(true); }));
    EXPECT_TRUE(view->ImagesEnabled());
    EXPECT_EQ(Js("document.getElementById('i').naturalWidth").toInt(), 2);
}

TEST_F(HtmlView, NothingThePageSaysLaunchesAProgramOrAskDialogsOutsideTheProgram)
{
    TUrlRecorder mail;
    // Takes mailto addresses in place of the desktop: a link that got through would be recorded
    // here and start no mail program.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "Open");
    std::vector<QString> boxes;
    // Answers the program's dialogs, which would otherwise wait for a user, and keeps their texts.
    pf::SetDialogResponder([&](const pf::TDialogRequest& request, QString*) {
        boxes.push_back(request.text);
        return static_cast<int>(pf::mrOk);
    });
    Write("next.htm", "<html><body>next</body></html>");
    ASSERT_TRUE(LoadHtml("<html><body><a id=mail href=\"mailto:someone@example.com\">mail</a>"
                         "<a id=next href=\"next.htm\">next</a></body></html>",
                         "links.htm"));
    int clicks = 0;
    // Returning false leaves the mail link to the view, so it is the view's own rule that is
    // tested and not the handler's.
    view->OnLinkClick = [&](const pf::THtmlLink&) {
        ++clicks;
        return false;
    };
    // A real click: the engine hands a link of another scheme to the desktop only after a user gesture.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // The position is asked from the page, because the width of the link's text depends on the
    // fonts installed.
    const QVariantList centre = Js("(() => { const b = document.getElementById('mail').getBoundingClientRect();"
                                   " return [b.left + b.width / 2, b.top + b.height / 2]; })()")
                                    .toList();
    ASSERT_EQ(centre.size(), 2);
    QSignalSpy finished(view.get(), &pf::THtmlView::LoadFinished);
    QTest::mouseClick(view->findChild<QWebEngineView*>()->focusProxy(), Qt::LeftButton, {},
                      QPoint(centre[0].toInt(), centre[1].toInt()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks == 1; }, Limit));
    // The refused address ends as a failed load of its own; the next page follows it.
    Js("document.getElementById('next').click()");
    // Looks for one successful load among those recorded, since the refused address adds a failed
    // one whose place in the list is not fixed.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const QList<QVariant>& emitted : finished)
            if (emitted.first().toBool()) return true;
        return false;
    }, Limit));
    EXPECT_EQ(view->CurrentFile(), Path("next.htm"));
    // Checked after next.htm has loaded, by which time a mail address handed to the desktop would
    // have been recorded.
    EXPECT_TRUE(mail.Opened.empty());

    // Js returns after the script has ended, and alert ends when its box is answered, so boxes is
    // complete by the next line.
    Js("alert('from the page')");
    // The responder and the URL handler hold for the whole process and refer to locals of this
    // test, so both are taken down while those still live.
    pf::SetDialogResponder({});
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QStringLiteral("from the page"));
}

}  // namespace

#include "html_view_test.moc"
