// Clicks on the painted host screen: the cell under the pointer, what each family's screen makes of a
// click, the links and the strip menu, and real clicks on the form's display panels, all checked by
// what the host receives.
#include "screen/panel_clicks.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/build/de_update_display.h"
#include "platform/app/application.h"
#include "platform/text/pattern.h"
#include "screen/drawn_boxes.h"
#include "screen/field_finders.h"
#include "screen/field_number_clicks.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/init_patterns.h"
#include "services/records/input_fields.h"
#include "session/ports.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "support/fake_port.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"
#include "lookup_form_fixture.h"

#include <QDesktopServices>
#include <QObject>
#include <QPoint>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lookup_test;

// The string literals stay whole because a hex escape runs on as long as hex digits follow, and
// neither '[' nor the 'M' of the mouse reports further down is one.
const std::string Right = "\x1b[C";
const std::string Left = "\x1b[D";
const std::string F3 = "\x1b[O";
// The frame character is a code of one cell, so the cast and the count of 1 give a one-character
// string that can be joined to screen text and patterns alike.
const std::string Vert(1, static_cast<char>(FrameVert));
// The Wynd host's question which field to change.
const std::string WyndChangePrompt = "ENTER FIELD TO CHANGE: __";

// Receives the links the desktop is asked to open, so no mail program or browser starts.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    // Registers this object for the three schemes the tests can open. Qt finds the slot by its
    // name at run time, so a renamed Open would still compile but would catch nothing.
    LinkCatcher()
    {
        for (const char* scheme : {"mailto", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    ~LinkCatcher() override
    {
        // The handlers belong to the whole process, not to this object, so they are taken down
        // with it; the list has to match the one in the constructor.
        for (const char* scheme : {"mailto", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // The links in the order they were opened. A test that opens several empties the list between
    // clicks, so that a count of 1 means the latest click.
    std::vector<QUrl> urls;
public slots:
    // Has to stay a slot taking one QUrl, since that is how the desktop services call a handler.
    void Open(const QUrl& url) { urls.push_back(url); }
};

// The lookup tests' main window on a port double, with the key map's arrows and F3.
class PanelClicksTest : public LookupFormFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first; the resets after it give the paint, selection and refresh
        // state, which are shared globals, the same start in every test.
        LookupFormFixture::SetUp();
        ResetDEPaintForTests();
        ResetDESelectionForTests();
        ResetCurrScreenRefreshForTests();
        CompileInitPatterns(true);
        // Gives the cell sizes and offsets that Panel1Point is written for: cells 9 pixels wide
        // and 20 high, 14 pixels from the left edge and 4 from the top.
        PanelCellLayout();
        SetScreenText({});
        // The observer captures this fixture, so TearDown has to take it away before the fixture
        // dies.
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // Goes first, so that nothing reported while the rest is being reset reaches a fixture on
        // its way out.
        selvane::SetNotYetBuiltObserver({});
        ResetUpdateDisplayForTests();
        ResetDEPaintForTests();
        ResetDESelectionForTests();
        ResetCurrScreenRefreshForTests();
        LookupFormFixture::TearDown();
    }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }
    // The pixel in the middle of cell (row, col) of DEPanel1, the screen's first row being `firstRow`.
    static QPoint Panel1Point(int row, int col, int firstRow = 1)
    {
        // With the first row at 1, cell (5, 12) gives x = 14 + 99 + 4 = 117 and y = 4 + 80 + 10 =
        // 94. With the first row at 3 the same cell is painted third, so y is 4 + 40 + 10 = 54.
        // The added 4 and 10 move from the cell's corner to about its middle.
        return QPoint(14 + (col - 1) * 9 + 4, 4 + (row - firstRow) * 20 + 10);
    }
    // Brings up the real form for tests that send mouse events. It returns void because a fatal
    // assertion leaves by a plain return. Families that matter to the form are set before the
    // call.
    void MakeForm()
    {
        ShowForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // The layout is set once more after the form is shown, so that the fixed numbers of
        // Panel1Point hold for the panel being clicked.
        PanelCellLayout();
        // 748 by 488 holds 80 columns of 9 pixels and 24 rows of 20 beside the offsets: 14 + 720 =
        // 734 and 4 + 480 = 484.
        DEForm.DEPanels[1]->setGeometry(10, 28, 748, 488);
        DEForm.DEPanels[1]->show();
        // Drops whatever went to the host while the form came up, so the test sees the bytes of
        // its own clicks.
        port->Sent.clear();
    }
    // What the platform delivers for a double click: press, release, double click, release.
    static void DoubleClick(QWidget* w, const QPoint& at)
    {
        // This first pair is the ordinary click. The later double click event and its release must
        // not count as a second one.
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
        QTest::mouseDClick(w, Qt::LeftButton, {}, at);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    }

    std::vector<std::string> reached;
};

// ---- the cell under the pointer ----------------------------------------------------------------------

TEST_F(PanelClicksTest, TheScreenPanelCountsFromItsFirstPaintedRowAndTheOffsets)
{
    // Setup changes the one setting a case is about; Point is relative to the panel, and Row and
    // Col count from 1 on the host's screen.
    struct TCase
    {
        const char* Name;
        std::function<void()> Setup;
        QPoint Point;
        int Row, Col;
    };
    // The first three cases pin the cell borders: x from 14 to 22 and y from 4 to 23 belong to
    // cell (1, 1), and one pixel further on both axes is already (2, 2).
    const std::vector<TCase> cases = {
        {"plain, top left pixel of cell 1,1", [] {}, QPoint(14, 4), 1, 1},
        {"plain, last pixel of cell 1,1", [] {}, QPoint(22, 23), 1, 1},
        {"plain, first pixel of cell 2,2", [] {}, QPoint(23, 24), 2, 2},
        {"plain, mid cell", [] {}, Panel1Point(5, 12), 5, 12},
        {"row 1 in the title bar", [] { FinderSettings.PutDERow1inTitleBar = true; }, Panel1Point(5, 12, 2), 5,
         12},
        {"Trimbel", [] { Families.AppTypeCode = 4; }, Panel1Point(5, 12, 3), 5, 12},
        {"Trimbel over the title bar", [] {
             // The two settings do not add up: the first painted row is 3 for this family with or
             // without the title bar, not 4.
             Families.AppTypeCode = 4;
             FinderSettings.PutDERow1inTitleBar = true;
         },
         Panel1Point(5, 12, 3), 5, 12},
        {"Haskin", [] { Families.HaskinSwitch = true; }, Panel1Point(7, 3, 3), 7, 3},
        {"Hanvor", [] { Families.HanvorSwitch = true; }, Panel1Point(7, 3, 3), 7, 3},
        {"condensed: no left offset", [] { DEForm.DEScreenLeftOffset = 0; }, QPoint(9 * 99 + 1, 4 + 20 * 4 + 1),
         5, 100},
        {"background image margins", [] {
             // The margins shift the painted cells, so the click point is shifted by the same 30
             // and 10 and must still give (5, 12).
             FinderSettings.UseBackGroundImage = true;
             DEPaint.BackgroundOffsetX = 30;
             DEPaint.BackgroundOffsetY = 10;
         },
         Panel1Point(5, 12) + QPoint(30, 10), 5, 12},
        {"margins without a background image", [] {
             // The same margins without the switch must be ignored, so the point is not shifted
             // here.
             DEPaint.BackgroundOffsetX = 30;
             DEPaint.BackgroundOffsetY = 10;
         },
         Panel1Point(5, 12), 5, 12},
    };
    for (const TCase& c : cases) {
        // Each case starts from defaults, or a family or margin set by the case before would
        // change the first row.
        ResetFamiliesForTests();
        ResetFinderSettingsForTests();
        ResetDEPaintForTests();
        // The condensed case sets this offset to 0, and the resets above are for other state, so
        // it is put back by hand.
        DEForm.DEScreenLeftOffset = 14;
        c.Setup();
        int row = 0, col = 0;
        // The point (10, 28) is the panel's place on the form. It differs from zero to show that
        // it does not enter the screen panel's result.
        ASSERT_TRUE(DEClickCell(1, QPoint(10, 28), c.Point, row, col)) << c.Name;
        EXPECT_EQ(std::make_pair(row, col), std::make_pair(c.Row, c.Col)) << c.Name;
    }
}

// The same click function has two ways to place a box panel: by the box's top left cell, or for
// Trequa by where the panel stands on the form.
TEST_F(PanelClicksTest, ABoxPanelCountsFromItsBoxAndTrequaFromThePanelsPlace)
{
    DrawnBoxes.SW[2].InUse = true;
    DrawnBoxes.SW[2].TLrow = 5;
    DrawnBoxes.SW[2].TLcol = 10;
    // Ties panel 3 to drawn box 2. The numbers differ on purpose, so that using the panel's number
    // as the box's would fail.
    DEMaps.DEPinfo[3].SWndx = 2;
    int row = 0, col = 0;
    // Row and column offsets of the box; no screen offsets inside a box panel.
    ASSERT_TRUE(DEClickCell(3, QPoint(200, 300), QPoint(9 * 4 + 1, 20 * 2 + 3), row, col));
    // The point (37, 43) lies 37 / 9 = 4 columns and 43 / 20 = 2 rows into the box, so from its
    // corner at (5, 10) it gives (7, 14).
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(7, 14));
    ASSERT_TRUE(DEClickCell(3, QPoint(200, 300), QPoint(0, 0), row, col));
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(5, 10));

    // Trequa: from the panel's place on the form, as on the screen panel: a box panel standing where rows
    // 9 on are painted, clicked in its third row, gives row 11.
    Families.Trequaapp = true;
    // In y, 45 + 164 - 4 = 205, and 205 / 20 = 10, so row 11. In x, 30 + 100 - 14 = 116, and 116 /
    // 9 = 12, so column 13. The box's own corner at (5, 10) plays no part.
    ASSERT_TRUE(DEClickCell(3, QPoint(100, 8 * 20 + 4), QPoint(30, 2 * 20 + 5), row, col));
    EXPECT_EQ(row, 11);
    EXPECT_EQ(col, (30 + 100 - 14) / 9 + 1);
    // The screen panel is not recomputed for Trequa.
    ASSERT_TRUE(DEClickCell(1, QPoint(100, 200), Panel1Point(5, 12), row, col));
    EXPECT_EQ(std::make_pair(row, col), std::make_pair(5, 12));
}

