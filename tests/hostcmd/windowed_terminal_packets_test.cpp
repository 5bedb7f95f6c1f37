// The windowed-terminal packets with the Tenzor family's configuration: screen rectangles saved into
// numbered slots and put back, custom screen files named by the host, the message box and coded screens;
// checked on the terminal, the current-screen copy and what the host received.
#include "session/receive_fixture.h"

#include "hostcmd/touch_control.h"
#include "hostcmd/windowed_terminal_packets.h"
#include "platform/app/application.h"
#include "platform/fs/files.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/not_yet_built.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/packet_table.h"
#include "support/dialog_recorder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Kept as separate strings because a hex escape in a literal takes in every hex digit that follows
// it. DEL ends many of the packets below and the slot replies.
const std::string ESC = "\x1b";
const std::string DEL = "\x7f";

// A packet-41 body: kind, tag, name, then the rectangle (rows one byte, columns two, each plus 32).
std::string SaveBody(int top, int left, int bottom, int right)
{
    // Adding 32 keeps the values out of the control characters: row 3 travels as '#', column 20 as
    // '4'. A column's low byte goes first and its high byte is b(0), so this helper only suits
    // columns that fit in one byte.
    auto b = [](int v) { return std::string(1, static_cast<char>(v + 32)); };
    return "W" + std::string("AB") + "WIN001" + b(top) + b(left) + b(0) + b(bottom) + b(right) + b(0);
}

// Feeds packets to the matcher under the Tenzor configuration and notes the routines that were
// reached but only report their name.
class WindowedTerminalTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        // The configuration must be written before the files are opened, and opened before the
        // application type is set up from them.
        WriteConfig("[Connection]\nTenzor=True\n");
        OpenConfigFiles();
        Form.SetUpAppType();
        Form.SetUpEmulator();
        pf::Application().SetActiveForTests(1);
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture, so it has to go before the fixture does.
        selvane::SetNotYetBuiltObserver({});
        pf::Application().SetActiveForTests(-1);
        ReceiveFixture::TearDown();
    }
    void Match(const std::string& bytes)
    {
        for (char c : bytes) {
            // The cast keeps bytes from 0x80 up, such as the 0xfe in the coded screens, from
            // turning negative. The matcher looks at one byte per call, so a packet takes effect
            // in the middle of this loop, at its last byte.
            Packets.StuffChar = static_cast<unsigned char>(c);
            Form.CheckPackets();
        }
    }
    // What the host received from this call on.
    std::string SentSince(std::size_t& mark)
    {
        const std::string all = Sent();
        // Sent() holds everything since the start. The mark moves to its end on every call, so an
        // empty result proves that the last packet got no answer.
        const std::string fresh = all.substr(mark);
        mark = all.size();
        return fresh;
    }
    bool Reached(const std::string& routine) const
    {
        for (const std::string& r : reached)
            if (r == routine) return true;
        return false;
    }
    // A fresh form folder; returns its program-style name.
    std::string UseFormFolder()
    {
        std::filesystem::create_directories(AppPath("forms"));
        // Packet handlers append the folder and file name directly, so the name must end with a
        // separator.
        Folders.FormFolder = AppPath("forms") + "\\";
        return Folders.FormFolder;
    }

    std::vector<std::string> reached;
};

TEST_F(WindowedTerminalTest, TheTenzorConfigurationDefinesThePackets)
{
    // Stops the test early if the configuration did not take effect, since the packets depend on
    // it.
    ASSERT_TRUE(Families.ZebrinGUIMode);
    for (int n = 41; n <= 49; ++n)
        EXPECT_TRUE(MyPacket(n).pEnabled) << n;
}

