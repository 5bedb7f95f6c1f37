// The mouse selection on the painted host screen and the clipboard: drags with real mouse events on the
// form's display panels, the cells they mark and draw, what copy puts on the clipboard and what paste
// sends to the host.
#include "dataentry/build/de_selection.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_paint.h"
#include "platform/app/application.h"
#include "screen/drawn_boxes.h"
#include "screen/finder_settings.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "support/dialog_recorder.h"
#include "support/screen_fixture.h"
#include "screen/lookup_form_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <string>

namespace {

using namespace lookup_test;

class DESelectionTest : public LookupFormFixture
{
protected:
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        ResetDEPaintForTests();
        ResetDESelectionForTests();
        SetScreenText({});
        for (int r = 1; r <= 25; ++r) {
            // Every cell tells its place: row letter, then the column's last digit.
            std::string text;
            for (int c = 1; c <= 80; ++c)
                text += c % 10 == 1 ? static_cast<char>('A' + r - 1) : static_cast<char>('0' + c % 10);
            SetScreenRow(r, text);
        }
        ShowForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        PanelCellLayout();
        DEForm.DEPanels[1]->setGeometry(10, 28, 748, 520);
        DEForm.DEPanels[1]->show();
        DEMaps.RC2SW.Fill(1);
        form->UpdateDisplay2();
        TakeSent();
    }
    void TearDown() override
    {
        ResetDESelectionForTests();
        ResetDEPaintForTests();
        LookupFormFixture::TearDown();
    }
    // The middle of cell (row, col) on the screen panel. Up to one cell left of column 1 still counts as
    // column 1 (the division truncates toward zero), so -1 stands for left of the screen; 81 is right.
    static QPoint At(int row, int col, int firstRow = 1)
    {
        return QPoint(14 + (col - 1) * 9 + 4, 4 + (row - firstRow) * 20 + 10);
    }
    TmyPanel* Panel(int n = 1) const { return DEForm.DEPanels[n]; }
    void Drag(Qt::MouseButton button, const QPoint& from, const QPoint& to, TmyPanel* panel = nullptr)
    {
        if (!panel) panel = Panel();
        QTest::mousePress(panel, button, {}, from);
        QTest::mouseMove(panel, to);
        QTest::mouseRelease(panel, button, {}, to);
    }
    static std::string Selected(bool trim = false)
    {
        std::string text, error;
        EXPECT_TRUE(DESelectedText(trim, text, error)) << error;
        return text;
    }
    static std::string Sel()
    {
        const TDESelectionState& s = DESelection;
        return std::to_string(s.SelStartRow) + "," + std::to_string(s.SelStartCol) + "-" +
               std::to_string(s.SelEndRow) + "," + std::to_string(s.SelEndCol);
    }
    // Screen row text, columns from..to.
    static std::string Cells(int row, int from, int to)
    {
        std::string s;
        for (int c = from; c <= to; ++c)
            s += static_cast<char>(Screen.CurrScreenChars(row, c));
        return s;
    }
    QColor CellCorner(int row, int col) const
    {
        const QRect r = DECellRect(1, row, col);
        return Panel()->Canvas().pixelColor(r.left() + 1, r.top() + 1);
    }
    static int HilitedCount()
    {
        int n = 0;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                n += DEPaint.CellSelection(r, c).Hilited ? 1 : 0;
        return n;
    }
};

