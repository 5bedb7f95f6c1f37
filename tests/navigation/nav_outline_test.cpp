// The outline of a parsed menu screen: groups and their members, ignored rows, headers, the display
// order, the item columns and the labels of the single- and dual-panel views, and the HTML road with its
// footer and frame pages.
#include "../session/receive_fixture.h"

#include "navigation/nav_handoff_services.h"
#include "navigation/nav_outline.h"
#include "navigation/nav_slots.h"
#include "nav_slot_fixture.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/controls/gradient_panel.h"
#include "services/controls/nav_controls.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <map>

namespace {

// Fills the global slot table by hand, runs the outline over it and reads back what it left: slot
// kinds and parents, display order, column figures, label positions and page files. Most tests
// call Configure first, then Slot for each entry, set any mode flags, and end with
// DisplayAsOutlineFromTE. Slots, panel mode and arrival flags are shared globals, so they have to
// be set before that call. Routines that report themselves to the observer are collected by name
// in reached, which lets a test tell whether the HTML road was taken.
class NavOutlineTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        // A known size matters because label positions are worked out from the heights of the form
        // and its scroll box.
        Form.resize(800, 600);
        Form.show();
        Form.GUIFormResize();
        // Two tests switch this global on; setting it here keeps the others on the single-panel
        // view.
        MainWindowSettings.DualPanels = false;
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.push_back(routine); });
    }
    void TearDown() override
    {
        // The observer holds this fixture's pointer, so it is emptied before the fixture goes
        // away; a later report would otherwise write into a destroyed vector.
        selvane::SetNotYetBuiltObserver({});
        ReceiveFixture::TearDown();
    }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }
    std::vector<std::string> reached;
    // Takes the lines of the [Keys] section; an empty string gives the section with no keys. The
    // file has to be written before the trigger settings are loaded from it.
    void Configure(const std::string& keys)
    {
        WriteConfig("[Keys]\r\n" + keys);
        Form.LoadScreenTriggerSettings();
        Form.InitNavLabels();
    }
    static void Slot(int n, int kind, int row, int col, const std::string& text, const std::string& keys = "")
    {
        FillNavSlot(n, kind, row, col, text, keys);
    }
    // A Wang host's menu on its way to the menu browser as an HTML page.
    void OutlineWangBrowserMenu()
    {
        // The application type is set up from this text before Configure calls WriteConfig again
        // with only a [Keys] section.
        WriteConfig("[Application]\r\nWang=True\r\n");
        Form.SetUpAppType();
        Configure("");
        DataArrival.AutoHTMLmenu = true;
        DataArrival.ShowMenuInBrowser = true;
        Slot(1, NavSlotSelection, 5, 3, "Customers", "1");
        Form.DisplayAsOutlineFromTE();
    }
    static const tNavSlot& S(int n) { return NavSlotTable.NavSlots[n]; }
    static std::vector<int> Order()
    {
        // The order is one-based: entry 0 is skipped and the last one read is NavItemOrderCount,
        // hence the + 1 on both ends.
        return std::vector<int>(NavSlotTable.NavItemOrder + 1,
                                NavSlotTable.NavItemOrder + 1 + NavSlotTable.NavItemOrderCount);
    }
};

