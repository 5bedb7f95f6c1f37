// The Trimbel menu recogniser: the host's menu bar and pull-down boxes read into the data-entry form's menu
// bar, the menus opened again where the user opened them, and what the host receives for each choice.
#include "screen/trimbel_menu.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_html_views.h"
#include "lookup_form_fixture.h"
#include "platform/app/virtual_keys.h"
#include "platform/text/qt_text.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/idle_step.h"
#include "session/send_path.h"
#include "support/screen_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace lookup_test;

const std::string Right = "\x1b[C";
const std::string Left = "\x1b[D";
const std::string Tab = "\t";
const std::string CR = "\r";

// Row 1, coloured (0x70) from column 1 to 60: the words SYS (7), A/R (12), P/O (17), APPROVE (22) and
// pr (31) after the first two blanks; "Tail" ends at the last coloured column.
std::string BarRow()
{
    std::string bar = "MENU  SYS  A/R  P/O  APPROVE  pr";
    bar.resize(56, ' ');
    return bar + "Tail";
}
constexpr int ColSYS = 7, ColAR = 12, ColPO = 17, ColAPPROVE = 22;

// The bar's lower edge on row 2, no box open.
const std::string NoBoxRow2 = "=============={==============";

// A pull-down under the bar: sides at columns 13 and 26, rows 3 to 6, bottom on row 7.
const std::vector<std::string> PullDownRows = {
    "            [============!", "            !Invoices    !", "            !Post...     !",
    "            !            !", "            !Aging & Dues!", "            {============}",
};

// The same pull-down with the box opened from "Post..." (row 4): top row 5, columns 18 to 29, bottom
// row 9.
const std::vector<std::string> ThirdLevelRows = {
    "            [============!",    "            !Invoices    !",    "            !Post...     !",
    "            !    [==========]", "            !    !Batch one !", "            {====!Batch two !",
    "                 !Batch 3   !", "                 {==========}",
};

class TrimbelMenuTest : public LookupFormFixture
{
protected:
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        Families.AppTypeCode = 4;
        ShowScreen({NoBoxRow2});
        ShowForm();
        SendPath.OnBeforeSend = [this] { sendStarts.push_back(port->Sent.size()); };
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        ResetSendPathForTests();
        LookupFormFixture::TearDown();
    }

    // Row 1 is the bar; `rows` from row 2 on. The bar highlight (inverse) on the word at `hiliteCol`.
    static void ShowScreen(const std::vector<std::string>& rows, int hiliteCol = ColAR)
    {
        std::vector<std::string> screen = {BarRow()};
        screen.insert(screen.end(), rows.begin(), rows.end());
        SetFramedScreen(screen);
        SetAttribs(1, 1, 60, 0x70);
        if (hiliteCol > 0) SetXAttribs(1, hiliteCol, 3, XAttrInverse);
    }
    // The host's highlight in a box: the cell at `col` of `row`.
    static void HiliteBoxRow(int row, int col) { SetXAttribs(row, col, 1, XAttrInverse); }

    QMenuBar* Bar() const { return form->TKmenu; }
    QAction* Top(int k) const { return Bar()->actions().value(k); }
    static QAction* Sub(QAction* parent, int k)
    {
        return parent->menu() ? parent->menu()->actions().value(k) : nullptr;
    }
    std::vector<std::string> TopCaptions() const
    {
        std::vector<std::string> out;
        for (QAction* a : Bar()->actions())
            out.push_back(TKmenuItemOf(a).Caption);
        return out;
    }
    static std::vector<std::string> SubCaptions(QAction* parent)
    {
        std::vector<std::string> out;
        if (parent->menu())
            for (QAction* a : parent->menu()->actions())
                out.push_back(TKmenuItemOf(a).Caption);
        return out;
    }
    // Each send the host received, in order.
    std::vector<std::string> TakeSends()
    {
        std::vector<std::string> sends;
        for (size_t i = 0; i < sendStarts.size(); ++i) {
            const size_t end = i + 1 < sendStarts.size() ? sendStarts[i + 1] : port->Sent.size();
            sends.push_back(port->Sent.substr(sendStarts[i], end - sendStarts[i]));
        }
        sendStarts.clear();
        port->Sent.clear();
        return sends;
    }
    int Reached(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }
    static bool Hourglass()
    {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c && c->shape() == Qt::WaitCursor;
    }
    // The pull-down of A/R built, then its box opened from "Post..." (no click recorded: nothing is
    // opened again).
    void BuildAllLevels()
    {
        DEFindTrimbelMenu();
        ShowScreen(PullDownRows);
        DEFindTrimbelMenu();
        ShowScreen(ThirdLevelRows);
        DEFindTrimbelMenu();
        TakeSends();
        QApplication::processEvents();  // the form lays its new menu bar out
    }
    // A user's click on a bar item at a mouse position.
    void ClickBarItem(QAction* item, QPoint mouse)
    {
        QCursor::setPos(mouse);
        QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->actionGeometry(item).center());
    }

    std::vector<size_t> sendStarts;
    std::vector<std::string> reached;
};

