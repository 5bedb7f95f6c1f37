/*
 * Checks that the browse window's caption and the application title follow the configured window
 * title, fall back to a fixed name without one, and that the Halbek mode leaves the application
 * title alone.
 */
#include "support/shell_fixture.h"

#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "services/gui_form.h"
#include "services/records/families.h"
#include "shell/startup.h"

namespace {

using BrowseFormCaptionTest = ShellFixture;

TEST_F(BrowseFormCaptionTest, BrowseCaptionAndApplicationTitle)
{
    TBrowseForm browser;
    Forms.BrowseForm = &browser;
    TGUIform gui;

    gui.getBrowseFormCaption();
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Selvane client"));
    EXPECT_EQ(pf::Application().Title(), QStringLiteral("Selvane client"));

    Startup.HasWindowTitle = true;
    Startup.WindowTitle = "Warehouse 2";
    gui.getBrowseFormCaption();
    EXPECT_EQ(browser.windowTitle(), QStringLiteral("Warehouse 2 - Selvane client"));
    EXPECT_EQ(pf::Application().Title(), QStringLiteral("Warehouse 2"));

    Families.HalbekSwitch = true;
    pf::Application().SetTitle(QStringLiteral("kept"));
    gui.getBrowseFormCaption();
    EXPECT_EQ(pf::Application().Title(), QStringLiteral("kept"));
    // The global points at a local object and must be cleared before that goes.
    Forms.BrowseForm = nullptr;
}

}  // namespace
