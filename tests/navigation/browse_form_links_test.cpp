// The menu browser's handlers carried out: the bytes the host receives through the port double, the
// pending click, the paced keys on the fake clock, programs, sounds, documents and URLs, packets.
#include "html_link_fixture.h"

#include "dataentry/build/de_handoff_services.h"
#include "dataentry/input/function_keys.h"
#include "hostcmd/command_packets.h"
#include "hostcmd/packet_handlers.h"
#include "platform/app/process.h"
#include "platform/app/sound.h"
#include "platform/comm/port_trace.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/packet_table.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"
#include "support/dialog_recorder.h"
#include "support/fake_clock.h"
#include "support/recording_program.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

namespace {

using namespace html_link_test;

// Drives the menu browser's link, submit and control handlers directly, without a view, and
// compares what leaves the program: bytes at the port double, dispatched packets, started
// programs, opened URLs, dialogs and log lines. A link that types into the session normally sets
// HTMLClickPending, and while it stands a further send link is swallowed, so tests that click
// twice clear it as the next host screen would. Families, DataArrival and TrigSettings are shared
// records that change how the same link is treated.
class BrowseFormLinksTest : public HtmlLinkHostFixture
{
protected:
    void SetUp() override
    {
        HtmlLinkHostFixture::SetUp();
        // The handlers are reset before the hook goes in, so that it sits on a fresh table. It
        // records handler number and data, so packet 5 with VERSION becomes "5:VERSION".
        ResetPacketHandlersForTests();
        PacketHandlers.OnDispatch = [this](int handler, const tMyPacket& source) {
            packets.push_back(std::to_string(handler) + ":" + PacketData(source));
        };
    }
    void TearDown() override
    {
        // The sound player is a process-wide setting that one test points at its own recording
        // program, so it is put back for the tests that follow.
        pf::SetSoundPlayer("");
        ResetPacketHandlersForTests();
        HtmlLinkHostFixture::TearDown();
    }

