// Which link forms each HTML window honours: the same links through every window's rule.
#include "html_link_fixture.h"

#include "dataentry/input/function_keys.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace html_link_test;

using Lines = std::vector<std::string>;

// One row of a table: what a click on the link must give in one window. Handled true with an empty
// list means that the click is swallowed and nothing happens, which is not the same as Follow.
struct Expect
{
    bool Handled;
    // Compared as a whole vector with the described outcome, so order and number of the actions
    // count: "pending" has to come before "busy", and one extra action fails the row.
    Lines Actions;
};

class HtmlLinkWindowsTest : public HtmlLinkFixture
{
protected:
    // Runs one link through HtmlLinkClick for each window in the table, with the same switches,
    // and compares the flag and the action list separately. Both messages name the window and the
    // link, because a failure inside the loop would otherwise not tell which row it came from.
    void Check(const std::string& href, const std::map<THtmlWindow, Expect>& expected,
               const THtmlLinkSwitches& s = {})
    {
        // The tables hold eight windows; PopupControlClick is left out, and EachRuleNamesItsWindow
        // covers it. A new window therefore fails here until each table has a row for it, and so
        // does a window listed twice, since the map keeps one entry per key. The assertion leaves
        // Check alone: the calling test goes on to its next link.
        ASSERT_EQ(static_cast<int>(expected.size()), HtmlWindowCount - 1) << href;
        for (const auto& [window, e] : expected) {
            const THtmlOutcome o = HtmlLinkClick(window, Link(href), page, s);
            EXPECT_EQ(o.Handled, e.Handled) << HtmlWindowRules(window).Name << ": " << href;
            EXPECT_EQ(Describe(o), e.Actions) << HtmlWindowRules(window).Name << ": " << href;
        }
    }
};

using W = THtmlWindow;
// The link is left alone: the rule neither handles it nor asks for an action.
const Expect Follow{false, {}};

TEST_F(HtmlLinkWindowsTest, EachRuleNamesItsWindow)
{
    // Walks the enum by number, so its values must run from 0 without gaps. A rule put into the
    // table out of order shows as r.Window differing from i.
    for (int i = 0; i < HtmlWindowCount; ++i) {
        const THtmlWindowRules& r = HtmlWindowRules(static_cast<THtmlWindow>(i));
        EXPECT_EQ(static_cast<int>(r.Window), i);
        EXPECT_FALSE(r.Name.empty());
    }
    // The pop-up's control-click rule never handles a link.
    EXPECT_FALSE(HtmlLinkClick(W::PopupControlClick, Link("http://h/SEND=1"), page, {}).Handled);
}

TEST_F(HtmlLinkWindowsTest, SendLinks)
{
    // "<f5>": the browser's function-key step takes either case, ReplaceFx only "<F5>".
    const std::string keys = "ab" + F5 + "\r";
    // The link mixes plain brackets with escaped ones. "%3cCR%3e" is decoded to "<CR>" and sent as
    // one carriage return in the sending windows. The HTML viewer does not send at all: it opens
    // the address, in which the plain and the lower-case escaped brackets both come out as %3C and
    // %3E.
    Check("http://h/SEND=ab<f5>%3cCR%3e",
          {
              {W::MenuBrowser, {true, {"pending", "sent", "send " + keys, "browser free"}}},
              {W::DEBackgroundView, {true, {"pending", "busy", "sent", "send " + keys, "browser free"}}},
              {W::DEViewLinkClick, {true, {"pending", "busy", "send " + keys}}},
              {W::DEViewTargetClick, {true, {"pending", "busy", "send " + keys}}},
              {W::PopupLinkClick, {true, {"pending", "busy", "send ab<f5>\r"}}},
              {W::CustomFormViewer, {true, {"pending", "busy", "send " + keys}}},
              {W::MessageWindow, {true, {"pending", "busy", "send " + keys, "browser free", "close"}}},
              {W::HtmlViewerWindow, {true, {"url http://h/SEND=ab%3Cf5%3E%3CCR%3E"}}},
          });
}

