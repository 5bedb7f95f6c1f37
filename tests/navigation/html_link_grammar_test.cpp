// The link grammar as a function: link texts, pages and switches to Handled and actions.
#include "html_link_fixture.h"

#include "dataentry/input/function_keys.h"
#include "services/paths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

namespace {

using namespace html_link_test;

using Lines = std::vector<std::string>;

// Calls the grammar with no window or port, so the outcome is the whole result. Browser() fixes
// the window to the menu browser and the page to the program's own, which leaves the link and the
// switches to vary.
class HtmlLinkGrammarTest : public HtmlLinkFixture
{
protected:
    THtmlOutcome Browser(const pf::THtmlLink& link, const THtmlLinkSwitches& s = {})
    {
        return HtmlLinkClick(THtmlWindow::MenuBrowser, link, page, s);
    }
};

// One row of the table: Set alters a fresh set of default switches, and Actions holds the expected
// lines without log lines.
struct LinkCase
{
    const char* Name;
    std::string Href;
    std::function<void(THtmlLinkSwitches&)> Set;
    bool Handled;
    Lines Actions;
};

// The complete list for a send link that goes through. Its order is part of the expectation: the
// pending flag first, the sent mark before the keys, the browser freed last. For the key 1 that is
// pending, sent, send 1, browser free.
const Lines Sent(const std::string& keys)
{
    return {"pending", "sent", "send " + keys, "browser free"};
}

// The outcome's log lines tell of a refusal (the shared tail may log after it).
bool LogsRefusal(const THtmlOutcome& o)
{
    // rfind with position 0 matches at the start of a line only, so the same words inside a logged
    // link do not count as a refusal.
    const Lines lines = Describe(o, true);
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& l) { return l.rfind("log HTMLclick_refused:", 0) == 0; });
}