    std::vector<std::string> packets;
    DialogRecorder dialogs;
};

// One link and its outcome. Set runs after the shared records are reset, Handled is what the click
// returns, and Pending is the state of HTMLClickPending afterwards, which can be true even when
// HostReceives is empty.
struct HostCase
{
    const char* Name;
    std::string Href;
    std::function<void()> Set;
    bool Handled;
    std::string HostReceives;
    bool Pending;
};

TEST_F(BrowseFormLinksTest, WhatTheHostReceivesForEachLink)
{
    const auto none = [] {};
    // Escapes are translated only in lower case: 1%3cCR%3e arrives as 1 and a carriage return,
    // while 1%3CCR%3E is typed unchanged. Pending does not follow the bytes: the unmapped F14 and
    // block mode send nothing yet set it, and an empty SEND= does not.
    const std::vector<HostCase> cases = {
        {"send link with tokens", "http://127.0.0.1/SEND=1%3cCR%3e", none, true, "1\r", true},
        {"upper-case escapes as typed", "http://127.0.0.1/SEND=1%3CCR%3E", none, true, "1%3CCR%3E", true},
        {"function key twice", "http://127.0.0.1/SEND=<F5>x<F5>", none, true, F5 + "x" + F5, true},
        {"F6 stays as typed", "http://127.0.0.1/SEND=<F5><F6>", none, true, F5 + "<F6>", true},
        {"F7 without mapping: sent as typed", "http://127.0.0.1/SEND=<F7>", none, true, "<F7>", true},
        {"F14 without mapping: nothing", "http://127.0.0.1/SEND=<F14>", none, true, "", true},
        {"row selection", "http://127.0.0.1/SEND=3",
         [] {
             // With the cursor on row 10, choice 3 is reached by six Up keys and confirmed with
             // F12; the digit itself is not sent.
             Families.DastrelSwitch = true;
             Screen.CursorRow = 10;
         },
         true, Up + Up + Up + Up + Up + Up + F12, true},
        {"row end", "http://127.0.0.1/SEND=end", [] { Families.DastrelSwitch = true; }, true, ESC + "OR",
         true},
        {"extra carriage return", "http://127.0.0.1/SEND=9",
         [] { Families.AppendExtraCRtoMenuAction = true; }, true, "9\r", true},
        {"block mode: consumed, nothing sent", "http://127.0.0.1/SEND=1<CR>",
         [] { Families.BlockMode = true; }, true, "", true},
        {"empty send", "http://127.0.0.1/SEND=", none, true, "", false},
        {"a page", "page2.htm", none, false, "", false},
        {"a secure web page", "https://example.org/", none, false, "", false},
        {"a 0xFF goes doubled on telnet", "http://127.0.0.1/SEND=\xff", none, true, "\xff\xff", true},
    };
    for (const HostCase& c : cases) {
        // A pending flag left by the case before would make the next send link be ignored, and a
        // left-over family switch would change its bytes. Both resets must therefore come before
        // Set.
        ResetFamiliesForTests();
        ResetDEFormStateForTests();
        // The row-selection case leaves the cursor on row 10, so the row is put back for each
        // case.
        Screen.CursorRow = 0;
        c.Set();
        port->Sent.clear();
        EXPECT_EQ(Click(c.Href), c.Handled) << c.Name;
        EXPECT_EQ(TakeSent(), c.HostReceives) << c.Name;
        EXPECT_EQ(DEFormState.HTMLClickPending, c.Pending) << c.Name;
    }
}

TEST_F(BrowseFormLinksTest, ASecondSendLinkWaitsForTheNextScreen)
{
    EXPECT_TRUE(Click("http://127.0.0.1/SEND=1<CR>"));
    EXPECT_EQ(TakeSent(), "1\r");
    EXPECT_TRUE(DataArrival.BrowserHasSentToServer);
    // The held-back click still counts as handled, so only the empty output and the log line show
    // that it was ignored. It is not queued either: the same link has to be clicked again.
    EXPECT_TRUE(Click("http://127.0.0.1/SEND=2<CR>"));
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(Logged("HTMLclick_ignored1"));
    // The next screen clears the flag.
    DEFormState.HTMLClickPending = false;
    EXPECT_TRUE(Click("http://127.0.0.1/SEND=2<CR>"));
    EXPECT_EQ(TakeSent(), "2\r");

    // Under the pick-list or Pryda switch every click goes through.
    for (const std::function<void()>& set : {std::function<void()>([] { Families.CorvaneSwitch = true; }),
                                             std::function<void()>([] { Families.PrydaSwitch = true; })}) {
        // Dropping the previous switch makes each one prove itself alone. The pending flag is left
        // standing from the last send, and the check on it below makes sure the click really has
        // something to get past.
        ResetFamiliesForTests();
        set();
        EXPECT_TRUE(DEFormState.HTMLClickPending);
        EXPECT_TRUE(Click("http://127.0.0.1/SEND=3"));
        EXPECT_EQ(TakeSent(), "3");
    }
}

TEST_F(BrowseFormLinksTest, ARemotePageCannotTypeIntoTheSession)
{
    const THtmlPage remote{"http://example.org/menu.htm", false};
    // The packet is defined so that the MSG: link has a handler to reach; without it, an empty
    // packet list would prove nothing about the refusal.
    DefinePacket(5, "(@", "@)", 1000, true, false, false, true);
    for (const std::string href :
         {"http://127.0.0.1/SEND=rm -rf<CR>", "MSG:(@VERSION@)", "EXECUTE:sh -c x"}) {
        // A refused link is still reported as handled, although nothing is sent.
        EXPECT_TRUE(browser->HotSpotTargetClick(Link(href), remote)) << href;
        EXPECT_EQ(TakeSent(), "") << href;
    }
    EXPECT_TRUE(packets.empty());
    EXPECT_FALSE(DEFormState.HTMLClickPending);
    EXPECT_TRUE(Logged("HTMLclick_refused:SEND=;page=http://example.org/menu.htm"));
    // Nor by a submit or a control's ONCLICK.
    pf::THtmlSubmit submit;
    submit.Controls = {Control("text", "Name", "x", true)};
    // A refused submit returns false, unlike a refused link, which returns true.
    EXPECT_FALSE(browser->SubmitEvent(submit, remote));
    pf::THtmlObjectClick click;
    click.Control = Control("radio", "r", "1<CR>");
    click.Control.OnClick = "SEND";
    browser->FrameViewerObjectClick(click, remote);
    EXPECT_EQ(TakeSent(), "");
}

TEST_F(BrowseFormLinksTest, MsgFeedsThePacketMatcher)
{
    DefinePacket(5, "(@", "@)", 1000, true, false, false, true);
    // The matcher finds both packets in one link, in order, and the x between them is neither
    // dispatched nor typed.
    EXPECT_TRUE(Click("MSG:(@VERSION@)x(@A,1@)"));
    EXPECT_EQ(packets, (std::vector<std::string>{"5:VERSION", "5:A,1"}));
    // Only the command's own answer goes to the host: nothing of the link is typed.
    EXPECT_EQ(TakeSent(), NamedValueReply("VERSION", Startup.AppVersion));
    // MSG: leaves the pending flag clear, so it does not hold back a send link that follows.
    EXPECT_FALSE(DEFormState.HTMLClickPending);
}

TEST_F(BrowseFormLinksTest, FunctionKeyMessages)
{
    EXPECT_TRUE(Click("http://127.0.0.1/SEND=<F7>"));
    ASSERT_EQ(dialogs.Count(), 1);
    // The whole text is compared with the message builder, and a literal part is checked as well,
    // so a wrong wording in the builder itself would not pass unnoticed.
    EXPECT_EQ(dialogs.Last().text.toStdString(), FunctionKeyNoMappingMessage(7, "Quillon"));
    EXPECT_NE(dialogs.Last().text.toStdString().find("Please restart Quillon and click on \"Application"),
              std::string::npos);
    // Without this the second click would be ignored as pending and no second dialog would come.
    DEFormState.HTMLClickPending = false;
    EXPECT_TRUE(Click("http://127.0.0.1/SEND=<F14>"));
    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_EQ(
        dialogs.Last().text.toStdString(),
        "The function Key specified in the linked clicked is invalid.\rIt has no associated value.  Check "
        "the keyboard map.");
}

TEST_F(BrowseFormLinksTest, UpdatedFieldsReachTheHostBeforeTheKeys)
{
    // The last argument marks a control as changed. Qty and Pin are sent, Note is not, and SendCR
    // adds a carriage return after each field, which gives 12, 4711 and then the link's own U,
    // each ended by one.
    const std::vector<pf::THtmlControl> controls = {
        Control("hidden", "SendCR", "True"),
        Control("text", "Qty", "12", true),
        Control("password", "Pin", "4711", true),
        Control("text", "Note", "same"),
    };
    EXPECT_TRUE(Click("http://127.0.0.1/SEND=<OutputUpdatedFields>U<CR>", controls));
    EXPECT_EQ(TakeSent(), "12\r4711\rU\r");
    EXPECT_TRUE(Logged("ClearHTMLeditFIELD-12"));
    EXPECT_TRUE(Logged("ClearHTMLeditFIELD-****"));
    EXPECT_FALSE(Logged("4711")) << "a password is never logged";
    // The port's trace holds the password's send as asterisks.
    std::string traced;
    // The entries are joined before the search, so a password spread over several of them would be
    // found too.
    for (const pf::TTraceEntry& e : port->Trace().Entries())
        traced += e.Data;
    EXPECT_EQ(traced.find("4711"), std::string::npos);
    EXPECT_NE(traced.find("****"), std::string::npos);
}

TEST_F(BrowseFormLinksTest, SubmitsSendTheChangedFieldsAndOneCarriageReturn)
{
    struct Case
    {
        const char* Name;
        std::vector<pf::THtmlControl> Controls;
        std::string HostReceives;
    };
    // An unchanged form still sends a lone carriage return. With changed fields the return comes
    // only through SendCR or CROnSubmit, and the combo box is sent even when not marked as
    // changed. In the frame case only y goes out, because the top page's changed field does not
    // belong to the submitting frame.
    const std::vector<Case> cases = {
        {"changed", {Control("text", "A", "x", true)}, "x"},
        {"changed, SendCR", {Control("hidden", "SendCR", "True"), Control("text", "A", "x", true)}, "x\r"},
        {"changed, CROnSubmit",
         {Control("hidden", "CROnSubmit", "True"), Control("text", "A", "x", true)},
         "x\r"},
        {"unchanged", {Control("text", "A", "x")}, "\r"},
        {"a combo box, whatever its state", {Control("select", "S", "2")}, "2"},
        {"in a frame", {Control("text", "A", "top", true), Control("text", "B", "y", true, "body", 1)}, "y"},
    };
    for (const Case& c : cases) {
        pf::THtmlSubmit submit;
        submit.Controls = c.Controls;
        // The name is wrapped in a std::string because comparing two char pointers would compare
        // addresses, not text.
        submit.Frame = c.Name == std::string("in a frame") ? "body" : "";
        EXPECT_TRUE(browser->SubmitEvent(submit, page)) << c.Name;
        EXPECT_EQ(TakeSent(), c.HostReceives) << c.Name;
        EXPECT_TRUE(DataArrival.BrowserHasSentToServer) << c.Name;
        // Cleared so that the next case has to set it by itself. HTMLClickPending is not touched
        // between the cases, so an earlier submit does not hold back a later one.
        DataArrival.BrowserHasSentToServer = false;
    }
    Families.BlockMode = true;
    pf::THtmlSubmit submit;
    submit.Controls = {Control("text", "A", "x", true)};
    // In block mode the submit is accepted, yet the changed field does not reach the host.
    EXPECT_TRUE(browser->SubmitEvent(submit, page));
    EXPECT_EQ(TakeSent(), "");
}

TEST_F(BrowseFormLinksTest, ControlClicks)
{
    pf::THtmlObjectClick click;
    click.Control = Control("radio", "choice", "2<CR>");
    // Send is written here in mixed case and still acts. The radio button's value goes through the
    // same token translation as a link, so 2<CR> arrives as 2 and a carriage return.
    click.Control.OnClick = "Send";
    browser->FrameViewerObjectClick(click, page);
    EXPECT_EQ(TakeSent(), "2\r");
    click.Control.Kind = "checkbox";
    // A checkbox with the same value and the same OnClick sends nothing: the kind of control
    // decides.
    browser->FrameViewerObjectClick(click, page);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_FALSE(DEFormState.HTMLClickPending);
}

TEST_F(BrowseFormLinksTest, MenuCharDelayPacesTheKeysOnTheClock)
{
    FakeClock clock;
    TrigSettings.MenuCharDelay = 100;
    DataArrival.BrowseFormInUse = true;
    EXPECT_TRUE(Click("http://127.0.0.1/SEND=ab<CR>"));
    // Sent is read directly here, not through TakeSent, so the bytes pile up and each step shows
    // the whole sequence so far.
    EXPECT_EQ(port->Sent, "a") << "the first key at once";
    EXPECT_TRUE(DataArrival.BrowserHasSentToServer);
    // Stopping at 99 and then adding 1 pins the pause to exactly 100: a goes out at 0, b at 100,
    // the carriage return at 200, and the closing pause ends at 300.
    clock.Advance(99);
    EXPECT_EQ(port->Sent, "a");
    clock.Advance(1);
    EXPECT_EQ(port->Sent, "ab");
    clock.Advance(100);
    EXPECT_EQ(port->Sent, "ab\r");
    EXPECT_TRUE(DataArrival.BrowseFormInUse) << "cleared after the pause that follows the last key";
    EXPECT_TRUE(HtmlActionsWaiting());

    // A click that comes meanwhile (Pryda lets it through) waits for the keys before it.
    Families.PrydaSwitch = true;
    // This click comes at 200, while the closing pause still runs. Its Z goes out at 300, in the
    // same step that clears BrowseFormInUse, and its own pause keeps the queue waiting until 400.
    EXPECT_TRUE(Click("http://127.0.0.1/SEND=Z"));
    EXPECT_EQ(port->Sent, "ab\r");
    clock.Advance(100);
    EXPECT_FALSE(DataArrival.BrowseFormInUse);
    EXPECT_EQ(port->Sent, "ab\rZ");
    clock.Advance(100);
    EXPECT_FALSE(HtmlActionsWaiting());
    EXPECT_EQ(port->Sent, "ab\rZ");

    // No delay: one send, nothing left waiting.
    TrigSettings.MenuCharDelay = 0;
    port->Sent.clear();
    DataArrival.BrowseFormInUse = true;
    EXPECT_TRUE(Click("http://127.0.0.1/SEND=xyz"));
    EXPECT_EQ(port->Sent, "xyz");
    EXPECT_FALSE(DataArrival.BrowseFormInUse);
    // Without a delay the whole string leaves within the click, so the flag and the queue are
    // already clear with no clock step.
    EXPECT_FALSE(HtmlActionsWaiting());
}

TEST_F(BrowseFormLinksTest, ProgramsGetTheirParametersAsAList)
{
    RecordingProgram program("prog.exe");
    EXPECT_TRUE(Click("FILE:" + program.Path() + " -v a;b"));
    // The program runs on its own, so its recorded arguments can be read only after it has ended.
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(program.Arguments(), (std::vector<std::string>{"-v", "a;b"}));
    EXPECT_EQ(TakeSent(), "");

    RecordingProgram other("Other.EXE");
    EXPECT_TRUE(Click("EXECUTE:" + other.Path() + " one \"two words\" $(id)"));
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    // Quotes group words and are removed, while a;b and $(id) arrive literally, because no shell
    // stands between the link and the program.
    EXPECT_EQ(other.Arguments(), (std::vector<std::string>{"one", "two words", "$(id)"}));
    EXPECT_TRUE(Logged("executeTheFile:" + other.Path() + " one \"two words\" $(id)"));
    EXPECT_EQ(dialogs.Count(), 0);
}

TEST_F(BrowseFormLinksTest, ExecuteFailuresAreShown)
{
    // The folder exists and only the file is missing, which gives File Not Found; the link below
    // names a missing folder and gives Path Not Found.
    EXPECT_TRUE(Click("EXECUTE:" + pf::AppDir() + "/runfiles/missing.exe x"));
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "File Not Found: " + pf::AppDir() + "/runfiles/missing.exe");
    EXPECT_TRUE(Click("EXECUTE:/no/such/folder/x.exe"));
    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Path Not Found: /no/such/folder/x.exe");
    // These codes are given straight to the text function, as no click here produces them. A code
    // without a text of its own, such as 12, falls back to its number.
    EXPECT_EQ(ExecuteFileErrorText(26, "f"), "Sharing Violation: f");
    EXPECT_EQ(ExecuteFileErrorText(31, "f"),
              "There is no application associated with the given file name extension: f");
    EXPECT_EQ(ExecuteFileErrorText(12, "f"), "Error Code = 12");
}