TEST_F(TrimbelMenuTest, MenuInUseFollowsTheFramePairsOnRowTwo)
{
    const char BR = static_cast<char>(FrameBottomRight), BL = static_cast<char>(FrameBottomLeft),
               H = static_cast<char>(FrameHoriz), V = static_cast<char>(FrameVert),
               TL = static_cast<char>(FrameTopLeft);
    const struct
    {
        std::string Row2;
        bool InUse;
    } cases[] = {
        {std::string("   ") + BR + H, true},
        {std::string("   ") + H + BL, true},
        {std::string("   ") + H + V, true},
        {std::string("   ") + H + BR + " " + BL + H + " " + V + H, false},  // reversed pairs only
        {std::string("   ") + TL + H + H, false},
        {std::string(78, ' ') + H + V, true},  // the pair in columns 79 and 80
        {"", false},
    };
    for (const auto& c : cases) {
        SetScreenText({"", c.Row2});
        EXPECT_EQ(DETrimbelMenuInUse(), c.InUse) << pf::FromCp437(c.Row2).toStdString();
    }
    // Beyond the first 80 columns a pair does not count.
    SetScreenText({"", std::string(80, ' ') + H + V}, 132);
    EXPECT_FALSE(DETrimbelMenuInUse());
}

TEST_F(TrimbelMenuTest, FirstPassBuildsTheBarFromRowOne)
{
    EXPECT_EQ(TrimbelMenu.TrimbelMenuIndex, -2);
    DEFindTrimbelMenu();

    EXPECT_EQ(form->menuWidget(), Bar());
    EXPECT_TRUE(Logged("FindTKmenu"));
    EXPECT_TRUE(Logged("MainMenuChanged"));
    EXPECT_TRUE(Logged("ShowEmbeddedHTML"));
    // Expanded by the module table; PR inside a word too, but not the lower-case pr; "Tail" runs up to
    // the last coloured column and gets no item; "MENU" stands before the first column.
    EXPECT_EQ(TopCaptions(),
              (std::vector<std::string>{"System", "Receivables", "PO Proc", "APPayrollOVE", "pr"}));
    for (QAction* a : Bar()->actions()) {
        EXPECT_EQ(TKmenuItemOf(a).Tag, 1);
        EXPECT_EQ(a->menu(), nullptr);
    }
    EXPECT_EQ(Top(2)->text().toStdString(), "PO Proc");
    const auto& cols = TrimbelMenu.TrimbelMenuCols;
    EXPECT_EQ(std::vector<int>(cols.begin(), cols.begin() + 6), (std::vector<int>{7, 12, 17, 22, 31, 0}));
    EXPECT_EQ(TrimbelMenu.m1ndx, 1);
    EXPECT_EQ(TrimbelMenu.TrimbelMenuBarText, BarRow().substr(0, 60) + std::string(20, ' '));
    // No pull-down on row 2: the pass ends there.
    EXPECT_FALSE(Logged("M2Found"));
    EXPECT_EQ(TrimbelMenu.TrimbelMenuIndex, -2);
}