TEST_F(HtmlLinkWindowsTest, SendLinkSwitches)
{
    // The switches are all set together, so each window's row shows which of them it obeys. The
    // same object serves both tables below, with block mode turned off in between.
    THtmlLinkSwitches s;
    s.AppTypeCode = 2;
    s.BlockMode = true;
    s.AppendExtraCRtoMenuAction = true;
    s.WyndNT = true;
    s.MenuCharDelay = 30;
    // Unibol command tokens everywhere but the message window; the block-mode stop only in the browser
    // and the background view; the extra carriage return and the pacing in the browser's family and the
    // message window.
    const std::string cmd3 = ESC + ESC + "K03";
    // The token becomes two escape characters and "K03" where it is known, while the message
    // window sends the eight characters "<CMD3>" hmm
    Check("SEND=<CMD3>",
          {
              {W::MenuBrowser, {true, {"pending"}}},
              {W::DEBackgroundView, {true, {"pending", "busy"}}},
              {W::DEViewLinkClick, {true, {"pending", "busy", "send " + cmd3}}},
              {W::DEViewTargetClick, {true, {"pending", "busy", "send " + cmd3}}},
              {W::PopupLinkClick, {true, {"pending", "busy", "send " + cmd3}}},
              {W::CustomFormViewer, {true, {"pending", "busy", "send " + cmd3}}},
              {W::MessageWindow,
               {true, {"pending", "busy", "send <CMD3>\r paced 30", "browser free", "close"}}},
              {W::HtmlViewerWindow, Follow},
          },
          s);
    // With block mode off and the other switches as before, the two windows that stopped after
    // "pending" or "busy" now run to their end. The browser asks for a menu timer of 1500 and the
    // background view for 2000, both before the send. The message window acts as it did in block
    // mode.
    s.BlockMode = false;
    Check("SEND=1",
          {
              {W::MenuBrowser,
               {true, {"pending", "sent", "menu timer 1500", "send 1\r paced 30", "browser free"}}},
              {W::DEBackgroundView,
               {true, {"pending", "busy", "sent", "menu timer 2000", "send 1\r paced 30", "browser free"}}},
              {W::DEViewLinkClick, {true, {"pending", "busy", "send 1"}}},
              {W::DEViewTargetClick, {true, {"pending", "busy", "send 1"}}},
              {W::PopupLinkClick, {true, {"pending", "busy", "send 1"}}},
              {W::CustomFormViewer, {true, {"pending", "busy", "send 1"}}},
              {W::MessageWindow, {true, {"pending", "busy", "send 1\r paced 30", "browser free", "close"}}},
              {W::HtmlViewerWindow, Follow},
          },
          s);
}

TEST_F(HtmlLinkWindowsTest, EmptySendLinks)
{
    // The bare link shows three ways to treat empty keys. The browser and the background view
    // swallow the click before it is marked as pending. Four windows still send, and the trailing
    // blank in "send " is the description's own, with no keys after it. The message window marks
    // the click, skips the send and the "browser free" that would follow it, and closes.
    Check("SEND=", {
                       {W::MenuBrowser, {true, {}}},
                       {W::DEBackgroundView, {true, {}}},
                       {W::DEViewLinkClick, {true, {"pending", "busy", "send "}}},
                       {W::DEViewTargetClick, {true, {"pending", "busy", "send "}}},
                       {W::PopupLinkClick, {true, {"pending", "busy", "send "}}},
                       {W::CustomFormViewer, {true, {"pending", "busy", "send "}}},
                       {W::MessageWindow, {true, {"pending", "busy", "close"}}},
                       {W::HtmlViewerWindow, Follow},
                   });
    // Only the browser ignores a longer link ending in "SEND=".
    Check("http://h/SEND=",
          {
              {W::MenuBrowser, {true, {}}},
              {W::DEBackgroundView, {true, {"pending", "busy", "sent", "send ", "browser free"}}},
              {W::DEViewLinkClick, {true, {"pending", "busy", "send "}}},
              {W::DEViewTargetClick, {true, {"pending", "busy", "send "}}},
              {W::PopupLinkClick, {true, {"pending", "busy", "send "}}},
              {W::CustomFormViewer, {true, {"pending", "busy", "send "}}},
              {W::MessageWindow, {true, {"pending", "busy", "close"}}},
              {W::HtmlViewerWindow, {true, {"url http://h/SEND="}}},
          });
}