// A refused click has to report failure and also set the cell to (0, 0), so that a caller never
// goes on with an old one.
TEST_F(PanelClicksTest, APanelWithoutABoxOrALayoutGivesNoCell)
{
    DEMaps.DEPinfo[4].SWndx = 0;
    // One past the last box, to show that the box number is checked before it is used as an index.
    DEMaps.DEPinfo[5].SWndx = MaxSW + 1;
    // Neither -1 nor a real cell, so that the (0, 0) expected below must have been written by the
    // call.
    int row = -1, col = -1;
    // 0, -3 and the last two are no panel numbers; 4 is a panel without a box and 5 one whose box
    // number is out of range.
    for (const int tag : {0, -3, 4, 5, DEPanelCount + 1, 1000}) {
        EXPECT_FALSE(DEClickCell(tag, QPoint(), QPoint(20, 30), row, col)) << tag;
        EXPECT_EQ(std::make_pair(row, col), std::make_pair(0, 0)) << tag;
    }
    EXPECT_TRUE(Logged("DEPanelClick-BadPanel=1000"));
    EXPECT_TRUE(Logged("DEPanelClick-NoBox=5"));
    // The row comes from dividing by the row height, so a height of 0 must be refused even for the
    // screen panel.
    DEForm.DELayoutRowHeight = 0;
    EXPECT_FALSE(DEClickCell(1, QPoint(), QPoint(20, 30), row, col));
    EXPECT_TRUE(Logged("DEPanelClick-NoCellSize"));
}

// ---- the family steps ----------------------------------------------------------------------------------

