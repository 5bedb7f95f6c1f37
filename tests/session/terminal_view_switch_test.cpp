// The raw terminal view's start and end (RawTermStart, RawTermEnd) and where the end hands the screen.
#include "receive_fixture.h"
#include "services/not_yet_built.h"
#include "services/records/main_window_settings.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/raw_terminal.h"
#include "session/update_curr_screen.h"

#include <gtest/gtest.h>

namespace {

class TerminalViewSwitchTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        ResetRawTerminalForTests();
        ResetMainWindowSettingsForTests();
        selvane::SetNotYetBuiltObserver([](const char*) {});
        Startup.TermModePersistent = false;
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver(nullptr);
        ResetRawTerminalForTests();
        Startup.TermModePersistent = false;
        IdleMachine.ReturnForm = 0;
        ReceiveFixture::TearDown();
    }
};

TEST_F(TerminalViewSwitchTest, EnteringFromACustomScreenSetsDataEntryModeFirst)
{
    RawTerminal.UseTermModePanel = false;
    CurrScreenRefresh.TermMode = 10;
    Form.RawTermStart();
    EXPECT_EQ(CurrScreenRefresh.TermMode, 3);
    EXPECT_TRUE(DataArrival.RawTermMode);
    EXPECT_TRUE(Logged("TermMode:=DataEntryUpdating"));
    EXPECT_TRUE(Logged("UseTermModePanel=False"));
}

TEST_F(TerminalViewSwitchTest, APersistentViewIsNeverLeft)
{
    Startup.TermModePersistent = true;
    RawTerminal.UseTermModePanel = false;
    Form.RawTermStart();
    Form.RawTermEnd();
    EXPECT_TRUE(DataArrival.RawTermMode);
    EXPECT_FALSE(Logged("RawTermEnd"));
}

TEST_F(TerminalViewSwitchTest, TheConfiguredPanelModeComesBackAfterASpell)
{
    MainWindowSettings.UseTermModePanelSaved = true;
    RawTerminal.UseTermModePanel = false;  // a key handler chose the window for this spell
    Form.RawTermStart();
    Form.RawTermEnd();
    EXPECT_FALSE(DataArrival.RawTermMode);
    EXPECT_TRUE(RawTerminal.UseTermModePanel);
    EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);
}

TEST_F(TerminalViewSwitchTest, PanelModeEndGoesWhereReturnFormSays)
{
    struct TCase
    {
        int ReturnForm;
        const char* LogLine;
        bool NavPending;
        bool DEPending;
    };
    const TCase cases[] = {
        {1, "ReturnForm=GUI", true, false},
        {0, "(ReturnForm=DE)or(TermMode=CustomScreen)", false, true},
        {2, "ReturnForm=Browser", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ReturnForm);
        RawTerminal.UseTermModePanel = true;
        MainWindowSettings.UseTermModePanelSaved = true;
        IdleMachine.ReturnForm = c.ReturnForm;
        CurrScreenRefresh.TermMode = 3;
        Form.RawTermStart();
        EXPECT_TRUE(DataArrival.RawTermMode);
        // The start's data-entry trigger raised its own flags; the end's are what counts.
        Pending = TPendingFlags{};
        Form.RawTermEnd();
        EXPECT_FALSE(DataArrival.RawTermMode);
        EXPECT_TRUE(Logged(c.LogLine));
        EXPECT_EQ(Pending.NavigationScreenReady_pending, c.NavPending);
        EXPECT_EQ(Pending.DataEntryScreenReady_Pending, c.DEPending);
    }
}

TEST_F(TerminalViewSwitchTest, ATemporaryTerminalSpellOnlyEndsItsMode)
{
    RawTerminal.UseTermModePanel = true;
    IdleMachine.ReturnForm = 0;
    LatePending.TKTempTermMode = true;
    Form.RawTermStart();
    Pending.DataEntryScreenReady_Pending = false;
    Form.RawTermEnd();
    EXPECT_FALSE(LatePending.TKTempTermMode);
    EXPECT_TRUE(Logged("TKTempTermMode:=F"));
    EXPECT_FALSE(Pending.DataEntryScreenReady_Pending);
}

}  // namespace