TEST_F(HtmlLinkWindowsTest, FunctionKeyMessagesNameWhatToRestart)
{
    // The two texts differ just in the name of what has to be restarted, so a window that passes
    // the wrong name is caught by comparing the complete message.
    const std::string quillon = "message " + FunctionKeyNoMappingMessage(7, "Quillon");
    const std::string program = "message " + FunctionKeyNoMappingMessage(7, "this program");
    // Index 1 checks the place as well as the text: the message is the second action of the
    // browser's list.
    EXPECT_EQ(Describe(HtmlLinkClick(W::MenuBrowser, Link("SEND=<F7>"), page, {}))[1], quillon);
    // Here the message may stand anywhere in the list, since these windows may record further
    // actions such as "busy" before it.
    for (const W w : {W::DEBackgroundView, W::DEViewLinkClick, W::CustomFormViewer, W::MessageWindow}) {
        const Lines lines = Describe(HtmlLinkClick(w, Link("SEND=<F7>"), page, {}));
        EXPECT_NE(std::find(lines.begin(), lines.end(), program), lines.end()) << HtmlWindowRules(w).Name;
    }
    // The pop-up's ReplaceFx says the same.
    const Lines popup = Describe(HtmlLinkClick(W::PopupLinkClick, Link("SEND=<F7>"), page, {}));
    // The pop-up is tested apart from the loop because its text comes from another replacement
    // step, as its "<f5>" in SendLinks shows, yet the wording must be identical.
    EXPECT_NE(std::find(popup.begin(), popup.end(), program), popup.end());
}

TEST_F(HtmlLinkWindowsTest, LocalFiles)
{
    // Relative paths are resolved against this folder. "tools\prog.exe -v" is cut at the blank:
    // the folder goes before the program, and "-v" appears after the bar as its parameter.
    const std::string rf = RunFiles();
    Check("tools\\prog.exe -v", {
                                    {W::MenuBrowser, {true, {"run " + rf + "tools\\prog.exe | -v"}}},
                                    {W::DEBackgroundView, {true, {"run " + rf + "tools\\prog.exe | -v"}}},
                                    {W::DEViewLinkClick, {true, {"run " + rf + "tools\\prog.exe | -v"}}},
                                    {W::DEViewTargetClick, {true, {"run " + rf + "tools\\prog.exe | -v"}}},
                                    {W::PopupLinkClick, {true, {"run " + rf + "tools\\prog.exe | -v"}}},
                                    {W::CustomFormViewer, {true, {"run " + rf + "tools\\prog.exe | -v"}}},
                                    {W::MessageWindow, Follow},
                                    {W::HtmlViewerWindow, {true, {"run " + rf + "tools\\prog.exe | -v"}}},
                                });
    // The target click keeps "FILE:" in the path.
    Check("FILE:ding.wav", {
                               {W::MenuBrowser, {true, {"play " + rf + "ding.wav"}}},
                               {W::DEBackgroundView, {true, {"play " + rf + "ding.wav"}}},
                               {W::DEViewLinkClick, {true, {"play " + rf + "ding.wav"}}},
                               {W::DEViewTargetClick, {true, {"play FILE:" + rf + "ding.wav"}}},
                               {W::PopupLinkClick, {true, {"play " + rf + "ding.wav"}}},
                               {W::CustomFormViewer, {true, {"play " + rf + "ding.wav"}}},
                               {W::MessageWindow, Follow},
                               {W::HtmlViewerWindow, {true, {"play " + rf + "ding.wav"}}},
                           });
    // "#EXTERNAL": expanded or not, only at the end of the path, or not honoured. A window whose tail runs
    // after a file action does not open the document a second time.
    Check("FILE:doc.pdf#EXTERNAL", {
                                       {W::MenuBrowser, {true, {"open FILE:" + rf + "doc.pdf"}}},
                                       {W::DEBackgroundView, {true, {"open FILE:" + rf + "doc.pdf"}}},
                                       {W::DEViewLinkClick, {true, {"open FILE:doc.pdf"}}},
                                       {W::DEViewTargetClick, {true, {"open FILE:doc.pdf"}}},
                                       {W::PopupLinkClick, {true, {"open FILE:doc.pdf"}}},
                                       {W::CustomFormViewer, {true, {"open FILE:" + rf + "doc.pdf"}}},
                                       {W::MessageWindow, Follow},
                                       {W::HtmlViewerWindow, Follow},
                                   });
    // The blank puts "#EXTERNAL" behind the parameter "x" instead of directly behind the path. The
    // custom form viewer then no longer takes the link, although it opened "FILE:doc.pdf#EXTERNAL"
    // above. The windows that do take it keep "x" as part of the document's name and do not split
    // it off.
    Check("doc.pdf x#EXTERNAL", {
                                    {W::MenuBrowser, {true, {"open " + rf + "doc.pdf x"}}},
                                    {W::DEBackgroundView, {true, {"open " + rf + "doc.pdf x"}}},
                                    {W::DEViewLinkClick, {true, {"open doc.pdf x"}}},
                                    {W::DEViewTargetClick, {true, {"open doc.pdf x"}}},
                                    {W::PopupLinkClick, {true, {"open doc.pdf x"}}},
                                    {W::CustomFormViewer, Follow},
                                    {W::MessageWindow, Follow},
                                    {W::HtmlViewerWindow, Follow},
                                });
}

