// The quiet time's checks on a fake port and the fake clock: the Varnel family's one longer wait, and the
// Jovik family's fixed layout with its prompts and notices, recognised from the host's own drawing.
#include "session/receive_fixture.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_layout.h"
#include "screen/pause_updates_timer.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"
#include "session/update_curr_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class PauseUpdatesTimerTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        ResetPopupDetectionForTests();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { asked.emplace_back(routine); });
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        form.reset();
        ResetDEFormForTests();
        ResetPopupDetectionForTests();
        ReceiveFixture::TearDown();
    }
    void ShowDataEntryForm()
    {
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        form->show();
    }
    // The host draws, then stays quiet for the reaction delay.
    void Quiet(const std::string& drawing)
    {
        Deliver(drawing);
        clock.Advance(50);
    }
    int Asked(const std::string& routine) const
    {
        return static_cast<int>(std::count(asked.begin(), asked.end(), routine));
    }
    std::unique_ptr<TDataEntryForm> form;
    std::vector<std::string> asked;
};

std::string At(int row, int col, const std::string& text)
{
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H" + text;
}

// The corners of the Jovik standard layout's six boxes; `skip` leaves that many of the last ones out.
std::string JovikLayout(int skip = 0)
{
    const int boxes[6][4] = {{8, 22, 2, 39},   {8, 11, 42, 59},  {8, 11, 62, 79},
                             {13, 16, 42, 59}, {13, 16, 62, 79}, {19, 22, 42, 79}};
    std::vector<std::string> corners;
    for (const auto& b : boxes) {
        corners.push_back(At(b[0], b[2], "\xda"));
        corners.push_back(At(b[0], b[3], "\xbf"));
        corners.push_back(At(b[1], b[2], "\xc0"));
        corners.push_back(At(b[1], b[3], "\xd9"));
    }
    corners.resize(corners.size() - skip);
    std::string out = "\x1b[2J";
    for (const std::string& c : corners)
        out += c;
    return out;
}

TEST_F(PauseUpdatesTimerTest, VarnelWaitsOneLongerIntervalOnlyForAScreenWithoutUnderlinedCells)
{
    Families.VarnelWorld = true;
    ShowDataEntryForm();
    CurrScreenRefresh.TermMode = 3;
    Quiet(At(5, 1, "Name"));
    EXPECT_EQ(CountLogged("UsePauseUpdatesInterval2:=True"), 1);
    EXPECT_TRUE(SessionTimers.UpdatesPaused);
    EXPECT_EQ(QuietDueIn(), SessionTimers.ReactionDelay2);
    // The next firing runs the whole pass, though nothing changed.
    clock.Advance(SessionTimers.ReactionDelay2);
    EXPECT_FALSE(SessionTimers.UpdatesPaused);
    EXPECT_FALSE(SessionTimers.usePauseUpdatesInterval2);
    EXPECT_EQ(CountLogged("UsePauseUpdatesInterval2:=True"), 1);
    EXPECT_EQ(QuietDueIn(), -1);

    // One underlined cell anywhere: no wait.
    Quiet(At(5, 10, "\x1b[4m_\x1b[0m"));
    EXPECT_EQ(CountLogged("UsePauseUpdatesInterval2:=True"), 1);
    EXPECT_FALSE(SessionTimers.UpdatesPaused);
}

TEST_F(PauseUpdatesTimerTest, VarnelDoesNotWaitOnAMenuOrWithoutTheForm)
{
    Families.VarnelWorld = true;
    CurrScreenRefresh.TermMode = 3;
    Quiet(At(5, 1, "Name"));  // no form
    ShowDataEntryForm();
    CurrScreenRefresh.TermMode = 1;
    Quiet(At(6, 1, "Menu"));
    EXPECT_EQ(CountLogged("UsePauseUpdatesInterval2:=True"), 0);
    EXPECT_FALSE(SessionTimers.UpdatesPaused);
}

TEST_F(PauseUpdatesTimerTest, TheJovikLayoutIsToldByItsTwentyFourCorners)
{
    Families.Jovikapp = true;
    Quiet(JovikLayout());
    EXPECT_EQ(Form.JovikcornersMatched(), 24);
    EXPECT_TRUE(PopupDetection.JovikLayoutSeen);
    EXPECT_EQ(CountLogged("CornersMatched=24"), 1);
    // A pop-up over the last box hides its corners; the latch stays.
    Quiet(JovikLayout() + At(19, 42, "\xc4") + At(22, 79, " "));
    EXPECT_EQ(Form.JovikcornersMatched(), 22);
    EXPECT_TRUE(PopupDetection.JovikLayoutSeen);
}