struct TFamilyCase
{
    const char* Name;
    std::function<void()> Setup;
    // Pairs of a screen row, counted from 1, and its text; rows not named stay blank.
    std::vector<std::pair<int, std::string>> Rows;
    int Row, Col;
    // The exact bytes the host receives for the click, or empty when the click must send nothing.
    std::string Sent;
};

TEST_F(PanelClicksTest, EachFamilyStepSendsWhatItsScreenMeans)
{
    // Most families come with a working case and near misses beside it, which change one condition
    // such as the click's column or the prompt's row. That shows which condition holds the click
    // back.
    const std::vector<TFamilyCase> cases = {
        {"SpeedWare: the two digits inside the frame",
         [] {
             // The pattern takes the frame characters along with the digits, yet the expected
             // answer is the bare number, so the frame must be stripped before sending.
             Families.SpeedWare = true;
             AppSwitches.SpeedWarePattern = pf::TPattern::Compile(Vert + "[0-9][0-9]" + Vert);
         },
         {{2, "  List selected records"}, {6, "    " + Vert + "07" + Vert + " Customers"}},
         6, 20, "07\r"},
        {"SpeedWare: a click left of column 17 is not read",
         [] {
             Families.SpeedWare = true;
             AppSwitches.SpeedWarePattern = pf::TPattern::Compile(Vert + "[0-9][0-9]" + Vert);
         },
         {{2, "  List selected records"}, {6, "    " + Vert + "07" + Vert + " Customers"}},
         6, 12, ""},
        {"SpeedWare: no \"List selected\" in rows 1..10",
         [] {
             Families.SpeedWare = true;
             AppSwitches.SpeedWarePattern = pf::TPattern::Compile(Vert + "[0-9][0-9]" + Vert);
         },
         {{11, "  List selected records"}, {6, "    " + Vert + "07" + Vert + " Customers"}},
         6, 20, ""},
        {"Luntar: the mouse report", [] { Families.Luntarapp = true; }, {}, 5, 12, "\x1bME5;12;"},
        {"Luntar: beyond the screen's columns", [] { Families.Luntarapp = true; }, {}, 5, 81, ""},
        {"Brumel: up to the clicked line, then right without fields",
         [] {
             // The cursor stands on row 8 and the click is on row 6, hence two Up keys. Right
             // follows because the reset left no input fields.
             Families.Brumelapp = true;
             Screen.CursorRow = 8;
         },
         {{3, "Change Order"}, {4, "~~~~~~~~~~~~"}, {6, "  Line two"}},
         6, 4, Up + Up + Right},
        {"Brumel: down, and no right with fields on the screen",
         [] {
             // From row 2 to row 5 are three Down keys. The three fields counted here are what
             // suppresses the closing Right.
             Families.Brumelapp = true;
             Screen.CursorRow = 2;
             InputFields.BevelCount = 3;
         },
         {{1, "Change Order"}, {3, "~~~~~~~~~~~~"}, {5, "  Line two"}},
         5, 4, Down + Down + Down},
        {"Brumel: the rule must lie between the heading and the clicked line",
         [] {
             // The rule on row 7 is below the clicked row 6, so the heading on row 3 does not make
             // row 6 a line to choose.
             Families.Brumelapp = true;
             Screen.CursorRow = 8;
         },
         {{3, "Change Order"}, {7, "~~~~~~~~~~~~"}, {6, "  Line two"}},
         6, 4, ""},
        {"Brumel: a blank clicked row", [] { Families.Brumelapp = true; },
         {{3, "Change Order"}, {4, "~~~~~~~~~~~~"}, {6, std::string(40, ' ') + "far right"}}, 6, 45, ""},
        {"Trequa: arrows inside the editor region",
         [] {
             // From (6, 20) to (8, 15) the cursor goes two rows down first and then five columns
             // left; the order of the keys is part of what is checked.
             Families.Trequaapp = true;
             FieldFinders.TrequaEditorRegion = true;
             FieldFinders.eTRow = 5, FieldFinders.eBRow = 10, FieldFinders.eLCol = 10, FieldFinders.eRCol = 60;
             Screen.CursorRow = 6, Screen.CursorCol = 20;
         },
         {}, 8, 15, Down + Down + Times(Left, 5)},
        {"Trequa: a click outside the region sends nothing",
         [] {
             // The same region with a click on row 12, below its bottom row 10.
             Families.Trequaapp = true;
             FieldFinders.TrequaEditorRegion = true;
             FieldFinders.eTRow = 5, FieldFinders.eBRow = 10, FieldFinders.eLCol = 10, FieldFinders.eRCol = 60;
             Screen.CursorRow = 6, Screen.CursorCol = 20;
         },
         {}, 12, 15, ""},
        {"Dorvale: the number left of the item", [] { Families.DorvaleSwitch = true; },
         {{7, "   12. Print the list"}}, 7, 12, ".12\r"},
        {"Dorvale: a three-digit item too", [] { Families.DorvaleSwitch = true; }, {{7, " 123. Print"}}, 7, 8,
         ".123\r"},
        {"newJovik: the F3 legend", [] {
             // Column 27 lies in "Exit", to the right of three choices. The nearest one to the
             // left wins, which is the F3 legend and not the 2 or the 1.
             Families.Jovikapp = true;
             FinderSettings.newJovik = true;
         },
         {{20, "1. Add  (2)=Change  <F3>=Exit"}}, 20, 27, F3},
        {"newJovik: the number in parentheses", [] {
             Families.Jovikapp = true;
             FinderSettings.newJovik = true;
         },
         {{20, "1. Add  (2)=Change  <F3>=Exit"}}, 20, 15, "2\r"},
        {"newJovik: the numbered item", [] {
             // Column 5 is inside "Add", where the choices further right must not count.
             Families.Jovikapp = true;
             FinderSettings.newJovik = true;
         },
         {{20, "1. Add  (2)=Change  <F3>=Exit"}}, 20, 5, "1\r"},
        {"newJovik: <CR and (CR", [] {
             // Column 16 is the first letter of "Accept", so the legend before it is sent as a
             // bare Enter.
             Families.Jovikapp = true;
             FinderSettings.newJovik = true;
         },
         {{20, "(5)=Next  <CR>=Accept  (CR)=Again"}}, 20, 16, "\r"},
        {"newJovik: F13 is no function key of the map", [] {
             // An unknown function key is passed over, not sent as text, and the search falls back
             // to the "(5)" left of it.
             Families.Jovikapp = true;
             FinderSettings.newJovik = true;
         },
         {{20, "(5)=Next  <F13>=More"}}, 20, 18, "5\r"},
        {"Jovik: the two-match rule takes the second of three", [] { Families.Jovikapp = true; },
         {{24, "ENTER ## OR CODE:"}, {10, " 1. Alpha   2. Beta   3. Gamma"}}, 10, 25, "2\r"},
        {"Jovik: the first item", [] { Families.Jovikapp = true; },
         {{24, "ENTER ITEM #"}, {10, " 1. Alpha   2. Beta   3. Gamma"}}, 10, 6, "1\r"},
        {"Jovik: a click on the number itself is left of nothing", [] { Families.Jovikapp = true; },
         {{24, "ENTER ITEM #"}, {10, " 1. Alpha   2. Beta   3. Gamma"}}, 10, 2, ""},
        {"Jovik: no prompt on rows 5..24", [] { Families.Jovikapp = true; },
         {{4, "ENTER ITEM #"}, {10, " 1. Alpha   2. Beta   3. Gamma"}}, 10, 6, ""},
        {"Haskin: the cursor on the prompt row", [] {
             // With the cursor already on the prompt's row the number can be sent at once; the
             // next case needs an Enter before it.
             Families.HaskinSwitch = true;
             Screen.CursorRow = 23;
         },
         {{23, "Ln# to change:"}, {10, " 1) First  2) Second"}}, 10, 16, "2\r"},
        {"Haskin: the cursor elsewhere", [] {
             Families.HaskinSwitch = true;
             Screen.CursorRow = 5;
         },
         {{23, "Ln# to change:"}, {10, " 1) First  2) Second"}}, 10, 16, "\r2\r"},
        {"Nalder: after a frame line", [] { Families.NalderApp = true; },
         {{24, "CHANGES AT ITEM #:"}, {8, Vert + "4. Quantity"}}, 8, 6, "4\r"},
        {"Yorvin", [] { Families.Yorvinapp = true; }, {{24, "Field #"}, {6, " 7.Name"}}, 6, 5, "7\r"},
        {"Yorvin: no field 0", [] { Families.Yorvinapp = true; }, {{24, "Field #"}, {6, " 0.Name"}}, 6, 5, ""},
        {"Gormel", [] { Families.Gormelapp = true; }, {{23, "Edit which field ?"}, {4, "12.Address"}}, 4, 6,
         "12\r"},
        {"Gormel: three digits fail the number check", [] { Families.Gormelapp = true; },
         {{23, "Edit which field ?"}, {4, "123.Address"}}, 4, 7, ""},
        // The Wynd field numbers count only while the host asks which field to change: the build pass
        // reads the question from the screen (see the loop below).
        {"Wynd: \"n) \" at the row's start", [] { Families.WyndSwitch = true; },
         {{7, "3) Name    ABC"}, {24, WyndChangePrompt}}, 7, 8, "3\r"},
        {"Wynd: the row above the click", [] { Families.WyndSwitch = true; },
         {{7, "   4) City"}, {8, "          continued"}, {24, WyndChangePrompt}}, 8, 12, "4\r"},
        {"Wynd: two numbers on the row", [] { Families.WyndSwitch = true; },
         {{7, "1) Name   ABC     2) City   XYZ"}, {24, WyndChangePrompt}}, 7, 28, "2\r"},
        {"Wynd: a number and a full stop", [] { Families.WyndSwitch = true; },
         {{7, "5. Zip   12345"}, {24, "Enter Line to be Changed"}}, 7, 10, "5\r"},
        {"Wynd: the first numbered row above stops the search", [] { Families.WyndSwitch = true; },
         {{6, "9) Above"}, {7, "  "}, {8, "123) Three digits"}, {24, WyndChangePrompt}}, 8, 10, ""},
        {"Wynd: the question on row 23", [] { Families.WyndSwitch = true; },
         {{7, "3) Name    ABC"}, {23, WyndChangePrompt}}, 7, 8, "3\r"},
        {"Wynd: an ordinary screen", [] { Families.WyndSwitch = true; }, {{7, "1) Name    ABC"}}, 7, 8, ""},
        {"Wynd: another family's question is none", [] { Families.WyndSwitch = true; },
         {{7, "1) Name    ABC"}, {24, "Edit which field ?"}}, 7, 8, ""},
        {"Kwerin", [] { Families.Kwerinapp = true; },
         {{23, "Change Which Field?"}, {5, "14 Description"}}, 5, 8, "14\r"},
        {"Kwerin: no prompt", [] { Families.Kwerinapp = true; }, {{5, "14 Description"}}, 5, 8, ""},
        {"Trimbel: the field number to change", [] { Families.AppTypeCode = 4; },
         {{24, "Field number to change ?  _"}, {6, " 3. Terms   4. Notes"}}, 6, 17, "4\r"},
        {"Trimbel: one blank before the underscore is another prompt", [] { Families.AppTypeCode = 4; },
         {{24, "Field number to change ? _"}, {6, " 3. Terms   4. Notes"}}, 6, 17, ""},
        {"several families each send", [] {
             // One click runs through the family steps in turn, so the mouse report goes out first
             // and the field number after it.
             Families.Luntarapp = true;
             Families.Gormelapp = true;
         },
         {{23, "Edit which field ?"}, {4, "12.Address"}}, 4, 6, "\x1bME4;6;12\r"},
    };
    // Families, switches, finders and fields are shared globals. They are reset before Setup runs,
    // since a family left on would send its own answer as well.
    for (const TFamilyCase& c : cases) {
        ResetFamiliesForTests();
        ResetFinderSettingsForTests();
        ResetAppSwitchesForTests();
        ResetFieldFindersForTests();
        ResetInputFieldsForTests();
        Screen.CursorRow = Screen.CursorCol = 0;
        SetScreenText({});
        // Setup comes after the blank screen and the resets, and before the rows are written and
        // the click is made.
        c.Setup();
        for (const auto& [r, text] : c.Rows)
            SetScreenRow(r, text);
        if (Families.WyndSwitch) {
            // The screen reaches the form's build pass as a new screen.
            Screen.LastBuiltScreenXAttribs(1, 1) = 255;
            // Lets the build pass read the question from the rows just written. Without it a Wynd
            // click would be judged by the screen of an earlier case.
            RunUpdateDisplay(nullptr);
            port->Sent.clear();
        }
        // Goes straight to the cell step, without a panel, a pixel or the selection check; those
        // have tests of their own below.
        DEClickOnCell(c.Row, c.Col);
        EXPECT_EQ(TakeSent(), c.Sent) << c.Name;
    }
}