TEST_F(WindowedTerminalTest, SaveAndRestoreSlots)
{
    // The text starts in column 10 of row 4, so the rectangle of rows 3 to 5 and columns 10 to 20
    // covers its first 11 characters, "Customer 10".
    Deliver(ESC + "[2J" + ESC + "[4;10HCustomer 100101 Harbour" + ESC + "[1;1H");
    std::size_t mark = Sent().size();
    Match(ESC + "M!" + SaveBody(3, 10, 5, 20));
    // The host is answered with the slot's number and DEL; it names that slot later to get the
    // rectangle back.
    EXPECT_EQ(SentSince(mark), "1" + DEL);
    EXPECT_EQ(ScreenStack.SavedScreens[1].SaveCode, 'W');
    EXPECT_EQ(ScreenStack.SavedScreens[1].SaveTag, "AB");
    EXPECT_EQ(ScreenStack.SavedScreens[1].SaveId, "WIN001");
    EXPECT_EQ(ScreenStack.SavedScreens[1].TopRow, 3);
    EXPECT_EQ(ScreenStack.SavedScreens[1].RightCol, 20);
    Match(ESC + "M!" + SaveBody(1, 1, 1, 1));
    // Slot 1 is still in use, so the second save gets the next one.
    EXPECT_EQ(SentSince(mark), "2" + DEL);

    // The host draws its window over the rectangle, then closes it.
    Deliver(ESC + "[4;10H+----------+" + ESC + "[1;1H");
    ASSERT_EQ(TerminalRowText(4).substr(9, 12), "+----------+");
    // Brings the drawn window into the current-screen copy. Otherwise that copy could still hold
    // the old text, and the check on it after the restore would prove nothing.
    Form.UpdateCurrScreen();
    Match(ESC + "M\"1" + DEL);
    EXPECT_EQ(SentSince(mark), "");
    EXPECT_EQ(TerminalRowText(4).substr(9, 11), "Customer 10");
    // Both the terminal and the copy must get the text back. Index 9 in a row is column 10.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(4)) + 9, 11), "Customer 10");
    // Only the rectangle came back: column 21 keeps what the window drew.
    EXPECT_EQ(TerminalRowText(4)[20], '+');
    // A restore uses the slot up, so each save can be put back once.
    EXPECT_FALSE(ScreenStack.SavedScreens[1].InUse);

    // The same slot again: no longer in use.
    Match(ESC + "M\"1" + DEL);
    // 101 lies just above the 100 slots, so the host cannot take it for a slot number.
    EXPECT_EQ(SentSince(mark), "101" + DEL);
    EXPECT_TRUE(Logged("error:RestoreScreensNdx=1"));
    // The freed slot is the next one handed out.
    Match(ESC + "M!" + SaveBody(3, 10, 5, 20));
    EXPECT_EQ(SentSince(mark), "1" + DEL);
}

TEST_F(WindowedTerminalTest, TheHundredAndFirstSaveIsRefused)
{
    std::size_t mark = Sent().size();
    for (int i = 1; i <= 100; ++i) {
        Match(ESC + "M!" + SaveBody(2, 2, 3, 3));
        // An assertion rather than an expectation: after one wrong number all the later ones would
        // fail as well.
        ASSERT_EQ(SentSince(mark), std::to_string(i) + DEL);
    }
    Match(ESC + "M!" + SaveBody(2, 2, 3, 3));
    EXPECT_EQ(SentSince(mark), "101" + DEL);
    EXPECT_TRUE(Logged("error:SavedScreensNdx=-1"));
}