TEST_F(HtmlLinkGrammarTest, EveryLinkFormOfTheMenuBrowser)
{
    const std::string rf = RunFiles();
    // The loop calls Set for every row, and calling an empty std::function throws, so rows without
    // switches need this function that does nothing.
    const auto none = [](THtmlLinkSwitches&) {};
    const std::string quillonF7 = FunctionKeyNoMappingMessage(7, "Quillon");
    // Handled false with no lines leaves the link to the viewer; Handled true with no lines means
    // the click is swallowed, as for SEND= with nothing after it. Escapes count as written:
    // %3cCR%3e becomes a carriage return, while %3CCR%3E goes out as typed. When the F13 and F5
    // tokens stand in one link, the one-digit token is taken, so F5 becomes its sequence and F13
    // stays as text.
    const std::vector<LinkCase> cases = {
        // Send links: the escapes exactly as written, the key tokens, the case of the keys kept.
        {"lower-case escapes", "http://127.0.0.1/SEND=1%3cCR%3e", none, true, Sent("1\r")},
        {"upper-case escapes stay", "http://127.0.0.1/SEND=1%3CCR%3E", none, true, Sent("1%3CCR%3E")},
        {"blank escape", "http://127.0.0.1/SEND=A%20B", none, true, Sent("A B")},
        {"key tokens", "http://127.0.0.1/SEND=<ESC>x<TAB>y<CR>", none, true, Sent(ESC + "x\ty\r")},
        {"any case of SEND=", "http://127.0.0.1/send=Abc", none, true, Sent("Abc")},
        {"keys after the first SEND=", "SEND=aSEND=b", none, true, Sent("aSEND=b")},
        {"empty send", "http://127.0.0.1/SEND=", none, true, {}},
        {"empty send, any case", "http://127.0.0.1/send=", none, true, {}},
        {"four characters without SEND=", "abcd", none, false, {}},
        // Function-key tokens: one token value per click.
        {"F5 twice", "http://127.0.0.1/SEND=<F5>x<F5>", none, true, Sent(F5 + "x" + F5)},
        {"F5 and F6: only F5", "http://127.0.0.1/SEND=<F5><F6>", none, true, Sent(F5 + "<F6>")},
        {"lower-case f", "http://127.0.0.1/SEND=<f5>", none, true, Sent(F5)},
        {"one digit wins over two", "http://127.0.0.1/SEND=<F13><F5>", none, true, Sent("<F13>" + F5)},
        {"two digits, mapped", "http://127.0.0.1/SEND=<F13>", none, true, Sent(ShiftF1)},
        {"one digit without mapping",
         "http://127.0.0.1/SEND=<F7>",
         none,
         true,
         {"pending", "message " + quillonF7, "sent", "send <F7>", "browser free"}},
        {"two digits without mapping",
         "http://127.0.0.1/SEND=1<F14>",
         none,
         true,
         {"pending", "message " + std::string(FunctionKeyInvalidMessage)}},
        {"two digits outside the table",
         "http://127.0.0.1/SEND=<F25>",
         none,
         true,
         {"pending", "message " + std::string(FunctionKeyInvalidMessage)}},
        {"F0 counts as no mapping",
         "http://127.0.0.1/SEND=<F0>",
         none,
         true,
         {"pending", "message " + FunctionKeyNoMappingMessage(0, "Quillon"), "sent", "send <F0>",
          "browser free"}},
        // Switches.
        {"Unibol command tokens", "http://127.0.0.1/SEND=<CMD3>", [](auto& s) { s.AppTypeCode = 2; }, true,
         Sent(ESC + ESC + "K03")},
        {"block mode sends nothing",
         "http://127.0.0.1/SEND=1<CR>",
         [](auto& s) { s.BlockMode = true; },
         true,
         {"pending"}},
        {"extra carriage return", "http://127.0.0.1/SEND=1",
         [](auto& s) { s.AppendExtraCRtoMenuAction = true; }, true, Sent("1\r")},
        {"WyndNT restarts the menu timer",
         "http://127.0.0.1/SEND=1",
         [](auto& s) { s.WyndNT = true; },
         true,
         {"pending", "sent", "menu timer 1500", "send 1", "browser free"}},
        {"paced by MenuCharDelay",
         "http://127.0.0.1/SEND=ab",
         [](auto& s) { s.MenuCharDelay = 40; },
         true,
         {"pending", "sent", "send ab paced 40", "browser free"}},
        // Row selection: at most six arrows toward the row, then F12.
        {"row 3 from row 10", "http://127.0.0.1/SEND=3",
         [](auto& s) {
             // Row 3 lies 7 rows above row 10, but the run stops at six arrows, so six Up keys and
             // F12 are expected.
             s.DastrelSwitch = true;
             s.CursorRow = 10;
         },
         true, Sent(Up + Up + Up + Up + Up + Up + F12)},
        {"row 12 from row 10", "http://127.0.0.1/SEND=12",
         [](auto& s) {
             // 12 - 10 = 2 rows further down, so two Down keys and then F12.
             s.DastrelSwitch = true;
             s.CursorRow = 10;
         },
         true, Sent(Down + Down + F12)},
        {"the cursor's row", "http://127.0.0.1/SEND=10",
         [](auto& s) {
             // A distance of 0 needs no arrow, yet F12 still goes out.
             s.DastrelSwitch = true;
             s.CursorRow = 10;
         },
         true, Sent(F12)},
        {"end", "http://127.0.0.1/SEND=end",
         [](auto& s) {
             // The word end is a case of its own: one fixed sequence goes out, with neither arrows
             // nor F12.
             s.DastrelSwitch = true;
             s.CursorRow = 10;
         },
         true, Sent(ESC + "OR")},
        {"not a row goes as typed", "http://127.0.0.1/SEND=x1",
         [](auto& s) {
             // x1 cannot be read as a row number, so it is sent as plain keys without arrows or
             // F12.
             s.DastrelSwitch = true;
             s.CursorRow = 10;
         },
         true, Sent("x1")},
        // Web mode: the embedded browser follows everything but send links.
        {"web mode, a page", "page2.htm", [](auto& s) { s.UseIE = true; }, false, {}},
        {"web mode, a program", "C:\\apps\\prog.exe", [](auto& s) { s.UseIE = true; }, false, {}},
        {"web mode, a send link", "http://127.0.0.1/SEND=1", [](auto& s) { s.UseIE = true; }, true,
         Sent("1")},
        // Local files.
        {"drive-letter program", "C:\\Apps\\Prog.EXE", none, true, {"run C:\\Apps\\Prog.EXE | "}},
        {"FILE: program with a parameter",
         "FILE:Tools\\prog.exe -v",
         none,
         true,
         {"run " + rf + "Tools\\prog.exe | -v"}},
        {"parameters after ?", "prog.exe?a=1", none, true, {"run " + rf + "prog.exe | a=1"}},
        {"blank wins over ?", "prog.exe x?y", none, true, {"run " + rf + "prog.exe | x?y"}},
        {"relative sound", "Sounds\\Ding.WAV", none, true, {"play " + rf + "Sounds\\Ding.WAV"}},
        {"video", "clip.avi", none, true, {"open " + rf + "clip.avi"}},
        {"midi", "tune.MID", none, true, {"open " + rf + "tune.MID"}},
        {"relative page", "page2.htm", none, false, {}},
        {"drive-letter page", "C:\\pages\\page.htm", none, false, {}},
        {"lower-case file: stays in the path", "file:page.htm", none, false, {}},
        {"FILE: document, #EXTERNAL", "FILE:doc.pdf#EXTERNAL", none, true, {"open FILE:" + rf + "doc.pdf"}},
        {"#EXTERNAL keeps parameters", "doc.pdf x#EXTERNAL", none, true, {"open " + rf + "doc.pdf x"}},
        // Execute links.
        {"EXECUTE: with a parameter",
         "EXECUTE:notepad.exe readme.txt",
         none,
         true,
         {"execute notepad.exe | readme.txt"}},
        {"execute: lower case, blanks", "  execute:   calc.exe  ", none, true, {"execute calc.exe | "}},
        // The common tail.
        {"http with #EXTERNAL", "http://example.org/x#EXTERNAL", none, true, {"open http://example.org/x"}},
        {"mail link",
         "mailto:sales@example.org?subject=Order form",
         none,
         true,
         {"url mailto:sales@example.org?subject=Order%20form"}},
        {"web link", "http://example.org/a b<c>", none, true, {"url http://example.org/a%20b%3Cc%3E"}},
        {"secure web link is followed", "https://example.org/", none, false, {}},
        {"HTTP:// inside another scheme", "ftp://x.org/?http://y", none, true, {}},
        {"MSG:", "MSG:(@VERSION@)", none, true, {"feed (@VERSION@)"}},
        {"nothing known", "news:comp.lang", none, false, {}},
    };
    for (const LinkCase& c : cases) {
        // Made anew for each row, so a switch set by one row cannot leak into the next.
        THtmlLinkSwitches s;
        c.Set(s);
        const THtmlOutcome o = Browser(Link(c.Href), s);
        EXPECT_EQ(o.Handled, c.Handled) << c.Name;
        EXPECT_EQ(Describe(o), c.Actions) << c.Name;
    }
}