// With the cursor away from the active field the number must not go out yet. Instead the click
// marks a new cursor position as awaited, while the families after Dorvale still get their turn.
TEST_F(PanelClicksTest, DorvaleWaitsForTheCursorReportWhileTheActiveFieldIsElsewhere)
{
    Families.DorvaleSwitch = true;
    SetScreenRow(7, "   12. Print the list");
    InputFields.BevelCount = 1;
    InputFields.Bevels[1].Row = 3;
    InputFields.Bevels[1].Col = 20;
    InputFields.ActiveFieldNdx = 1;
    // The active field starts in column 20, so column 5 puts the cursor elsewhere.
    Screen.CursorCol = 5;
    Families.Gormelapp = true;  // the next family still runs
    SetScreenRow(23, "Edit which field ?");
    DEClickOnCell(7, 12);
    EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);
    // This answer has no leading full stop, so it comes from the Gormel step; Dorvale would have
    // sent ".12".
    EXPECT_EQ(TakeSent(), "12\r");

    // With the cursor in the active field the number goes out.
    CurrScreenRefresh.NewCursorPos_pending = false;
    // With Gormel off, what is sent now can be Dorvale's alone.
    Families.Gormelapp = false;
    Screen.CursorCol = 20;
    DEClickOnCell(7, 12);
    EXPECT_FALSE(CurrScreenRefresh.NewCursorPos_pending);
    EXPECT_EQ(TakeSent(), ".12\r");
}