TEST_F(WindowedTerminalTest, OddRectangles)
{
    std::size_t mark = Sent().size();
    // Top below bottom: nothing to copy, still a slot.
    Match(ESC + "M!" + SaveBody(6, 1, 5, 10));
    EXPECT_EQ(SentSince(mark), "1" + DEL);

    // Reaching below row 25: the save fails, the host is told and the slot is free again.
    Match(ESC + "M!" + SaveBody(20, 1, 30, 10));
    // Slot 2 was taken before the copy failed, so it has to be given back, or every failed save
    // would cost a slot. The next save getting 2 confirms it.
    EXPECT_EQ(SentSince(mark), "101" + DEL);
    EXPECT_TRUE(Logged("bad_Save_Screen"));
    EXPECT_FALSE(ScreenStack.SavedScreens[2].InUse);
    Match(ESC + "M!" + SaveBody(1, 1, 2, 2));
    EXPECT_EQ(SentSince(mark), "2" + DEL);

    // Restores the host cannot mean.
    struct TCase
    {
        std::string Text;
        std::string Sent;
        const char* Log;
    };
    // Text that is no number, 0 and 250 are only logged, and the host hears nothing. -1 and 77 get
    // the refusal 101: slots 1 and 2 are the ones in use here, so 77 is a possible slot with
    // nothing in it.
    const std::vector<TCase> cases = {
        {"abc", "", "bad_Restore_Screen"},
        {"250", "", "bad_Restore_Screen"},
        {"0", "", "bad_Restore_Screen"},
        {"-1", "101" + DEL, "error:RestoreScreensNdx=-1"},
        {"77", "101" + DEL, "error:RestoreScreensNdx=77"},
    };
    for (const TCase& c : cases) {
        Match(ESC + "M\"" + c.Text + DEL);
        EXPECT_EQ(SentSince(mark), c.Sent) << c.Text;
        EXPECT_TRUE(Logged(c.Log)) << c.Text;
    }
}

TEST_F(WindowedTerminalTest, CustomScreenFilePackets)
{
    const std::string forms = UseFormFolder();
    std::size_t mark = Sent().size();
    struct TCase
    {
        const char* Name;
        std::string Data;
        std::string Sent;
        std::string File;  // TenzorScreenFile afterwards
        std::string ScreenName;
    };
    // The first two bytes name the folder and the rest the file, so "ABname1" becomes
    // AB\name1.dat. Every packet of seven or eight bytes is answered, even one whose name is
    // refused, but a refused name leaves the last good file in place.
    const std::vector<TCase> cases = {
        {"six bytes: too short", "ABcdef", "", "", ""},
        {"seven bytes: a five-character name", "ABname1", "\x80N", forms + "AB\\name1.dat", "name1"},
        {"eight bytes", "CDscreen", "\x80N", forms + "CD\\screen.dat", "screen"},
        {"nine bytes: longer than the packet", "EFscreen9", "", forms + "CD\\screen.dat", "screen"},
        {"a folder that climbs out", "..abcde", "\x80N", forms + "CD\\screen.dat", "screen"},
        {"a name with a separator", "GH/etc/x", "\x80N", forms + "CD\\screen.dat", "screen"},
    };
    for (const TCase& c : cases) {
        Match(ESC + "X\x01" + c.Data + "\x03");
        EXPECT_EQ(SentSince(mark), c.Sent) << c.Name;
        EXPECT_EQ(WindowedTerminal.TenzorScreenFile, c.File) << c.Name;
        EXPECT_EQ(WindowedTerminal.TenzorScreenName, c.ScreenName) << c.Name;
    }
    EXPECT_TRUE(Logged("packet-44-too-short-Ignored"));
    // An accepted name creates its folder, though the file in it does not exist.
    EXPECT_TRUE(pf::DirectoryExists(forms + "AB"));
    EXPECT_FALSE(std::filesystem::exists(AppPath("forms/..")  + "/abcde.dat"));
    // A refused name must leave nothing on the disk, neither outside the form folder nor inside
    // it.
    EXPECT_FALSE(std::filesystem::exists(AppPath("forms/GH")));

    // No such file: the host screen is shown as an ordinary data-entry screen.
    EXPECT_GE(CountLogged("DETriggerReceived"), 2);

    // A file that exists is shown as a custom screen; the next data-entry trigger is not the host's.
    WriteAppFile("forms/AB/cust1.dat", "[Form]\n");
    // The literal is split after the escape on purpose: A and B are hex digits, and "\x01AB" would
    // be read as one number.
    Match(ESC + "X\x01" + "ABcust1\x03");
    EXPECT_EQ(SentSince(mark), "\x80N");
    EXPECT_TRUE(DataArrival.IgnoreNextDETrigger);
    // The screen is not opened at once but queued, with the file's path as the entry's field name.
    // The queue counts from 1.
    ASSERT_EQ(TouchQueue.TouchControlCount, 1);
    EXPECT_EQ(TouchQueue.TouchControl[1].FieldID, WindowedTerminal.TenzorScreenFile);
    EXPECT_TRUE(TouchQueue.TouchControlPending);
}