TEST_F(TrimbelMenuTest, AWordClosedBeforeTheLastColouredColumnGetsItsItem)
{
    std::string bar = BarRow();
    bar.replace(55, 5, "Tail ");  // "Tail" at 56..59, a blank at 60
    SetScreenRow(1, bar);
    DEFindTrimbelMenu();
    EXPECT_EQ(TopCaptions().back(), "Tail");

    // Coloured to column 80: the last column is 80 and a word ending there is left out again.
    Screen.CurrScreenAttribs.Fill(0x70);
    std::string full = "MENU  SYS  A/R  P/O  APPROVE  pr";
    full.resize(76, ' ');
    SetScreenRow(1, full + "Last");
    DEFindTrimbelMenu();
    EXPECT_EQ(TopCaptions().back(), "pr");
}

TEST_F(TrimbelMenuTest, HighlightIsTheInverseBitOrColourTwentySeven)
{
    ShowScreen({NoBoxRow2}, 0);
    SetAttribs(1, ColPO, 3, 27);
    DEFindTrimbelMenu();
    EXPECT_EQ(TrimbelMenu.m1ndx, 2);

    // The same bar again: not rebuilt, the highlight is looked up at the words' columns.
    ShowScreen({NoBoxRow2}, ColAPPROVE);
    QAction* kept = Top(0);
    DEFindTrimbelMenu();
    EXPECT_TRUE(Logged("MainMenuNotChanged"));
    EXPECT_EQ(Top(0), kept);
    EXPECT_EQ(TrimbelMenu.m1ndx, 3);

    // A highlight that starts on no word's column finds nothing.
    ShowScreen({NoBoxRow2}, 0);
    SetXAttribs(1, ColAPPROVE + 1, 3, XAttrInverse);
    DEFindTrimbelMenu();
    EXPECT_EQ(TrimbelMenu.m1ndx, -1);
    EXPECT_TRUE(Logged("M1ndx=-1-Exit"));

    // A colour other than 27 is no highlight.
    ShowScreen({NoBoxRow2}, 0);
    SetAttribs(1, ColSYS, 3, 0x1F);
    DEFindTrimbelMenu();
    EXPECT_EQ(TrimbelMenu.m1ndx, -1);
}

TEST_F(TrimbelMenuTest, FirstColumnAfterTwoBlanksOrADash)
{
    // Without two blanks the words start after " - "; vertical lines count as blanks.
    const std::string V(1, static_cast<char>(FrameVert));
    SetScreenRow(1, "Main - Sales Stock" + V + "Exit" + V + "End " + std::string(52, '.'));
    SetAttribs(1, 1, 80, 0x70);
    DEFindTrimbelMenu();
    EXPECT_EQ(TopCaptions(), (std::vector<std::string>{"Sales", "Stock", "Exit", "End"}));
    EXPECT_EQ(TrimbelMenu.TrimbelMenuCols[0], 8);

    // Neither: no words, the pass ends without a highlighted item.
    SetScreenRow(1, "Main Sales Stock" + std::string(64, '.'));
    DEFindTrimbelMenu();
    EXPECT_TRUE(Logged("TKmenuBar-NoFirstColumn"));
    EXPECT_TRUE(Bar()->actions().isEmpty());
    EXPECT_TRUE(Logged("M1ndx=-1-Exit"));
}

TEST_F(TrimbelMenuTest, MoreThanTwentyWordsKeepTheFirstTwenty)
{
    std::string bar = "M ";
    for (int k = 0; k < 24; ++k)
        bar += " W" + std::string(1, static_cast<char>('A' + k));
    SetScreenRow(1, bar + " ");
    SetAttribs(1, 1, 80, 0x70);
    SetXAttribs(1, 1, 80, 0);
    SetXAttribs(1, 4 + 3 * 22, 2, XAttrInverse);  // the 23rd word
    DEFindTrimbelMenu();
    ASSERT_EQ(Bar()->actions().size(), 20);
    EXPECT_EQ(TopCaptions().back(), "WT");
    EXPECT_TRUE(Logged("TKmenuBar-WordsDropped=4"));
    EXPECT_EQ(TrimbelMenu.m1ndx, -1);
}