// First shows that two later steps would answer the click, then puts a stopping step in front of
// them. Without that first check an empty answer would prove nothing.
TEST_F(PanelClicksTest, StepsThatStopEndTheClick)
{
    // Every later step would send something for this click on row 4, column 6.
    auto laterSteps = [] {
        Families.Gormelapp = true;
        Families.AppTypeCode = 4;
        SetScreenRow(23, "Edit which field ?");
        SetScreenRow(24, "Field number to change ?  _");
        SetScreenRow(4, "12.Address");
    };
    // Stands for the whole test, because the Trequa row holds a mail address that a later step
    // could open.
    LinkCatcher desktop;

    laterSteps();
    DEClickOnCell(4, 6);
    EXPECT_EQ(TakeSent(), "12\r12\r") << "without a stopping step both later steps send";

    // Trequa without an editor region: no later family step, link or field-number step runs.
    Families.Trequaapp = true;
    // Column 15 is inside the address, which starts in column 12, so this click could have opened
    // a link and also sent a number.
    SetScreenRow(4, "12.Address mail@example.com");
    DEClickOnCell(4, 15);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(desktop.urls.empty());
    Families.Trequaapp = false;

    // Dorvale beyond column 80.
    Families.DorvaleSwitch = true;
    DEClickOnCell(4, 90);
    EXPECT_EQ(TakeSent(), "");
    Families.DorvaleSwitch = false;

    // newJovik always ends the click, whether it sent or not.
    Families.Jovikapp = true;
    FinderSettings.newJovik = true;
    SetScreenRow(4, "12.Address");
    DEClickOnCell(4, 6);
    EXPECT_EQ(TakeSent(), "");
    DEClickOnCell(4, 100);
    EXPECT_EQ(TakeSent(), "");
}

TEST_F(PanelClicksTest, AClickOutsideTheRowsOrColumnsSendsNothing)
{
    // Luntar answers a click on any cell that is let through, which makes it a probe for the
    // limits of the screen.
    Families.Luntarapp = true;
    // A wide screen, so that 133 is the first column too far and 132, used below, is the last good
    // one.
    Screen.ScreenCols = 132;
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{
             {0, 5}, {-1, 5}, {25, 5}, {26, 5}, {5, 0}, {5, -4}, {5, 133}, {5, 100000}}) {
        DEClickOnCell(row, col);
        EXPECT_EQ(TakeSent(), "") << row << "," << col;
    }
    // Row 25 counts once it is a shown row.
    FinderSettings.DELastRow = 25;
    DEClickOnCell(25, 132);
    EXPECT_EQ(TakeSent(), "\x1bME25;132;");
    // A setting of 40 does not open rows past 25.
    FinderSettings.DELastRow = 40;
    DEClickOnCell(26, 1);
    EXPECT_EQ(TakeSent(), "");
}

// ---- PatternToLeft --------------------------------------------------------------------------------------