TEST_F(WindowedTerminalTest, OpenCustomScreenInDesignMode)
{
    const std::string forms = UseFormFolder();
    WriteAppFile("forms/AB/cust1.dat", "[Form]\n");
    // The same packet now opens the file for editing; the routines noted below take the place of
    // the queue.
    DataArrival.CDEDesignMode = true;
    std::size_t mark = Sent().size();
    Match(ESC + "X\x01" + "ABcust1\x03");
    EXPECT_EQ(SentSince(mark), "\x80N");
    EXPECT_EQ(WindowedTerminal.CustomScreenFileName, forms + "AB\\cust1.dat");
    EXPECT_TRUE(Reached("TCDEForm.ReadCustomScreenFile"));
    EXPECT_TRUE(Reached("SaveCDEFormGeometry"));
    EXPECT_TRUE(Reached("TCGUIDetailsForm.ShowParameters"));
    // In design mode the next trigger is not held back, unlike after a custom screen shown in
    // normal use.
    EXPECT_FALSE(DataArrival.IgnoreNextDETrigger);

    // A missing file in design mode: only the answer.
    reached.clear();
    Match(ESC + "X\x01" + "ABnone1\x03");
    // Design mode or not, and file or no file, the host gets its answer.
    EXPECT_EQ(SentSince(mark), "\x80N");
    EXPECT_FALSE(Reached("TCDEForm.ReadCustomScreenFile"));
    // Still the file opened before: a missing one does not replace it.
    EXPECT_EQ(WindowedTerminal.CustomScreenFileName, forms + "AB\\cust1.dat");
}

TEST_F(WindowedTerminalTest, SaveCustomScreenInDesignMode)
{
    const std::string forms = UseFormFolder();
    std::size_t mark = Sent().size();
    DataArrival.CDEDesignMode = true;
    // Raised by hand, so that the packet can be seen to clear it.
    Pending.DataEntryScreenReady_Pending = true;
    Match(ESC + "X\x02" + "ABnew01\x03");
    EXPECT_EQ(SentSince(mark), "\x80N");
    EXPECT_FALSE(Pending.DataEntryScreenReady_Pending);
    EXPECT_EQ(WindowedTerminal.TenzorScreenFile, forms + "AB\\new01.dat");
    // The packet only asks for the capture; this flag leaves the work for later.
    EXPECT_TRUE(WindowedTerminal.CaptureCUIpending1);
    // The save names no folder to create.
    EXPECT_FALSE(pf::DirectoryExists(forms + "AB"));
}

TEST_F(WindowedTerminalTest, WithoutTheTenzorSwitchTheFilePacketsDoNothing)
{
    UseFormFolder();
    // Switched off after the set-up has defined the packets, so the handlers themselves must look
    // at the switch and do nothing.
    Families.TenzorSwitch = false;
    std::size_t mark = Sent().size();
    Match(ESC + "X\x01" + "ABname1\x03");
    Match(ESC + "J\rCap\rText" + DEL);
    EXPECT_EQ(SentSince(mark), "");
    EXPECT_FALSE(LatePending.ShowDLGpending);
    EXPECT_TRUE(WindowedTerminal.TenzorScreenFile.empty());
}

TEST_F(WindowedTerminalTest, CodedScreens)
{
    // The first byte after X is the command, and the next two are the screen's number, high byte
    // first: 1 x 256 + 2 = 258.
    Match(ESC + "X\x01\x01\x02" + std::string("\0\xfe", 2));
    EXPECT_TRUE(Logged("ShowCodedScreen=258"));
    EXPECT_TRUE(Reached("TGUIform.ShowCodedScreen"));

    Match(ESC + std::string("X\x12\x00\x07", 4) + std::string("\0\xfe", 2));
    // Bytes 0 and 7 make the number 7. The literal needs its length given, since the zero byte
    // would otherwise end it.
    EXPECT_TRUE(Logged("SaveCodedScreen=7"));
    // The data-entry form is not shown: the custom form in front is pushed first.
    EXPECT_TRUE(Reached("TCDEForm.Push"));
    EXPECT_TRUE(Reached("TGUIform.SaveCodedScreen"));
}

