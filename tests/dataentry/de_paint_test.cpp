/*
 * Fills the global screen arrays and settings, has the form paint them, and reads the result back
 * as pixels from the panels' canvases. Most checks go through UpdateDisplay2, while the caret and
 * single-field tests also call their own paint routines directly. Rows and columns count from 1,
 * and DECellRect turns them into pixels relative to the panel that shows the cell. The paint code
 * reads shared globals, so the fixture resets them around each test and a test must set its
 * switches before it paints. Calls into routines that are not built yet are seen through an
 * observer that collects their names.
 */
#include "dataentry/build/de_paint.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "hostcmd/mq_host_buttons.h"
#include "hostcmd/mq_popups.h"
#include "hostcmd/packet_handlers.h"
#include "screen/drawn_boxes.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/controls/grad_btn.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/input_fields.h"
#include "services/records/packet_table.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "screen/lookup_panel.h"
#include "support/fake_clock.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace {

// Colours no two classes share, so a pixel tells which class painted it.
TColor BackOf(int k)
{
    return 0x304000 + static_cast<TColor>(k);  // B 0x30, G 0x40, R k
}
TColor TextOf(int k)
{
    // The class number goes into the blue byte here, so class 4 gives 0x04A0B0. Green is 0xA0
    // against 0x40 in BackOf, so a text colour can't be mistaken for a background.
    return 0x00A0B0 + (static_cast<TColor>(k) << 16);
}

// The dark and light lines of etched and sunken frames. Their green parts, 0x80 and 0xFF, keep
// them apart from the class colours on both sides.
const QColor Shadow(0x80, 0x80, 0x80);
const QColor Highlight(0xFF, 0xFF, 0xFF);

class DEPaintTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetDEFormForTests();
        ResetDEPaintForTests();
        ResetmqPopupsForTests();
        ResetInitSettingsForTests();
        StartValues.DrawBoxChars = true;  // as the start-up leaves it
        // A cell is 9 pixels wide and 20 high. The pixel positions worked out in the tests rest on
        // these two numbers.
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        SetScreenText({});
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        auto& a = DEAppearance;
        for (int k = 0; k < ColourClassCount; ++k) {
            a.AttribColors[k] = BackOf(k);
            a.AttribTextColors[k] = TextOf(k);
            a.AttribFonts[k].Color = static_cast<int>(TextOf(k));
        }
        a.DEColorByAttributes = true;
        // RC2SW names the panel that shows each screen cell. Filling it with 1 puts the whole
        // screen on the main panel until a test moves some cells to another.
        DEMaps.RC2SW.Fill(1);
        // Panels 1 and 2 big enough for any cell the tests paint.
        DEForm.DEPanels[1]->setGeometry(10, 28, 748, 488);
        DEForm.DEPanel1Left = 10;
        DEForm.DEPanel1Top = 28;
        SetScreenText({});
        // The last-built characters start equal to the blank screen, so only what a test writes
        // later differs from them.
        Screen.LastBuiltScreenChars = Screen.CurrScreenChars;
        selvane::SetNotYetBuiltObserver([this](const char* r) { reached.push_back(r); });
    }
    void TearDown() override
    {
        // The observer's lambda captures this fixture, so it has to be removed before the fixture
        // and its vector go away.
        selvane::SetNotYetBuiltObserver({});
        // Left to the unique_ptr, the form would be destroyed only after TearDown had ended, when
        // the base fixture had already cleaned up.
        form.reset();
        StartValues.DrawBoxChars = false;
        ResetDEPaintForTests();
        ResetDEFormForTests();
        ShellFixture::TearDown();
    }
    // Returned by reference, so a test can also write marker pixels straight into the panel's
    // image.
    QImage& Canvas(int p) { return DEForm.DEPanels[p]->Canvas(); }
    QColor Pixel(int p, int x, int y) { return Canvas(p).pixelColor(x, y); }
    // The pixel one in from the cell's top left corner: glyphs never reach it.
    QColor CellCorner(int p, int row, int col)
    {
        const QRect r = DECellRect(p, row, col);
        return Pixel(p, r.left() + 1, r.top() + 1);
    }
    // Pixels of the cell rectangle that differ from the given background: the glyph's ink.
    int Ink(int p, int row, int col, const QColor& back)
    {
        // Clipping to the canvas matters because a pixel read outside the image gives an invalid
        // colour, which would be counted as ink. QRect's bottom and right are inclusive, hence the
        // <= in the loops.
        const QRect r = DECellRect(p, row, col).intersected(Canvas(p).rect());
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (Canvas(p).pixelColor(x, y) != back) ++n;
        return n;
    }
    bool Reached(const std::string& routine) const
    {
        for (const std::string& r : reached)
            if (r == routine) return true;
        return false;
    }
    std::unique_ptr<TDataEntryForm> form;
    std::vector<std::string> reached;
};