// Log texts travel in the same action list as the keys, so keeping them here also pins where each
// entry stands among the actions.
TEST_F(HtmlLinkGrammarTest, TheClickAndEachDecisionAreLogged)
{
    pf::THtmlLink link = Link("http://127.0.0.1/SEND=1");
    link.Target = "main";
    EXPECT_EQ(Describe(Browser(link), true),
              (Lines{"log HotSpotTargetClick", "log Target=main", "log URL=http://127.0.0.1/SEND=1",
                     "pending", "log 1BrowserOutput=1", "sent", "send 1", "browser free"}));
    const Lines empty = Describe(Browser(Link("SEND=")), true);
    EXPECT_EQ(empty.back(), "log HTMLclick_ignored2");
    // The last entry is the open action itself, so the log line that announces it stands one
    // before the end. The index needs an outcome of at least two lines.
    const Lines external = Describe(Browser(Link("doc.pdf#EXTERNAL")), true);
    EXPECT_EQ(external[external.size() - 2], "log ShellExecute2=" + RunFiles() + "doc.pdf");
    // Index 4 is the fifth line, after the three lines about the click and the pending flag. In
    // the ordinary send above, the 1BrowserOutput= line stands at this place.
    THtmlLinkSwitches dastrel;
    dastrel.DastrelSwitch = true;
    EXPECT_EQ(Describe(Browser(Link("SEND=x"), dastrel), true)[4], "log Bad_DastrelRow=x");
}

TEST_F(HtmlLinkGrammarTest, APendingClickIsIgnoredUnlessABlockModeSwitchIsOn)
{
    // Builds switches for a click that comes while an earlier one is pending, then applies the
    // switch under test on top.
    const auto pending = [](std::function<void(THtmlLinkSwitches&)> set) {
        THtmlLinkSwitches s;
        s.HTMLClickPending = true;
        set(s);
        return s;
    };
    for (const std::string href : {"http://127.0.0.1/SEND=1", "page2.htm", "EXECUTE:calc.exe"}) {
        const THtmlOutcome o = Browser(Link(href), pending([](auto&) {}));
        // An ignored click still counts as handled, which keeps the viewer from following
        // page2.htm by itself.
        EXPECT_TRUE(o.Handled) << href;
        EXPECT_EQ(Describe(o, true).back(), "log HTMLclick_ignored1") << href;
        EXPECT_EQ(Describe(o), Lines{}) << href;
    }
    // Either of these two switches alone lets the second click through, with the same full result
    // as a first click.
    EXPECT_EQ(Describe(Browser(Link("SEND=1"), pending([](auto& s) { s.CorvaneSwitch = true; }))), Sent("1"));
    EXPECT_EQ(Describe(Browser(Link("SEND=1"), pending([](auto& s) { s.PrydaSwitch = true; }))), Sent("1"));
    // Block mode lets the click through, and then sends nothing.
    const THtmlOutcome block = Browser(Link("SEND=1"), pending([](auto& s) { s.BlockMode = true; }));
    EXPECT_TRUE(block.Handled);
    EXPECT_EQ(Describe(block), Lines{"pending"});
    // Local files, execute and the tail do not set the flag.
    for (const std::string href : {"prog.exe", "EXECUTE:calc.exe", "MSG:x", "mailto:a@b.org"})
        for (const std::string& line : Describe(Browser(Link(href))))
            EXPECT_NE(line, "pending") << href;
}