TEST_F(NavOutlineTest, ACommentHeadsTheSelectionsBelowItWithinTenColumns)
{
    Configure("");
    NavSlotTable.OutlineSlotsOnly = true;
    Slot(1, NavSlotComment, 6, 5, "Reports:");
    Slot(2, NavSlotSelection, 7, 3, "Daily", "1");
    Slot(3, NavSlotSelection, 7, 12, "Weekly", "2");  // right of the first in the same row
    // Column 14 is nine to the right of the comment's column 5, still within the ten allowed. It
    // also shows that the group runs on past row 7, where slot 3 was left out.
    Slot(4, NavSlotSelection, 8, 14, "Monthly", "3");
    Slot(5, NavSlotSelection, 10, 5, "Log off", "9");  // below an empty row 9
    Form.DisplayAsOutlineFromTE();
    EXPECT_EQ(S(1).Kind, NavSlotGroup);
    EXPECT_EQ(S(2).Parent, 1);
    EXPECT_EQ(S(3).Parent, 0) << "only the leftmost of one row joins";
    EXPECT_EQ(S(4).Parent, 1);
    // Slot 5 stands in the comment's own column, so only the gap at row 9 keeps it out of the
    // group.
    EXPECT_EQ(S(5).Parent, 0);
    EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(NavOutlineTest, ACommentWithAnIgnoreKeyIsPassedOver)
{
    Configure("IgnoreRow=True\r\nIgnoreRowKey1=--\r\n");
    NavSlotTable.OutlineSlotsOnly = true;
    Slot(1, NavSlotComment, 6, 5, "Reports");
    // The ignored comment in row 8 neither heads a group nor ends the one above it, so the
    // selection in row 9 still belongs to slot 1.
    Slot(2, NavSlotSelection, 7, 5, "Daily", "1");
    Slot(3, NavSlotComment, 8, 5, "-- more --");
    Slot(4, NavSlotSelection, 9, 5, "Weekly", "2");
    Slot(5, NavSlotSelection, 11, 5, "Noted -- here", "3");  // an ignore key anywhere frees a selection
    Form.DisplayAsOutlineFromTE();
    EXPECT_EQ(S(2).Parent, 1);
    EXPECT_EQ(S(3).Kind, NavSlotFree);
    EXPECT_EQ(S(4).Parent, 1);
    EXPECT_EQ(S(5).Kind, NavSlotFree);
}

TEST_F(NavOutlineTest, TitleRowsBecomeHeadersUnlessTheyHoldAnIgnoreKey)
{
    // Two title rows from row 2 on cover rows 2 and 3. Row 1 lies above them and its comment is
    // freed, while row 3 is freed for its ignore key although it is a title row.
    Configure("FirstTitleRow=2\r\nNumberTitleRows=2\r\nIgnoreRow=True\r\nIgnoreRowKey2=DRAFT\r\n");
    Form.SetPanelTopHeight();
    Slot(1, NavSlotComment, 1, 5, "Above the title");
    Slot(2, NavSlotComment, 2, 30, "MAIN MENU");
    Slot(3, NavSlotComment, 3, 30, "DRAFT copy");
    Slot(4, NavSlotSelection, 6, 5, "Customers", "1");
    Form.DisplayAsOutlineFromTE();
    EXPECT_EQ(S(1).Kind, NavSlotFree);
    EXPECT_EQ(S(2).Kind, NavSlotHeader);
    EXPECT_EQ(Form.SlotLabel(2)->parentWidget(), Form.ISGGradientTop);
    EXPECT_EQ(S(3).Kind, NavSlotFree);
    EXPECT_TRUE(Form.SlotLabel(3)->isHidden());
}

TEST_F(NavOutlineTest, TheItemColumnsSpreadOverEightyColumns)
{
    Configure("");
    Slot(1, NavSlotSelection, 5, 3, std::string(18, 'a'), "1");
    Slot(2, NavSlotSelection, 6, 40, std::string(21, 'b'), "2");
    Form.DisplayAsOutlineFromTE();
    const TNavSlotTable& nav = NavSlotTable;
    ASSERT_EQ(nav.VColCount, 2);
    EXPECT_EQ(nav.MenuColumns[1].Start, 3);
    // One more than the 18 characters, for the blank that ends the label text; the second column
    // likewise takes 22 for 21.
    EXPECT_EQ(nav.MenuColumns[1].Width, 19);
    EXPECT_EQ(nav.MenuColumns[2].Start, 40);
    EXPECT_EQ(nav.MenuColumns[2].Width, 22);
    EXPECT_EQ(nav.TotalColumnWidth, 41);
    // The 80 - 41 = 39 free columns make three equal gaps of 13. The first column then starts at
    // 13, a shift of 10 from 3, and the second at 13 + 19 + 13 = 45, a shift of 5 from 40.
    EXPECT_EQ(nav.MenuColumns[1].Shift, 10);
    EXPECT_EQ(nav.MenuColumns[2].Shift, 5);
    // The labels: Left from the shifted column, Top from the row.
    const int r = Form.ScrollBoxLeft->height() / (6 - 0 + 2);
    TLabelNav* first = Form.SlotLabel(1);
    EXPECT_EQ(first->parentWidget(), Form.ISGGradientLeft);
    EXPECT_EQ(first->x(), static_cast<int>((3 + 10) * Form.NavCharWidth() / Form.NavTextScale()));
    EXPECT_EQ(first->y(), (5 - 1 - 0) * r + 5);
    EXPECT_EQ(Form.SlotLabel(2)->x(), static_cast<int>((40 + 5) * Form.NavCharWidth() / Form.NavTextScale()));
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(first->text(), QString(18, QLatin1Char('a')) + QLatin1Char(' '));
}

TEST_F(NavOutlineTest, FindColumnRunStopsAtTheScreensEdge)
{
    Screen.ScreenCols = 80;
    TNavSlotTable& nav = NavSlotTable;
    nav.MenuColumnUsed[5] = nav.MenuColumnUsed[6] = 1;
    nav.MenuColumnUsed[78] = nav.MenuColumnUsed[79] = nav.MenuColumnUsed[80] = 1;
    TColumnRun run = FindColumnRun(1);
    EXPECT_TRUE(run.Found);
    EXPECT_EQ(run.Start, 5);
    EXPECT_EQ(run.End, 6);
    // The search starts just past the first run. The run found touches column 80, so its end comes
    // from the screen width and not from an unused column after it.
    run = FindColumnRun(7);
    EXPECT_EQ(run.Start, 78);
    EXPECT_EQ(run.End, 80);
    EXPECT_FALSE(FindColumnRun(80).Found) << "a run starting at the last column is none";
}

TEST_F(NavOutlineTest, DualPanelRowsAreAtLeastTwentyThreeApart)
{
    Configure("");
    MainWindowSettings.DualPanels = true;
    // Slots 1 to 24 take rows 1 to 24 and slots 25 to 30 take rows 1 to 6 again at column 45, so
    // six rows hold two items each.
    for (int n = 1; n <= 30; ++n)
        Slot(n, NavSlotSelection, 1 + (n - 1) % 24, 5 + (n > 24 ? 40 : 0), "Item " + std::to_string(n), "x");
    Form.resize(800, 300);
    Form.DisplayAsOutlineFromTE();
    int used = Form.HeaderPanelHeight() + 25 + Form.statusBar()->height();
    if (Form.NavSpeedBar->isVisible()) used += Form.NavSpeedBar->height();
    // Thirty items share the height in 31 parts. With a form 300 high this is 9 at most, so the
    // minimum of 23 has to take over.
    const int computed = (Form.height() - used) / 31;
    ASSERT_LT(computed, 23);
    // Sorted by row, 23 pixels apart from the offset computed before the correction.
    std::map<int, int> rowAtTop;
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(Form.SlotLabel(n)->x(), 10);
        rowAtTop[Form.SlotLabel(n)->y()] = S(n).Row;
    }
    // Tops are the map's keys, so thirty entries prove that no two labels overlap, even those from
    // the same screen row.
    ASSERT_EQ(rowAtTop.size(), 30u);
    int k = 0, lastRow = 0;
    for (const auto& [top, row] : rowAtTop) {
        EXPECT_EQ(top, k++ * 23 + computed / 2);
        // Equal rows are allowed because rows 1 to 6 come twice.
        EXPECT_GE(row, lastRow);
        lastRow = row;
    }
    // Of the two items in row 1, the one at column 5 comes before the one at column 45.
    EXPECT_EQ(Form.SlotLabel(1)->y(), computed / 2);
}

