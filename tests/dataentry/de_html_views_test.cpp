// The data-entry form's HTML views without a page loaded: the full-screen background turned on and off,
// host rectangles in form pixels, and sub-window texts that are refused before anything is shown. (Pages
// in the real engine: tests/html_system.)
#include "de_views_form.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_html_views.h"
#include "dataentry/build/de_panel.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "screen/finder_settings.h"
#include "services/logging.h"
#include "services/records/de_layout.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <QPushButton>
#include <QToolBar>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

// The tests change the global DEForm as well as the form object, so the two are set up and dropped
// together and no panel position or shift carries over from one test to the next.
class DEHtmlViewsPlainTest : public TextLogFixture
{
protected:
    void SetUp() override
    {
        TextLogFixture::SetUp();
        form = NewFormForHtmlViews();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the form is destroyed first, while DEForm and the log fixture
        // still exist, and the base fixture closes last.
        form.reset();
        ResetDEFormForTests();
        TextLogFixture::TearDown();
    }
    std::unique_ptr<TDataEntryForm> form;
};

// Turning the background on stretches panel 1 over the central widget, takes GradBtn1 into the
// panel and moves the button up by the client area's top. Turning it off must undo all of that.
TEST_F(DEHtmlViewsPlainTest, TheBackgroundTurnedOnTwiceStillTurnsOffToTheFirstSize)
{
    TmyPanel* p1 = DEForm.DEPanels[1];
    ASSERT_NE(p1, nullptr);
    p1->setGeometry(12, 30, 748, 488);
    DEForm.DEPanel1Left = 12;
    DEForm.DEPanel1Top = 30;
    auto* grad = new QPushButton(form.get());
    grad->setObjectName("GradBtn1");
    auto* btn = new QPushButton(form.get());
    btn->setObjectName("DEbtn1");
    btn->move(0, 540);
    // The same 540 as the button's own y, so the expected position after turning off is the
    // starting one.
    DEForm.DEbtnBarTop = 540;

    DataEntryBackgroundImageOn();
    const QRect client = form->centralWidget()->geometry();
    EXPECT_TRUE(FinderSettings.UseBackGroundImage);
    EXPECT_EQ(p1->geometry(), client);
    EXPECT_EQ(DEForm.DEPaintLeftShift, 12 - client.x());
    // The top shift is capped at 5: with the panel at 30, a client top of 28 gives 2, while a
    // client top of 0 gives 5 and not 30.
    EXPECT_EQ(DEForm.DEPaintTopShift, std::min(5, 30 - client.y()));
    EXPECT_EQ(grad->parentWidget(), p1);
    EXPECT_EQ(btn->y(), 540 - client.y());
    EXPECT_TRUE(Logged("DEP1Top=30"));

    // By now panel 1 already fills the client area. If this call saved the geometry afresh,
    // turning off would leave the panel at client size instead of 748 by 488.
    DataEntryBackgroundImageOn();  // again: the first size is kept
    DataEntryBackgroundImageOff();
    EXPECT_FALSE(FinderSettings.UseBackGroundImage);
    EXPECT_EQ(p1->geometry(), QRect(12, 30, 748, 488));
    EXPECT_EQ(DEForm.DEPaintLeftShift, 0);
    EXPECT_EQ(DEForm.DEPaintTopShift, 0);
    EXPECT_EQ(grad->parentWidget(), form.get());
    EXPECT_EQ(btn->y(), 540);

    // Condensed columns paint from the panel's own left.
    FinderSettings.CondensedMode = true;
    DataEntryBackgroundImageOn();
    EXPECT_EQ(DEForm.DEPaintLeftShift, 0);
    DataEntryBackgroundImageOff();
    EXPECT_EQ(p1->geometry(), QRect(12, 30, 748, 488));
}