TEST_F(HtmlLinkGrammarTest, OnlyThePrograms_OwnPagesTypeIntoTheHostOrRunAnything)
{
    // Path and flag are both needed: the second page has the flag but a foreign path, the third
    // the right path but no flag. The last one begins inside the run-files folder and its two
    // steps up lead out of the program's folder, so comparing only the start of the path would
    // accept it.
    const std::vector<THtmlPage> strangers = {
        remotePage,
        {"/tmp/elsewhere/menu.htm", true},                         // local, outside the program's folders
        {pf::AppDir() + "\\runfiles\\menu.htm", false},            // a name like ours the user followed
        {"runfiles\\menu.htm", true},                              // relative: no folder to check it against
        {pf::AppDir() + "\\runfiles\\..\\..\\x\\menu.htm", true},  // climbs out
    };
    const std::vector<std::string> refused = {"http://127.0.0.1/SEND=1<CR>",
                                              "prog.exe",
                                              "ding.wav",
                                              "clip.avi",
                                              "FILE:doc.pdf#EXTERNAL",
                                              "http://x.org/#EXTERNAL",
                                              "EXECUTE:calc.exe",
                                              "MSG:(@VERSION@)"};
    // Every link is tried on every page, 5 times 8 = 40 pairs, so a link form that checks the page
    // less strictly than the others shows up by name.
    for (const THtmlPage& stranger : strangers) {
        for (const std::string& href : refused) {
            const THtmlOutcome o = HtmlLinkClick(THtmlWindow::MenuBrowser, Link(href), stranger, {});
            // A refusal has three parts: Handled, so that the viewer does not try the link itself;
            // no action; and a log line that tells of it.
            EXPECT_TRUE(o.Handled) << href << " on " << stranger.File;
            EXPECT_EQ(Describe(o), Lines{}) << href << " on " << stranger.File;
            EXPECT_TRUE(LogsRefusal(o)) << href;
        }
        // Pages, mail and web links work as on any page.
        EXPECT_FALSE(HtmlLinkClick(THtmlWindow::MenuBrowser, Link("page2.htm"), stranger, {}).Handled);
        EXPECT_EQ(Describe(HtmlLinkClick(THtmlWindow::MenuBrowser, Link("mailto:a@b.org"), stranger, {})),
                  Lines{"url mailto:a@b.org"});
    }
}

TEST_F(HtmlLinkGrammarTest, APageTheHostWroteSendsKeysButRunsNothing)
{
    // A copy of the program's own page with one more flag set, so a different result can come only
    // from HostText.
    THtmlPage hostPage = page;
    hostPage.HostText = true;
    for (const THtmlWindow window : {THtmlWindow::DEViewLinkClick, THtmlWindow::DEBackgroundView}) {
        for (const std::string href : {"prog.exe x", "ding.wav", "clip.avi", "FILE:doc.pdf#EXTERNAL",
                                       "http://x.org/#EXTERNAL"}) {
            const THtmlOutcome o = HtmlLinkClick(window, Link(href), hostPage, {});
            EXPECT_TRUE(o.Handled) << href;
            EXPECT_EQ(Describe(o), Lines{}) << href;
            EXPECT_TRUE(LogsRefusal(o)) << href;
        }
        // Looks for the one line instead of comparing the whole list, so what else these windows
        // put around the keys is left open.
        const Lines sent = Describe(HtmlLinkClick(window, Link("SEND=1"), hostPage, {}));
        EXPECT_NE(std::find(sent.begin(), sent.end(), "send 1"), sent.end());
    }
    // The same link on the plain page is run further down, which shows that HostText makes the
    // difference and not the window.
    const THtmlOutcome execute =
        HtmlLinkClick(THtmlWindow::DEBackgroundView, Link("EXECUTE:calc.exe"), hostPage, {});
    EXPECT_TRUE(execute.Handled);
    EXPECT_EQ(Describe(execute), Lines{});
    // The same links on the program's own page act.
    EXPECT_EQ(Describe(HtmlLinkClick(THtmlWindow::DEBackgroundView, Link("EXECUTE:calc.exe"), page, {})),
              Lines{"execute calc.exe | "});
}