TEST_F(NavOutlineTest, ADualPanelGroupShowsAsASelectionWithDots)
{
    Configure("");
    MainWindowSettings.DualPanels = true;
    Slot(1, NavSlotComment, 6, 5, "Reports:");
    Slot(2, NavSlotSelection, 7, 5, "Daily", "1");
    Form.DisplayAsOutlineFromTE();
    TLabelNav* group = Form.SlotLabel(1);
    // The closing colon gives way to the dots instead of standing before them.
    EXPECT_EQ(group->text(), QStringLiteral("Reports..."));
    EXPECT_EQ(group->ObjType, "selection");
    EXPECT_TRUE(Form.SlotLabel(2)->isHidden()) << "members wait for the hover";
}

TEST_F(NavOutlineTest, TheOrderHoldsAHundredEntries)
{
    Configure("");
    NavSlotTable.OutlineSlotsOnly = true;
    // Five comments to a row, 16 columns apart, fill every slot, which is more than the order can
    // hold.
    for (int n = 1; n <= MaxNavSlots; ++n)
        Slot(n, NavSlotComment, 1 + (n - 1) / 5, 1 + ((n - 1) % 5) * 16, "c" + std::to_string(n));
    Screen.ScreenCols = 132;
    // Twenty characters from column 120 would reach column 139. Marking stops at 132, the last
    // column checked below, and the overrun is logged.
    Slot(120, NavSlotComment, 25, 120, std::string(20, 'w'));
    Form.DisplayAsOutlineFromTE();
    EXPECT_EQ(NavSlotTable.NavItemOrderCount, MaxNavItemOrder);
    EXPECT_TRUE(Logged("NavItemOrderFull"));
    EXPECT_TRUE(Logged("MenuColumnsPast132"));
    EXPECT_EQ(NavSlotTable.MenuColumnUsed[132], 1);
}