TEST_F(TrimbelMenuTest, ANewPullDownKeepsBlankRowsAndTheHostsHighlight)
{
    DEFindTrimbelMenu();
    ShowScreen(PullDownRows);
    HiliteBoxRow(4, 14);
    const int focusMoves = CountOccurrences(Log(), "ActivateCRP");
    DEFindTrimbelMenu();

    EXPECT_TRUE(Logged("M2Found"));
    EXPECT_TRUE(Logged("NewSubMenu"));
    QAction* ar = Top(1);
    ASSERT_NE(ar->menu(), nullptr);
    EXPECT_EQ(SubCaptions(ar), (std::vector<std::string>{"Invoices", "Post...", "", "Aging + Dues"}));
    for (QAction* a : ar->menu()->actions()) {
        EXPECT_EQ(TKmenuItemOf(a).Tag, 2);
        EXPECT_EQ(TKmenuItemOf(a).Parent, 1);
    }
    EXPECT_EQ(Sub(ar, 3)->text().toStdString(), "Aging + Dues");
    EXPECT_EQ(TrimbelMenu.m2ndx, 1);
    // The first pull-down of the run: the index leaves -2 and the focus goes to the resting place, yet
    // nothing is opened, since the user has opened no menu yet.
    EXPECT_EQ(TrimbelMenu.TrimbelMenuIndex, -1);
    EXPECT_EQ(CountOccurrences(Log(), "ActivateCRP"), focusMoves + 1);
    EXPECT_FALSE(Logged("MOUSEEVENT="));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(TakeSends().empty());
}

TEST_F(TrimbelMenuTest, APullDownFoundByItsTopRightCorner)
{
    DEFindTrimbelMenu();
    ShowScreen({"==={        !============]", "            !Open        !", "            !Close       !",
                "            !Quit        }"});
    DEFindTrimbelMenu();
    // The bottom row is the first whose right side holds the bottom-right corner.
    EXPECT_EQ(SubCaptions(Top(1)), (std::vector<std::string>{"Open", "Close"}));
}

TEST_F(TrimbelMenuTest, WithoutTheMenuTheEmbeddedPageGoesAndTheItemsStay)
{
    DEFindTrimbelMenu();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ASSERT_NE(DEHtmlViews(), nullptr);
    DEHtmlViews()->EmbeddedPanel->show();
    ShowScreen({"   no menu frame here"});
    DEFindTrimbelMenu();
    EXPECT_TRUE(DEHtmlViews()->EmbeddedPanel->isHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Bar()->actions().size(), 5);
    EXPECT_EQ(TrimbelMenu.m1ndx, -1);

    // Another family: the same.
    Families.AppTypeCode = 1;
    DEHtmlViews()->EmbeddedPanel->show();
    ShowScreen({NoBoxRow2});
    DEFindTrimbelMenu();
    EXPECT_TRUE(DEHtmlViews()->EmbeddedPanel->isHidden());
    EXPECT_EQ(Bar()->actions().size(), 5);
}

TEST_F(TrimbelMenuTest, TheThirdLevelHangsUnderTheItemAboveItsBox)
{
    DEFindTrimbelMenu();
    ShowScreen(PullDownRows);
    DEFindTrimbelMenu();
    ShowScreen(ThirdLevelRows);
    HiliteBoxRow(4, 14);
    HiliteBoxRow(7, 20);
    DEFindTrimbelMenu();

    EXPECT_TRUE(Logged("OldSubMenu"));
    EXPECT_TRUE(Logged("M3Found"));
    QAction* post = Sub(Top(1), 1);
    ASSERT_NE(post->menu(), nullptr);
    EXPECT_EQ(SubCaptions(post), (std::vector<std::string>{"Batch one", "Batch two", "Batch 3"}));
    const TKmenuItem batch = TKmenuItemOf(Sub(post, 2));
    EXPECT_EQ(std::vector<int>({batch.Tag, batch.Index, batch.Parent, batch.Grandparent}),
              std::vector<int>({3, 2, 1, 1}));
    EXPECT_EQ(TrimbelMenu.m2ndx, 1);
    EXPECT_EQ(TrimbelMenu.m3ndx, 1);

    // Built once: a later pass only follows the host's highlight.
    ShowScreen(ThirdLevelRows);
    HiliteBoxRow(8, 20);
    DEFindTrimbelMenu();
    EXPECT_EQ(SubCaptions(post).size(), 3u);
    EXPECT_EQ(TrimbelMenu.m3ndx, 2);
}