TEST_F(PanelClicksTest, PatternToLeftKeepsTheLastMatchThatReachesTheClick)
{
    // The pattern ends in a blank, so the match "2. " covers three cells and a search for the bare
    // number would not equal it.
    const pf::TPattern number = pf::TPattern::Compile("[0-9][0-9]*\\. ");
    struct TCase
    {
        const char* Name;
        std::string Text;
        int Col;
        std::string Match;
        int Start;
    };
    const std::string box(1, static_cast<char>(FrameVert));
    // In the first text "2." stands in columns 9 and 10 and "Change" begins in column 12. A match
    // counts from its own first column on, so column 9 already belongs to it.
    const std::vector<TCase> cases = {
        {"the item's text", "1. Add  2. Change", 13, "2. ", 9},
        {"on the number itself", "1. Add  2. Change", 9, "2. ", 9},
        {"before any number", "   1. Add", 2, "", 0},
        {"six blanks pass", "1. Add      x", 13, "1. ", 1},
        {"seven blanks do not", "1. Add       x", 14, "", 0},
        {"seven blanks broken by a letter", "1. Add   y   x", 14, "1. ", 1},
        {"a box character between", "1. Add " + box + " x", 10, "", 0},
        {"a tee between", "1. Add " + std::string(1, static_cast<char>(FrameCross)) + " x", 10, "", 0},
        {"no match on the row", "Add Change", 5, "", 0},
    };
    for (const TCase& c : cases) {
        SetScreenText({});
        SetScreenRow(4, c.Text);
        // Neither output starts out empty, so a case that expects nothing also proves that a
        // failed search clears both.
        std::string match = "stale";
        int start = 1;
        PatternToLeft(number, 4, match, start, c.Col);
        EXPECT_EQ(match, c.Match) << c.Name;
        EXPECT_EQ(start, c.Start) << c.Name;
    }

    // An input-field cell between the number and the click.
    SetScreenText({});
    SetScreenRow(4, "1. Name ______");
    std::string match;
    int start = 1;
    // The control: underscores alone do not block the way from column 12 back to the number.
    PatternToLeft(number, 4, match, start, 12);
    EXPECT_EQ(match, "1. ");
    // Marks column 9, the first underscore, as a cell of an input field; it now lies between the
    // number and column 12.
    DEMaps.FieldCells(4, 9) = 1;
    // The start position is passed in as well as handed back, so it is set to column 1 again
    // before each search.
    start = 1;
    PatternToLeft(number, 4, match, start, 12);
    EXPECT_EQ(match, "");
    EXPECT_EQ(start, 0);
    // Left of the field the item still counts.
    start = 1;
    PatternToLeft(number, 4, match, start, 6);
    EXPECT_EQ(match, "1. ");

    // Rows and columns outside the screen find nothing.
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 5}, {26, 5}, {4, 0}, {4, 1000}}) {
        start = 1;
        PatternToLeft(number, row, match, start, col);
        EXPECT_EQ(match, "") << row << "," << col;
        EXPECT_EQ(start, 0);
    }
}

// The same barriers seen from outside: a family step that finds no number through PatternToLeft
// must send nothing, not an empty answer with an Enter.
TEST_F(PanelClicksTest, PatternToLeftGivesNothingToTheFamiliesAcrossAGap)
{
    Families.DorvaleSwitch = true;
    SetScreenRow(7, " 12.        Print");
    DEClickOnCell(7, 15);
    EXPECT_EQ(TakeSent(), "") << "seven blanks";
    SetScreenRow(7, " 12. " + Vert + " Print");
    DEClickOnCell(7, 9);
    EXPECT_EQ(TakeSent(), "") << "a box character";
    SetScreenRow(7, " 12. Print");
    // Column 7 is inside "Print", between the number and the click in column 9.
    DEMaps.FieldCells(7, 7) = 1;
    DEClickOnCell(7, 9);
    EXPECT_EQ(TakeSent(), "") << "an input field";
}

// ---- SelectSM ---------------------------------------------------------------------------------------------

TEST_F(PanelClicksTest, SelectSMWalksTheStripMenuFromTheHighlightedItem)
{
    //         123456789012345678901234567890
    SetScreenRow(2, "  File  Edit  View  Help");
    // Four cells from column 9, the width of "Edit". The walk starts at the item shown in inverse.
    SetXAttribs(2, 9, 4, XAttrInverse);  // Edit is highlighted
    struct TCase
    {
        int Target;
        std::string Sent;
    };
    // The items start in columns 3, 9, 15 and 21. From Edit, Help is two items on and so takes two
    // Right keys; File is one item back and takes one Left.
    const std::vector<TCase> cases = {
        {9, "\r"},                   // the highlighted item
        {10, "\r"},                  // inside it
        {15, Right + "\r"},          // View
        {21, Right + Right + "\r"},  // Help
        {3, Left + "\r"},            // File
    };
    // No host answers here, so the highlight stays on Edit and each case counts from there.
    for (const TCase& c : cases) {
        SelectSM(2, c.Target);
        EXPECT_EQ(TakeSent(), c.Sent) << c.Target;
    }
    // A cell outside the screen sends nothing.
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{0, 5}, {26, 5}, {2, 0}, {2, 133}}) {
        SelectSM(row, col);
        EXPECT_EQ(TakeSent(), "") << row << "," << col;
    }
}

// ---- links --------------------------------------------------------------------------------------------