TEST_F(DESelectionTest, DragsMarkStreamsAndBlocksWhicheverWayTheyGo)
{
    struct TCase
    {
        const char* Name;
        Qt::MouseButton Button;
        int FromRow, FromCol, ToRow, ToCol;
        int Kind;
        const char* Selection;
        int Hilited;
    };
    const TCase cases[] = {
        {"left down", Qt::LeftButton, 3, 70, 5, 10, 1, "3,70-5,10", 11 + 80 + 10},
        {"left up", Qt::LeftButton, 5, 10, 3, 70, 1, "3,70-5,10", 11 + 80 + 10},
        {"right down", Qt::RightButton, 3, 70, 5, 10, 2, "3,10-5,70", 3 * 61},
        {"right up", Qt::RightButton, 5, 10, 3, 70, 2, "3,10-5,70", 3 * 61},
        {"one row backwards", Qt::LeftButton, 7, 30, 7, 20, 1, "7,20-7,30", 11},
        // Outside the screen the ends are cut to it.
        {"left from the left margin", Qt::LeftButton, 4, -1, 4, 5, 1, "4,1-4,5", 5},
        {"left into the right margin", Qt::LeftButton, 4, 78, 5, 81, 1, "4,78-5,80", 3 + 80},
        {"left from beyond the last column", Qt::LeftButton, 4, 81, 6, 2, 1, "5,1-6,2", 82},
        {"left back into the left margin", Qt::LeftButton, 4, 5, 6, -1, 1, "4,5-5,80", 76 + 80},
        {"right over both margins", Qt::RightButton, 2, -1, 3, 81, 2, "2,1-3,80", 160},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A left press drops the selection before the new drag; a right one keeps it until it is replaced.
        Drag(c.Button, At(c.FromRow, c.FromCol), At(c.ToRow, c.ToCol));
        EXPECT_EQ(DESelection.somethingIsSelected, c.Kind);
        EXPECT_EQ(Sel(), c.Selection);
        EXPECT_EQ(HilitedCount(), c.Hilited);
        EXPECT_FALSE(DESelection.DEdragLeftPending || DESelection.DEdragRightPending) << "the release ends the drag";
    }
}

TEST_F(DESelectionTest, CopyJoinsTheRowsWithLineBreaksAndTrimsOnlyTrailingBlanks)
{
    Drag(Qt::LeftButton, At(3, 70), At(5, 10));
    EXPECT_EQ(Selected(), Cells(3, 70, 80) + "\r\n" + Cells(4, 1, 80) + "\r\n" + Cells(5, 1, 10));
    DEcopySelectedDEformToClipboard(false);
    EXPECT_EQ(pf::Application().ClipboardText().toStdString(), Selected());

    Drag(Qt::RightButton, At(3, 70), At(5, 10));
    EXPECT_EQ(Selected(), Cells(3, 10, 70) + "\r\n" + Cells(4, 10, 70) + "\r\n" + Cells(5, 10, 70));

    // Trim: each piece loses its trailing blanks, never its leading ones.
    SetScreenRow(3, "  left   ");
    SetScreenRow(4, "");
    SetScreenRow(5, "    x");
    Drag(Qt::RightButton, At(3, 1), At(5, 20));
    EXPECT_EQ(Selected(true), "  left\r\n\r\n    x");
    EXPECT_EQ(Selected(false), "  left" + std::string(14, ' ') + "\r\n" + std::string(20, ' ') + "\r\n    x" +
                                   std::string(15, ' '));
    DEcopySelectedDEformToClipboard(true);
    EXPECT_EQ(pf::Application().ClipboardText().toStdString(), "  left\r\n\r\n    x");
}

TEST_F(DESelectionTest, CopyTakesTheHostsCharactersNotTheFieldControls)
{
    SetScreenRow(6, "Name: ACME LTD          ");
    QLineEdit* edit = form->PoolEdit(1);
    ASSERT_NE(edit, nullptr);
    edit->setText("typed by the user");
    Drag(Qt::LeftButton, At(6, 7), At(6, 14));
    EXPECT_EQ(Selected(), "ACME LTD");
    // A cell the host never wrote copies as a blank, and a box line as its own character.
    Screen.CurrScreenChars(6, 9) = 0;
    Screen.CurrScreenChars(6, 10) = FrameVert;
    DEcopySelectedDEformToClipboard(false);
    EXPECT_EQ(pf::Application().ClipboardText(), QString::fromUtf8("AC \u2502 LTD"));
}

