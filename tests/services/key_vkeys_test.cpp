/*
 * Checks the table of key sequences that LoadVKeysFile reads from a comma-separated file in the
 * runfiles folder and that GetVKeySequence looks up. Loading expands block-mode names, stores each
 * line at its index in KeyMap.VKeysTable and at the end sets the function keys itself. A missing
 * file or an invalid index is reported in a dialog, which DialogRecorder catches so that the test
 * can read its text. The lookup tests fill the table directly and need no file.
 */
#include "support/dialog_recorder.h"
#include "support/shell_fixture.h"

#include "platform/app/virtual_key_map.h"
#include "services/key_map.h"
#include "services/key_vkeys.h"

#include <string>

namespace {

const std::string BM = "\x1b\x1bK";

// Starts each test with an empty table and no modifiers held, since both the table and the
// keyboard state are shared by the whole process.
class VKeysTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetKeyMapForTests();
        pf::SetKeyboardState(0);
    }
    void TearDown() override
    {
        pf::SetKeyboardState(std::nullopt);
        ResetKeyMapForTests();
        ShellFixture::TearDown();
    }
};

TEST_F(VKeysTest, MissingFile)
{
    DialogRecorder dialogs;
    LoadVKeysFile();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "File " + AppPath("runfiles/vkeys.txt") + " is not found.");
    EXPECT_EQ(KeyMap.VKeysTable[112].Plain, "");
}

TEST_F(VKeysTest, ReadsTheTable)
{
    // The first line is a heading and is skipped. The columns are name, index, plain, Shift, Ctrl
    // and Shift+Ctrl. File and folder names differ in case from those in the messages and must
    // still be found.
    WriteAppFile("RunFiles/VKeys.TXT", "Name,Index,Plain,Shift,Ctrl,ShiftCtrl\r\n"
                                       "Enter,13,<ENTER>,<FLDEXIT>,<CMD5>,x\r\n"
                                       "Up,38,<UP>\r\n"  // a short line: the rest is empty
                                       "\r\n"
                                       "Tab,9,\"a,b\",<FLDBACK>,c,\r\n"  // ends in a comma: empty last field
                                       "Long,65,abcdefgh,<CMD13>,,\r\n"
                                       "Zero,0,zero,zero,zero,zero\r\n"
                                       "Negative,-4,neg,neg,neg,neg\r\n"
                                       "Beyond,166,far,far,far,far\r\n"
                                       "Last,165,last,,,\r\n"
                                       "F1,112,fileSays,fileSays,ctrlF1,shiftCtrlF1\r\n");
    DialogRecorder dialogs;
    LoadVKeysFile();
    EXPECT_EQ(dialogs.Count(), 0);

    const TVKeyEntry& enter = KeyMap.VKeysTable[13];
    EXPECT_EQ(enter.Plain, BM + "En");
    EXPECT_EQ(enter.Shift, BM + "Fe");
    EXPECT_EQ(enter.Ctrl, BM + "05");
    EXPECT_EQ(enter.ShiftCtrl, "x");

    EXPECT_EQ(KeyMap.VKeysTable[38].Plain, BM + "Up");
    EXPECT_EQ(KeyMap.VKeysTable[38].Shift, "");
    EXPECT_EQ(KeyMap.VKeysTable[38].ShiftCtrl, "");

    // The quotes keep the comma inside one field; without that "b" would move into the Shift
    // column and shift the rest.
    EXPECT_EQ(KeyMap.VKeysTable[9].Plain, "a,b");
    EXPECT_EQ(KeyMap.VKeysTable[9].Ctrl, "c");
    EXPECT_EQ(KeyMap.VKeysTable[9].ShiftCtrl, "");

    EXPECT_EQ(KeyMap.VKeysTable[65].Plain, "abcde");  // at most 5 characters
    // Expansion comes before the cut to five characters: "<CMD13>" becomes two escapes, K, 1 and
    // 3, exactly five. Cut first, it would leave "<CMD1".
    EXPECT_EQ(KeyMap.VKeysTable[65].Shift, BM + "13");
    EXPECT_EQ(KeyMap.VKeysTable[0].Plain, "");
    EXPECT_EQ(KeyMap.VKeysTable[165].Plain, "last");

    // The function keys are the command keys, whatever the file says.
    EXPECT_EQ(KeyMap.VKeysTable[112].Plain, BM + "01");
    EXPECT_EQ(KeyMap.VKeysTable[112].Shift, BM + "13");
    EXPECT_EQ(KeyMap.VKeysTable[112].Ctrl, "ctrlF");
    EXPECT_EQ(KeyMap.VKeysTable[123].Plain, BM + "12");
    EXPECT_EQ(KeyMap.VKeysTable[123].Shift, BM + "24");
}

TEST_F(VKeysTest, InvalidIndexStopsTheReading)
{
    WriteAppFile("runfiles/vkeys.txt", "heading\r\n"
                                       "A,65,a,A,,\r\n"
                                       "B,6x,b,B,,\r\n"
                                       "C,67,c,C,,\r\n");
    DialogRecorder dialogs;
    LoadVKeysFile();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "runfiles\\VKeys.Text contains an invalid Index =6x");
    // The line before the bad one stays in the table. Reading ends at "6x", so the valid line for
    // 67 is never stored.
    EXPECT_EQ(KeyMap.VKeysTable[65].Plain, "a");
    EXPECT_EQ(KeyMap.VKeysTable[67].Plain, "");
    EXPECT_EQ(KeyMap.VKeysTable[112].Plain, "");  // the function keys are not set either
}

TEST_F(VKeysTest, LineWithoutIndex)
{
    // A line with a single field has an empty index. That counts as invalid, not as a line to
    // skip, and the message ends after the equals sign.
    WriteAppFile("runfiles/vkeys.txt", "heading\r\nOnlyAName\r\n");
    DialogRecorder dialogs;
    LoadVKeysFile();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "runfiles\\VKeys.Text contains an invalid Index =");
}

TEST_F(VKeysTest, SequenceForShiftAndCtrl)
{
    // The fields of the entry are in the order plain, Ctrl, Shift, Shift+Ctrl, whereas the file
    // has Shift before Ctrl.
    KeyMap.VKeysTable[40] = {"plain", "ctrl", "shift", "both"};
    KeyMap.VKeysTable[164] = {"164", "", "", ""};
    KeyMap.VKeysTable[165] = {"165", "", "", ""};
    EXPECT_EQ(GetVKeySequence(40, false), "plain");
    EXPECT_EQ(GetVKeySequence(40, true), "shift");
    // Ctrl is read from the live keyboard while Shift comes from the argument, so the two together
    // select "both".
    pf::SetKeyboardState(pf::ssCtrl);
    EXPECT_EQ(GetVKeySequence(40, false), "ctrl");
    EXPECT_EQ(GetVKeySequence(40, true), "both");
    pf::SetKeyboardState(pf::ssShift);  // the flag decides about Shift, not the keyboard
    EXPECT_EQ(GetVKeySequence(40, false), "plain");
    EXPECT_EQ(GetVKeySequence(164, false), "164");
    EXPECT_EQ(GetVKeySequence(165, false), "");
    EXPECT_EQ(GetVKeySequence(0, false), "");
    // Indexes outside the table must give an empty string instead of reading beyond it.
    EXPECT_EQ(GetVKeySequence(-1, false), "");
    EXPECT_EQ(GetVKeySequence(100000, true), "");
}

}  // namespace