TEST_F(DEPaintTest, AttributeModePaintsEachCellInItsClassAndRecordsItsColours)
{
    // The class is a sum over the attribute bits: 1 adds 8, 2 adds 2, 4 adds 4, 16 adds 1 and 8
    // adds nothing. So 1 | 4 gives 12, 2 | 16 gives 3, and 31 gives 15.
    struct TCase
    {
        unsigned char XAttr;
        int Class;
    };
    // Plain text is class 0, blink alone class 8; hidden text counts for no class.
    const TCase cases[] = {{0, 0},      {1, 8},      {4, 4}, {2, 2},  {16, 1},
                           {1 | 4, 12}, {2 | 16, 3}, {8, 0}, {31, 15}};
    int col = 2;
    // The cases sit in every other column from 2 on. The checking loop must walk the table in the
    // same order to find each one again.
    for (const TCase& c : cases) {
        SetXAttribs(3, col, 1, c.XAttr);
        col += 2;
    }
    form->UpdateDisplay2();
    col = 2;
    for (const TCase& c : cases) {
        EXPECT_EQ(CellCorner(1, 3, col), TColorToQColor(BackOf(c.Class))) << int(c.XAttr);
        EXPECT_EQ(DEPaint.CellSelection(3, col).BackColor, BackOf(c.Class)) << int(c.XAttr);
        EXPECT_EQ(DEPaint.CellSelection(3, col).TextColor, TextOf(c.Class)) << int(c.XAttr);
        col += 2;
    }
    // The panel shows the form colour around the cells.
    EXPECT_EQ(DEForm.DEPanels[1]->Color(), DEAppearance.DEFormColor);
}

TEST_F(DEPaintTest, ColourModeUsesTheColourByteWithoutItsTopBit)
{
    DEAppearance.DEColorByAttributes = false;
    // 0x9F without its top bit is 0x1F, so columns 5 and 6 must end up in the same colour. In
    // column 7 the byte picks class 5, where the extended attribute would have picked class 4.
    SetAttribs(4, 5, 1, 0x9F);
    SetAttribs(4, 6, 1, 0x1F);
    SetAttribs(4, 7, 1, 0x05);
    SetXAttribs(4, 7, 1, 4);  // the attributes do not count here
    form->UpdateDisplay2();
    EXPECT_EQ(CellCorner(1, 4, 5), TColorToQColor(BackOf(0x1F)));
    EXPECT_EQ(CellCorner(1, 4, 6), TColorToQColor(BackOf(0x1F)));
    EXPECT_EQ(CellCorner(1, 4, 7), TColorToQColor(BackOf(0x05)));
}