TEST_F(DEHtmlViewsPlainTest, HostRectanglesInFormPixels)
{
    // With these offsets, row 12 and column 5 lie 11 rows of 20 pixels and 4 columns of 9 pixels
    // from the panel's corner, because host positions count from 1. The size 40 by 10 becomes 360
    // by 200.
    DEForm.DEScreenTopOffset = 4;
    DEForm.DEScreenLeftOffset = 14;
    QRect r;
    ASSERT_TRUE(DEScreenRectangle(12, 5, 40, 10, r));
    EXPECT_EQ(r, QRect(form->DEPanel->x() + 14 + 4 * 9, form->DEPanel->y() + 4 + 11 * 20, 360, 200));
    // The largest int overflows once multiplied by a cell's pixel size, so such a row or width
    // must be refused, as a negative width is.
    const int big = std::numeric_limits<int>::max();
    EXPECT_FALSE(DEScreenRectangle(big, 1, 1, 1, r));
    EXPECT_FALSE(DEScreenRectangle(1, 1, big, 1, r));
    EXPECT_FALSE(DEScreenRectangle(1, 1, -1, 1, r));
    EXPECT_TRUE(Logged("Error:ScreenRectangle="));
}

TEST_F(DEHtmlViewsPlainTest, SubWindowTextsThatCannotBeShownShowNothing)
{
    // Known content, so the last check can tell that no refused text wrote over the file.
    WriteAppFile("runfiles/menuSubWindow.htm", "old");
    struct Case
    {
        const char* Name;
        std::string Text;
        const char* Log;
    };
    // Each text gets one step further than the one before: field count, number parsing, the
    // rectangle, then the template. An empty text counts as 0 fields, not 1.
    const std::vector<Case> cases = {
        {"empty", "", "BuildMenuSubWindow-TooFewFields=0"},
        {"four fields", "T^1^2^3", "BuildMenuSubWindow-TooFewFields=4"},
        {"letter in a number", "T^1^x^40^10^a^b", "BuildMenuSubWindow-BadNumber=1,x,40,10"},
        {"too large", "T^1^1^2147483647^10^a^b", "Error:ScreenRectangle="},
        {"no template", "T^1^1^40^10^a^b", "BuildMenuSubWindow-TemplateNotRead="},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(DEBuildMenuSubWindowFrom(c.Text)) << c.Name;
        EXPECT_TRUE(Logged(c.Log)) << c.Name;
    }
    // The place is well formed here; the text is refused because no html tag follows it.
    EXPECT_FALSE(DEReceiveMenuSubWindowFrom("12^5^40^10^<body>no document</body>"));
    EXPECT_TRUE(Logged("Invalid-HTML-SubWindowMenu"));
    ASSERT_NE(DEHtmlViews(), nullptr);
    EXPECT_TRUE(DEHtmlViews()->MenuSWpanel->isHidden());
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/menuSubWindow.htm")), "old");
}

TEST_F(DEHtmlViewsPlainTest, TheHostsSubWindowNamesItsPlaceBeforeTheDocument)
{
    struct Case
    {
        std::string Text;
        int Row, Col, Width, Height;
        std::string Blanked;  // the text before the document afterwards
    };
    // An unusable place falls back as a whole to row 4, column 25, 55 by 15, even if just one
    // number is bad: a three-digit row, a letter inside a number, or a value too big for an int. A
    // stray character before the row is blanked in the text and the 7 after it still counts.
    const std::vector<Case> cases = {
        {"12^5^40^10^<html>", 12, 5, 40, 10, "12^5^40^10^"},
        {"123^5^40^10^<html>", 4, 25, 55, 15, "123^5^40^10^"},
        {"x7^ 5^40 ^10^<HTML>", 7, 5, 40, 10, " 7^ 5^40 ^10^"},
        {"7^5^4x^10^<html>", 4, 25, 55, 15, "7^5^4x^10^"},
        {"7^5^99999999999^10^<html>", 4, 25, 55, 15, "7^5^99999999999^10^"},
        {"<html>", 4, 25, 55, 15, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.Text + "<body></body></html>";
        int row = 0, col = 0, width = 0, height = 0;
        const std::size_t at = DEReceivedSubWindowPlace(text, row, col, width, height);
        // The returned offset is where the document starts. The tag is found in either letter
        // case, and with no place in front of it the offset is 0.
        ASSERT_NE(at, std::string::npos) << c.Text;
        EXPECT_EQ(text.substr(0, at), c.Blanked) << c.Text;
        EXPECT_EQ(row, c.Row) << c.Text;
        EXPECT_EQ(col, c.Col) << c.Text;
        EXPECT_EQ(width, c.Width) << c.Text;
        EXPECT_EQ(height, c.Height) << c.Text;
    }
}

}  // namespace
