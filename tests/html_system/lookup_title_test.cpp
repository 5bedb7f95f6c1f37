// The lookup panel's title area over the real engine: with [Application] UseLKPhtmlTitle the box's title
// row is a page where the first choice's label would stand, and that label is never shown.
#include "engine_calls.h"
#include "platform/html/html_view.h"
#include "screen/lookup_form_fixture.h"
#include "dataentry/build/data_entry_form.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "session/trigger_settings.h"
#include "support/screen_fixture.h"

#include "services/controls/nav_controls.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

using engine_calls::Js;
using engine_calls::Loads;

// Puts a framed lookup box on the host screen, runs the form's lookup over it and checks which
// widget carries the box's title row. SetUp leaves the screen, the shown form and the box's bounds
// in LookupModel; each test then writes its configuration, loads it and calls HandleLookup, in
// that order, since the setting has to be in force when the panel is built.
class LookupTitleTest : public lookup_test::LookupFormFixture
{
protected:
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        SetFramedScreen({"", "", "", "", "         [=== Customers ===============]",
                         "         ! No.    Name                 !",
                         "         !=============================!",
                         "         ! 100101 Harbour Supplies     !",
                         "         ! 100102 Northgate Hardware   !",
                         "         {=============================}"});
        SetAttribs(8, 11, 29, 112);
        ShowForm();
        TLookupModel& m = LookupModel;
        // These bounds match the text above: the title row is the fifth line and the closing
        // border the tenth, and nine leading spaces put the frame in columns 10 to 40.
        m.LookupTRow = 5, m.LookupBRow = 10, m.LookupLCol = 10, m.LookupRCol = 40;
    }
    static QLabel* Choice(int k) { return LookupControls()->Choice[k]; }
    static pf::THtmlView* Title() { return LookupControls()->LKPhtmlTitle; }
};

TEST_F(LookupTitleTest, TheTitleRowIsAPageInPlaceOfTheFirstChoice)
{
    WriteConfig("[Application]\r\nUseLKPhtmlTitle=True\r\n");
    main->LoadScreenTriggerSettings();
    ASSERT_TRUE(Title());
    // HandleLookup runs inside Loads so that the page it starts loading is the one waited for; the
    // script below needs the finished page.
    ASSERT_TRUE(Loads(Title(), [&] { main->HandleLookup(); }));
    EXPECT_TRUE(LookupModel.LKPChoices[1].Used) << "choice 1 is read";
    EXPECT_FALSE(Choice(1)->isVisible());
    EXPECT_TRUE(Choice(2)->isVisible());
    QWidget* panel = LookupControls()->LookupPanel;
    EXPECT_TRUE(Title()->isVisible());
    const int scrollButtons = DESettings.LookupScrollButtonsUsed ? LookupControls()->LKPScrollPanel->width() : 0;
    // The title is inset by 10 pixels on both sides and gives up the scroll buttons' width when
    // they are used: a panel 300 wide without them leaves 280.
    EXPECT_EQ(Title()->geometry(), QRect(10, 5, panel->width() - 20 - scrollButtons, DELayout.DERowHeight));
    EXPECT_EQ(Js(Title(), "document.body.innerText").toString(), QString("Customers"));
}

TEST_F(LookupTitleTest, WithoutTheSettingTheFirstChoiceIsALabelAndNoPageIsShown)
{
    WriteConfig("[Application]\r\n");
    main->LoadScreenTriggerSettings();
    main->HandleLookup();
    EXPECT_TRUE(Choice(1)->isVisible());
    // The view exists without the setting too, so being hidden is what tells the two modes apart.
    ASSERT_TRUE(Title());
    EXPECT_FALSE(Title()->isVisible());
}

}  // namespace
