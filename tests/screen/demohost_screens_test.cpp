// The demo host's customer-maintenance screen, recorded in each emulation, through the receive road and
// the field finders: every emulation gives the same input fields.
#include "finder_test_support.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "session/session_terminal.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TRecording
{
    const char* Folder;
    pf::TEmuType Emulation;
    int Rows;
};
const TRecording Recordings[] = {
    {"ansi", pf::etANSI, 24},
    {"vt100", pf::etVT100, 24},
    {"scoansi", pf::etSCO, 25},
    {"ibm3151", pf::et3151, 24},
};

class DemoHostScreensTest : public FinderTest
{
protected:
    void TearDown() override
    {
        DestroyTerminal1();
        ResetTerminalBufferForTests();
        FinderTest::TearDown();
    }
    void Replay(const TRecording& rec)
    {
        const std::string bytes =
            ReadWholeFile(std::string(SELVANE_DEMOHOST_FIXTURES_DIR) + "/" + rec.Folder + "/customer_screen");
        ASSERT_FALSE(bytes.empty()) << rec.Folder;
        ResetTerminalBufferForTests();
        ASSERT_TRUE(CreateTerminal1(rec.Emulation, rec.Rows, 80));
        Screen.ScreenRows = rec.Rows;
        Screen.ScreenCols = 80;
        Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        Screen.NeedToUpdateCurrScreen = true;
        Form.UpdateCurrScreen();
    }
    TGUIform Form;
};

TEST_F(DemoHostScreensTest, ReverseFieldsByColourAndUnderlinedOnesByAttribute)
{
    // The host marks its fields reverse (colour byte 0x70) or underlined (extended attribute 16).
    TrigSettings.inputFieldColor = 0x70;
    TrigSettings.showDisabledInputFieldsByXattr = true;
    TrigSettings.XattrForDisabledInputFields = XAttrUnderline;
    const std::vector<TFieldTriple> expected = {{4, 21, 6},  {5, 21, 30}, {10, 21, 10}, {6, 21, 30},
                                                {7, 21, 20}, {8, 21, 10}, {9, 21, 15}};
    for (const TRecording& rec : Recordings) {
        SCOPED_TRACE(rec.Folder);
        Replay(rec);
        FindInputFields();
        EXPECT_EQ(FieldTable(), expected);
        EXPECT_EQ(FieldFinders.FirstDisabledFieldNdx, 4);
    }
}

// The postcode is underlined between brackets: the bracket finder finds it by its brackets alone.
TEST_F(DemoHostScreensTest, BracketedPostcodeField)
{
    FinderSettings.EditFieldType = 3;
    FinderSettings.EditFieldBracket = "[ ]";
    for (const TRecording& rec : Recordings) {
        SCOPED_TRACE(rec.Folder);
        Replay(rec);
        FindInputFields();
        EXPECT_EQ(FieldTable(), (std::vector<TFieldTriple>{{8, 21, 10}}));
    }
}

}  // namespace
