/*
 * Feeds command packets written as "(@WORD,fields@)" to a terminal session and checks what each
 * leaves behind: a reply on the port, a log line, a changed global record or an entry in the
 * touch-command queue. Plain text cases try the field splitter first; later tests go through Feed,
 * so framing, dispatch and handler run together. Most tests are tables of cases walked by one
 * loop, and the session records they read are shared globals, so a test either resets them between
 * cases or relies on the order of its rows. Queued commands stay in the queue until
 * handleTouchControls takes them over. The last test checks that commands reaching outside the
 * session run only when the ini text lists them.
 */
#include "command_packet_fixture.h"

#include "customforms/cde_idle_steps.h"
#include "dataentry/build/de_screen_services.h"
#include "hostcmd/command_packet_text.h"
#include "hostcmd/command_packets.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/packets.h"
#include "hostcmd/touch_control.h"
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/packet_table_setup.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/packet_table.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/update_curr_screen.h"
#include "screen/finder_settings.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- The packet text ----------------------------------------------------------------------------------

TEST(CommandPacketText, FieldsAndTheRest)
{
    // RestFrom2 is the expected text from the second field to the end. Fields count from 1 and
    // field 1 is the command word as it was sent, while Word holds it in upper case.
    struct Case
    {
        std::string Text;
        bool DataFlex;
        std::string Word;
        std::vector<std::string> Fields;
        std::string RestFrom2;
    };
    // A separator makes a field on both sides of it, so "," gives two empty fields and
    // "SETC,f,,x," gives five, the last one empty; only the empty text gives none. With DataFlex
    // set, three backquotes split "SETC`f`a`b" into four fields, but the single one in "SETC`f"
    // leaves the text whole, as one field. The rest is joined with commas even where backquotes
    // separated the fields: "f,a,b".
    const std::vector<Case> cases = {
        {"", false, "", {}, ""},
        {"version", false, "VERSION", {"version"}, ""},
        {"DC,a,b", false, "DC", {"DC", "a", "b"}, "a,b"},
        {"SETC,f,,x,", false, "SETC", {"SETC", "f", "", "x", ""}, "f,,x,"},
        {",", false, "", {"", ""}, ""},
        {"SETC`f`a`b", true, "SETC", {"SETC", "f", "a", "b"}, "f,a,b"},
        {"SETC`f", false, "SETC`F", {"SETC`f"}, ""},
        // Bytes above 0x7F are neither upper-cased nor decoded.
        {"s\xfd\xfb,\xfe", false, "S\xfd\xfb", {"s\xfd\xfb", "\xfe"}, "\xfe"},
    };
    for (const Case& c : cases) {
        const TCommandPacket p = ParseCommandPacket(c.Text, c.DataFlex);
        EXPECT_EQ(p.Word, c.Word) << c.Text;
        EXPECT_EQ(p.Fields, c.Fields) << c.Text;
        EXPECT_EQ(p.FieldCount(), static_cast<int>(c.Fields.size())) << c.Text;
        EXPECT_EQ(p.RestFrom(2), c.RestFrom2) << c.Text;
        // Asking for a field past the end gives an empty string, not an error, so a caller that
        // must tell a missing field from an empty one has to look at FieldCount.
        EXPECT_EQ(p.Field(99), "") << c.Text;
    }
}

// ---- The interpreter, fed through the matcher -----------------------------------------------------------