TEST_F(WindowedTerminalTest, TheMessageBox)
{
    struct TCase
    {
        const char* Name;
        std::string Text;  // between ESC "J" CR and DEL
        bool Shown;
        std::string Caption, Message;
    };
    // The first CR parts the caption from the message, and without one no box is asked for.
    // Anything up to the second semicolon is dropped, so "a;b;Stock" gives "Stock".
    const std::vector<TCase> cases = {
        {"caption and message", "Orders\rNo stock left", true, "Orders", "No stock left"},
        {"two semicolons", "a;b;Stock\rNone", true, "Stock", "None"},
        {"bells left out", "St\x07ock\rNo\x07ne", true, "Stock", "None"},
        {"a second CR left out", "Stock\rline 1\rline 2", true, "Stock", "line 1line 2"},
        {"no CR", "Stock only", false, "", ""},
    };
    for (const TCase& c : cases) {
        // Cleared between cases, or a box left over from an earlier row would hide that the last
        // one asks for none.
        LatePending.ShowDLGpending = false;
        LatePending.TenzorDlgPending = false;
        LatePending.HostDlgCaption.clear();
        Pending.DataEntryScreenReady_Pending = true;
        // The start's own CR opens the text.
        Match(ESC + "J\r" + c.Text + DEL);
        // Checked before the cases part: the waiting screen is dropped even when the text brings
        // no box.
        EXPECT_FALSE(Pending.DataEntryScreenReady_Pending) << c.Name;
        EXPECT_EQ(LatePending.ShowDLGpending, c.Shown) << c.Name;
        if (!c.Shown) continue;
        EXPECT_EQ(LatePending.HostDlgCaption, c.Caption) << c.Name;
        EXPECT_EQ(LatePending.HostDlg.Text, c.Message) << c.Name;
        EXPECT_EQ(LatePending.HostDlg.DlgType, 1) << c.Name;
        EXPECT_TRUE(LatePending.HostDlg.OK && !LatePending.HostDlg.Yes && !LatePending.HostDlg.Cancel) << c.Name;
    }
}

TEST_F(WindowedTerminalTest, TheMessageBoxIsAnsweredWithACarriageReturn)
{
    DialogRecorder dialogs;
    std::size_t mark = Sent().size();
    Match(ESC + "J\rOrders\rNo stock left" + DEL);
    // The packet only stores the box. It appears in the idle step, and the CR goes to the host
    // after the user has answered.
    Form.IdleStep();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().caption.toStdString(), "Orders");
    EXPECT_EQ(dialogs.Last().text.toStdString(), "No stock left");
    EXPECT_EQ(dialogs.Last().buttons, pf::mbOK);
    EXPECT_EQ(SentSince(mark), "\r");
    EXPECT_FALSE(LatePending.TenzorDlgPending);
}

TEST_F(WindowedTerminalTest, TheHostClearsItsFieldList)
{
    FinderSettings.ZebrinFieldList = "3;10;5;1;0";
    // While this mode is on, clearing the screen spares the field list; the same bytes empty it
    // once the mode is off.
    TermBufferState.TenzorEraseMode = true;
    Match(ESC + "[2J" + ESC + "[H");
    EXPECT_EQ(FinderSettings.ZebrinFieldList, "3;10;5;1;0");
    TermBufferState.TenzorEraseMode = false;
    Match(ESC + "[2J" + ESC + "[H");
    EXPECT_TRUE(FinderSettings.ZebrinFieldList.empty());

    FinderSettings.ZebrinFieldList = "3;10;5;1;0";
    // The second way to empty the list is a packet of its own, without clearing the screen.
    Match("\x1fZ!" + DEL);
    EXPECT_TRUE(FinderSettings.ZebrinFieldList.empty());
}

}  // namespace