TEST_F(DEPaintTest, CharacterRulesBlankWhatMustNotShow)
{
    struct TCase
    {
        const char* Name;
        unsigned char Ch;
        bool InputCell, Hidden, HideUnderscores, RawTerminal, LineDrawing, Bracket;
        bool Ink;  // a glyph is painted
    };
    // Each blanking rule is paired with a row where it doesn't apply: hidden text shows in the raw
    // terminal, underscores show when not suppressed, and code 254 shows without line drawing. Of
    // the bracket string "[-]" only the outer two characters are blanked.
    const TCase cases[] = {
        {"plain letter", 'A', false, false, false, false, true, false, true},
        {"input cell", 'A', true, false, false, false, true, false, false},
        {"hidden", 'A', false, true, false, false, true, false, false},
        {"hidden in the raw terminal", 'A', false, true, false, true, true, false, true},
        {"underscore hidden", '_', false, false, true, false, true, false, false},
        {"underscore shown", '_', false, false, false, false, true, false, true},
        {"block 254", 254, false, false, false, false, true, false, false},
        {"block 254 without line drawing", 254, false, false, false, false, false, false, true},
        {"bracket opens", '[', false, false, false, false, true, true, false},
        {"bracket middle", '-', false, false, false, false, true, true, true},
        {"bracket closes", ']', false, false, false, false, true, true, false},
    };
    for (const TCase& c : cases) {
        // All cases share cell (6, 10), so the screen and the field map are cleared each round. A
        // mark left by the input cell case would blank the rows after it.
        SetScreenText({});
        DEMaps.FieldCells.Fill(0);
        Screen.CurrScreenChars(6, 10) = c.Ch;
        DEMaps.FieldCells(6, 10) = c.InputCell;
        SetXAttribs(6, 10, 1, c.Hidden ? XAttrHidden : 0);
        AppSwitches.HideUnderscores = c.HideUnderscores;
        DataArrival.RawTermMode = c.RawTerminal;
        StartValues.DrawBoxChars = c.LineDrawing;
        FinderSettings.EditFieldType = c.Bracket ? 3 : 4;
        FinderSettings.EditFieldBracket = c.Bracket ? "[-]" : "";
        form->UpdateDisplay2();
        // Class 0 is the right background for hidden cells too, since the hidden bit doesn't
        // change the class. Any pixel of another colour is therefore glyph ink.
        EXPECT_EQ(Ink(1, 6, 10, TColorToQColor(BackOf(0))) > 0, c.Ink) << c.Name;
    }
}

TEST_F(DEPaintTest, ABoxIsDrawnAsEtchedLinesThatJoin)
{
    InitSettings.InterRowSpace = 3;
    InitSettings.InterRowSpaceOn = true;
    // The first string is row 1, so the box spans rows 2 to 4 and columns 3 to 7. The brackets and
    // braces stand for its corners.
    SetFramedScreen({"", "  [===]", "  !   !", "  {===}"});
    form->UpdateDisplay2();
    const QRect tl = DECellRect(1, 2, 3), tr = DECellRect(1, 2, 7), bl = DECellRect(1, 4, 3);
    // Vertical strokes lie 3 pixels from a cell's left edge and horizontal ones 6 below its top.
    // The side loops run from corner to corner, so they also cross the gaps between rows.
    const int leftX = tl.left() + 3, rightX = tr.left() + 3;
    const int topY = tl.top() + 6, bottomY = bl.top() + 6;
    // The groove's dark line runs unbroken along all four sides, corners included.
    for (int x = leftX; x <= rightX; ++x) {
        EXPECT_EQ(Pixel(1, x, topY), Shadow) << "top x=" << x;
        EXPECT_EQ(Pixel(1, x, bottomY), Shadow) << "bottom x=" << x;
    }
    for (int y = topY; y <= bottomY; ++y) {
        EXPECT_EQ(Pixel(1, leftX, y), Shadow) << "left y=" << y;
        EXPECT_EQ(Pixel(1, rightX, y), Shadow) << "right y=" << y;
    }
    // Its light line lies inside the dark one on the top and left, outside it on the bottom and right.
    EXPECT_EQ(Pixel(1, tl.left() + 6, topY + 1), Highlight);
    EXPECT_EQ(Pixel(1, leftX + 1, DECellRect(1, 3, 3).top() + 2), Highlight);
    EXPECT_EQ(Pixel(1, bl.left() + 6, bottomY + 1), Highlight);
    // The vertical strokes cross the space between the rows; elsewhere that space is the panel colour.
    const QRect v = DECellRect(1, 3, 3);
    // 20 pixels of row height less 3 of row space leave 17. The cell's last pixel row is top + 16,
    // so bottom + 2 falls in the middle of the gap.
    EXPECT_EQ(v.height(), 17);
    EXPECT_EQ(Pixel(1, leftX, v.bottom() + 2), Shadow);
    EXPECT_EQ(Pixel(1, DECellRect(1, 3, 5).left() + 4, v.bottom() + 2),
              TColorToQColor(DEForm.DEPanels[1]->Color()))
        << "the cells themselves end above the gap";
}