TEST_F(CommandPacketsTest, RepliesToTheHost)
{
    // The FE rows need one file that exists; b.txt is deliberately not written, so the same
    // command can answer 0.
    WriteAppFile("a.txt", "x");
    struct Case
    {
        const char* Name;
        std::string Ini;
        std::string Stream;
        std::string Reply;
        std::string Logged;  // a line the log must hold, or empty
        bool Halbek = false;  // the family switch, which the intro form reads
    };
    // These are the default frame bytes of a reply: D1 stands before the name and before the
    // value, D2 closes the value, and a CR ends the reply.
    const std::string D1 = "\xfd", D2 = "\xfe";
    const std::string appDir = pf::AppDir();
    const std::vector<Case> cases = {
        {"VERSION, default delimiters", "", "(@VERSION@)", D1 + "VERSION" + D1 + "1.2.3.4" + D2 + "\r", "myPacket5"},
        {"in lower case", "", "ab(@version@)cd", D1 + "VERSION" + D1 + "1.2.3.4" + D2 + "\r", ""},
        {"an extra ( hides it", "", "((@VERSION@)", "", ""},
        {"VERSION with a field", "", "(@VERSION,x@)", "", "Bad_VERSIONmsg1-VERSION,x"},
        {"configured delimiters", "[Delimiters]\r\nD1=#35\r\nD2=#36\r\nD4=#10\r\n", "(@VERSION@)",
         "#VERSION#1.2.3.4$\n", ""},
        {"Halbek keeps its own frame", "[Delimiters]\r\nD1=#35\r\nD4=#10\r\n", "(@APPDIR?@)",
         D1 + "APPDIR" + D1 + appDir + D2 + "\r", "", true},
        {"APPDIR?", "", "(@APPDIR?,any,thing@)", D1 + "APPDIR" + D1 + appDir + D2 + "\r", ""},
        {"IP?", "", "(@IP?@)", "10.0.0.5\r", ""},
        {"IP? with a field", "", "(@IP?,x@)", "", ""},
        {"NUVEX?", "", "(@NUVEX?@)", "0", ""},
        {"NUVEX? with a field answers False", "", "(@NUVEX?,x@)", "0", "Bad_NUVEX?msg1-NUVEX?,x"},
        {"NUVEXACCTNUM?", "", "(@NUVEXACCTNUM?@)", "\r", ""},
        {"NUVEXACCTNUM? with a field", "", "(@NUVEXACCTNUM?,1@)", "\r", "Bad_NUVEXacctNum?msg1-"},
        {"TARGETADRS without a port", "[IP Addresses]\r\nServerAddress=host.example\r\n", "(@TARGETADRS@)",
         "host.example;telnet\r", ""},
        {"TARGETADRS with a port", "[IP Addresses]\r\nServerAddress=h:99\r\nServerPort=2323\r\n", "(@TARGETADRS@)",
         "h;2323\r", ""},
        {"TARGETADRS with a field", "", "(@TARGETADRS,x@)", "", "Invalid_token_count:_TARGETADRS,x"},
        {"FE, a file that exists", "", "(@fe,<APPDIR>\\a.txt@)", "1", "SendBooleanAnswer=True"},
        {"FE with a CR after the answer", "[Messages]\r\nAppendCRtoBooleanAnswer=True\r\n",
         "(@fe,<APPDIR>\\a.txt@)", "1\r", ""},
        {"FE, a file that does not", "", "(@FE,<APPDIR>\\b.txt@)", "0", ""},
        {"FE with three fields", "", "(@FE,a,b@)", "0", "Bad_FEmsg1-FE,a,b"},
        {"DE", "", "(@DE,<APPDIR>@)", "1", ""},
        {"FW with an empty caption", "", "(@FW,@)", "0", ""},
        {"FW with no caption", "", "(@FW@)", "", "Bad_FWmsg2-FW"},
        {"DataFlex: a backquote separates", "[Application]\r\nType=DataFlex\r\n", "(@VERSION`x@)", "",
         "Bad_VERSIONmsg1-VERSION,x"},
        {"an empty packet", "", "(@@)", "", ""},
        {"an unknown word", "", "(@NOSUCH,1@)", "", ""},
    };
    for (const Case& c : cases) {
        ResetFamiliesForTests();
        ResetPacketsForTests();
        // Set after the reset and before Configure, so that the row's own value is in place when
        // the session is configured and a Halbek row cannot affect the next one.
        Families.HalbekSwitch = c.Halbek;
        Configure(c.Ini);
        // Drops whatever was sent up to now, so that Sent() below holds the reply to this row
        // alone.
        port->Sent.clear();
        Feed(c.Stream);
        EXPECT_EQ(Sent(), c.Reply) << c.Name;
        // An empty Logged means that the row makes no claim about the log, not that the log must
        // be empty.
        if (!c.Logged.empty()) {
            EXPECT_TRUE(Logged(c.Logged)) << c.Name << "\n" << Log();
        }
    }
}

TEST_F(CommandPacketsTest, FindsAWindowByItsCaption)
{
    Configure("");
    QWidget window;
    window.setWindowTitle("Stock Report");
    window.show();
    // Two packets in one stream are answered in order: 1 for the full caption, 0 for "Stock",
    // which is only its beginning. The caption must match as a whole.
    Feed("(@FW,Stock Report@)(@FW,Stock@)");
    EXPECT_EQ(Sent(), "10");
}