TEST_F(TrimbelMenuTest, AThirdLevelBoxWithoutAnItemAboveItBuildsNothing)
{
    DEFindTrimbelMenu();
    ShowScreen(PullDownRows);
    DEFindTrimbelMenu();
    // Its top on row 3: no pull-down item above it.
    ShowScreen({"            [============!", "            !   [===]    !", "            !   !One!    !",
                "            !   {===}    !", "            {============}"});
    DEFindTrimbelMenu();
    EXPECT_TRUE(Logged("TKmenu3-NoParentItem=-1"));
    for (QAction* a : Top(1)->menu()->actions())
        EXPECT_EQ(a->menu(), nullptr);
}

TEST_F(TrimbelMenuTest, KeysEachKindOfClickSends)
{
    BuildAllLevels();
    QAction* ar = Top(1);
    QAction* post = Sub(ar, 1);
    const std::string D = Down, U = Up;
    const struct
    {
        const char* What;
        QAction* Item;
        int M1, M2, M3;
        std::vector<std::string> Sends;
        int Index;  // TrimbelMenuIndex after the click
    } cases[] = {
        {"bar item to the right", Top(3), 1, -1, -1, {Right, Right}, 3},
        {"bar item to the left", Top(0), 2, -1, -1, {Left, Left}, 0},
        {"bar item with a pull-down", ar, 3, -1, -1, {}, -1},
        {"pull-down item below", Sub(ar, 3), 1, 1, -1, {D, D, CR}, 1},
        {"pull-down item above", Sub(ar, 0), 1, 2, -1, {U, U, CR}, 1},
        {"above with a box open", Sub(ar, 0), 1, 2, 0, {Tab, U, U, CR}, 1},
        {"the highlighted one with a box open", Sub(ar, 2), 1, 2, 1, {CR}, 1},
        {"under another bar item", Sub(ar, 0), 3, 0, 1, {Tab, Left, Left, CR}, 1},
        {"\"...\" with its box built", post, 1, 0, -1, {}, -1},
        {"third level down", Sub(post, 2), 1, 1, 0, {D + D + CR}, 1},
        {"third level, box not open", Sub(post, 0), 1, 1, -1, {CR + CR}, 1},
        {"third level under another item", Sub(post, 1), 1, 3, 1, {Tab, U + U + CR + D + CR}, 1},
        {"third level under another bar item", Sub(post, 1), 0, 1, 1, {Right + CR + D + CR}, 1},
    };
    for (const auto& c : cases) {
        TrimbelMenu.m1ndx = c.M1, TrimbelMenu.m2ndx = c.M2, TrimbelMenu.m3ndx = c.M3;
        TrimbelMenu.TrimbelMenuIndex = -1;
        DETKmenuClick(c.Item);
        EXPECT_EQ(TakeSends(), c.Sends) << c.What;
        EXPECT_EQ(TrimbelMenu.TrimbelMenuIndex, c.Index) << c.What;
    }
    EXPECT_TRUE(Logged("Tab2"));
    EXPECT_TRUE(Logged("Tab3"));
    EXPECT_TRUE(Logged("menu-Tag=3"));
    EXPECT_TRUE(Logged("m3Diff=1"));
}

TEST_F(TrimbelMenuTest, TheHourglassStaysUntilThePassThatBuildsThePullDown)
{
    DEFindTrimbelMenu();
    DETKmenuClick(Top(1));  // the highlighted item itself: nothing to move
    EXPECT_TRUE(TakeSends().empty());
    EXPECT_FALSE(Hourglass());

    DETKmenuClick(Top(2));
    EXPECT_EQ(TakeSends(), (std::vector<std::string>{Right}));
    EXPECT_TRUE(Hourglass());
    ShowScreen(PullDownRows, ColPO);
    DEFindTrimbelMenu();
    EXPECT_FALSE(Hourglass());
}