TEST_F(PauseUpdatesTimerTest, TheJovikPasswordPageOpensWithThePromptAndClosesAfterIt)
{
    Families.Jovikapp = true;
    Quiet(JovikLayout() + At(21, 50, "PASSWORD:"));
    EXPECT_TRUE(PopupDetection.JovikPasswordPopupShown);
    EXPECT_EQ(Asked("THTMLpop1Form.ShowCentered"), 1);
    Quiet(At(21, 50, "         "));
    EXPECT_FALSE(PopupDetection.JovikPasswordPopupShown);
    EXPECT_EQ(Asked("THTMLpop1Form.ShowCentered"), 1);
}

TEST_F(PauseUpdatesTimerTest, JovikNoticesAreMatchedOnlyWholeAndInsideTheirColumns)
{
    Families.Jovikapp = true;
    struct TCase
    {
        std::string Row20;
        std::vector<std::string> Tags;
    };
    const std::vector<TCase> cases = {
        {At(20, 43, "CHANGE PRINTER "), {"ChangePrinterJovikmainMenuPopup"}},
        {At(20, 43, "CHANGE PRINTERS"), {}},
        {At(20, 40, "PROGRAM OR MODULE NOT FOUND."), {}},
        {At(20, 44, "PROGRAM OR MODULE NOT FOUND."), {"JovikmainMenuPopup"}},
        {At(20, 43, "System access has been restricted."), {"JovikmainMenuPopup"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row20);
        const int footers = Asked("TGUIform.BuildJovikSubMenufooter");
        const int shown = Asked("THTMLpop1Form.ShowCentered");
        std::vector<int> before;
        for (const std::string& tag : c.Tags)
            before.push_back(CountLogged(tag));
        Quiet(JovikLayout() + c.Row20);
        for (std::size_t i = 0; i < c.Tags.size(); ++i)
            EXPECT_EQ(CountLogged(c.Tags[i]), before[i] + 1) << c.Tags[i];
        // A notice hands its rows to the footer builder and shows the main-menu page.
        EXPECT_EQ(Asked("TGUIform.BuildJovikSubMenufooter") - footers, c.Tags.empty() ? 0 : 1);
        EXPECT_EQ(Asked("THTMLpop1Form.ShowCentered") - shown, c.Tags.empty() ? 0 : 1);
    }
}

TEST_F(PauseUpdatesTimerTest, APartialJovikLayoutIsADataEntryScreenUnlessItIsTheSignOn)
{
    Families.Jovikapp = true;
    // A selection pop-up over the layout's bottom boxes: its recogniser runs and a menu becomes a form.
    CurrScreenRefresh.TermMode = 1;
    Quiet(JovikLayout(4) + At(22, 2, "\xc0") + At(22, 39, "\xd9") + At(22, 42, "\xc0") + At(22, 79, "\xd9") +
          At(21, 45, "SELECT:"));
    EXPECT_EQ(CountLogged("newCheckForJovikpopupWindow"), 1);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 3);
    EXPECT_TRUE(Pending.DataEntryScreenReady_Pending);

    // The sign-on screen is left alone.
    Pending.DataEntryScreenReady_Pending = false;
    CurrScreenRefresh.TermMode = 1;
    Quiet("\x1b[2J" + At(18, 10, "PRESS RETURN TO ENTER THE SYSTEM:"));
    EXPECT_EQ(CountLogged("CopyRightScreen"), 1);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 1);

    // Any other screen while a menu was expected is taken as a data-entry screen.
    Quiet("\x1b[2J" + At(5, 5, "Order entry"));
    EXPECT_EQ(CountLogged("DETriggerReceivedPend..:=True"), 1);
    EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);

    // Not expecting a menu, and the layout never seen: only the tag.
    CurrScreenRefresh.TermMode = 2;
    Pending.DataEntryScreenReady_Pending = false;
    Quiet(At(6, 5, "More"));
    EXPECT_EQ(CountLogged("TermMode<>BuildingNav"), 1);
    EXPECT_FALSE(Pending.DataEntryScreenReady_Pending);
    EXPECT_EQ(CurrScreenRefresh.TermMode, 2);
}

}  // namespace
