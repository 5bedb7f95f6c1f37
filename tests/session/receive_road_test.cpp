// The recorded host streams through emulator, buffer and screen refresh: each emulation's recording of
// the same screen must give the same screen.
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "services/screen_stack.h"
#include "session/session_terminal.h"
#include "session/update_curr_screen.h"
#include "support/shell_fixture.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct TRecording
{
    const char* Folder;
    pf::TEmuType Emulation;
    int Rows;  // the rows the recording was made with
};
// The first entry is the yardstick: the list test compares each recording with the screen this one
// gives.
const TRecording Recordings[] = {
    {"ansi", pf::etANSI, 24},
    {"vt100", pf::etVT100, 24},
    {"scoansi", pf::etSCO, 25},
    {"ibm3151", pf::et3151, 24},
};

class ReceiveRoadTest : public ShellFixture
{
protected:
    void TearDown() override
    {
        // The terminal goes before the buffer state is reset, and both before the base fixture.
        DestroyTerminal1();
        ResetTerminalBufferForTests();
        ResetScreenStackForTests();
        ShellFixture::TearDown();
    }
    // The screen text after the stream, rows joined by newlines.
    std::string ScreenAfter(const TRecording& rec, const std::string& file)
    {
        const std::string bytes = ReadWholeFile(std::string(SELVANE_SESSION_CORPUS_DIR) + "/" + rec.Folder + "/" + file);
        EXPECT_FALSE(bytes.empty()) << rec.Folder << "/" << file;
        // The buffer is reset before each stream, so nothing of an earlier recording can show
        // through in the next one.
        ResetTerminalBufferForTests();
        EXPECT_TRUE(CreateTerminal1(rec.Emulation, rec.Rows, 80));
        Screen.ScreenRows = rec.Rows;
        Screen.ScreenCols = 80;
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        // Set by hand because the bytes went straight into the buffer, past the receive handlers;
        // UpdateCurrScreen then copies the buffer into the screen model.
        Screen.NeedToUpdateCurrScreen = true;
        Form.UpdateCurrScreen();
        std::string text;
        // Rows 1 to 23 only, which exist in the 24-row recordings as well as in the 25-row one, so
        // the texts have equal length.
        for (int r = 1; r <= 23; ++r)
            text += std::string(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(r)), 80) + "\n";
        return text;
    }
    TGUIform Form;
};

TEST_F(ReceiveRoadTest, EveryEmulationShowsTheSameListScreen)
{
    const std::string expected = ScreenAfter(Recordings[0], "form_redraw");
    // These checks pin down the yardstick itself; without them, recordings that all gave an empty
    // screen would agree too.
    EXPECT_NE(expected.find("0004  ITEM XXXX "), std::string::npos);
    EXPECT_EQ(expected.find("0005  ITEM"), std::string::npos);  // the deleted line
    EXPECT_NE(expected.find("\nNEW LINE "), std::string::npos);  // the inserted one
    for (const TRecording& rec : Recordings) {
        SCOPED_TRACE(rec.Folder);
        EXPECT_EQ(ScreenAfter(rec, "form_redraw"), expected);
    }
}

TEST_F(ReceiveRoadTest, EveryRecordingRunsThroughInsideTheBuffer)
{
    for (const TRecording& rec : Recordings)
        for (const auto& entry : std::filesystem::directory_iterator(std::string(SELVANE_SESSION_CORPUS_DIR) + "/" + rec.Folder)) {
            SCOPED_TRACE(entry.path().string());
            ScreenAfter(rec, entry.path().filename().string());
            // The text is not compared here. ScreenAfter already fails on an empty file or a
            // terminal that cannot be made.
            ASSERT_GE(Screen.CursorRow, 0);
        }
}

}  // namespace