TEST_F(TrimbelMenuTest, NothingIsSentWhileNoBarItemIsHighlighted)
{
    DEFindTrimbelMenu();
    TrimbelMenu.m1ndx = -1;
    DETKmenuClick(Top(3));
    EXPECT_TRUE(TakeSends().empty());
    EXPECT_TRUE(Logged("TKmenuClick"));
    EXPECT_FALSE(Logged("menu-Tag="));
    DETKmenuClick(nullptr);
    EXPECT_TRUE(TakeSends().empty());
}

TEST_F(TrimbelMenuTest, APendingPassRunsBeforeTheClick)
{
    DEFindTrimbelMenu();
    // The host moved its highlight to P/O; the packet's pass has not run yet.
    ShowScreen({NoBoxRow2}, ColPO);
    // The item is looked up first: looking it up lets the event loop (and so the idle machine) run.
    QAction* po = Top(3);
    LatePending.TrimbelMenuPending = true;
    DETKmenuClick(po);
    EXPECT_FALSE(LatePending.TrimbelMenuPending);
    EXPECT_TRUE(Logged("TrimbelMenuPending2:=False"));
    EXPECT_EQ(TakeSends(), (std::vector<std::string>{Right}));

    // A pass that rebuilds the bar takes the clicked item away: nothing goes to the host.
    std::string changed = BarRow();
    changed.replace(30, 2, "PO");
    ShowScreen({NoBoxRow2});
    SetScreenRow(1, changed);
    po = Top(3);
    LatePending.TrimbelMenuPending = true;
    DETKmenuClick(po);
    EXPECT_TRUE(Logged("TKmenuClick-ItemGone"));
    EXPECT_TRUE(TakeSends().empty());
    EXPECT_EQ(TopCaptions().back(), "PO");
}

// The whole round: the user's clicks on the real menu bar, the host's answers, and the menus opened
// again where the user had them.
TEST_F(TrimbelMenuTest, TheUsersMenuIsOpenedAgainAtEachHostBox)
{
    DEFindTrimbelMenu();
    QApplication::processEvents();  // the form lays its new menu bar out
    ASSERT_TRUE(Bar()->isVisible());
    const QPoint userMouse = Bar()->mapToGlobal(Bar()->actionGeometry(Top(3)).center());

    // The user opens APPROVE, which has no items yet: the host is asked to move its bar highlight there.
    ClickBarItem(Top(3), userMouse);
    EXPECT_EQ(TakeSends(), (std::vector<std::string>{Right, Right}));
    EXPECT_EQ(TrimbelMenu.TrimbelMenuIndex, 3);
    const TSavedMenuPos saved = TrimbelMenu.SavedM1Pos[3];
    EXPECT_TRUE(saved.Valid);
    EXPECT_EQ(QPoint(saved.X, saved.Y), QCursor::pos());
    EXPECT_TRUE(Logged("SavedM1Pos=" + std::to_string(saved.X) + "," + std::to_string(saved.Y)));
    EXPECT_TRUE(Hourglass());

    // The host opens the pull-down with its second item highlighted: the menu is built and opened again,
    // walked to that item; the opening records no position and sends nothing.
    QCursor::setPos(QPoint(5, 5));
    ShowScreen(PullDownRows, ColAPPROVE);
    HiliteBoxRow(4, 14);
    DEFindTrimbelMenu();
    QMenu* approve = Top(3)->menu();
    ASSERT_NE(approve, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), approve);
    EXPECT_TRUE(Logged("ClearSkip"));
    EXPECT_FALSE(TrimbelMenu.TrimbelMenuClickSkip);
    EXPECT_TRUE(Logged("MOUSEEVENT=" + std::to_string(saved.X) + "," + std::to_string(saved.Y)));
    EXPECT_TRUE(Logged("ShowTKMenu1=3,1,-1"));
    EXPECT_EQ(TrimbelMenu.SavedM1Pos[3].X, saved.X);
    EXPECT_EQ(TrimbelMenu.TrimbelMenuIndex, -1);
    EXPECT_FALSE(Hourglass());
    QApplication::processEvents();
    EXPECT_EQ(approve->activeAction(), Sub(Top(3), 1));
    EXPECT_TRUE(TakeSends().empty());

    // The user picks "Post..." in the open menu: the host's highlight is already on it.
    QAction* post = Sub(Top(3), 1);
    QTest::mouseClick(approve, Qt::LeftButton, {}, approve->actionGeometry(post).center());
    EXPECT_EQ(TakeSends(), (std::vector<std::string>{CR}));

    // The host opens the box below it with "Batch two" highlighted: the third level is built and the
    // menus are opened and walked into it; the opening of "Post..." (built now) sends nothing.
    ShowScreen(ThirdLevelRows, ColAPPROVE);
    HiliteBoxRow(4, 14);
    HiliteBoxRow(7, 20);
    DEFindTrimbelMenu();
    EXPECT_TRUE(Logged("ShowTKMenu2=3,1,1"));
    QApplication::processEvents();
    QMenu* batches = post->menu();
    ASSERT_NE(batches, nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), batches);
    EXPECT_EQ(approve->activeAction(), post);
    EXPECT_EQ(batches->activeAction(), Sub(post, 1));
    EXPECT_TRUE(TakeSends().empty());

    // The user takes "Batch 3".
    QTest::mouseClick(batches, Qt::LeftButton, {}, batches->actionGeometry(Sub(post, 2)).center());
    EXPECT_EQ(TakeSends(), (std::vector<std::string>{Down + CR}));
}