TEST_F(CommandPacketsTest, TheLongestCommandPacket)
{
    Configure("");
    // From "(" to ")" 1000 bytes: processed; 1001 bytes: dropped.
    const std::string frame = "(@SYNC,@)";
    // The frame without its text is 9 bytes, so 991 letters fill the packet to exactly 1000.
    const std::string longest(1000 - frame.size(), 'v');
    Feed("(@SYNC," + longest + "@)");
    // Entry(1) is read next, so the test stops here if nothing was queued.
    ASSERT_EQ(TouchQueue.TouchControlCount, 1);
    EXPECT_EQ(Entry(1).Action, 47);
    EXPECT_EQ(Entry(1).Text1, longest);
    // The added "w" makes 1001 bytes. The packet is dropped whole, not cut short, which is why the
    // count stays at 1.
    Feed("(@SYNC," + longest + "w@)");
    EXPECT_EQ(TouchQueue.TouchControlCount, 1);
    EXPECT_TRUE(Logged("P5.pMaxLength"));
}

TEST_F(CommandPacketsTest, ModesAndRequests)
{
    Configure("");
    struct Case
    {
        const char* Name;
        std::string Stream;
        // Called after the packet was fed. It captures nothing and reads the global records at
        // that moment.
        std::function<bool()> Holds;
        std::string Logged;
    };
    // The rows run in this order on one session with no reset between them, and several depend on
    // the row before: SYSTEMMODE 4 must leave the 2 set just above, RESUME ends the hold that
    // PAUSE began, and the malformed DD- must leave drop-downs as DD+ put them. Moving or removing
    // a row can change what the next one proves. DT+ has no state to look at here, so its
    // predicate is always true and the log line is the whole check.
    const std::vector<Case> cases = {
        {"SYSTEMMODE 2", "(@SYSTEMMODE,2@)", [] { return Families.SystemMode == 2; }, ""},
        {"SYSTEMMODE 4 keeps the mode", "(@SYSTEMMODE,4@)", [] { return Families.SystemMode == 2; },
         "Bad_SYSTEMMODEmsg3-SYSTEMMODE,4"},
        {"PAUSE", "(@PAUSE@)", [] { return DataArrival.pauseScreen; }, ""},
        {"RESUME after PAUSE", "(@RESUME,x@)", [] { return !DataArrival.pauseScreen; }, ""},
        {"DD-", "(@DD-@)", [] { return DEScreenFlags.InhibitDropDowns; }, "inhibitDD:=TRUE"},
        {"DD+", "(@dd+@)", [] { return !DEScreenFlags.InhibitDropDowns; }, "inhibitDD:=FALSE"},
        {"DD- with a field", "(@DD-,1@)", [] { return !DEScreenFlags.InhibitDropDowns; }, "Invalid_token_count:_DD-,1"},
        {"LDD", "(@LDD,lists.txt@)",
         [] { return CurrScreenRefresh.SpecialFieldsPending && CurrScreenRefresh.SpecialFieldsFileName == "lists.txt"; },
         ""},
        {"INI", "(@INI@)", [] { return Pending.SettingsReloadPending; }, ""},
        {"ACTIVEFIELD?", "(@ACTIVEFIELD?@)", [] { return LatePending.ActiveControlRequest; }, ""},
        {"RELOAD-CB", "(@RELOAD-CB@)", [] { return Pending.ReloadCBlistsPending; }, ""},
        {"RELOAD-CB with a field clears it", "(@RELOAD-CB,x@)", [] { return !Pending.ReloadCBlistsPending; },
         "Bad_RELOAD-CBmsg1-"},
        {"CURSOR+", "(@CURSOR+@)", [] { return FinderSettings.CaretWanted && FinderSettings.ShowTheCaret; }, "Caret:=True"},
        {"TYPEAHEAD+", "(@TYPEAHEAD+@)", [] { return FinderSettings.TypeAheadMode; }, "typeAheadMode:=True1"},
        {"DT+", "(@DT+@)", [] { return true; }, "Begin-Tunnel_Pass-Thru-Print_ msgs"},
    };
    for (const Case& c : cases) {
        Feed(c.Stream);
        EXPECT_TRUE(c.Holds()) << c.Name;
        if (!c.Logged.empty()) {
            EXPECT_TRUE(Logged(c.Logged)) << c.Name;
        }
    }
    // These commands record a mode or a request for later; feeding them sends the host nothing,
    // not even ACTIVEFIELD?.
    EXPECT_EQ(Sent(), "");
}