TEST_F(DEPaintTest, EachFrameCharacterHasItsArmsAtThreeAndSixPixels)
{
    struct TCase
    {
        unsigned char Ch;
        bool Up, Down, Left, Right;
    };
    // The flags say which edges of the cell the character's line reaches: 218 is a top left
    // corner, with arms down and right only, and 197 is a cross with all four.
    const TCase cases[] = {
        {218, false, true, false, true}, {191, false, true, true, false}, {192, true, false, false, true},
        {217, true, false, true, false}, {196, false, false, true, true}, {179, true, true, false, false},
        {180, true, true, true, false},  {193, true, false, true, true},  {194, false, true, true, true},
        {195, true, true, false, true},  {197, true, true, true, true},
    };
    std::string row;
    // A blank follows each character, so an arm seen at a cell's edge can't come from its
    // neighbour. The characters land in columns 1, 3, 5 and so on.
    for (const TCase& c : cases) {
        row += static_cast<char>(c.Ch);
        row += ' ';
    }
    SetScreenText({"", row});
    form->UpdateDisplay2();
    const QColor back = TColorToQColor(BackOf(0));
    int col = 1;
    for (const TCase& c : cases) {
        const QRect r = DECellRect(1, 2, col);
        // R and B are one past the cell's last column and row, unlike QRect's right() and
        // bottom(). R - 2 and B - 2 are thus one pixel in from the edge, matching L + 1 and T + 1.
        const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
        EXPECT_EQ(Pixel(1, L + 3, T + 1), c.Up ? Shadow : back) << int(c.Ch) << " up";
        EXPECT_EQ(Pixel(1, L + 3, B - 2), c.Down ? Shadow : back) << int(c.Ch) << " down";
        EXPECT_EQ(Pixel(1, L + 1, T + 6), c.Left ? Shadow : back) << int(c.Ch) << " left";
        EXPECT_EQ(Pixel(1, R - 2, T + 6), c.Right ? Shadow : back) << int(c.Ch) << " right";
        // The blank between the characters stays blank.
        EXPECT_EQ(Ink(1, 2, col + 1, back), 0) << int(c.Ch);
        col += 2;
    }
}

TEST_F(DEPaintTest, SubWindowPanelIsPlacedOverItsRectangleAndRepaintedOnlyWhereCellsChanged)
{
    // The rectangle in DEPinfo and the cells marked in RC2SW must agree: one places the panel, the
    // other decides which cells are painted on it.
    TDEPanelInfo& info = DEMaps.DEPinfo[2];
    info.InUse = true;
    info.Changed = true;
    info.TopRow = 3;
    info.BottomRow = 6;
    info.LeftCol = 10;
    info.RightCol = 20;
    for (int r = 3; r <= 6; ++r)
        for (int c = 10; c <= 20; ++c)
            DEMaps.RC2SW(r, c) = 2;
    SetScreenRow(4, std::string(12, ' ') + "Z");
    SetXAttribs(4, 12, 1, 2);
    const QColor before = CellCorner(1, 4, 12);
    form->UpdateDisplay2();
    TmyPanel* p2 = DEForm.DEPanels[2];
    const QPoint p1(DEForm.DEPanel1Left, DEForm.DEPanel1Top);
    // With the panel 1 origin at (10, 28) this comes to x 104, y 72, width 102 and height 82, for
    // 11 columns and 4 rows plus a small margin.
    EXPECT_EQ(p2->geometry(),
              QRect((10 - 1) * 9 - 1 + 14 + p1.x(), (3 - 1) * 20 + 4 + p1.y(), 11 * 9 + 3, 4 * 20 + 2));
    EXPECT_TRUE(p2->isVisibleTo(form.get()));
    // The cell is painted on panel 2, relative to the panel, and not on panel 1.
    const QRect r = DECellRect(2, 4, 12);
    // Column 12 is two cells right of the panel's first column and row 4 one below its first row,
    // so the cell starts at (19, 21) within the panel.
    EXPECT_EQ(r.topLeft(), QPoint(2 * 9 + 1, 1 * 20 + 1));
    EXPECT_EQ(CellCorner(2, 4, 12), TColorToQColor(BackOf(2)));
    EXPECT_EQ(CellCorner(1, 4, 12), before);

    // The same screen again: the main panel is painted in full, the sub-window left alone.
    Screen.LastBuiltScreenChars = Screen.CurrScreenChars;
    // Attributes count as changes as well as characters, so all three copies must match the
    // current screen for the sub-window to be left alone.
    Screen.LastBuiltScreenAttribs = Screen.CurrScreenAttribs;
    Screen.LastBuiltScreenXAttribs = Screen.CurrScreenXAttribs;
    info.Changed = false;
    const QColor marker(1, 2, 3);
    // The marker sits on the pixel CellCorner reads and has a colour no class uses, so it survives
    // only if the cell isn't painted again.
    Canvas(2).setPixelColor(r.left() + 1, r.top() + 1, marker);
    const QRect m = DECellRect(1, 2, 2);
    Canvas(1).setPixelColor(m.left() + 1, m.top() + 1, marker);
    form->UpdateDisplay2();
    EXPECT_EQ(CellCorner(2, 4, 12), marker);
    EXPECT_EQ(CellCorner(1, 2, 2), TColorToQColor(BackOf(0)));
    // A changed cell is painted again.
    SetXAttribs(4, 12, 1, 4);
    // Only the attribute differs now, while Changed is still false, so the comparison with the
    // last-built screen alone must trigger the repaint.
    form->UpdateDisplay2();
    EXPECT_EQ(CellCorner(2, 4, 12), TColorToQColor(BackOf(4)));
}