TEST_F(TrimbelMenuTest, OpeningABarItemWithItsPullDownOnlyRecordsThePosition)
{
    BuildAllLevels();
    const QPoint mouse = Bar()->mapToGlobal(Bar()->actionGeometry(Top(1)).center());
    ClickBarItem(Top(1), mouse);
    EXPECT_EQ(QApplication::activePopupWidget(), Top(1)->menu());
    EXPECT_TRUE(TrimbelMenu.SavedM1Pos[1].Valid);
    EXPECT_EQ(QPoint(TrimbelMenu.SavedM1Pos[1].X, TrimbelMenu.SavedM1Pos[1].Y), mouse);
    EXPECT_TRUE(TakeSends().empty());
}

TEST_F(TrimbelMenuTest, AMenuTheUserHasOpenIsWalkedFromItsStart)
{
    DEFindTrimbelMenu();
    ShowScreen(PullDownRows);
    DEFindTrimbelMenu();
    QApplication::processEvents();
    QAction* ar = Top(1);
    ClickBarItem(ar, Bar()->mapToGlobal(Bar()->actionGeometry(ar).center()));
    ASSERT_EQ(QApplication::activePopupWidget(), ar->menu());
    ar->menu()->setActiveAction(Sub(ar, 3));

    ShowScreen(ThirdLevelRows);
    HiliteBoxRow(4, 14);
    HiliteBoxRow(7, 20);
    DEFindTrimbelMenu();
    QApplication::processEvents();
    QAction* post = Sub(ar, 1);
    EXPECT_EQ(ar->menu()->activeAction(), post);
    EXPECT_EQ(QApplication::activePopupWidget(), post->menu());
    EXPECT_EQ(post->menu()->activeAction(), Sub(post, 1));
    EXPECT_FALSE(Logged("ClearSkip-NotOpened"));
    EXPECT_TRUE(TakeSends().empty());
}

TEST_F(TrimbelMenuTest, AnItemWithDotsSendsItsKeysUntilItsBoxIsBuilt)
{
    DEFindTrimbelMenu();
    ShowScreen(PullDownRows);
    HiliteBoxRow(3, 14);
    DEFindTrimbelMenu();
    DETKmenuClick(Sub(Top(1), 1));
    EXPECT_EQ(TakeSends(), (std::vector<std::string>{Down, CR}));
}

TEST_F(TrimbelMenuTest, WithoutAFormThePassOnlyLogs)
{
    form.reset();
    DEFindTrimbelMenu();
    EXPECT_TRUE(Logged("FindTKmenu-NoForm"));
}

}  // namespace