TEST_F(CommandPacketsTest, ThePacketTableSetUpEndsTheHolds)
{
    Configure("");
    Feed("(@PAUSE@)(@DD-@)");
    // Both holds are in force when the table is set up again, so the two checks below show that
    // the setup itself releases them. Without that, a paused screen would outlast the new table.
    DefinePacketTable();
    EXPECT_FALSE(DataArrival.pauseScreen);
    EXPECT_FALSE(DEScreenFlags.InhibitDropDowns);
}

// ---- The touch-command queue ------------------------------------------------------------------------------

struct TQueued
{
    int Action;
    std::string FieldID;
    // Only the first two numbers of an entry are compared through this type; the test of staged
    // commands looks at the others directly on the queue entry.
    int Num1, Num2;
    std::string Text1;
    // Compares member by member, which lets EXPECT_EQ compare whole vectors. A field added to this
    // struct joins the comparison by itself, but Queued and PrintTo have to be extended by hand.
    bool operator==(const TQueued&) const = default;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of TQueued. Without
// it a failed comparison would print the raw bytes of the struct.
void PrintTo(const TQueued& q, std::ostream* os)
{
    *os << "{" << q.Action << ", \"" << q.FieldID << "\", " << q.Num1 << ", " << q.Num2 << ", \"" << q.Text1 << "\"}";
}

// Copies the used part of the global queue into values that can be compared, leaving the queue as
// it is.
std::vector<TQueued> Queued()
{
    std::vector<TQueued> out;
    // Entries count from 1 and TouchControlCount is the index of the last one in use, so the loop
    // includes the count and slot 0 is not read.
    for (int i = 1; i <= TouchQueue.TouchControlCount; ++i) {
        const tTouchControl& t = TouchQueue.TouchControl[static_cast<std::size_t>(i)];
        out.push_back({t.Action, t.FieldID, t.Num1, t.Num2, t.Text1});
    }
    return out;
}

TEST_F(CommandPacketsTest, CustomFormCommandsQueueTouchCommands)
{
    Configure("");
    struct Case
    {
        const char* Name;
        std::string Stream;
        std::vector<TQueued> Expected;
        std::string Logged;
    };
    // An empty Expected means the packet was refused and must leave no entry. A command with one
    // free text takes the rest of the packet, so "DC,a,b" gives the single id "a,b", and SETC
    // keeps the commas and high bytes after its field id. SELECTROW puts the row in Num1 and marks
    // TOP with 1 in Num2: "grid,12,TOP" gives 12 and 1. CSPOP is recognised in any case, yet the
    // entry keeps the word as the host wrote it.
    const std::vector<Case> cases = {
        {"DC joins the rest into one field id", "(@DC,a,b@)", {{1, "a,b", 0, 0, ""}}, ""},
        {"EC", "(@EC,x@)", {{2, "x", 0, 0, ""}}, ""},
        {"HC", "(@HC,f1@)", {{3, "f1", 0, 0, ""}}, ""},
        {"HC with no field", "(@HC@)", {}, "Bad_HCmsg2-HC"},
        {"SETC keeps commas and bytes", "(@SETC,f,a,\xfd\xfb\xfe@)", {{11, "f", 0, 0, "a,\xfd\xfb\xfe"}}, ""},
        {"SELECTROW with a letter in the row", "(@SELECTROW,grid,1x@)", {}, "Bad_SELECTROWmsg3-SELECTROW,grid,1x"},
        {"SELECTROW as the top row", "(@SELECTROW,grid,12,TOP@)", {{6, "grid", 12, 1, ""}}, ""},
        {"SELECTROW", "(@selectrow,grid,7@)", {{6, "grid", 7, 0, ""}}, ""},
        {"SELECTROW, eight digits", "(@SELECTROW,grid,12345678@)", {}, "Bad_SELECTROWmsg3-"},
        {"MAXSELECTS, a bad value", "(@MAXSELECTS,g,-1@)", {}, "Bad_MAXSELECTS3-MAXSELECTS,g,-1"},
        {"SETTOPROW", "(@SETTOPROW,g,3@)", {{45, "g", 3, 0, ""}}, ""},
        {"CSPOP as written", "(@cspop@)", {{9, "cspop", 0, 0, ""}}, ""},
        {"CSPUSH with a field", "(@CSPUSH,1@)", {}, "Bad_CSPUSHmsg1-CSPUSH,1"},
        {"SETL, not a number", "(@SETL,f,x@)", {}, "Bad_SETLmsg1-SETL,f,x"},
        {"SETL", "(@SETL,f,40@)", {{12, "f", 40, 0, ""}}, ""},
        {"SF with an empty field", "(@SF,@)", {}, "Bad_SFmsg3-SF,"},
        {"WHICHROW with an empty field", "(@WHICHROW,@)", {}, "Bad_WRmsg3-WHICHROW,"},
        {"SETTAB", "(@SETTAB,nb,Page 2@)", {{36, "nb", 0, 0, "Page 2"}}, ""},
        {"HTAB2", "(@HTAB2,nb,2@)", {{38, "nb", 2, 0, ""}}, ""},
        {"CAPTION", "(@CAPTION,Orders@)", {{13, "", 0, 0, "Orders"}}, ""},
        {"SHOWDESCREEN with a field", "(@SHOWDESCREEN,1@)", {}, "Bad_SHOWDESCREEN2-"},
        {"CS2HIDE", "(@CS2HIDE@)", {{27, "", 0, 0, ""}}, ""},
        {"CS? with a field", "(@CS?,1@)", {}, "Bad_CS?msg-CS?,1"},
        {"SYNC", "(@SYNC,now@)", {{47, "", 0, 0, "now"}}, ""},
        {"SYNC with no field", "(@SYNC@)", {}, "Invalid_SYNC_Command2:SYNC"},
        {"CS with a file that does not exist", "(@CS,missing.dat@)", {}, "missing.dat_doesNotExist"},
    };
    for (const Case& c : cases) {
        // Empties the queue, so that each row's entries start at 1 again and the pending flag can
        // only come from this row's packet.
        ResetTouchControlForTests();
        Feed(c.Stream);
        EXPECT_EQ(Queued(), c.Expected) << c.Name;
        // The flag must agree with the queue: set when a command went in, still clear after a
        // refused one. Otherwise the executor would be called for nothing or miss work.
        EXPECT_EQ(TouchQueue.TouchControlPending, !c.Expected.empty()) << c.Name;
        if (!c.Logged.empty()) {
            EXPECT_TRUE(Logged(c.Logged)) << c.Name;
        }
    }
}

TEST_F(CommandPacketsTest, CMainFormAsksForTheCloseFirst)
{
    Configure("");
    Feed("(@CMAINFORM@)");
    // The command leaves two traces: this flag, which asks for the close, and the queued action
    // 29.
    EXPECT_TRUE(DataArrival.CloseMainFormPending);
    EXPECT_EQ(Queued(), (std::vector<TQueued>{{29, "", 0, 0, ""}}));
}

TEST_F(CommandPacketsTest, StagedCommandsKeepTheNumbersTheyDoNotName)
{
    Configure("");
    // The three packets go in without a reset because the point is what one command leaves for the
    // next. MC names all six numbers, CAPTION names none and MF names two.
    Feed("(@MC,grid,1,2,3,4,5,6@)(@CAPTION,t@)(@MF,7,8@)");
    ASSERT_EQ(TouchQueue.TouchControlCount, 3);
    const tTouchControl& mc = Entry(1);
    EXPECT_EQ(mc.Action, 49);
    EXPECT_EQ((std::vector<int>{mc.Num1, mc.Num2, mc.Num3, mc.Num4, mc.Num5, mc.Num6}),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // CAPTION resets Num1 and Num2 to 0, but 3 and 6 from MC are still in Num3 and Num6. Code that
    // handles a staged command must therefore not read numbers which that command does not set.
    const tTouchControl& caption = Entry(2);
    EXPECT_EQ((std::vector<int>{caption.Num1, caption.Num2, caption.Num3, caption.Num6}),
              (std::vector<int>{0, 0, 3, 6}));
    // MF brings 7 and 8 itself, and its Num3 and Num6 are 0: the values left over from MC do not
    // get this far.
    const tTouchControl& mf = Entry(3);
    EXPECT_EQ((std::vector<int>{mf.Num1, mf.Num2, mf.Num3, mf.Num6}), (std::vector<int>{7, 8, 0, 0}));
}

TEST_F(CommandPacketsTest, CustomScreenFiles)
{
    Configure("");
    // Ends in a backslash because the bare file name is appended to it as it stands; the expected
    // field id below is built the same way.
    Folders.FormFolder = pf::AppDir() + "\\custom\\";
    WriteAppFile("custom/orders.dat", "form");
    // Set by hand so that the clearing by CS can be seen.
    DataArrival.RealNavTriggerReceived = true;
    Feed("(@CS,orders.dat@)");
    EXPECT_EQ(Queued(), (std::vector<TQueued>{{10, Folders.FormFolder + "orders.dat", 0, 0, ""}}));
    EXPECT_FALSE(DataArrival.RealNavTriggerReceived);
    EXPECT_TRUE(Logged("RealNavTriggerReceived:=False3"));
    EXPECT_TRUE(Logged("2TouchControlCount=1"));
    // This name already carries a folder through <APPDIR>. The placeholder is replaced, and the
    // form folder is not put in front of the result.
    Feed("(@CS2,<APPDIR>\\custom\\orders.dat@)");
    ASSERT_EQ(TouchQueue.TouchControlCount, 2);
    EXPECT_EQ(Entry(2).Action, TouchShowSubForm);
    EXPECT_EQ(Entry(2).FieldID, pf::AppDir() + "\\custom\\orders.dat");
    // A file that cannot be found is logged and queues nothing, so the count stays at 2.
    Feed("(@CS2,gone.dat@)");
    EXPECT_EQ(TouchQueue.TouchControlCount, 2);
    EXPECT_TRUE(Logged("FileDoesNotExist-CS2,gone.dat"));
}

TEST_F(CommandPacketsTest, AFullQueueRefusesTheNewCommand)
{
    Configure("");
    // Fills each slot with a distinct id, f1 up to the limit, so that an overwritten last entry
    // would show.
    for (int i = 1; i <= MaxTouchControls; ++i) Feed("(@SC,f" + std::to_string(i) + "@)");
    ASSERT_EQ(TouchQueue.TouchControlCount, MaxTouchControls);
    // Three commands, so that more than one way into the queue meets the limit; the log lines
    // below end in different numbers.
    Feed("(@HC,late@)(@CAPTION,late@)(@SELECTROW,g,1@)");
    EXPECT_EQ(TouchQueue.TouchControlCount, MaxTouchControls);
    // The last accepted command is still in its slot: a full queue turns the newcomer away and
    // neither drops nor overwrites older entries. The id also fixes the limit at 1000.
    EXPECT_EQ(Entry(MaxTouchControls).FieldID, "f1000");
    EXPECT_EQ(Entry(MaxTouchControls).Action, 4);
    EXPECT_TRUE(Logged("TooManyTouchControlCommands1"));
    EXPECT_TRUE(Logged("TooManyTouchControlCommands3"));
    EXPECT_EQ(CountOccurrences(Log(), "TooManyTouchControlCommands"), 3);
}

TEST_F(CommandPacketsTest, TheExecutorTakesTheQueueOver)
{
    Configure("");
    Feed("(@SETC,f,old text@)(@CAPTION,c@)");
    EXPECT_TRUE(TouchCommandsQueued());
    // Takes both entries in one call and empties the queue, so nothing is left over to run a
    // second time.
    main->handleTouchControls();
    EXPECT_FALSE(TouchCommandsQueued());
    EXPECT_EQ(TouchQueue.TouchControlCount, 0);
    // One log line for each entry taken over, numbered from 1; CAPTION was second and shows as
    // entry 2 with action 13.
    EXPECT_EQ(CountOccurrences(Log(), "TouchControl["), 2);
    EXPECT_TRUE(Logged("TouchControl[2].Action=13"));
    EXPECT_EQ(reached, (std::vector<std::string>{"TGUIform.handleTouchControls action",
                                                 "TGUIform.handleTouchControls action"}));
    // A direct command starts from a cleared entry: nothing of the earlier SETC stays in it.
    Feed("(@HC,g@)");
    // The count went back to 0, so HC lands in slot 1, where SETC had left "old text".
    EXPECT_EQ(Entry(1).FieldID, "g");
    EXPECT_EQ(Entry(1).Text1, "");
    // Nothing queued: the executor does nothing.
    main->handleTouchControls();
    main->handleTouchControls();
    // Two steps from the first call and one for HC make three; the further call on the empty queue
    // adds none.
    EXPECT_EQ(reached.size(), 3u);
}

TEST_F(CommandPacketsTest, CSEditOpensTheDesigner)
{
    Configure("");
    // Naming a file that does not exist withdraws the request: no design mode and no form reached.
    Feed("(@CSEDIT,missing.dat@)");
    EXPECT_TRUE(Logged("CSEDITpending=False"));
    EXPECT_FALSE(DataArrival.CDEDesignMode);
    EXPECT_TRUE(reached.empty());
    // An empty name is accepted, unlike a missing file, and opens the designer without a form.
    Feed("(@CSEDIT,@)");
    EXPECT_TRUE(Logged("CSEDITpending=True"));
    EXPECT_TRUE(DataArrival.CDEDesignMode);
    // The log shows the request as True, but it is already used up when Feed returns, so the
    // designer cannot open twice for one packet.
    EXPECT_FALSE(CommandPackets.CSEDITpending);
    EXPECT_EQ(Folders.FormFolder, pf::AppDir() + "\\custom\\");
    EXPECT_EQ(Folders.ComboFolder, pf::AppDir() + "\\combo\\");
    EXPECT_EQ(reached, std::vector<std::string>{"TCGUIDetailsForm host open"});
}

// ---- The allow-list of the commands that act outside the session -----------------------------------------

TEST_F(CommandPacketsTest, CommandsOutsideTheSessionNeedTheAllowList)
{
    WriteAppFile("a.txt", "x");
    // The text shared by the refusals, counted before and after each packet to tell whether that
    // packet was refused.
    const std::string refusal = " refused: [Security] HostCommands does not allow ";
    struct Case
    {
        const char* Name;
        std::string Ini;
        std::string Stream;
        bool Runs;  // not refused
        std::string Logged;
        std::string Reply;
    };
    // Names in HostCommands are separated by commas and compared without regard to case or to the
    // spaces around them, so " zip , DeleteFile" allows DELETEFILE, while a list holding only ZIP
    // does not. With no list the commands tried here are refused. CSL1 still sends its error reply
    // when refused, so the host is not left waiting. The literal is split after \xfd because the E
    // that follows would be read as another hex digit.
    const std::vector<Case> cases = {
        {"DELETEFILE by default", "", "(@DELETEFILE,<APPDIR>\\a.txt@)", false,
         "Bad_DELETEFILEmsg1-DELETEFILE,<APPDIR>\\a.txt refused: [Security] HostCommands does not allow DELETEFILE",
         ""},
        {"R by default", "", "(@r,xterm,,@)", false, "Bad_Rmsg1-r,xterm,, refused", ""},
        {"RBYTE by default", "", "(@RBYTE,a.txt,1,2@)", false, "Bad_RBYTE_msg1-RBYTE,a.txt,1,2 refused", ""},
        {"LOGF by default", "", "(@LOGF,x.log@)", false, "Bad_LOGFmsg1-LOGF,x.log refused", ""},
        {"CSL1 answers as a failure", "", "(@CSL1,x.txt@)", false, "Bad_CSL1msg1-",
         "\xfdL1x.txt\xfd" "ERROR-ON-FILEOPEN\xfe\r"},
        {"another word allowed", "[Security]\r\nHostCommands=ZIP\r\n", "(@DELETEFILE,a@)", false, "refused", ""},
        {"allowed", "[Security]\r\nHostCommands= zip , DeleteFile\r\n", "(@DELETEFILE,a@)", true, "", ""},
        {"allowed, lower case word", "[Security]\r\nHostCommands=MAPI2\r\n", "(@mapi2,^,a@)", true, "", ""},
        {"questions need no permission", "", "(@FE,<APPDIR>\\a.txt@)", true, "", "1"},
    };
    for (const Case& c : cases) {
        Configure(c.Ini);
        reached.clear();
        port->Sent.clear();
        // The log is not cleared between rows, so the test compares counts: Runs is true exactly
        // when this packet added no refusal.
        const int refusals = CountOccurrences(Log(), refusal);
        Feed(c.Stream);
        EXPECT_EQ(CountOccurrences(Log(), refusal) == refusals, c.Runs) << c.Name;
        if (!c.Logged.empty()) {
            EXPECT_TRUE(Logged(c.Logged)) << c.Name << "\n" << Log();
        }
        EXPECT_EQ(Sent(), c.Reply) << c.Name;
    }
    // The refused DELETEFILE named this file, so it must still be there. The row in which
    // DELETEFILE is allowed names "a", a different file.
    EXPECT_TRUE(pf::FileExists(pf::AppDir() + "\\a.txt"));
}

}  // namespace