TEST_F(DESelectionTest, ADragThatEnclosesNoCharacterOrMovesTooLittleKeepsTheOldSelection)
{
    Drag(Qt::LeftButton, At(3, 70), At(5, 10));
    const std::string before = Sel();
    struct TCase
    {
        const char* Name;
        QPoint From, To;
    };
    const TCase cases[] = {
        {"from left of row 5 to right of row 4", At(5, -1), At(4, 81)},
        {"from right of row 4 to left of row 5", At(4, 81), At(5, -1)},
        {"both left of column 1", At(8, -1), At(8, -1) + QPoint(0, 8)},
        {"both right of the last column", At(8, 81), At(8, 81) + QPoint(0, 8)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A right press keeps the selection, so what the drag does alone shows.
        Drag(Qt::RightButton, c.From, c.To);
        EXPECT_EQ(DESelection.somethingIsSelected, 1);
        EXPECT_EQ(Sel(), before);
    }
    // Four pixels are no drag; five are.
    Drag(Qt::RightButton, At(10, 10), At(10, 10) + QPoint(2, 2));
    EXPECT_EQ(Sel(), before);
    Drag(Qt::RightButton, At(10, 10), At(10, 10) + QPoint(9, 0));
    EXPECT_EQ(Sel(), "10,10-10,11");
}

TEST_F(DESelectionTest, MarkedCellsShowTheFieldHighlightAndALeftPressRestoresThem)
{
    const QColor plain = CellCorner(4, 20);
    Drag(Qt::LeftButton, At(4, 20), At(4, 25));
    EXPECT_EQ(CellCorner(4, 20), TColorToQColor(DEAppearance.EditFieldHilite));
    EXPECT_EQ(CellCorner(4, 25), TColorToQColor(DEAppearance.EditFieldHilite));
    EXPECT_EQ(CellCorner(4, 26), plain);
    // A shorter drag gives back the cells it no longer covers.
    QTest::mousePress(Panel(), Qt::RightButton, {}, At(4, 20));
    QTest::mouseMove(Panel(), At(4, 22));
    QTest::mouseRelease(Panel(), Qt::RightButton, {}, At(4, 22));
    EXPECT_EQ(CellCorner(4, 22), TColorToQColor(DEAppearance.EditFieldHilite));
    EXPECT_EQ(CellCorner(4, 23), plain);
    // A click with the left button drops the selection and repaints the screen; the click then reaches
    // the host as a click.
    QTest::mouseClick(Panel(), Qt::LeftButton, {}, At(9, 9));
    EXPECT_FALSE(DESelectionPresent());
    EXPECT_EQ(HilitedCount(), 0);
    EXPECT_EQ(CellCorner(4, 20), plain);
    EXPECT_EQ(DESelection.ShownStartRow, -1);
    EXPECT_TRUE(Logged("ClearDEformSelection"));
}

TEST_F(DESelectionTest, WithRowOneInTheTitleBarTheFirstPaintedRowIsRowTwo)
{
    FinderSettings.PutDERow1inTitleBar = true;
    form->UpdateDisplay2();
    Drag(Qt::LeftButton, At(2, 5, 2), At(2, 8, 2));
    EXPECT_EQ(Sel(), "2,5-2,8");
    // The highlight of row 2 is drawn on the panel's first painted row.
    const QRect r = DECellRect(1, 2, 5);
    EXPECT_EQ(r.top(), 4);
    EXPECT_EQ(CellCorner(2, 5), TColorToQColor(DEAppearance.EditFieldHilite));
}

TEST_F(DESelectionTest, ASelectionAcrossABoxPanelCopiesTheScreensCharacters)
{
    // A box over rows 5..8, columns 20..40, on its own panel.
    DrawnBoxes.SW[1].InUse = true;
    DrawnBoxes.SW[1].TLrow = 5;
    DrawnBoxes.SW[1].TLcol = 20;
    DEMaps.DEPinfo[2].SWndx = 1;
    DEMaps.DEPinfo[2].InUse = true;
    for (int r = 5; r <= 8; ++r)
        for (int c = 20; c <= 40; ++c)
            DEMaps.RC2SW(r, c) = 2;
    Panel(2)->setGeometry(14 + 19 * 9 + 10, 4 + 4 * 20 + 28, 21 * 9 + 3, 4 * 20 + 2);
    Panel(2)->show();
    // From inside the box (row 6, column 25) to below it on the screen panel's rows: the box panel's
    // points count from the box's own top left cell.
    QTest::mousePress(Panel(2), Qt::LeftButton, {}, QPoint(5 * 9 + 4, 1 * 20 + 10));
    QTest::mouseMove(Panel(2), QPoint(5 * 9 + 4, 4 * 20 + 10));
    QTest::mouseRelease(Panel(2), Qt::LeftButton, {}, QPoint(5 * 9 + 4, 4 * 20 + 10));
    EXPECT_EQ(Sel(), "6,25-9,25");
    EXPECT_EQ(Selected(), Cells(6, 25, 80) + "\r\n" + Cells(7, 1, 80) + "\r\n" + Cells(8, 1, 80) + "\r\n" +
                              Cells(9, 1, 25));
    // The block from the screen panel into the box.
    Drag(Qt::RightButton, At(3, 30), At(7, 35));
    EXPECT_EQ(Selected(), Cells(3, 30, 35) + "\r\n" + Cells(4, 30, 35) + "\r\n" + Cells(5, 30, 35) + "\r\n" +
                              Cells(6, 30, 35) + "\r\n" + Cells(7, 30, 35));
}

TEST_F(DESelectionTest, CopyWithoutAValidSelectionShowsTheCopyError)
{
    DialogRecorder boxes;
    const std::string clip = "kept";
    pf::Application().SetClipboardText(QString::fromStdString(clip));
    struct TCase
    {
        bool Stream;
        int StartRow, StartCol, EndRow, EndCol;
        const char* Message;
    };
    const TCase cases[] = {
        {true, 0, 0, 0, 0, "1Copy-Error - [0,0]to[0,0]"},        {true, 3, 5, 26, 5, "1Copy-Error - [3,5]to[26,5]"},
        {true, 5, 5, 4, 5, "1Copy-Error - [5,5]to[4,5]"},        {false, 3, 0, 4, 5, "1Copy-Error - [3,0]to[4,5]"},
        {false, 3, 81, 4, 5, "1Copy-Error - [3,81]to[4,5]"},     {false, 3, 5, 4, 81, "1Copy-Error - [3,5]to[4,81]"},
        {false, 3, 9, 4, 5, "2Copy-Error - [3,9]to[4,5]"},
    };
    for (const TCase& c : cases) {
        DESelection.somethingIsSelected = c.Stream ? 1 : 2;
        DESelection.SelectionIsStream = c.Stream;
        DESelection.SelStartRow = c.StartRow;
        DESelection.SelStartCol = c.StartCol;
        DESelection.SelEndRow = c.EndRow;
        DESelection.SelEndCol = c.EndCol;
        DEcopySelectedDEformToClipboard(false);
        EXPECT_EQ(boxes.Last().text.toStdString(), c.Message);
    }
    EXPECT_EQ(boxes.Count(), 7);
    EXPECT_EQ(pf::Application().ClipboardText().toStdString(), clip);
}

TEST_F(DESelectionTest, WithoutCopyAndPasteADragSelectsNothing)
{
    form.reset();
    ResetDEFormForTests();
    WriteConfig("[Application]\nallowDEpanelCopyPaste=False\n");
    ShowForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    PanelCellLayout();
    Panel()->setGeometry(10, 28, 748, 520);
    ASSERT_FALSE(DESettings.allowDEpanelCopyPaste);
    Drag(Qt::LeftButton, At(3, 70), At(5, 10));
    EXPECT_FALSE(DESelectionPresent());
    EXPECT_FALSE(DESelection.DEdragLeftPending);
    EXPECT_EQ(DEForm.DEMouseDownPoint, At(3, 70)) << "the press is still kept for the click";
    DialogRecorder boxes;
    DEcopySelectedDEformToClipboard(false);
    EXPECT_EQ(boxes.Last().text.toStdString(), "1Copy-Error - [0,0]to[0,0]");
}

TEST_F(DESelectionTest, PasteSendsTheClipboardTextAsTyped)
{
    pf::Application().SetClipboardText(QStringLiteral("abc\r\n"));
    DEpasteClipboardToTerminal();
    EXPECT_EQ(TakeSent(), "abc\r\n");
    pf::Application().SetClipboardText(QString());
    DEpasteClipboardToTerminal();
    EXPECT_EQ(TakeSent(), "");
}

}  // namespace