TEST_F(PanelClicksTest, AddressesOpenInTheDesktopsMailProgramOrBrowser)
{
    LinkCatcher desktop;
    struct TCase
    {
        const char* Name;
        std::string Text;
        // The clicked column, counted from 1. In the first text the address fills columns 10 to
        // 29, so 9 and 33 are just outside and further off.
        int Col;
        std::string Url;  // "" when nothing is opened
    };
    const std::vector<TCase> cases = {
        {"an e-mail address", "Contact: john.doe@example.com today", 15, "mailto:john.doe@example.com"},
        {"its first letter", "Contact: john.doe@example.com today", 10, "mailto:john.doe@example.com"},
        {"capital letters in an address", "Contact: John.Doe@Example.COM", 20, "mailto:John.Doe@Example.COM"},
        {"a web address", "See www.example.com/help#top now", 10, "http://www.example.com/help#top"},
        {"a web address with a path", "See www.example.com/a/b.html", 25, "http://www.example.com/a/b.html"},
        {"the web address in capitals", "See WWW.EXAMPLE.COM now", 10, ""},
        {"the blank before an address", "Contact: john.doe@example.com today", 9, ""},
        {"a word after the address", "Contact: john.doe@example.com today", 33, ""},
        {"an address beyond column 80", std::string(81, ' ') + "a@b.com", 84, ""},
        // Only what the pattern takes reaches the desktop: no query of the screen's own.
        {"a query after the address", "x@y.com?subject=hi&cc=z@w.org", 3, "mailto:x@y.com"},
        {"a command after a web address", "www.a.com;rm -rf", 3, "http://www.a.com"},
    };
    // Each address is opened up to where its pattern ends. What the screen adds after it, such as
    // "?subject=" or ";rm -rf", must not reach the desktop.
    for (const TCase& c : cases) {
        // 132 columns make room for the address in column 82. It is therefore the limit of 80
        // columns that stops that click and not the edge of the screen.
        SetScreenText({}, 132);
        SetScreenRow(9, c.Text);
        desktop.urls.clear();
        DEClickOnCell(9, c.Col);
        if (c.Url.empty()) {
            // The message is built only when the check fails, and then the list has an entry, so
            // reading the first one is in order.
            EXPECT_TRUE(desktop.urls.empty()) << c.Name << ": " << desktop.urls[0].toString().toStdString();
        } else {
            // Fatal, because the next line reads the first entry.
            ASSERT_EQ(desktop.urls.size(), 1u) << c.Name;
            // Compared in encoded form, so the text is that of the link itself and not a
            // prettified display of it.
            EXPECT_EQ(desktop.urls[0].toString(QUrl::FullyEncoded).toStdString(), c.Url) << c.Name;
        }
        EXPECT_EQ(TakeSent(), "") << c.Name;
    }
}

TEST_F(PanelClicksTest, EachLinkKindHasItsOwnSwitchAndAnOpenedLinkEndsTheClick)
{
    LinkCatcher desktop;
    // The mail address fills columns 1 to 16 and the web address starts in column 19, so columns 3
    // and 22 hit one each.
    SetScreenRow(9, "mail@example.com  www.example.com  5.Item");
    TrigSettings.AutoLinkToEmail = false;
    DEClickOnCell(9, 3);
    EXPECT_TRUE(desktop.urls.empty());
    DEClickOnCell(9, 22);
    ASSERT_EQ(desktop.urls.size(), 1u);
    EXPECT_EQ(desktop.urls[0].scheme(), QStringLiteral("http"));

    TrigSettings.AutoLinkToEmail = true;
    TrigSettings.AutoLinkToWWW = false;
    desktop.urls.clear();
    DEClickOnCell(9, 22);
    EXPECT_TRUE(desktop.urls.empty());
    DEClickOnCell(9, 3);
    ASSERT_EQ(desktop.urls.size(), 1u);
    EXPECT_EQ(desktop.urls[0].scheme(), QStringLiteral("mailto"));

    // A click that opens a link is not also read as a field number; one beside it is.
    Families.AppTypeCode = 4;
    SetScreenRow(24, "Field number to change ?  _");
    // Here "1." stands directly before the address and "2." after it. Column 8 is in the address
    // and column 24 in "Item", so the two clicks separate the link from the field number.
    SetScreenRow(9, "1.mail@example.com 2.Item");
    desktop.urls.clear();
    DEClickOnCell(9, 8);
    EXPECT_EQ(desktop.urls.size(), 1u);
    EXPECT_EQ(TakeSent(), "");
    DEClickOnCell(9, 24);
    EXPECT_EQ(TakeSent(), "2\r");
    // Outside the first 80 columns the link step ends the click.
    DEClickOnCell(9, 81);
    EXPECT_EQ(TakeSent(), "");
}

// ---- the click handler, the double click and the selection ------------------------------------------------

TEST_F(PanelClicksTest, AClickWhileASelectionIsShownBelongsToTheSelection)
{
    Families.Luntarapp = true;
    QWidget panel;
    panel.setProperty("Tag", 1);
    // The handler takes the place from the last press, so the test sets it by hand, and the plain
    // widget needs no more than its Tag to pass for the screen panel.
    DEForm.DEMouseDownPoint = Panel1Point(5, 12);
    // Set directly, without a drag; the handler must leave such a click alone and log why.
    DESelection.somethingIsSelected = 1;
    DEPanelClick(&panel);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(Logged("ignoreClick->selection"));

    // Without the copy-and-paste switch there is no selection to belong to.
    DESettings.allowDEpanelCopyPaste = false;
    // The selection flag is still 1, so the switch alone makes the difference: the same click now
    // reports (5, 12).
    DEPanelClick(&panel);
    EXPECT_EQ(TakeSent(), "\x1bME5;12;");
}

// The double click's own routine is called directly, so the Enter stands alone, without the click
// that comes before it when the events are real.
TEST_F(PanelClicksTest, ADoubleClickSendsEnterAndDropsTheSelection)
{
    Families.WyndSwitch = true;  // the selection's cheap clear: only the screen panel is painted again
    DESelection.somethingIsSelected = 1;
    dePanelDblClick();
    EXPECT_EQ(TakeSent(), "\r");
    EXPECT_TRUE(Logged("dePanelDblClick"));
    EXPECT_FALSE(DESelectionPresent());
    EXPECT_TRUE(Logged("ClearDEformSelection"));
    // Without the copy-and-paste switch a selection (set here by hand) is not the double click's business.
    DESettings.allowDEpanelCopyPaste = false;
    DESelection.somethingIsSelected = 1;
    dePanelDblClick();
    EXPECT_EQ(TakeSent(), "\r");
    EXPECT_TRUE(DESelectionPresent());
}