TEST_F(DEPaintTest, FrameCharactersOfABoxThatBecameAPanelAreBlankOnTheMainPanel)
{
    FinderSettings.UsePanelsAndLineDraws = true;
    SetFramedScreen({"", "", "  [===]", "  !   !", "  {===}"});
    for (int c = 3; c <= 7; ++c) {
        // SWperimeter marks the cells that form the box's border. Their frame characters must
        // leave no ink, though the cells still belong to panel 1 in RC2SW.
        DEMaps.SWperimeter(3, c) = 1;
        DEMaps.SWperimeter(5, c) = 1;
    }
    DEMaps.SWperimeter(4, 3) = DEMaps.SWperimeter(4, 7) = 1;
    // RC2SW puts the box's inside on panel 2, so its border cells lie on the edge of panel 1's area.
    for (int c = 4; c <= 6; ++c)
        DEMaps.RC2SW(4, c) = 2;
    form->UpdateDisplay2();
    const QColor back = TColorToQColor(BackOf(0));
    for (int c = 3; c <= 7; ++c) {
        EXPECT_EQ(Ink(1, 3, c, back), 0) << c;
        EXPECT_EQ(Ink(1, 5, c, back), 0) << c;
    }
    EXPECT_EQ(Ink(1, 4, 3, back), 0);
}

TEST_F(DEPaintTest, RowOneInTheTitleBarIsNeverPaintedAndRowTwoTakesItsPlace)
{
    FinderSettings.PutDERow1inTitleBar = true;
    // The caret is switched on so that its absence in row 1 can come only from the row, not from
    // the setting.
    FinderSettings.ShowTheCaret = true;
    SetXAttribs(1, 1, 5, 4);
    SetXAttribs(2, 1, 5, 2);
    form->UpdateDisplay2();
    EXPECT_EQ(DECellRect(1, 2, 1).top(), DEForm.DEScreenTopOffset);
    EXPECT_EQ(CellCorner(1, 2, 1), TColorToQColor(BackOf(2)));
    // BackOf never gives 0, so a record of 0 means that no paint reached the cell.
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(DEPaint.CellSelection(1, c).BackColor, 0u) << "row 1 was painted at column " << c;
    // The caret is never drawn in row 1: nothing changes on the panel.
    const QImage before = Canvas(1).copy();
    form->PaintCaret(1, 3);
    EXPECT_EQ(Canvas(1), before);
}

