// The main window and the data-entry form taking turns on the screen.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_update_display.h"
#include "navigation/data_entry_window_switch.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/log_test_support.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/input_fields.h"
#include "support/screen_fixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <algorithm>
#include <memory>

namespace {

// Switches between the main window and the data-entry form and checks which one is visible, where
// it stands and how often the form is rebuilt. Rebuilds are counted from the text log, so SetUp
// turns logging on and opens the file before either window exists. Both windows work on the shared
// screen, finder and field records, which is why these are reset around each test.
class DEWindowSwitchTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        ResetUpdateDisplayForTests();
        ResetDEFormForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        SetScreenText({"  DEMO", "", "Name: [ABC ]"});
        gui = std::make_unique<TGUIform>();
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
    }
    void TearDown() override
    {
        // The form goes before the main window, the reverse of their creation, and the resets come
        // only when neither window is left to use the shared state.
        form.reset();
        gui.reset();
        ResetDEFormForTests();
        ResetUpdateDisplayForTests();
        LogFixture::TearDown();
    }
    // Counts log lines that contain the text anywhere, so whatever else a line holds does not
    // matter.
    int Count(const std::string& line) const
    {
        const std::vector<std::string> lines = TextLogLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(line) != std::string::npos;
        }));
    }
    std::unique_ptr<TGUIform> gui;
    std::unique_ptr<TDataEntryForm> form;
};

TEST_F(DEWindowSwitchTest, ShowingTheFormBuildsItOnceAndHidesTheMainWindow)
{
    gui->show();
    gui->ShowDataEntryWindow();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(gui->isVisible());
    EXPECT_TRUE(MainWindowLogicallyVisible(*gui)) << "off the screen, still the visible main window";
    EXPECT_EQ(Count("ShowDataEntryWindow"), 1);
    // The form's show runs the pass; it is not run a second time for the same show.
    EXPECT_EQ(Count("TDataEntryForm.FormShow"), 1);
    EXPECT_EQ(Count("UpdateDisplay-start"), 1);

    // A form already up is rebuilt without being shown again.
    Screen.CurrScreenChars(3, 8) = 'X';
    // Row 3, column 8 held the A of [ABC ], so the screen now differs from what the form was built
    // from.
    gui->ShowDataEntryWindow();
    EXPECT_EQ(Count("TDataEntryForm.FormShow"), 1);
    EXPECT_EQ(Count("UpdateDisplay-start"), 2);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(DEWindowSwitchTest, TheRawTerminalInsideTheFormHasNoFields)
{
    FinderSettings.EditFieldType = 3;
    FinderSettings.EditFieldBracket = "[ ]";
    gui->ShowDataEntryWindow();
    // The field has to be found first; otherwise the zero count below would hold without the raw
    // mode doing anything.
    ASSERT_EQ(InputFields.BevelCount, 1);
    ASSERT_TRUE(form->PoolEdit(1)->isVisible());

    FinderSettings.RawTermPanelMode = true;
    gui->ShowDataEntryWindow();
    EXPECT_EQ(InputFields.BevelCount, 0);
    // The edit belongs to a pool and outlives the field: it is hidden, not destroyed, so it can
    // still be asked for.
    EXPECT_FALSE(form->PoolEdit(1)->isVisible());
}

TEST_F(DEWindowSwitchTest, TheMainWindowTakesThePlaceOfAFormOfItsOwnSize)
{
    struct TCase
    {
        const char* Name;
        QSize MainSize;
        // True when the main window should take over the form's position, false when it should
        // stay where it was.
        bool Moves;
    };
    const TCase cases[] = {
        {"same size", QSize(640, 480), true},
        {"other size", QSize(500, 400), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both windows are placed anew in each round, because the round before may have moved the
        // main window.
        form->resize(640, 480);
        form->move(120, 90);
        gui->resize(c.MainSize);
        gui->move(10, 20);
        gui->ShowDataEntryWindow();
        ASSERT_TRUE(form->isVisible());
        // Read after the show, so that the comparison uses the place the form really got.
        const QPoint formAt = form->pos();

        gui->HideDataEntryWindow();
        EXPECT_TRUE(gui->isVisible());
        EXPECT_FALSE(DEWindowSwitch.MainWindowOffScreen);
        EXPECT_FALSE(form->isVisible());
        // At 640 by 480 both sizes agree and the main window lands on the form's spot; at 500 by
        // 400 it stays at 10, 20.
        EXPECT_EQ(gui->pos(), c.Moves ? formAt : QPoint(10, 20));
    }
}

}  // namespace