TEST_F(BrowseFormLinksTest, SoundsPlayWithoutWaiting)
{
    RecordingProgram player("player");
    pf::SetSoundPlayer(player.Path());
    WriteAppFile("runfiles/Sounds/Ding.wav", "RIFF");
    // The link differs from the file in letter case and uses a backslash, yet the player must get
    // the real path, Sounds/Ding.wav under runfiles.
    EXPECT_TRUE(Click("sounds\\ding.WAV"));
    ASSERT_TRUE(pf::WaitForStartedPrograms(10000));
    EXPECT_EQ(player.Arguments(), (std::vector<std::string>{AppPath("runfiles/Sounds/Ding.wav")}));
}

TEST_F(BrowseFormLinksTest, MailWebAndDocumentsGoToTheDesktop)
{
    DesktopCatcher desktop;
    WriteAppFile("runfiles/doc.pdf", "%PDF");
    EXPECT_TRUE(Click("mailto:sales@example.org?subject=Order form&body=a b"));
    EXPECT_TRUE(Click("http://example.org/a b"));
    EXPECT_TRUE(Click("FILE:doc.pdf#EXTERNAL"));
    EXPECT_TRUE(Click("http://example.org/x#EXTERNAL"));
    EXPECT_FALSE(Click("https://example.org/"));
    EXPECT_TRUE(Click("javascript:alert('http://x')"));
    // Spaces become %20, #EXTERNAL is cut off before opening, and doc.pdf is looked up under
    // runfiles.
    EXPECT_EQ(desktop.Urls,
              (std::vector<std::string>{"mailto:sales@example.org?subject=Order%20form&body=a%20b",
                                        "http://example.org/a%20b", "file://" + AppPath("runfiles/doc.pdf"),
                                        "http://example.org/x"}));
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_EQ(TakeSent(), "");
}

