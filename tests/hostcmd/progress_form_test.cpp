// The progress window keeps its panel's margins at every size.
#include "hostcmd/progress_form.h"

#include <QFrame>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

TEST(ProgBar1FormTest, ThePanelKeepsItsMarginsAndTheBarRunsToAHundred)
{
    TProgBar1Form form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Progress..."));
    EXPECT_EQ(form.size(), QSize(440, 67));
    EXPECT_EQ(form.Panel1->geometry(), QRect(10, 10, 412, 22));
    form.show();
    form.resize(600, 120);
    // The panel is 28 pixels narrower and 45 lower than the window at either size: 440 - 412 and
    // 67 - 22 before, 600 - 572 and 120 - 75 after the resize.
    EXPECT_EQ(form.Panel1->geometry(), QRect(10, 10, 572, 75));
    EXPECT_EQ(form.ProgBar->minimum(), 0);
    EXPECT_EQ(form.ProgBar->maximum(), 100);
}

}  // namespace