TEST_F(HtmlLinkGrammarTest, PagesOfTheProgramsFolders)
{
    // Slash and backslash are mixed in this folder, and the pages below are named with either as
    // separator.
    Folders.HTMLFolder = "/srv/pages\\html\\";
    EXPECT_TRUE(PageFromOwnFolders(page));
    EXPECT_TRUE(PageFromOwnFolders({pf::AppDir() + "/menus/m.htm", true}));
    EXPECT_TRUE(PageFromOwnFolders({"/srv/pages\\html\\help.htm", true}));
    // This page lies in the parent of the html folder; sharing the beginning /srv/pages does not
    // make it one of the program's.
    EXPECT_FALSE(PageFromOwnFolders({"/srv/pages\\other.htm", true}));
    // The true flag does not help a web address, nor the empty name after it.
    EXPECT_FALSE(PageFromOwnFolders({"http://127.0.0.1/menu.htm", true}));
    EXPECT_FALSE(PageFromOwnFolders({"", true}));
}

TEST_F(HtmlLinkGrammarTest, AnOverLongPathIsRefusedNotCut)
{
    // This name alone uses up the whole limit, so an extension or one letter in front already
    // takes a link over it.
    const std::string longName(HtmlLinkPathMax, 'a');
    for (const std::string& href :
         {"FILE:" + longName + ".exe", longName + ".wav", "x" + longName + "#EXTERNAL"}) {
        const THtmlOutcome o = Browser(Link(href));
        EXPECT_TRUE(o.Handled) << href.size();
        EXPECT_EQ(Describe(o), Lines{}) << href.size();
        // The last log line gives the reason. A path that was cut would instead show up as a run,
        // play or open line.
        EXPECT_NE(Describe(o, true).back().find("PathTooLong="), std::string::npos);
    }
    // Short as written, too long once put after the page's folder.
    const std::string near(HtmlLinkPathMax - 4, 'b');
    // As written the link has (HtmlLinkPathMax - 4) + 4 characters, exactly the limit. The page's
    // folder in front takes it over, so the length is judged on the expanded path.
    EXPECT_EQ(Describe(Browser(Link(near + ".exe"))), Lines{});
    // A page of any length is the viewer's to load.
    EXPECT_FALSE(Browser(Link(longName + ".htm")).Handled);
    // 255 characters in all are fine.
    const std::string fits = "C:\\" + std::string(HtmlLinkPathMax - 7, 'c') + ".exe";
    // 3 characters for the drive, HtmlLinkPathMax - 7 letters and 4 for the extension make exactly
    // HtmlLinkPathMax, so the limit itself is still allowed. A drive-letter path gets no folder in
    // front, which keeps the sum exact.
    EXPECT_EQ(Describe(Browser(Link(fits))), Lines{"run " + fits + " | "});
}

TEST_F(HtmlLinkGrammarTest, UpdatedFieldsBeforeTheKeys)
{
    // Same is unchanged, Tick and Memo are of kinds that are not typed, and Other belongs to
    // another frame, so none of the four gives a line. Choice is sent although it is not marked as
    // changed.
    const std::vector<pf::THtmlControl> controls = {
        Control("hidden", "SendCR", "True"),
        Control("text", "Name", "Bob", true),
        Control("text", "Same", "kept"),
        Control("password", "Pw", "s3cret", true),
        Control("select", "Choice", "B"),
        Control("checkbox", "Tick", "on", true),
        Control("textarea", "Memo", "long", true),
        Control("text", "", "<CR>x<F5>", true),
        Control("text", "Other", "other frame", true, "side", 1),
    };
    const THtmlOutcome o = Browser(Link("http://127.0.0.1/SEND=1<OutputUpdatedFields><CR>", controls));
    // Each typed field ends with a sent of its own, and SendCR puts a carriage return before it:
    // clear 0 Name, send Bob, carriage return, sent. The field without a name gets no clear line,
    // and its key tokens are translated as in a link. The click's own sent and keys come after the
    // fields, and the OutputUpdatedFields token leaves no text in them.
    EXPECT_EQ(Describe(o),
              (Lines{"pending", "clear 0 Name", "send Bob", "send \r", "sent", "clear 0 Pw",
                     "send s3cret secret", "send \r", "sent", "clear 0 Choice", "send B", "send \r", "sent",
                     "send \rx" + F5, "send \r", "sent", "sent", "send 1\r", "browser free"}));
    const std::string logs = [&] {
        // Each entry ends with a newline, so a search that includes it matches the value up to its
        // end: Bob would not be found in Bobby.
        std::string all;
        for (const std::string& l : Describe(o, true))
            if (l.rfind("log ", 0) == 0) all += l + "\n";
        return all;
    }();
    EXPECT_NE(logs.find("log ClearHTMLeditFIELD-Bob\n"), std::string::npos);
    // The log shows the password masked, while the send action carries the real text with its
    // secret mark. The next check covers all the log lines together, so the value would be found
    // in whichever line it appeared.
    EXPECT_NE(logs.find("log ClearHTMLeditFIELD-******\n"), std::string::npos);
    EXPECT_EQ(logs.find("s3cret"), std::string::npos);
    EXPECT_NE(logs.find("log ClearHTMLcomboFIELD-B\n"), std::string::npos);
}