TEST_F(HtmlLinkWindowsTest, TheTailAfterAFileAction)
{
    // A sound whose link also carries a packet: the windows whose tail follows a file action feed it too.
    const std::string wav = "play C:\\ding.wav";
    // The path is absolute, so no folder is put before it, and "?MSG:" with what follows is cut
    // from the file name before the sound is played. Where the packet is fed, it comes after the
    // sound.
    Check("C:\\ding.wav?MSG:(@X@)", {
                                        {W::MenuBrowser, {true, {wav}}},
                                        {W::DEBackgroundView, {true, {wav}}},
                                        {W::DEViewLinkClick, {true, {wav, "feed (@X@)"}}},
                                        {W::DEViewTargetClick, {true, {wav}}},
                                        {W::PopupLinkClick, {true, {wav, "feed (@X@)"}}},
                                        {W::CustomFormViewer, {true, {wav}}},
                                        {W::MessageWindow, Follow},
                                        {W::HtmlViewerWindow, {true, {wav}}},
                                    });
}

TEST_F(HtmlLinkWindowsTest, ExecuteAndTheTail)
{
    // Just two windows know this form. Nothing follows the program's name, so the parameter part
    // behind the bar is empty and the expected text ends in a blank.
    Check("EXECUTE:calc.exe", {
                                  {W::MenuBrowser, {true, {"execute calc.exe | "}}},
                                  {W::DEBackgroundView, {true, {"execute calc.exe | "}}},
                                  {W::DEViewLinkClick, Follow},
                                  {W::DEViewTargetClick, Follow},
                                  {W::PopupLinkClick, Follow},
                                  {W::CustomFormViewer, Follow},
                                  {W::MessageWindow, Follow},
                                  {W::HtmlViewerWindow, Follow},
                              });
    // The pop-up leaves a packet link alone when it stands by itself, although it feeds the same
    // packet behind a sound in TheTailAfterAFileAction. Its tail depends on a file action having
    // come first.
    Check("MSG:(@X@)", {
                           {W::MenuBrowser, {true, {"feed (@X@)"}}},
                           {W::DEBackgroundView, {true, {"feed (@X@)"}}},
                           {W::DEViewLinkClick, {true, {"feed (@X@)"}}},
                           {W::DEViewTargetClick, {true, {"feed (@X@)"}}},
                           {W::PopupLinkClick, Follow},
                           {W::CustomFormViewer, {true, {"feed (@X@)"}}},
                           {W::MessageWindow, Follow},
                           {W::HtmlViewerWindow, Follow},
                       });
    // The address goes out with its "mailto:" prefix. The HTML viewer takes it too, which it does
    // not do for packet links.
    Check("mailto:a@b.org", {
                                {W::MenuBrowser, {true, {"url mailto:a@b.org"}}},
                                {W::DEBackgroundView, {true, {"url mailto:a@b.org"}}},
                                {W::DEViewLinkClick, {true, {"url mailto:a@b.org"}}},
                                {W::DEViewTargetClick, {true, {"url mailto:a@b.org"}}},
                                {W::PopupLinkClick, Follow},
                                {W::CustomFormViewer, {true, {"url mailto:a@b.org"}}},
                                {W::MessageWindow, Follow},
                                {W::HtmlViewerWindow, {true, {"url mailto:a@b.org"}}},
                            });
    // For a web address the marker is removed and the rest is opened. The HTML viewer does not
    // know the marker here and passes the address on with it. The pop-up, which honours the marker
    // on files, leaves this link alone.
    Check("http://x.org/#EXTERNAL", {
                                        {W::MenuBrowser, {true, {"open http://x.org/"}}},
                                        {W::DEBackgroundView, {true, {"open http://x.org/"}}},
                                        {W::DEViewLinkClick, {true, {"open http://x.org/"}}},
                                        {W::DEViewTargetClick, {true, {"open http://x.org/"}}},
                                        {W::PopupLinkClick, Follow},
                                        {W::CustomFormViewer, {true, {"open http://x.org/"}}},
                                        {W::MessageWindow, Follow},
                                        {W::HtmlViewerWindow, {true, {"url http://x.org/#EXTERNAL"}}},
                                    });
}