TEST_F(DEPaintTest, CaretIsAReverseCellThatBlinksInSevenHundredMillisecondPhases)
{
    FakeClock clock;
    FinderSettings.ShowTheCaret = true;
    // Nine spaces put the A in column 10 and code 0xDB, which is 219, in column 11. Both get class
    // 4, so one pair of colours serves both cells.
    SetScreenRow(5, "         A\xDB");
    SetXAttribs(5, 10, 2, 4);
    form->UpdateDisplay2();
    // The corner pixel shows a cell's background, so with the colours swapped it takes the text
    // colour.
    const QColor normal = TColorToQColor(BackOf(4)), reverse = TColorToQColor(TextOf(4));
    const QImage plain10 = Canvas(1).copy(DECellRect(1, 5, 10)),
                 plain11 = Canvas(1).copy(DECellRect(1, 5, 11));
    form->PaintCaret(5, 10);
    EXPECT_EQ(CellCorner(1, 5, 10), reverse);
    EXPECT_EQ(DEPaint.CaretRow, 5);
    EXPECT_EQ(DEPaint.CaretCol, 10);

    pf::TTimer& timer = DECaretTimer();
    EXPECT_EQ(timer.Interval(), 700);
    // Drawing the caret doesn't start the timer; blinking begins only once it is enabled.
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    struct TPhase
    {
        // Each step adds to the one before, so the ticks fall at 700, 1400, 2100 and 2800 ms. The
        // 699 step shows that nothing changes just before the first.
        int AfterMs;
        bool Shown;
    };
    // Blink starts off: the first tick draws it again, the next hides it, and so on.
    const TPhase phases[] = {{699, true}, {1, true}, {700, false}, {700, true}, {700, false}};
    for (const TPhase& ph : phases) {
        clock.Advance(ph.AfterMs);
        EXPECT_EQ(CellCorner(1, 5, 10), ph.Shown ? reverse : normal) << clock.NowMs();
    }

    // A code above 175 shows a blank in swapped colours.
    form->PaintCaret(5, 11);
    EXPECT_EQ(CellCorner(1, 5, 10), normal);
    EXPECT_EQ(Ink(1, 5, 11, reverse), 0);
    EXPECT_EQ(CellCorner(1, 5, 11), reverse);

    // Caret off: none is drawn, and the old cell comes back at the next move.
    FinderSettings.ShowTheCaret = false;
    // The call names column 10, yet column 11, where the caret was, is restored as well. Whole
    // cells are compared, so glyphs must come back along with backgrounds.
    form->PaintCaret(5, 10);
    EXPECT_EQ(Canvas(1).copy(DECellRect(1, 5, 11)), plain11);
    EXPECT_EQ(Canvas(1).copy(DECellRect(1, 5, 10)), plain10);
    // The timer is shared and the fake clock is local to this test, so it is switched off before
    // the clock goes away.
    timer.SetEnabled(false);
}

TEST_F(DEPaintTest, CaretIsNeverDrawnOnAnInputCellOrAHiddenOne)
{
    FinderSettings.ShowTheCaret = true;
    // One cell is refused as an input field and the other by its hidden attribute. Comparing the
    // whole panel also catches paint that lands in the wrong place.
    DEMaps.FieldCells(7, 4) = 1;
    SetXAttribs(7, 6, 1, XAttrHidden);
    form->UpdateDisplay2();
    const QImage before = Canvas(1).copy();
    form->PaintCaret(7, 4);
    form->PaintCaret(7, 6);
    EXPECT_EQ(Canvas(1), before);
}

TEST_F(DEPaintTest, OverABackgroundImageTheCaretIsTheCursorButton)
{
    FinderSettings.UseBackGroundImage = true;
    FinderSettings.ShowTheCaret = true;
    QImage picture(16, 16, QImage::Format_RGB32);
    // One flat colour makes the expected pixel the same whichever part of the picture lies behind
    // the cell.
    picture.fill(QColor(10, 200, 30));
    DEPaint.BackgroundBitmap = picture;
    SetScreenRow(8, "     Q");
    form->UpdateDisplay2();
    // Cells show the picture behind their text.
    EXPECT_EQ(CellCorner(1, 8, 2), QColor(10, 200, 30));
    const QImage before = Canvas(1).copy();
    form->PaintCaret(8, 6);
    EXPECT_EQ(Canvas(1), before) << "no reverse video";
    // An ASSERT, because the lines below dereference the button.
    ASSERT_TRUE(DEPaint.CursorBtn);
    // isVisibleTo asks whether the button would show if the panel did, so the form needn't be on
    // screen.
    EXPECT_TRUE(DEPaint.CursorBtn->isVisibleTo(DEForm.DEPanels[1]));
    EXPECT_EQ(DEPaint.CursorBtn->parentWidget(), DEForm.DEPanels[1]);
    EXPECT_EQ(DEPaint.CursorBtn->Caption(), "Q");
    const QRect r = DECellRect(1, 8, 6);
    EXPECT_EQ(DEPaint.CursorBtn->pos(), QPoint(r.left() - 1, r.top() + 1));
    form->HideCaret();
    EXPECT_FALSE(DEPaint.CursorBtn->isVisibleTo(DEForm.DEPanels[1]));
    // An empty picture counts as none.
    DEPaint.BackgroundBitmap = QImage();
    EXPECT_FALSE(BackgroundImageVisible());
}