TEST_F(HtmlLinkGrammarTest, UpdatedFieldsRules)
{
    const std::vector<pf::THtmlControl> controls = {Control("text", "Name", "Bob", true)};
    THtmlLinkSwitches s;
    // Called directly, the function adds no pending or browser free line; those belong to the link
    // click. Without a SendCR field there is no carriage return either.
    EXPECT_EQ(Describe(HtmlUpdatedFields(controls, "", page, s)),
              (Lines{"clear 0 Name", "send Bob", "sent"}));
    s.HanvorSwitch = true;  // the edit keeps its text; the host's field is cleared by keys first
    // The clearing keys and the value go out in one send, and no clear line comes before it.
    EXPECT_EQ(Describe(HtmlUpdatedFields(controls, "", page, s)),
              (Lines{"send " + ESC + "\x1b[D\x1a" + "Bob", "sent"}));
    // Back to the defaults, so that HanvorSwitch plays no part in the block-mode check.
    s = {};
    s.BlockMode = true;
    const THtmlOutcome block = HtmlUpdatedFields(controls, "", page, s);
    // Block mode gives Handled false here, whereas a send link in block mode counts as handled.
    // Checking Actions itself, not its description, rules out log lines as well.
    EXPECT_FALSE(block.Handled);
    EXPECT_TRUE(block.Actions.empty());
    // A field that was not changed leaves nothing to do and so is not handled; the next line has
    // the same field marked as changed.
    EXPECT_FALSE(HtmlUpdatedFields({Control("text", "Name", "Bob")}, "", page, {}).Handled);
    EXPECT_TRUE(HtmlUpdatedFields(controls, "", page, {}).Handled);
    EXPECT_FALSE(HtmlUpdatedFields(controls, "", remotePage, {}).Handled);
}

TEST_F(HtmlLinkGrammarTest, PageVariablesFromTheActivePageThenTheFirstFrame)
{
    const std::vector<pf::THtmlControl> controls = {
        Control("hidden", "SendCR", "top"),
        Control("hidden", "SendCR", "first frame", false, "menu", 1),
        Control("hidden", "CROnSubmit", "True", false, "menu", 1),
        Control("hidden", "SendCR", "second frame", false, "body", 2),
        Control("hidden", "sendcr", "wrong case", false, "body", 2),
    };
    // The top page has its own SendCR, so the frames' values are not used.
    EXPECT_EQ(HtmlPageVariable(controls, "", "SendCR"), "top");
    // A named frame is asked first, before the top page and before the menu frame that stands
    // earlier in the list.
    EXPECT_EQ(HtmlPageVariable(controls, "body", "SendCR"), "second frame");
    // The body frame has no CROnSubmit, so the value comes from menu, the frame with index 1.
    EXPECT_EQ(HtmlPageVariable(controls, "body", "CROnSubmit"), "True");
    EXPECT_EQ(HtmlPageVariable(controls, "", "CROnSubmit"), "True");
    // A name found nowhere gives an empty string and no error.
    EXPECT_EQ(HtmlPageVariable(controls, "body", "Missing"), "");
}