TEST_F(HtmlLinkWindowsTest, PendingClicks)
{
    // A click counts as pending from the start of this test, as if an earlier one had not
    // finished.
    THtmlLinkSwitches s;
    s.HTMLClickPending = true;
    // An ignored click still counts as handled. With Follow instead, the link would be left to
    // take its normal course while the earlier click is still open.
    const Expect ignored{true, {}};
    Check("http://h/SEND=1",
          {
              {W::MenuBrowser, ignored},
              {W::DEBackgroundView, ignored},
              {W::DEViewLinkClick, ignored},
              {W::DEViewTargetClick, ignored},
              {W::PopupLinkClick, ignored},
              {W::CustomFormViewer, {true, {"pending", "busy", "send 1"}}},  // its own busy test
              {W::MessageWindow, ignored},
              {W::HtmlViewerWindow, {true, {"url http://h/SEND=1"}}},
          },
          s);
    // This switch lifts the pending test in the browser and the background view and nowhere else;
    // their rows change from ignored to a full send, and the other six rows stay as they were.
    s.PrydaSwitch = true;
    Check("http://h/SEND=1",
          {
              {W::MenuBrowser, {true, {"pending", "sent", "send 1", "browser free"}}},
              {W::DEBackgroundView, {true, {"pending", "busy", "sent", "send 1", "browser free"}}},
              {W::DEViewLinkClick, ignored},
              {W::DEViewTargetClick, ignored},
              {W::PopupLinkClick, ignored},
              {W::CustomFormViewer, {true, {"pending", "busy", "send 1"}}},
              {W::MessageWindow, ignored},
              {W::HtmlViewerWindow, {true, {"url http://h/SEND=1"}}},
          },
          s);
    // The ignoring windows log it under their own tag.
    s.PrydaSwitch = false;
    // The second argument of Describe adds the log entries, which the tables leave out. "x.htm"
    // has no special form, so this also shows that an ordinary link is held back while a click is
    // pending.
    EXPECT_EQ(Describe(HtmlLinkClick(W::DEViewLinkClick, Link("x.htm"), page, s), true).back(),
              "log HTMLclick_ignored");
    EXPECT_EQ(Describe(HtmlLinkClick(W::DEBackgroundView, Link("x.htm"), page, s), true).back(),
              "log HTMLclick_ignored1");
    // The pop-up's control click does not test it.
    pf::THtmlObjectClick click;
    // The command sits in the button's OnClick text and not in a link, so it has to go through
    // HtmlControlClick.
    click.Control = Control("button", "b", "");
    click.Control.OnClick = "SEND=1";
    // HTMLClickPending is still set in s, yet the keys are sent. The list also lacks the "busy"
    // that the pop-up's link click records before its send.
    EXPECT_EQ(Describe(HtmlControlClick(W::PopupControlClick, click, page, s)), (Lines{"pending", "send 1"}));
}

TEST_F(HtmlLinkWindowsTest, NoWindowRunsAStrangersLinks)
{
    // Runs over all the window numbers, so the pop-up's control-click rule is included here,
    // unlike in the tables of Check.
    for (int i = 0; i < HtmlWindowCount; ++i) {
        const THtmlWindow w = static_cast<THtmlWindow>(i);
        // One example of each form that makes some window act when it stands on the local page:
        // keys, program, execute, packet and external document.
        for (const std::string href :
             {"SEND=1", "prog.exe", "EXECUTE:calc.exe", "MSG:x", "FILE:doc.pdf#EXTERNAL"}) {
            const THtmlOutcome o = HtmlLinkClick(w, Link(href), remotePage, {});
            // Only the actions are compared. Whether a window reports such a link as handled is
            // left open, so a rule may swallow it or leave it alone.
            EXPECT_EQ(Describe(o), Lines{}) << HtmlWindowRules(w).Name << ": " << href;
        }
    }
}

}  // namespace