TEST_F(DEPaintTest, WyndBevelCellsAreSunkenBoxesInTheFieldColours)
{
    Families.WyndSwitch = true;
    DEAppearance.EditFieldNormal = 0x102030;
    DEAppearance.EditFieldHilite = 0x405060;
    SetScreenRow(9, "    abc  def");
    // These columns hold "abc" and "def". The cells are marked one by one, while the bevel records
    // describe the same two fields by start column and length, counted from index 1.
    for (int c : {5, 6, 7, 10, 11, 12}) {
        DEMaps.FieldCells(9, c) = 1;
        DEPaint.BevelFieldCells(9, c) = true;
    }
    InputFields.BevelCount = 2;
    InputFields.Bevels[1] = tBevels{};
    InputFields.Bevels[1].Row = 9, InputFields.Bevels[1].Col = 5, InputFields.Bevels[1].Len = 3;
    InputFields.Bevels[2].Row = 9, InputFields.Bevels[2].Col = 10, InputFields.Bevels[2].Len = 3;
    InputFields.ActiveFieldNdx = 2;
    form->UpdateDisplay2();
    // Inside: the field colour (the active field highlighted); the text shows.
    const QRect a = DECellRect(1, 9, 5), b = DECellRect(1, 9, 10);
    EXPECT_EQ(Pixel(1, a.left() + 1, a.top() + 2), TColorToQColor(0x102030));
    EXPECT_EQ(Pixel(1, b.left() + 1, b.top() + 2), TColorToQColor(0x405060));
    EXPECT_GT(Ink(1, 9, 6, TColorToQColor(0x102030)), 0);
    // The sunken frame: dark outer line 2 pixels outside the narrowed cell, above and to the left.
    EXPECT_EQ(Pixel(1, a.left() + 4, a.top() + 1 - 2), Shadow);
    EXPECT_EQ(Pixel(1, a.left() - 1 - 2, a.top() + 4), Shadow);
    // The narrowed cell ends 2 pixels above the full one and the frame lies 2 outside it, so the
    // light line falls on the full cell's last pixel row.
    EXPECT_EQ(Pixel(1, a.left() + 4, a.bottom() - 2 + 2), Highlight);
    // The record keeps the class colour even though the active field was painted in its highlight
    // colour.
    EXPECT_EQ(DEPaint.CellSelection(9, 10).BackColor, BackOf(0));
}

TEST_F(DEPaintTest, InvalidateCharByCharFieldRepaintsTheFieldOnThePanelThatShowsIt)
{
    TDEPanelInfo& info = DEMaps.DEPinfo[2];
    info.InUse = true;
    info.TopRow = 10, info.BottomRow = 12, info.LeftCol = 30, info.RightCol = 40;
    for (int c = 30; c <= 40; ++c)
        DEMaps.RC2SW(11, c) = 2;
    InputFields.Bevels[1] = tBevels{};
    InputFields.Bevels[1].Row = 11, InputFields.Bevels[1].Col = 32, InputFields.Bevels[1].Len = 4;
    SetXAttribs(11, 32, 4, 4);
    // UpdateDisplay2 isn't called in this test, so nothing else gives the panel a size to paint
    // on.
    DEForm.DEPanels[2]->setGeometry(0, 0, 200, 100);
    const QImage main = Canvas(1).copy();
    form->InvalidateCharByCharField(1);
    for (int c = 32; c <= 35; ++c)
        EXPECT_EQ(CellCorner(2, 11, c), TColorToQColor(BackOf(4))) << c;
    // The field covers columns 32 to 35, so column 36 is the first cell that must stay as it was.
    EXPECT_NE(CellCorner(2, 11, 36), TColorToQColor(BackOf(4)));
    EXPECT_EQ(Canvas(1), main);
}