// A click on a "n) " label of a Wynd screen answers the host's question which field to change, and only
// that: the form's build pass reads the question from each new screen.
TEST_F(PanelClicksTest, AWyndFieldNumberIsClickedOnlyWhileTheHostAsksForIt)
{
    // Set before the form is made, so that its build passes already run for this family.
    Families.WyndSwitch = true;
    MakeForm();
    TmyPanel* panel = DEForm.DEPanels[1];
    ASSERT_NE(panel, nullptr);
    // Changes the question on row 24, lets the form build the screen and drops the bytes of that
    // pass; row 7 stays the same throughout.
    auto hostScreen = [this](const std::string& row24) {
        SetScreenText({});
        SetScreenRow(7, "1) Name    ABC");
        SetScreenRow(24, row24);
        form->UpdateDisplay();
        port->Sent.clear();
    };
    hostScreen("F3=Exit");
    QTest::mouseClick(panel, Qt::LeftButton, {}, Panel1Point(7, 8));
    EXPECT_EQ(TakeSent(), "");
    hostScreen(WyndChangePrompt);
    QTest::mouseClick(panel, Qt::LeftButton, {}, Panel1Point(7, 8));
    EXPECT_EQ(TakeSent(), "1\r");
    // The third screen shows that the question is forgotten once it is gone, and that the earlier
    // answer does not leave the labels open to clicks.
    hostScreen("F3=Exit");
    QTest::mouseClick(panel, Qt::LeftButton, {}, Panel1Point(7, 8));
    EXPECT_EQ(TakeSent(), "");
}

// Goes the whole way from Qt's mouse events through the form's handlers to the port, with the
// mouse report naming the cell that was hit.
TEST_F(PanelClicksTest, RealClicksOnTheScreenPanelReachTheHost)
{
    Families.Luntarapp = true;
    MakeForm();
    TmyPanel* panel = DEForm.DEPanels[1];
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton, {}, Panel1Point(5, 12));
    EXPECT_EQ(TakeSent(), "\x1bME5;12;");
    EXPECT_EQ(DEForm.DEMouseDownPoint, Panel1Point(5, 12));
    // The press reached the selection's half of the handler: a drag started there and the release
    // ended it.
    EXPECT_EQ(DESelection.DragStartRow, 5);
    EXPECT_EQ(DESelection.DragStartCol, 12);
    EXPECT_FALSE(DESelection.DEdragLeftPending);

    // Two clicks are two clicks.
    QTest::mouseClick(panel, Qt::LeftButton, {}, Panel1Point(3, 1));
    QTest::mouseClick(panel, Qt::LeftButton, {}, Panel1Point(4, 2));
    EXPECT_EQ(TakeSent(), "\x1bME3;1;\x1bME4;2;");

    // A drag is no click; nor is a press taken off the panel or a right click.
    QTest::mousePress(panel, Qt::LeftButton, {}, Panel1Point(5, 12));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, Panel1Point(5, 20));
    QTest::mousePress(panel, Qt::LeftButton, {}, Panel1Point(5, 12));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(-5, -5));
    QTest::mouseClick(panel, Qt::RightButton, {}, Panel1Point(6, 6));
    EXPECT_EQ(TakeSent(), "");
    // The right click sent nothing and yet moved the stored point, so that point tells where the
    // last press was and not that a click took place.
    EXPECT_EQ(DEForm.DEMouseDownPoint, Panel1Point(6, 6)) << "every press is kept";

    // Without the Kelmar family a double click is the one click that started it.
    DoubleClick(panel, Panel1Point(7, 7));
    EXPECT_EQ(TakeSent(), "\x1bME7;7;");
}

TEST_F(PanelClicksTest, TheKelmarFamilysDoubleClickIsAClickAndThenEnter)
{
    Families.KelmarSwitch = true;
    Families.Luntarapp = true;
    MakeForm();
    // The first press and release send the mouse report, the double click adds the Enter, and the
    // last release adds nothing.
    DoubleClick(DEForm.DEPanels[1], Panel1Point(7, 7));
    EXPECT_EQ(TakeSent(), "\x1bME7;7;\r");
    EXPECT_TRUE(Logged("dePanelDblClick"));
    // Where the second press comes before the double click, its release is still no click.
    QTest::mouseClick(DEForm.DEPanels[1], Qt::LeftButton, {}, Panel1Point(8, 8));
    // An extra press before the double click event. The answer must be the same as above: one
    // report and one Enter.
    QTest::mousePress(DEForm.DEPanels[1], Qt::LeftButton, {}, Panel1Point(8, 8));
    QTest::mouseDClick(DEForm.DEPanels[1], Qt::LeftButton, {}, Panel1Point(8, 8));
    QTest::mouseRelease(DEForm.DEPanels[1], Qt::LeftButton, {}, Panel1Point(8, 8));
    EXPECT_EQ(TakeSent(), "\x1bME8;8;\r");
    // The double click is bound on the screen panel only.
    DEMaps.DEPinfo[2].SWndx = 1;
    DrawnBoxes.SW[1].TLrow = 1;
    DrawnBoxes.SW[1].TLcol = 1;
    DoubleClick(DEForm.DEPanels[2], QPoint(4, 10));
    EXPECT_EQ(TakeSent(), "\x1bME1;1;");
}

// Joins the parts tested above: a real click on a box panel, the cell counted from the box's
// corner, and the field number read from the host's screen.
TEST_F(PanelClicksTest, AClickOnABoxPanelReadsTheBoxsCells)
{
    Families.Gormelapp = true;
    MakeForm();
    SetScreenRow(23, "Edit which field ?");
    // The frame stands in column 11, "3." starts in column 12 and "4." in column 21, so column 25
    // is inside "Notes".
    SetScreenRow(8, "          " + Vert + "3.Terms  4.Notes" + Vert);
    DrawnBoxes.SW[1].InUse = true;
    DrawnBoxes.SW[1].TLrow = 7;
    DrawnBoxes.SW[1].TLcol = 10;
    // Panel 2 is tied to box 1, which is how the click finds the corner (7, 10) to count from.
    DEMaps.DEPinfo[2].SWndx = 1;
    DEMaps.DEPinfo[2].InUse = true;
    TmyPanel* box = DEForm.DEPanels[2];
    ASSERT_NE(box, nullptr);
    // The panel's place on the form does not match its box's cells; for this family the place
    // plays no part in the count.
    box->setGeometry(100, 150, 200, 100);
    box->show();
    // Row 8 is the box's second row; column 25 its sixteenth cell.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(15 * 9 + 4, 1 * 20 + 10));
    EXPECT_EQ(TakeSent(), "4\r");
}

}  // namespace

#include "panel_clicks_test.moc"