TEST_F(NavOutlineTest, SlotsOnlyPlacesNoLabelAndBuildsNoPage)
{
    Configure("");
    // Both browser flags are on, so it is OutlineSlotsOnly alone that keeps the page from being
    // built; the order and the columns are still worked out.
    DataArrival.AutoHTMLmenu = true;
    DataArrival.ShowMenuInBrowser = true;
    NavSlotTable.OutlineSlotsOnly = true;
    Slot(1, NavSlotSelection, 5, 3, "Customers", "1");
    Form.DisplayAsOutlineFromTE();
    EXPECT_EQ(Order(), (std::vector<int>{1}));
    EXPECT_EQ(NavSlotTable.VColCount, 1);
    EXPECT_TRUE(Form.SlotLabel(1)->isHidden());
    EXPECT_FALSE(DataArrival.HTMLmenuPending);
    EXPECT_FALSE(Reached("TGUIform.BuildHTMLMenu"));
}

// ---- the HTML road ------------------------------------------------------------------------------------

TEST_F(NavOutlineTest, WangMenusGoToTheBrowserInAFramePageWithAFooter)
{
    // Both templates must exist before the outline runs, since it reads them on the way. With no
    // footer items the repeat block drops out together with its marker lines, leaving only the
    // table's own two lines.
    WriteAppFile("runfiles/FooterTemplate.htm",
                 "<table border=#BorderWidth#>\r\n<!-- repeat start -->\r\n<td>#Item#</td>\r\n"
                 "<!-- repeat end -->\r\n</table>\r\n");
    WriteAppFile("runfiles/MenuMainTemplate.htm",
                 "<frameset rows=\"*,#FooterHeight#\">\r\n<frame src=\"#MenuAutoFile#\">\r\n</frameset>\r\n");
    OutlineWangBrowserMenu();
    EXPECT_TRUE(Reached("TGUIform.BuildHTMLMenu"));
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/MenuFooter.htm")), "<table border=0>\r\n</table>\r\n");
    EXPECT_EQ(NavSlotTable.FooterHeight, "45");
    // The footer height set while building the footer goes into the frame page, so the footer has
    // to come first.
    EXPECT_EQ(ReadWholeFile(AppPath("runfiles/MenuMain.htm")),
              "<frameset rows=\"*,45\">\r\n<frame src=\"" + NavSlotTable.HTMLMenuFile + "\">\r\n</frameset>\r\n");
    // The browser is given the frame page, which in turn names the menu page as its frame source.
    EXPECT_EQ(MenuPages.HTMLmenuFile, pf::AppDir() + "\\runfiles\\MenuMain.htm");
    EXPECT_TRUE(DataArrival.HTMLmenuPending);
    EXPECT_TRUE(DataArrival.BrowseFormInUse);
    EXPECT_FALSE(DataArrival.BrowserHasSentToServer);
}

TEST_F(NavOutlineTest, AFooterTemplateThatCannotBeReadEndsTheOutline)
{
    // No template is written here, so the footer step fails; the outline stops there, before the
    // frame page is written or a menu is marked as pending.
    OutlineWangBrowserMenu();
    EXPECT_TRUE(Logged("Bad_BuildFooterPage"));
    EXPECT_FALSE(DataArrival.HTMLmenuPending);
    EXPECT_FALSE(pf::FileExists(AppPath("runfiles/MenuMain.htm")));
}

}  // namespace