TEST_F(DEPaintTest, MessageBoxAroundOKOpensTheMessageWindowElseRearmsItsPacket)
{
    SetFramedScreen({"", "  [=== Warning ===]", "  ! Disk nearly  !", "  !  full.       !",
                     "  !     <OK>    !", "  {===============}"});
    // The box spans columns 3 to 19 and its <OK> stands in row 5. The title is cut out of the top
    // border, and rows 3 and 4 are trimmed and joined with a carriage return.
    const TDEMsgBoxText t = DEMsgBoxText(2, 3, 19, 5);
    EXPECT_EQ(t.Title, "Warning");
    EXPECT_EQ(t.Message, "Disk nearly\rfull.");

    PacketHandlers.ProgressOkBoxPending = true;
    // Starting disabled makes the outcome visible: the packet stays off when the message window
    // opens and comes back on when <OK> has no box around it.
    MyPacket(7).pEnabled = false;
    form->UpdateDisplay2();
    EXPECT_FALSE(PacketHandlers.ProgressOkBoxPending);
    EXPECT_TRUE(Reached("TMSGform.ShowMsg"));
    EXPECT_FALSE(MyPacket(7).pEnabled);

    // The first half left ShowMsg in the list, which would fail the check below. The pending flag
    // is set again for the same reason: the first paint used it up.
    reached.clear();
    SetScreenText({"", "   press <OK> to go on"});
    PacketHandlers.ProgressOkBoxPending = true;
    form->UpdateDisplay2();
    EXPECT_FALSE(Reached("TMSGform.ShowMsg"));
    EXPECT_TRUE(MyPacket(7).pEnabled);
}

TEST_F(DEPaintTest, HostPopupsComeToTheFrontAndBrowsePopupsKeepTheirPanelHidden)
{
    TDEPanelInfo& info = DEMaps.DEPinfo[3];
    info.InUse = true, info.Changed = true, info.SWndx = 1;
    info.TopRow = 2, info.BottomRow = 4, info.LeftCol = 2, info.RightCol = 6;
    DrawnBoxes.SW[1].Popup = 1;
    // Entry 1 belongs to panel 3, which must stay hidden, and entry 2 to panel 4, which must come
    // forward. They differ in their second flag.
    mqPopups.Count = 2;
    mqPopups.Popups[1] = {true, true, 3};
    mqPopups.Popups[2] = {true, false, 4};
    DEMaps.DEPinfo[4].InUse = true;
    DEMaps.DEPinfo[4].TopRow = 5, DEMaps.DEPinfo[4].BottomRow = 6, DEMaps.DEPinfo[4].LeftCol = 2,
    DEMaps.DEPinfo[4].RightCol = 6;
    // The lookup panel starts behind panel 5; the browse pop-up brings it in front.
    QWidget* lookupPanel = LookupControls()->LookupPanel;
    // Raising a widget moves it to the end of its parent's child list, so the index comparisons
    // below read the stacking order, with a higher index in front.
    DEForm.DEPanels[5]->raise();
    mqBtns[0].ID = 0, mqBtns[0].Shown = true, mqBtns[0].BtnSet = 1, mqBtns[0].Label = "Go";
    mqBtns[0].Row = 1, mqBtns[0].Col = 1;
    form->UpdateDisplay2();
    EXPECT_FALSE(DEForm.DEPanels[3]->isVisibleTo(form.get()));
    EXPECT_TRUE(DEForm.DEPanels[4]->isVisibleTo(form.get()));
    EXPECT_GT(form->children().indexOf(lookupPanel), form->children().indexOf(DEForm.DEPanels[5]));
    EXPECT_NE(mqInScreenButton(0), nullptr) << "the host's buttons are put on the form again";
    // Panel 4 is now in front of the other panels.
    const QObjectList& kids = form->children();
    EXPECT_GT(kids.indexOf(DEForm.DEPanels[4]), kids.indexOf(DEForm.DEPanels[5]));
}

}  // namespace