// The tail writes what it does to the log: the link, which of its three kinds it took, and a shell error
// it shows (here the offscreen platform opens no URL at all).
TEST_F(BrowseFormLinksTest, TheSharedTailLogsWhatItDoesAndTheShellErrorItShows)
{
    DefinePacket(5, "(@", "@)", 1000, true, false, false, true);
    bool handled = false;
    // The tail is called on the main form directly, past the browser's own handling, so the log
    // lines are its own.
    main->parseHTMLhotSpotString("MSG:(@X@)", page, handled);
    EXPECT_TRUE(Logged("parseHTMLhotSpotString=MSG:(@X@)"));
    EXPECT_TRUE(Logged("feedCheckPackets(@X@)"));
    main->parseHTMLhotSpotString("FILE:doc.pdf#EXTERNAL", page, handled);
    EXPECT_TRUE(Logged("ShellExecute3=FILE:doc.pdf#EXTERNAL"));
    main->parseHTMLhotSpotString("http://example.org/nowhere", page, handled);
    EXPECT_TRUE(Logged("parseHTMLhotSpotString=http://example.org/nowhere"));
    EXPECT_TRUE(Logged("ShellExecute2=http://example.org/nowhere"));
    // At least one dialog is asked for, not an exact count, since the document link before may
    // have shown an error too.
    ASSERT_GE(dialogs.Count(), 1);
    const std::string shown = dialogs.Last().text.toStdString();
    EXPECT_EQ(shown.rfind("ShellExecute Error = ", 0), 0u) << shown;
    EXPECT_TRUE(Logged(shown)) << "the error shown is in the log too";
}

TEST_F(BrowseFormLinksTest, TheSharedTailLeavesHandledAloneWhenItDoesNothing)
{
    DefinePacket(5, "(@", "@)", 1000, true, false, false, true);
    // The flag is passed in and out: the tail sets it to true when it acts and otherwise leaves
    // the caller's value, so both starting values are tried with links it does not take.
    bool handled = true;
    main->parseHTMLhotSpotString("https://example.org/", page, handled);
    EXPECT_TRUE(handled);
    handled = false;
    main->parseHTMLhotSpotString("page.htm", page, handled);
    EXPECT_FALSE(handled);
    main->parseHTMLhotSpotString("MSG:(@X@)", page, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(packets, std::vector<std::string>{"5:X"});
}

}  // namespace