TEST_F(HtmlLinkGrammarTest, LinkNamesAgainstThePagesFolder)
{
    // The folder is everything up to the last separator of this path, here the backslash before
    // menu.htm, although the path starts with slashes.
    const std::string p = "/opt/app\\runfiles\\menu.htm";
    struct Case
    {
        std::string Name, Expanded;
    };
    // A FILE: prefix stays in front of the folder and keeps its case. Names that start with a
    // drive letter, a slash, two backslashes or a scheme with a full path come back unchanged. So
    // does the empty name, which would otherwise turn into the bare folder.
    const std::vector<Case> cases = {
        {"ding.wav", "/opt/app\\runfiles\\ding.wav"},
        {"sub\\x.exe", "/opt/app\\runfiles\\sub\\x.exe"},
        {"FILE:doc.pdf", "FILE:/opt/app\\runfiles\\doc.pdf"},
        {"file:doc.pdf", "file:/opt/app\\runfiles\\doc.pdf"},
        {"C:\\x.exe", "C:\\x.exe"},
        {"/usr/bin/x", "/usr/bin/x"},
        {"\\\\server\\share\\x", "\\\\server\\share\\x"},
        {"FILE:///usr/x", "FILE:///usr/x"},
        {"http://h/x", "http://h/x"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandHtmlLinkName(c.Name, p), c.Expanded) << c.Name;
    // Without a page path there is no folder to add, so the name stays as it is.
    EXPECT_EQ(ExpandHtmlLinkName("x.wav", ""), "x.wav");
}

TEST_F(HtmlLinkGrammarTest, SubmitEndsWithOneCarriageReturn)
{
    struct Case
    {
        const char* Name;
        std::vector<pf::THtmlControl> Controls;
        bool BlockMode;
        Lines Actions;
    };
    const auto changed = Control("text", "Name", "Bob", true);
    const auto crOnSubmit = Control("hidden", "CROnSubmit", "True");
    const auto sendCR = Control("hidden", "SendCR", "True");
    // The two variables place the carriage return differently: SendCR puts it right after the
    // value and before sent, CROnSubmit after the fields with a sent of its own. When nothing
    // changed, one carriage return goes out with or without CROnSubmit, never two.
    const std::vector<Case> cases = {
        {"changed field", {changed}, false, {"clear 0 Name", "send Bob", "sent"}},
        {"changed field, SendCR", {sendCR, changed}, false, {"clear 0 Name", "send Bob", "send \r", "sent"}},
        {"changed field, CROnSubmit",
         {crOnSubmit, changed},
         false,
         {"clear 0 Name", "send Bob", "sent", "send \r", "sent"}},
        {"nothing changed", {Control("text", "Name", "Bob")}, false, {"send \r", "sent"}},
        {"nothing changed, CROnSubmit", {crOnSubmit}, false, {"send \r", "sent"}},
        {"CROnSubmit is case-sensitive",
         {Control("hidden", "CROnSubmit", "true"), changed},
         false,
         {"clear 0 Name", "send Bob", "sent"}},
        {"block mode", {crOnSubmit, changed}, true, {}},
    };
    for (const Case& c : cases) {
        pf::THtmlSubmit submit;
        submit.Controls = c.Controls;
        THtmlLinkSwitches s;
        s.BlockMode = c.BlockMode;
        const THtmlOutcome o = HtmlBrowserSubmit(submit, page, s);
        // Handled holds in block mode too, where nothing is sent; otherwise the form would be left
        // to the viewer, as the stranger's form below is.
        EXPECT_TRUE(o.Handled) << c.Name;
        EXPECT_EQ(Describe(o), c.Actions) << c.Name;
        EXPECT_EQ(Describe(o, true).front(), "log BrowseFormSubmit") << c.Name;
    }
    pf::THtmlSubmit remote;
    remote.Controls = {changed};
    const THtmlOutcome o = HtmlBrowserSubmit(remote, remotePage, {});
    EXPECT_FALSE(o.Handled) << "a stranger's form is submitted as on the web";
    EXPECT_EQ(Describe(o), Lines{});
}

TEST_F(HtmlLinkGrammarTest, DataEntryViewsSubmitOneTunnelPacket)
{
    pf::THtmlSubmit submit;
    // The pairs are joined in their order as name=value with a caret between them, so these two
    // give cust=A1^qty=3 between the opening and closing sequences.
    submit.Results = {{"cust", "A1"}, {"qty", "3"}};
    EXPECT_EQ(Describe(HtmlDataTunnelSubmit(submit, page)),
              Lines{"send " + ESC + "[85;26icust=A1^qty=3" + ESC + "[86;1i"});
    // Results hold only names and values, so it takes the password control to mark the packet as
    // secret. All the fields share one send, and the mark therefore covers the whole packet.
    submit.Controls = {Control("password", "pin", "12")};
    submit.Results.push_back({"pin", "12"});
    EXPECT_EQ(Describe(HtmlDataTunnelSubmit(submit, page)).front().substr(0, 5), "send ");
    EXPECT_TRUE(HtmlDataTunnelSubmit(submit, page).Actions.back().Secret);
    EXPECT_EQ(Describe(HtmlDataTunnelSubmit(submit, remotePage)), Lines{});
}

TEST_F(HtmlLinkGrammarTest, ATunnelSubmitThatWouldChangeTheFrameIsRefused)
{
    struct Case
    {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Results;
        Lines Actions;
    };
    // A caret inside a value would read as the start of another field: b with the value x^c=2
    // looks like b=x and c=2. An escape could close the packet early, as the fourth row tries to
    // do. One bad character drops the whole submit, not just its field.
    const std::vector<Case> cases = {
        {"empty submit", {}, {}},
        {"caret in a value", {{"a", "1"}, {"b", "x^c=2"}}, {}},
        {"caret in a name", {{"a^b", "1"}}, {}},
        {"escape in a value", {{"a", "1" + ESC + "[86;1i"}}, {}},
        {"carriage return", {{"a", "1\r"}}, {}},
        {"delete character", {{"a", "\x7f"}}, {}},
        {"blanks and high letters pass", {{"a b", "\xe9 <x>"}}, {"send " + ESC + "[85;26ia b=\xe9 <x>" + ESC + "[86;1i"}},
    };
    for (const Case& c : cases) {
        pf::THtmlSubmit submit;
        submit.Results = c.Results;
        const THtmlOutcome o = HtmlDataTunnelSubmit(submit, page);
        EXPECT_TRUE(o.Handled) << c.Name;
        EXPECT_EQ(Describe(o), c.Actions) << c.Name;
        EXPECT_EQ(Describe(o, true).front(), "log SWHTMLFormSubmit") << c.Name;
    }
    pf::THtmlSubmit bad;
    bad.Results = {{"pin", "1^2"}};
    const Lines logged = Describe(HtmlDataTunnelSubmit(bad, page), true);
    EXPECT_EQ(logged.back(), "log SWHTMLFormSubmit-refused:pin") << "the value is never logged";
}

TEST_F(HtmlLinkGrammarTest, ControlClicks)
{
    struct Case
    {
        THtmlWindow Window;
        pf::THtmlControl Control;
        Lines Actions;
    };
    // Takes the control by value, so OnClick is set on a copy that is then handed to the table.
    auto with = [](pf::THtmlControl c, const std::string& onClick) {
        c.OnClick = onClick;
        return c;
    };
    // In the menu browser and the background view OnClick must be the bare word SEND, in any case;
    // a radio button then sends its value, while a button or checkbox gives an empty send. The
    // popup takes the keys from OnClick itself, after SEND=, and sets the pending flag first. The
    // message window does nothing with the word.
    const std::vector<Case> cases = {
        {THtmlWindow::MenuBrowser, with(Control("radio", "r", "2<CR>"), "send"), {"send 2\r"}},
        {THtmlWindow::MenuBrowser, with(Control("radio", "r", "2<CR>"), "SEND"), {"send 2\r"}},
        {THtmlWindow::MenuBrowser, with(Control("button", "b", "Go<CR>"), "SEND"), {"send "}},
        {THtmlWindow::MenuBrowser, with(Control("radio", "r", "2"), "SEND=1"), {}},
        {THtmlWindow::MenuBrowser, with(Control("radio", "r", "2"), "alert(1)"), {}},
        {THtmlWindow::PopupControlClick,
         with(Control("button", "b", ""), "SEND=Y%3cCR%3e"),
         {"pending", "send Y\r"}},
        {THtmlWindow::PopupControlClick, with(Control("button", "b", ""), "go()"), {}},
        {THtmlWindow::MessageWindow, with(Control("radio", "r", "2"), "SEND"), {}},
        {THtmlWindow::DEBackgroundView, with(Control("radio", "r", "2<CR>"), "Send"), {"send 2\r"}},
        {THtmlWindow::DEBackgroundView, with(Control("checkbox", "c", "1"), "SEND"), {"send "}},
    };
    for (const Case& c : cases) {
        pf::THtmlObjectClick click;
        click.Control = c.Control;
        EXPECT_EQ(Describe(HtmlControlClick(c.Window, click, page, {})), c.Actions) << c.Control.OnClick;
    }
    pf::THtmlObjectClick click;
    click.Control = with(Control("radio", "r", "2"), "SEND");
    // The same radio button and word would send 2 on the program's own page, so the page alone
    // stops it here.
    const THtmlOutcome remote = HtmlControlClick(THtmlWindow::MenuBrowser, click, remotePage, {});
    EXPECT_EQ(Describe(remote), Lines{});
}

TEST_F(HtmlLinkGrammarTest, TheTailOnItsOwn)
{
    // The tail opens the name as it stands, so x stays x; in a link click the page's folder has
    // already been put in front.
    EXPECT_EQ(Describe(HtmlHotSpotTail("x#EXTERNAL", page)), Lines{"open x"});
    EXPECT_EQ(Describe(HtmlHotSpotTail("x#external", page)), Lines{"open x"});
    EXPECT_EQ(Describe(HtmlHotSpotTail("a MAILTO:b@c.org", page)), Lines{});  // not a mailto: URL
    // Counts as handled although nothing is opened, so the viewer does not take the text for a
    // page to load.
    EXPECT_TRUE(HtmlHotSpotTail("a MAILTO:b@c.org", page).Handled);
    EXPECT_EQ(Describe(HtmlHotSpotTail("msg:abc", page)), Lines{"feed abc"});
    EXPECT_FALSE(HtmlHotSpotTail("https://x.org", page).Handled);
    // With the third argument true, neither #EXTERNAL nor MSG: has an effect, so a link that
    // carries both gives no action and is not handled.
    EXPECT_EQ(Describe(HtmlHotSpotTail("MSG:x#EXTERNAL", page, true)), Lines{});
    EXPECT_FALSE(HtmlHotSpotTail("MSG:x#EXTERNAL", page, true).Handled);
}

}  // namespace
