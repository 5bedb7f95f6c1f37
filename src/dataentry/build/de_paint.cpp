/*
 * Draws the host screen onto the canvases of the form's panels: cells as text, bevelled fields or
 * etched line pieces, then frames, margins and the caret. UpdateDisplay2 is the pass for a new
 * screen: it paints panel 1, places the sub-window panels and paints their changed cells, raises
 * the popups and saves the screen last. DERedrawPanel repaints one panel whole, margins and frame
 * first, then the cells through PaintPanel. Both reach the cells through PaintCells and
 * TCellPainter, with positions from DECellRect. DEPaint carries the caret, background and
 * selection state between calls, and the layout values in DEForm must be set beforehand.
 */
#include "dataentry/build/de_paint.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_paint_neighbours.h"
#include "dataentry/build/de_selection.h"
#include "hostcmd/mq_host_buttons.h"
#include "hostcmd/mq_popups.h"
#include "hostcmd/packet_handlers.h"
#include "platform/text/codepage.h"
#include "screen/drawn_boxes.h"
#include "screen/drawn_lines.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "screen/trimbel_menu.h"
#include "services/app_switches.h"
#include "services/controls/grad_btn.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/records/packet_table.h"
#include "services/records/startup_values.h"
#include "services/screen_helpers.h"
#include "services/screen_stack.h"
#include "session/data_arrival.h"
#include "settings/html_msg_form.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

TDEPaintState DEPaint;

namespace {

// The classic scheme's edge colours.
const QColor EdgeShadow(0x80, 0x80, 0x80);
const QColor EdgeHighlight(0xFF, 0xFF, 0xFF);
const QColor EdgeDarkShadow(0x40, 0x40, 0x40);
const QColor EdgeLight(0xD4, 0xD0, 0xC8);

constexpr TColor DisabledTextGrey = 0x808080;

QColor Q(TColor c)
{
    return TColorToQColor(c);
}

TColor FontColour(const TFontDesc& f)
{
    return static_cast<TColor>(f.Color);
}

TmyPanel* PanelControl(int panelNo)
{
    // Panel numbers run from 1 to DEPanelCount. Anything else gives nullptr, so callers need one
    // null check for both a bad number and an empty slot.
    if (panelNo < 1 || panelNo > DEPanelCount) return nullptr;
    return DEForm.DEPanels[panelNo];
}

// The panel a cell is drawn on; cells no recogniser has claimed belong to the screen panel.
int PanelOfCell(int row, int col)
{
    const int p = DEMaps.RC2SW(row, col);
    return p < 1 || p > DEPanelCount ? 1 : p;
}

bool RawTerminalRunning()
{
    return DataArrival.RawTermMode;
}

// Rows shifted out of the screen panel at its top: row 1 in the title bar, or the two header rows of
// some families (the last rule wins).
int TopRowShift()
{
    int k = 0;
    if (FinderSettings.PutDERow1inTitleBar) k = 1;
    if (Families.HaskinSwitch || Families.HanvorSwitch || Families.AppTypeCode == 4) k = 2;
    return k;
}

int FirstPaintedRow()
{
    // With a shift of 2 the first row is 3, which DECellRect puts at (3 - 1 - 2) * row height = 0
    // below the top offset. Rows above it would get negative positions, so the painting and caret
    // routines skip them on panel 1.
    return TopRowShift() + 1;
}

bool BracketChar(unsigned char ch)
{
    // The first and third characters of the setting are the opening and closing bracket, and the
    // second is ignored. With "[ ]" both '[' and ']' match; a setting shorter than three
    // characters has no closing bracket.
    const std::string& b = FinderSettings.EditFieldBracket;
    if (FinderSettings.EditFieldType != 3) return false;
    return (b.size() >= 1 && ch == static_cast<unsigned char>(b[0])) ||
           (b.size() >= 3 && ch == static_cast<unsigned char>(b[2]));
}

bool IsBevelCell(int row, int col)
{
    return Families.WyndSwitch && DEPaint.BevelFieldCells(row, col);
}

bool InputCellHidden(int row, int col)
{
    // A field cell without a bevel. Choose blanks it and returns before any other character rule,
    // and the caret routines draw nothing there.
    return DEMaps.FieldCells(row, col) != 0 && !DEPaint.BevelFieldCells(row, col);
}

// The cell lies in the active field, as the field navigation set it.
bool InActiveField(int row, int col)
{
    // Index 0 means that no field is active. The column range is inclusive: a field at column 10
    // with length 5 covers 10 to 14, and a length of 0 covers nothing.
    const int n = InputFields.ActiveFieldNdx;
    if (n < 1 || n > MaxBevels) return false;
    const tBevels& b = InputFields.Bevels[n];
    return row == b.Row && col >= b.Col && col <= b.Col + b.Len - 1;
}

// The screen-font record of a colour class (in condensed mode the condensed font in the class colour).
TFontDesc ClassFont(int idx)
{
    const auto& a = DEAppearance;
    if (!FinderSettings.CondensedMode) return a.AttribFonts[idx];
    TFontDesc f = a.CondensedScreenFont;
    f.Color = a.AttribFonts[idx].Color;
    return f;
}

// Where the background image is anchored on a panel: the brush origin that keeps the picture fixed to
// the form whatever panel shows a piece of it.
QPoint BackgroundOrigin(const TmyPanel* panel)
{
    // Panel 1's place comes from the layout values, not from the widget. Example: a panel at x 110
    // with panel 1 at 10 and an offset of 4 gets origin -(100 + 4) = -104, so its left edge shows
    // picture column 104, tiled.
    const QPoint p1Pos(DEForm.DEPanel1Left, DEForm.DEPanel1Top);
    const QPoint pos = panel ? panel->pos() : QPoint();
    return QPoint(-(pos.x() - p1Pos.x() + DEPaint.BackgroundOffsetX),
                  -(pos.y() - p1Pos.y() + DEPaint.BackgroundOffsetY));
}

// The painter of one panel for one pass: a device context in the classic sense, with its font, text
// and background colours, and the class key that selected them.
class TCellPainter
{
public:
    // The pass decides the side effects in Select and PaintCells. Screen records the colours of
    // text cells for the selection and shortens the last row; Panel clears the highlight marks;
    // without attribute colours or a picture, Screen and SubWindow also set the panel's own colour
    // from the first cell drawn.
    enum class TPass { Panel, Screen, SubWindow };

    // Holds an open QPainter on the panel's canvas for its whole life. Qt allows one active
    // painter per image, so this object must go out of scope before anything else paints on the
    // same canvas; hence the extra braces around it in the callers.
    TCellPainter(int panelNo, TmyPanel* panel, TPass pass)
        : panelNo_(panelNo), panel_(panel), pass_(pass), p_(&panel->Canvas())
    {
        bgVisible_ = BackgroundImageVisible();
        if (bgVisible_) {
            bgBrush_ = QBrush(DEPaint.BackgroundBitmap);
            bgOrigin_ = BackgroundOrigin(panel);
        }
    }

    // Algorithm of the colours: reselected only when the cell's class key differs from the last one.
    void Select(int row, int col)
    {
        // The key is the extended attribute byte when colouring by attributes, otherwise the low 7
        // bits of the plain attribute, so 0x87 selects class 7. In the first case AttributeClassOf
        // turns the key into the index of the font and colour tables.
        const auto& a = DEAppearance;
        const bool byAttr = a.DEColorByAttributes;
        const int key =
            byAttr ? Screen.CurrScreenXAttribs(row, col) : (Screen.CurrScreenAttribs(row, col) & 127);
        // Nothing below runs for a repeated key, so code that changes the font or colours between
        // cells has to put them back, as DrawBevelCell does.
        if (key == prevKey_) return;
        prevKey_ = key;
        int idx = key;
        if (byAttr) {
            idx = AttributeClassOf(static_cast<unsigned char>(key));
            DEPaint.AttributeClass = idx;
        }
        classIdx_ = idx;
        SetFont(ClassFont(idx));
        DEPaint.CellBackColor = a.AttribColors[idx];
        DEPaint.CellTextColor = a.AttribTextColors[idx];
        if (byAttr) {
            if (!bgVisible_) {
                bk_ = DEPaint.CellBackColor;
                panel_->SetColor(a.DEFormColor);
            }
            text_ = DEPaint.CellTextColor;
        } else {
            // Written to the shared DEPaint value, not just to bk_, because DrawBevelCell restores
            // from it and PaintCells records it for the selection.
            if (panelNo_ > 1 && !MainWindowSettings.UseMarquenColorsInBrowse)
                DEPaint.CellBackColor = a.LookupPanelColor;
            if (!bgVisible_) bk_ = DEPaint.CellBackColor;
            text_ = fontColour_;
            // The first selected cell alone sets the panel's colour. DERedrawPanel later fills the
            // margins with that colour, so letting later cells change it would make the margins
            // depend on whichever class came last.
            if (!firstCellDone_ && !bgVisible_) {
                if (pass_ == TPass::Screen)
                    panel_->SetColor(Families.AppTypeCode == 6 ? a.DEFormColor : DEPaint.CellBackColor);
                else if (pass_ == TPass::SubWindow)
                    panel_->SetColor(DEPaint.CellBackColor);
            }
        }
        firstCellDone_ = true;
        // Kept so that DrawBevelCell, which switches to the edit field's font, can return to this
        // class although the next Select may skip an unchanged key.
        keyFont_ = font_;
        keyFontColour_ = fontColour_;
        keyText_ = text_;
    }

    // The character rules; true when the cell is drawn as lines.
    static bool Choose(int row, int col, unsigned char& ch)
    {
        ch = Screen.CurrScreenChars(row, col);
        if (InputCellHidden(row, col)) {
            ch = ' ';
            return false;
        }
        // Hidden cells show as blanks, except in raw terminal mode, where the attribute is
        // disregarded.
        if (!RawTerminalRunning() && (Screen.CurrScreenXAttribs(row, col) & XAttrHidden)) ch = ' ';
        // Frame characters on a popup's border, and below on a sub-window's perimeter, become
        // blanks before the line test, so that they are not drawn as etched lines.
        if (IsFrameChar(ch) && mqPopups.Count > 0 && mqIsPopupFrameCell(row, col)) ch = ' ';
        if ((Families.KelmarSwitch || (Families.Jovikapp && FinderSettings.newJovik) ||
             FinderSettings.UsePanelsAndLineDraws) &&
            DEMaps.SWperimeter(row, col) != 0 && IsFrameChar(ch) && onSWperimeter(row, col, ch))
            ch = ' ';
        // Three outcomes: a frame character goes to the line drawing, while a hidden underscore
        // and code 254 become blanks. With DrawBoxChars off, frame characters fail this test and
        // are drawn as ordinary glyphs.
        if ((ch == '_' && AppSwitches.HideUnderscores) || IsLineDrawingChar(ch)) {
            if (IsFrameChar(ch)) return true;
            ch = ' ';
        } else if (!FinderSettings.RawTermPanelMode && BracketChar(ch)) {
            ch = ' ';
        }
        return false;
    }

    // Draws one cell in rect r (reference point x, y); true when it was written as text in the cell's
    // own colours (the cells whose colours the selection keeps).
    bool Draw(int row, int col, unsigned char ch, bool lineCell, QRect r, int x, int y)
    {
        if (lineCell) {
            DrawLineCell(ch, r);
            return false;
        }
        if (IsBevelCell(row, col)) {
            DrawBevelCell(row, col, ch, r, x, y);
            return true;
        }
        // The right edge of a bevel reaches 3 pixels into this cell: DrawBevelCell widens by 1 and
        // DrawRightBevelEdge by 2 more. Starting the fill 3 pixels later keeps that edge, which
        // was painted first because cells go from left to right.
        if (col > 1 && DEPaint.BevelFieldCells(row, col - 1)) r.setLeft(r.left() + 3);
        // Over a picture the cell has no background colour of its own, so the result is false and
        // the selection's recorded colours stay as they were.
        if (bgVisible_) {
            FillBackground(r);
            if (ch != ' ' && ch != 0) {
                p_.setPen(Q(text_));
                p_.drawText(x, y + ascent_, Glyph(ch));
            }
            return false;
        }
        ExtTextOut(r, x, y, ch, true);
        return true;
    }

    // ExtTextOut: the rectangle in the background colour, then the glyph with its top left at (x, y),
    // clipped to the rectangle when asked.
    void ExtTextOut(const QRect& r, int x, int y, unsigned char ch, bool clipped)
    {
        // The fill comes before the blank test, since a space or a 0 still has to erase what stood
        // in the cell.
        p_.fillRect(r, Q(bk_));
        if (ch == ' ' || ch == 0) return;
        if (clipped) p_.setClipRect(r);
        p_.setPen(Q(text_));
        // QPainter places text by its baseline while y is the top of the cell, hence the ascent.
        p_.drawText(x, y + ascent_, Glyph(ch));
        if (clipped) p_.setClipping(false);
    }

    void SetFont(const TFontDesc& f)
    {
        // Leaves the text colour alone: fontColour_ is merely remembered, and the caller decides
        // through SetColours or text_ whether it is used.
        font_ = DEQFont(f);
        fontColour_ = FontColour(f);
        p_.setFont(font_);
        ascent_ = QFontMetrics(font_).ascent();
    }
    void SetColours(TColor bk, TColor text)
    {
        bk_ = bk;
        text_ = text;
    }
    TColor FontColourNow() const { return fontColour_; }
    int ClassIndex() const { return classIdx_; }
    bool BackgroundVisible() const { return bgVisible_; }
    QPainter& Painter() { return p_; }

private:
    static QString Glyph(unsigned char ch) { return QString(QChar(pf::Cp437ToUnicode(ch))); }

    void FillBackground(const QRect& r)
    {
        p_.setBrushOrigin(bgOrigin_);
        p_.fillRect(r, bgBrush_);
    }

    void DrawLineCell(unsigned char ch, const QRect& r)
    {
        if (bgVisible_)
            FillBackground(r);
        else
            p_.fillRect(r, Q(bk_));
        // R and B lie one past the last pixel, because QRect::right() and bottom() name the last
        // pixel itself.
        const int L = r.left(), T = r.top(), R = r.left() + r.width(), B = r.top() + r.height();
        const int G = panelNo_ == 1 ? InitSettings.InterRowSpace : 0;
        auto edge = [&](unsigned sides, int l, int t, int rr, int b) {
            DrawEdge(p_, QRect(l, t, rr - l, b - t), TEdgeKind::Etched, sides);
        };
        // The pieces join because the two-pixel lines share fixed places: horizontals on T + 6 and
        // T + 7, verticals on L + 3 and L + 4. A right side is drawn inward from its limit, so the
        // limit L + 5 gives L + 3 and L + 4; likewise the bottom limit T + 8 gives T + 6 and T +
        // 7.
        switch (ch) {
        case FrameTopLeft: edge(BF_TOPLEFT, L + 3, T + 6, R, B + G); break;
        case FrameTopRight: edge(BF_TOPRIGHT, L, T + 6, L + 5, B + G); break;
        case FrameBottomLeft: edge(BF_BOTTOMLEFT, L + 3, T, R, T + 8); break;
        case FrameBottomRight: edge(BF_BOTTOMRIGHT, L, T, L + 5, T + 8); break;
        case FrameHoriz: edge(BF_TOP, L, T + 6, R, B); break;
        case FrameVert: edge(BF_LEFT, L + 3, T, R, B + G); break;
        // The horizontal stub ends at L + 3, where the vertical begins, so it joins from the left
        // without crossing.
        case FrameRightTee:
            edge(BF_LEFT, L + 3, T, R, B + G);
            edge(BF_TOP, L, T + 6, L + 3, B);
            break;
        case FrameBottomTee:
            edge(BF_TOP, L, T + 6, R, B);
            edge(BF_LEFT, L + 3, T, R, T + 6);
            break;
        case FrameTopTee:
            edge(BF_TOP, L, T + 6, R, B);
            // Starts at T + 8, just under the two pixels of the horizontal line, so that the line
            // stays unbroken.
            edge(BF_LEFT, L + 3, T + 8, R, B + G);
            break;
        case FrameLeftTee:
            edge(BF_TOP, L + 3, T + 6, R, B);
            edge(BF_LEFT, L + 3, T, R, B + G);
            break;
        case FrameCross:
            edge(BF_LEFT, L + 3, T, R, B + G);
            edge(BF_TOP, L, T + 6, R, B);
            break;
        default: break;  // stays blank
        }
    }

    void DrawBevelCell(int row, int col, unsigned char ch, QRect r, int x, int y)
    {
        const auto& a = DEAppearance;
        TDataEntryForm* form = DataEntryForm();
        // Makes room inside the cell for the upper and lower edges, which are drawn outside this
        // smaller rectangle.
        r.setTop(r.top() + 1);
        r.setBottom(r.bottom() - 2);
        // The bevel routines draw on the panel's image themselves.
        QImage& img = panel_->Canvas();
        // The edge routines open their own painter on the same image, which fails while this one
        // is active. The begin() further down starts with default settings, so the brush origin
        // and font are set again after it.
        p_.end();
        // The left edge belongs to the first cell of a run of bevel cells and the right edge to
        // the last; the cells between get the top and bottom edges, so a run looks like one box.
        // The column tests come first and keep the lookups within the screen.
        if (col == 1 || !DEPaint.BevelFieldCells(row, col - 1)) {
            r.setLeft(r.left() - 1);
            if (form) form->DrawLeftBevelEdge(r, panel_);
        }
        if (col == Screen.ScreenCols || !DEPaint.BevelFieldCells(row, col + 1)) {
            r.setRight(r.right() + 1);
            if (form) form->DrawRightBevelEdge(r, panel_);
        }
        if (form) {
            form->DrawTopBevelEdge(r, panel_);
            form->DrawBottomBevelEdge(r, panel_);
        }
        p_.begin(&img);
        if (bgVisible_) p_.setBrushOrigin(bgOrigin_);
        TFontDesc f = a.EditFieldFont;
        // Text is grey when fields are to look disabled and are not enabled. PaintCells repeats
        // this rule when it records the selection colours, so the two must change together.
        if (AppSwitches.UseDisabled && !FinderSettings.WyndFieldsEnabled)
            f.Color = static_cast<int>(DisabledTextGrey);
        SetFont(f);
        SetColours(InActiveField(row, col) ? a.EditFieldHilite : a.EditFieldNormal, fontColour_);
        // Fills after the edges are drawn. The edges lie wholly outside r, so the fill does not
        // touch them.
        ExtTextOut(r, x, y, ch, true);
        // Back to the class that was selected, so the next cells of the same key keep their look.
        font_ = keyFont_;
        fontColour_ = keyFontColour_;
        p_.setFont(font_);
        ascent_ = QFontMetrics(font_).ascent();
        // The background comes from DEPaint.CellBackColor, which Select left at the colour of the
        // current class.
        SetColours(DEPaint.CellBackColor, keyText_);
    }

    int panelNo_;
    TmyPanel* panel_;
    TPass pass_;
    QPainter p_;
    bool bgVisible_ = false;
    QBrush bgBrush_;
    QPoint bgOrigin_;
    // Starts at -1 so that the first Select does its full work.
    int prevKey_ = -1;
    int classIdx_ = 0;
    bool firstCellDone_ = false;
    QFont font_, keyFont_;
    TColor fontColour_ = 0, keyFontColour_ = 0, keyText_ = 0;
    TColor bk_ = 0, text_ = 0;
    int ascent_ = 0;
};

// Paints the cells of panel p in rows [r0, r1] and columns [c0, c1] that the panel shows; `only`
// (when given) picks the cells further.
template <class Pick>
void PaintCells(TCellPainter& painter, int panelNo, int r0, int r1, int c0, int c1, TCellPainter::TPass pass,
                Pick pick)
{
    // Callers may pass limits beyond the screen planes, such as a panel record's; the clamp keeps
    // the lookups within 1 to MaxScreenRows and MaxScreenCols. A range that ends up reversed
    // paints nothing.
    r0 = std::max(r0, 1);
    r1 = std::min(r1, MaxScreenRows);
    c0 = std::max(c0, 1);
    c1 = std::min(c1, MaxScreenCols);
    const int bevel = PanelControl(1) ? PanelControl(1)->BevelWidth : 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            // The limits are a rectangle, but cells inside it may belong to other panels. Skipping
            // those keeps panel 1 from drawing what a sub-window shows.
            if (PanelOfCell(r, c) != panelNo || !pick(r, c)) continue;
            // Select must precede Draw, which uses the font and colours chosen here.
            painter.Select(r, c);
            unsigned char ch = ' ';
            const bool line = TCellPainter::Choose(r, c, ch);
            QRect rect = DECellRect(panelNo, r, c);
            const int x = rect.left(), y = rect.top();
            // The last screen row gives up panel 1's bevel width at its bottom, so its fill does
            // not cover the lower frame. x and y were taken before this and the glyph does not
            // move.
            if (pass == TCellPainter::TPass::Screen && r == Screen.ScreenRows && !RawTerminalRunning())
                rect.setBottom(rect.bottom() - bevel);
            const bool kept = painter.Draw(r, c, ch, line, rect, x, y);
            // The cell now stands in its own colours, so its highlight mark no longer holds.
            // PaintPanel has the selection shown again afterwards.
            if (pass == TCellPainter::TPass::Panel) DEPaint.CellSelection(r, c).Hilited = false;
            if (pass == TCellPainter::TPass::Screen && kept) {
                TCellSelectionCell& s = DEPaint.CellSelection(r, c);
                // For a bevel cell the painter has already returned to the class font, so
                // FontColourNow() would give the wrong source; the edit field's colour is worked
                // out again here.
                s.TextColor = IsBevelCell(r, c)
                                  ? (AppSwitches.UseDisabled && !FinderSettings.WyndFieldsEnabled
                                         ? DisabledTextGrey
                                         : FontColour(DEAppearance.EditFieldFont))
                                  : painter.FontColourNow();
                s.BackColor = DEPaint.CellBackColor;
            }
        }
}

void FillRect(QPainter& p, int l, int t, int r, int b, const QBrush& brush)
{
    // r and b are exclusive. Callers compute margins that can shrink to nothing or turn negative,
    // and those are skipped.
    if (r > l && b > t) p.fillRect(QRect(l, t, r - l, b - t), brush);
}

// One host cell drawn in reverse (the caret) or in its own colours, by the caret's rules.
void DrawCaretCell(int row, int col, bool reverse)
{
    const auto& a = DEAppearance;
    const int p = PanelOfCell(row, col);
    TmyPanel* panel = PanelControl(p);
    if (!panel) return;
    if (p == 1 && row < FirstPaintedRow()) return;
    unsigned char ch = Screen.CurrScreenChars(row, col);
    // Codes above 175, which take in the box-drawing range of code page 437, show as a plain block
    // under the caret. Raw terminal panel mode keeps them.
    if (ch > 175 && !FinderSettings.RawTermPanelMode) ch = ' ';
    if (BracketChar(ch)) ch = ' ';
    QRect r = DECellRect(p, row, col);
    const int x = r.left(), y = r.top();
    TCellPainter painter(p, panel, TCellPainter::TPass::Panel);
    if (IsBevelCell(row, col)) {
        painter.SetFont(FinderSettings.CondensedMode ? a.CondensedEditFieldFont : a.EditFieldFont);
        // Keeps the fill clear of the bevel around the field: 2 pixels on the left, top and right,
        // 3 at the bottom. x and y stay at the full cell's corner.
        r.adjust(2, 2, -2, -3);
        if (reverse) {
            painter.SetColours(painter.FontColourNow(), a.EditFieldHilite);
        } else {
            // The field's own highlight only while its control is hidden and the host cursor is in it.
            const int n = InputFields.ActiveFieldNdx;
            TDataEntryForm* form = DataEntryForm();
            const QLineEdit* edit = form ? form->PoolEdit(n) : nullptr;
            const int here = FieldIndexAt(row, col);
            // An edit control that is showing displays the field itself, so the highlight is
            // needed when there is none or it is hidden. The cell must also be in the same field
            // as the host cursor; index 0 means no field.
            const bool hilite = n > 0 && (!edit || edit->isHidden()) && here != 0 &&
                                here == FieldIndexAt(Screen.CursorRow, Screen.CursorCol);
            painter.SetColours(hilite ? a.EditFieldHilite : a.EditFieldNormal, painter.FontColourNow());
        }
        painter.ExtTextOut(r, x, y, ch, false);
    } else if (reverse) {
        painter.Select(row, col);
        const int i = painter.ClassIndex();
        // Select is needed first for the class index and font; its colours are then replaced by
        // the same class's pair, swapped.
        painter.SetColours(a.AttribTextColors[i], a.AttribColors[i]);
        painter.ExtTextOut(r, x, y, ch, false);
    } else {
        // Restored as the screen pass paints it, lines and all.
        painter.Select(row, col);
        unsigned char normal = ' ';
        const bool line = TCellPainter::Choose(row, col, normal);
        painter.Draw(row, col, normal, line, r, x, y);
    }
    panel->update(r.adjusted(-3, -3, 3, 3));
}

TGradBtn* CursorButtonOn(TmyPanel* panel)
{
    // One button serves every panel. It is made on the first caret drawn over a picture and
    // afterwards moved to the panel that needs it.
    TGradBtn* b = DEPaint.CursorBtn;
    if (!b) {
        // The caret button's own look: a flat face in the cursor-button colour, no frame, a bold white
        // caption.
        b = new TGradBtn(panel);
        b->setObjectName("CursorBtn");
        b->setFocusPolicy(Qt::NoFocus);
        b->Tag = 1;
        b->SetBtnFrameSize(0);
        b->SetBeginColor(DEAppearance.CursorBtnColor);
        b->SetEndColor(DEAppearance.CursorBtnColor);
        b->SetFontColor(static_cast<TColor>(DEAppearance.CursorBtnFont.Color));
        b->setFont(DEQFont(DEAppearance.CursorBtnFont));
        b->resize(DEPaint.CursorBtnSize);
        DEPaint.CursorBtn = b;
    } else if (b->parentWidget() != panel) {
        // Qt hides a widget when its parent changes, so the caller has to show it again, as
        // PaintCaret does.
        b->setParent(panel);
    }
    return b;
}

std::string CutBoxRow(int row, int left, int right)
{
    std::string text;
    const int len = right - left - 2;
    for (int c = left + 1; c < left + 1 + len; ++c)
        text += static_cast<char>(Screen.CurrScreenChars(row, c));
    return text;
}

std::string Trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(' ');
    // A string of spaces, or an empty one, gives an empty result.
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& with)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop. The searched text must not be empty. With "!!!" replaced by three spaces,
    // "!!!!" becomes three spaces and one "!".
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

void MessageBoxStep()
{
    TPacketHandlerState& ph = PacketHandlers;
    if (!ph.ProgressOkBoxPending) return;
    // Cleared before the search, so one request is handled once, whether or not a box is found.
    ph.ProgressOkBoxPending = false;
    const int cols = CurrScreenColsInUse();
    for (int row = 1; row <= CurrScreenRowsInUse(); ++row) {
        const size_t at = ModelRowText(row, cols).find("<OK>");
        if (at == std::string::npos) continue;
        // find() counts from 0 and screen columns from 1: a match at 38 is column 39.
        const TBoxAroundPos box = FindBoxAroundPos(row, static_cast<int>(at) + 1);
        if (box.Found) {
            const TDEMsgBoxText t = DEMsgBoxText(box.Top, box.Left, box.Right, row);
            MSGformShowMsg(t.Message, t.Title, "\r", 1, box.Top, box.Bottom, box.Left, box.Right);
            return;
        }
        // The first row with "<OK>" decides. If no box surrounds it, later rows are not tried, and
        // packet 7 is enabled just as when the text is absent.
        break;
    }
    MyPacket(7).pEnabled = true;
}

}  // namespace

int DEFirstPaintedRow()
{
    return FirstPaintedRow();
}

void ResetDEPaintForTests()
{
    DEPaint = TDEPaintState{};
}

pf::TTimer& DECaretTimer()
{
    // Created on first use, switched off and set to 700 ms; whoever needs the blinking has to
    // enable it. The form is looked up at each tick, so a tick without a form does nothing.
    if (!DEPaint.CaretTimer) {
        DEPaint.CaretTimer = std::make_unique<pf::TTimer>();
        DEPaint.CaretTimer->SetEnabled(false);
        DEPaint.CaretTimer->SetInterval(700);
        DEPaint.CaretTimer->OnTimer = [] {
            if (TDataEntryForm* form = DataEntryForm()) form->CaretTimerTimer();
        };
    }
    return *DEPaint.CaretTimer;
}

bool IsFrameChar(unsigned char ch)
{
    // Goes by the code alone. IsLineDrawingChar adds the DrawBoxChars setting and code 254, so use
    // this one where a frame character matters even when lines are not drawn.
    switch (ch) {
    case FrameTopLeft:
    case FrameTopRight:
    case FrameBottomLeft:
    case FrameBottomRight:
    case FrameHoriz:
    case FrameVert:
    case FrameTopTee:
    case FrameBottomTee:
    case FrameRightTee:
    case FrameLeftTee:
    case FrameCross: return true;
    default: return false;
    }
}

bool IsLineDrawingChar(unsigned char ch)
{
    return StartValues.DrawBoxChars && (ch == 254 || IsFrameChar(ch));
}

bool BackgroundImageVisible()
{
    // An empty picture counts as none: there is nothing to tile.
    return FinderSettings.UseBackGroundImage && !DEAppearance.InvisibleBackGroundImage &&
           !DEPaint.BackgroundBitmap.isNull() && DEPaint.BackgroundBitmap.width() > 0 &&
           DEPaint.BackgroundBitmap.height() > 0;
}

QRect DECellRect(int panelNo, int row, int col)
{
    const int cw = DEForm.DELayoutCharWidth, rh = DEForm.DELayoutRowHeight;
    if (panelNo <= 1) {
        // Example with cells 8 by 20, offsets of 5, a gap of 2 and no row shift: row 3, column 10
        // lies at x = 9 * 8 + 5 = 77, y = 2 * 20 + 5 = 45, and is 8 by 18.
        int y = (row - 1 - TopRowShift()) * rh + DEForm.DEScreenTopOffset;
        int x = (col - 1) * cw + DEForm.DEScreenLeftOffset;
        // Looks at the setting alone, unlike BackgroundImageVisible, so the offsets also apply
        // while the picture is empty or invisible.
        if (FinderSettings.UseBackGroundImage) {
            x += DEPaint.BackgroundOffsetX;
            y += DEPaint.BackgroundOffsetY;
        }
        return QRect(x, y, cw, rh - InitSettings.InterRowSpace);
    }
    const TDEPanelInfo& info = DEMaps.DEPinfo[std::min(panelNo, DEPanelCount)];
    // Counts from the panel's own corner, one pixel in: with TopRow 5, LeftCol 10 and cells 8 by
    // 20, row 6, column 12 lies at x = 17, y = 21.
    const int y = (row - info.TopRow) * rh + 1;
    const int x = (col - info.LeftCol) * cw + 1;
    return QRect(x, y, cw, rh);
}

void DrawEdge(QImage& canvas, const QRect& rect, TEdgeKind kind, unsigned sides)
{
    // Opens a painter of its own, so no other may be active on this canvas. Code that already
    // holds one calls the overload below.
    QPainter p(&canvas);
    DrawEdge(p, rect, kind, sides);
}

void DrawEdge(QPainter& p, const QRect& rect, TEdgeKind kind, unsigned sides)
{
    const int L = rect.left(), T = rect.top(), R = rect.left() + rect.width(), B = rect.top() + rect.height();
    // R and B are exclusive. An empty or reversed rectangle draws nothing.
    if (R <= L || B <= T) return;
    const bool etched = kind == TEdgeKind::Etched;
    // The outer lines are the same for both kinds. Etched repeats the two colours in reverse
    // inside, which looks like a groove; Sunken uses a darker and a softer shade for depth.
    const QColor ltOuter = EdgeShadow, rbOuter = EdgeHighlight;
    const QColor ltInner = etched ? EdgeHighlight : EdgeDarkShadow;
    const QColor rbInner = etched ? EdgeShadow : EdgeLight;
    // Each value is 1 only if both sides of that corner are asked for. With top and left, the
    // inner lines start one pixel in; with the top alone, the inner line keeps its full length so
    // that neighbouring cells join without a gap.
    const int ltPlus = (sides & BF_TOPLEFT) == BF_TOPLEFT ? 1 : 0;
    const int rtPlus = (sides & BF_TOPRIGHT) == BF_TOPRIGHT ? 1 : 0;
    const int lbPlus = (sides & BF_BOTTOMLEFT) == BF_BOTTOMLEFT ? 1 : 0;
    const int rbPlus = (sides & BF_BOTTOMRIGHT) == BF_BOTTOMRIGHT ? 1 : 0;
    auto hline = [&](int y, int x0, int x1, const QColor& c) {
        if (x1 > x0) p.fillRect(QRect(x0, y, x1 - x0, 1), c);
    };
    auto vline = [&](int x, int y0, int y1, const QColor& c) {
        if (y1 > y0) p.fillRect(QRect(x, y0, 1, y1 - y0), c);
    };
    // The outer lines, then the inner ones; where two sides meet the inner lines stop short.
    if (sides & BF_TOP) hline(T, L, R, ltOuter);
    if (sides & BF_LEFT) vline(L, T, B, ltOuter);
    if (sides & BF_BOTTOM) hline(B - 1, L, R, rbOuter);
    if (sides & BF_RIGHT) vline(R - 1, T, B, rbOuter);
    if (sides & BF_TOP) hline(T + 1, L + ltPlus, R - rtPlus, ltInner);
    if (sides & BF_LEFT) vline(L + 1, T + ltPlus, B - lbPlus, ltInner);
    if (sides & BF_BOTTOM) hline(B - 2, L + lbPlus, R - rbPlus, rbInner);
    if (sides & BF_RIGHT) vline(R - 2, T + rtPlus, B - rbPlus, rbInner);
}

TDEMsgBoxText DEMsgBoxText(int top, int left, int right, int okRow)
{
    TDEMsgBoxText t;
    // The title stands in the top border, so the horizontal line characters around it become
    // spaces and are then trimmed away.
    std::string title = CutBoxRow(top, left, right);
    ReplaceAll(title, std::string(1, static_cast<char>(FrameHoriz)), " ");
    if (Families.Trequaapp) {
        ReplaceAll(title, "!!!", "   ");
        ReplaceAll(title, "|||", "   ");
    }
    t.Title = Trimmed(title);
    // Rows strictly between the top border and the row of the button. With top 5 and okRow 9, rows
    // 6, 7 and 8 are joined by two '\r'; a blank row stays as an empty line.
    for (int row = top + 1; row < okRow; ++row) {
        std::string line = CutBoxRow(row, left, right);
        for (char& ch : line)
            if (IsFrameChar(static_cast<unsigned char>(ch))) ch = ' ';
        if (row > top + 1) t.Message += '\r';
        t.Message += Trimmed(line);
    }
    return t;
}

void DERedrawPanel(int panelNo)
{
    TmyPanel* panel = PanelControl(panelNo);
    if (!panel) return;
    if (LogState.LoggingEnabled) toLog("DEPaint=" + std::to_string(panelNo));
    const auto& a = DEAppearance;
    const int bw = panel->BevelWidth;
    const int w = panel->width(), h = panel->height();
    const int cw = DEForm.DELayoutCharWidth, rh = DEForm.DELayoutRowHeight;
    const bool bg = BackgroundImageVisible();
    const int offX = DEPaint.BackgroundOffsetX, offY = DEPaint.BackgroundOffsetY;
    const int lastRow = FinderSettings.DELastRow;
    {
        // This painter's scope ends before PaintPanel, which opens another on the same canvas.
        QPainter p(&panel->Canvas());
        if (bg) {
            // The parts of the panel outside the cells show the picture.
            const QBrush brush(DEPaint.BackgroundBitmap);
            p.setBrushOrigin(BackgroundOrigin(panel));
            if (panelNo == 1) {
                const int s = FinderSettings.PutDERow1inTitleBar ? 1 : 0;
                // The rows moved out at the top shorten the cell area. With last row 24, row
                // height 20, a top offset of 5, no picture offset and one row in the title bar,
                // the lower margin starts at 24 * 20 + 5 - 20 = 465, where row 24 ends.
                const int s2 = (Families.HaskinSwitch || Families.HanvorSwitch) ? 2 : s;
                const int top = DEForm.DEScreenTopOffset + offY;
                const int bottom = lastRow * rh + DEForm.DEScreenTopOffset + offY - s2 * rh;
                const int left = DEForm.DEScreenLeftOffset + offX;
                const int right = Screen.ScreenCols * cw + DEForm.DEScreenLeftOffset + offX;
                FillRect(p, bw, bw, w - bw, top, brush);
                FillRect(p, bw, bottom, w - bw, h - bw, brush);
                FillRect(p, bw, 0, left, h, brush);
                FillRect(p, right, 0, w - bw, h, brush);
            } else {
                // Only the margins around the cells of a sub-window.
                const TDEPanelInfo& info = DEMaps.DEPinfo[panelNo];
                // The added 1 is the pixel by which DECellRect insets sub-window cells: 20 columns
                // of 8 end at 161.
                const int right = (info.RightCol - info.LeftCol + 1) * cw + 1;
                const int bottom = (info.BottomRow - info.TopRow + 1) * rh + 1;
                FillRect(p, right, 0, w - bw, h, brush);
                FillRect(p, 0, bottom, w, h - bw, brush);
            }
        }
        // The frame: a raised outer bevel of BevelWidth.
        const QColor topColour = Q(a.DEPanelBevelTopColor), bottomColour = Q(a.DEPanelBevelBottomColor);
        // One ring per pixel of bevel width, stopping at half the panel's size so that a tiny
        // panel gets no reversed lines. The bottom colour is drawn last and takes the corners it
        // shares with the top colour.
        for (int i = 0; i < bw && i < w / 2 && i < h / 2; ++i) {
            p.fillRect(QRect(i, i, w - 2 * i, 1), topColour);
            p.fillRect(QRect(i, i, 1, h - 2 * i), topColour);
            p.fillRect(QRect(i, h - 1 - i, w - 2 * i, 1), bottomColour);
            p.fillRect(QRect(w - 1 - i, i, 1, h - 2 * i), bottomColour);
        }
        if (!bg) {
            const QBrush brush(Q(panel->Color()));
            const int il = bw, it = bw, ir = w - bw, ib = h - bw;
            const bool main = panelNo == 1;
            const int s = (Families.HaskinSwitch || Families.HanvorSwitch) ? 2 : 0;
            const int leftEdge = il + DEForm.DEScreenLeftOffset + (main ? offX : 0);
            const int topEdge = main ? it + DEForm.DEScreenTopOffset + offY : it + bw;
            const int rightEdge = main ? Screen.ScreenCols * cw + DEForm.DEScreenLeftOffset + offX : ir - bw;
            // These strips may reach into the cell area: with last row 24 and no shift the lower
            // one starts 23 rows down, on the last row itself. The cells must therefore be drawn
            // after them.
            const int bottomEdge =
                main ? (lastRow - 1 - s) * rh + it + DEForm.DEScreenTopOffset + offY : ib - bw;
            FillRect(p, il, it, leftEdge, ib, brush);
            FillRect(p, il, it, ir, topEdge, brush);
            FillRect(p, rightEdge, it, ir, ib, brush);
            FillRect(p, il, bottomEdge, ir, ib, brush);
            // Panel 1's cell rectangles leave the gap under each row unpainted, so it is filled
            // here. With a row height of 20 and a gap of 2, the first strip covers pixels 18 and
            // 19 below the offset.
            if (main && InitSettings.InterRowSpaceOn)
                for (int i = 1; i <= lastRow - 1; ++i) {
                    const int b = DEForm.DEScreenTopOffset + offY + i * rh;
                    FillRect(p, leftEdge, b - InitSettings.InterRowSpace, rightEdge, b, brush);
                }
        }
    }
    if (TDataEntryForm* form = DataEntryForm()) form->PaintPanel(panelNo);
    panel->update();
}

void DEDrawScreenCell(int row, int col, TColor text, TColor back)
{
    TmyPanel* panel = PanelControl(1);
    if (!panel) return;
    QRect r = DECellRect(1, row, col);
    // DECellRect leaves out the gap between rows; the full row height makes the given background
    // cover it too.
    r.setHeight(DEForm.DELayoutRowHeight);
    {
        TCellPainter painter(1, panel, TCellPainter::TPass::Panel);
        // Select supplies the font and also sets the class colours, so the caller's colours must
        // be set after it. The character is drawn as it stands on the screen, without the rules of
        // Choose.
        painter.Select(row, col);
        painter.SetColours(back, text);
        painter.ExtTextOut(r, r.left(), r.top(), Screen.CurrScreenChars(row, col), true);
    }
    panel->update(r);
}

void DERedrawAllPanels()
{
    for (int p = 1; p <= DEPanelCount; ++p)
        DERedrawPanel(p);
}

void TDataEntryForm::PaintPanel(int panelNo)
{
    if (!DEAppearance.UseSubWindows) return;
    if (Families.AppTypeCode == 4 && DETrimbelMenuInUse()) return;
    TmyPanel* panel = PanelControl(panelNo);
    if (!panel) return;
    const TDEPanelInfo& info = DEMaps.DEPinfo[panelNo];
    // Rows moved out at the top and rows below the last data-entry row are cut off, whatever the
    // panel's record says.
    const int r0 = std::max(info.TopRow, FirstPaintedRow());
    const int r1 = std::min(info.BottomRow, FinderSettings.DELastRow);
    {
        TCellPainter painter(panelNo, panel, TCellPainter::TPass::Panel);
        PaintCells(painter, panelNo, r0, r1, info.LeftCol, std::min(info.RightCol, CurrScreenColsInUse()),
                   TCellPainter::TPass::Panel, [](int, int) { return true; });
    }
    // Must follow the cell pass, which overpainted the selected cells and cleared their marks.
    if (DESettings.allowDEpanelCopyPaste) DEShowDEformSelection();
}

void TDataEntryForm::UpdateDisplay2()
{
    toLog("UpdateDisplay2");
    // The full redraw, with margins and frame, comes before the cell pass, so that the cells lie
    // on top and the colours recorded for the selection are from the final painting.
    if (DEPaint.RepaintPanel1Pending) {
        DEPaint.RepaintPanel1Pending = false;
        DERedrawPanel(1);
    }
    const int cols = CurrScreenColsInUse();
    if (TmyPanel* p1 = PanelControl(1)) {
        {
            TCellPainter painter(1, p1, TCellPainter::TPass::Screen);
            PaintCells(painter, 1, FirstPaintedRow(), FinderSettings.DELastRow, 1, cols,
                       TCellPainter::TPass::Screen, [](int, int) { return true; });
        }
        p1->update();
    }
    const int cw = DEForm.DELayoutCharWidth, rh = DEForm.DELayoutRowHeight;
    // Panel 1's place as the layout last left it.
    const QPoint p1Pos(DEForm.DEPanel1Left, DEForm.DEPanel1Top);
    for (int p = 2; p <= DEPanelCount; ++p) {
        TDEPanelInfo& info = DEMaps.DEPinfo[p];
        TmyPanel* panel = PanelControl(p);
        if (!info.InUse || !panel) continue;
        // A changed panel is hidden while it moves, so it is not seen at its new place with its
        // old size.
        if (info.Changed) {
            panel->hide();
            // One pixel to the left makes up for the inset of sub-window cells. With LeftCol 11,
            // cells 8 wide, an offset of 5 and panel 1 at 10, the panel starts at 94 and its first
            // cell at 95, exactly where panel 1 would draw column 11.
            panel->setGeometry((info.LeftCol - 1) * cw - 1 + DEForm.DEScreenLeftOffset + p1Pos.x(),
                               (info.TopRow - 1 - TopRowShift()) * rh + DEForm.DEScreenTopOffset + p1Pos.y(),
                               (info.RightCol - info.LeftCol + 1) * cw + 3,
                               (info.BottomRow - info.TopRow + 1) * rh + 2);
        }
        // 0 stands for a panel without a valid sub-window, and thus without a popup.
        const int sw = info.SWndx >= 1 && info.SWndx <= MaxSW ? info.SWndx : 0;
        const int popup = sw ? DrawnBoxes.SW[sw].Popup : 0;
        const bool browse = popup >= 1 && popup <= MaxmqPopups && mqPopups.Popups[popup].Browse;
        // A browse popup is shown through the lookup panel, which is raised further down, so its
        // own panel is not shown here.
        if (!browse) panel->show();
        {
            TCellPainter painter(p, panel, TCellPainter::TPass::SubWindow);
            PaintCells(painter, p, info.TopRow, info.BottomRow, info.LeftCol, cols,
                       TCellPainter::TPass::SubWindow, [](int r, int c) {
                           // A cell is repainted if its character or either attribute differs from
                           // the last built screen. This relies on those planes staying untouched
                           // until the pass is over.
                           return Screen.CurrScreenChars(r, c) != Screen.LastBuiltScreenChars(r, c) ||
                                  Screen.CurrScreenAttribs(r, c) != Screen.LastBuiltScreenAttribs(r, c) ||
                                  Screen.CurrScreenXAttribs(r, c) != Screen.LastBuiltScreenXAttribs(r, c);
                       });
        }
        panel->update();
    }
    // Raised in index order, so among popup panels a later one ends up above an earlier one.
    for (int n = 1; n <= std::min(mqPopups.Count, MaxmqPopups); ++n) {
        const TmqPopup& pop = mqPopups.Popups[n];
        if (!pop.Shown) continue;
        if (pop.Browse) {
            LookupPanelBringToFront();
            toLog("BringToFront_mqPopup=" + std::to_string(n) + "-lookupPanel");
        } else {
            if (TmyPanel* panel = PanelControl(pop.DEPinfoNdx)) panel->raise();
            toLog("BringToFront_mqPopup=" + std::to_string(n) +
                  "-DEFinfoNDX=" + std::to_string(pop.DEPinfoNdx));
        }
    }
    mqInitDEbtns();
    // After the popups, so that the menu panel is not left beneath them.
    if (DEMenuSWpanelVisible()) DEMenuSWpanelBringToFront();
    MessageBoxStep();
    for (int p = 2; p <= DEPanelCount; ++p) {
        const TDEPanelInfo& info = DEMaps.DEPinfo[p];
        // The pass above painted the differing cells but neither margins nor frame; a panel that
        // moved or has new content is therefore redrawn whole, now with the panel colour that pass
        // has set.
        if (info.InUse && (info.Changed || info.ContentChanged)) DERedrawPanel(p);
    }
    SetupDrawnLinesInfo();
    if (Families.Trequaapp) DEShowTrequaScrollBarForScreen();
    toLog("UpdateDisplay2-Before-SaveCurrScreen");
    // Comes last, after the comparisons with the last built screen are done.
    SaveCurrScreen();
    toLog("UpdateDisplay2-end");
}

void TDataEntryForm::HideCaret()
{
    const int r = DEPaint.CaretRow, c = DEPaint.CaretCol;
    // Row or column 0 means that no caret has been placed yet.
    if (r == 0 || c == 0) return;
    DEPaint.CaretCellInvisible = (Screen.CurrScreenXAttribs(r, c) & XAttrHidden) != 0;
    if (DEPaint.CaretCellInvisible) return;
    // Over a picture the caret is a button above the canvas; hiding it uncovers the cell and
    // nothing needs repainting.
    if (BackgroundImageVisible()) {
        if (DEPaint.CursorBtn) DEPaint.CursorBtn->hide();
        return;
    }
    if (InputCellHidden(r, c)) return;
    DrawCaretCell(r, c, false);
}

void TDataEntryForm::PaintCaret(int row, int col)
{
    // Must come first, while CaretRow and CaretCol still name the old cell. A position out of
    // range then leaves the old caret hidden and the stored place unchanged.
    HideCaret();
    if (row < 1 || row > Screen.ScreenRows || row > MaxScreenRows || col < 1 || col > MaxScreenCols) return;
    // Stored before the visibility tests, so the place is known even where the caret itself is not
    // drawn.
    DEPaint.CaretRow = row;
    DEPaint.CaretCol = col;
    if ((Screen.CurrScreenXAttribs(row, col) & XAttrHidden) || !FinderSettings.ShowTheCaret ||
        InputCellHidden(row, col))
        return;
    const int p = PanelOfCell(row, col);
    TmyPanel* panel = PanelControl(p);
    if (!panel) return;
    if (p == 1 && row < FirstPaintedRow()) return;
    if (BackgroundImageVisible() && !IsBevelCell(row, col)) {
        unsigned char ch = Screen.CurrScreenChars(row, col);
        if (ch > 175 && !FinderSettings.RawTermPanelMode) ch = ' ';
        if (BracketChar(ch)) ch = ' ';
        const QRect r = DECellRect(p, row, col);
        TGradBtn* b = CursorButtonOn(panel);
        b->move(r.left() - 1, r.top() + 1);
        b->SetCaption(QString(QChar(pf::Cp437ToUnicode(ch))));
        b->show();
        b->raise();
        return;
    }
    DrawCaretCell(row, col, true);
}

void TDataEntryForm::CaretTimerTimer()
{
    if (!FinderSettings.ShowTheCaret) return;
    // HideCaret keeps the stored place, which lets the next tick draw the caret there again.
    DEPaint.CaretBlinkOn = !DEPaint.CaretBlinkOn;
    if (DEPaint.CaretBlinkOn)
        PaintCaret(DEPaint.CaretRow, DEPaint.CaretCol);
    else
        HideCaret();
}

void TDataEntryForm::InvalidateCharByCharField(int fieldNo)
{
    toLog("InvalidateCharByCharField=" + std::to_string(fieldNo));
    if (fieldNo < 1 || fieldNo > MaxBevels) return;
    const tBevels& b = InputFields.Bevels[fieldNo];
    // The first cell decides the panel; cells of the field that lie on another panel are skipped
    // by PaintCells.
    const int p = PanelOfCell(b.Row, b.Col);
    toLog("x=" + std::to_string(p));
    TmyPanel* panel = PanelControl(p);
    if (!panel || !DEAppearance.UseSubWindows || b.Len < 1) return;
    {
        TCellPainter painter(p, panel, TCellPainter::TPass::Panel);
        // Paints at once instead of waiting for a paint event. A field at column 70 with length 20
        // on an 80-column screen stops at 80, not 89.
        PaintCells(painter, p, b.Row, b.Row, b.Col, std::min(b.Col + b.Len - 1, CurrScreenColsInUse()),
                   TCellPainter::TPass::Panel, [](int, int) { return true; });
    }
    // The update area is 3 pixels wider on each side, as far as the bevel's left and right edges
    // reach beyond the cells.
    const QRect first = DECellRect(p, b.Row, b.Col);
    panel->update(QRect(first.left() - 3, first.top() - 3, b.Len * DEForm.DELayoutCharWidth + 6,
                        DEForm.DELayoutRowHeight + 6));
}

void TDataEntryForm::DrawTopBevelEdge(const QRect& rect, TmyPanel* panel)
{
    // The edge is two pixels thick and the rectangle grows by two, so it lies just outside rect
    // and leaves the inside to the text. The three routines below work the same way for their
    // sides.
    if (panel) DrawEdge(panel->Canvas(), rect.adjusted(-2, -2, 2, 2), TEdgeKind::Sunken, BF_TOP);
}

void TDataEntryForm::DrawBottomBevelEdge(const QRect& rect, TmyPanel* panel)
{
    if (panel) DrawEdge(panel->Canvas(), rect.adjusted(-2, -2, 2, 2), TEdgeKind::Sunken, BF_BOTTOM);
}

void TDataEntryForm::DrawLeftBevelEdge(const QRect& rect, TmyPanel* panel)
{
    if (panel) DrawEdge(panel->Canvas(), rect.adjusted(-2, -2, 2, 2), TEdgeKind::Sunken, BF_LEFT);
}

void TDataEntryForm::DrawRightBevelEdge(const QRect& rect, TmyPanel* panel)
{
    if (panel) DrawEdge(panel->Canvas(), rect.adjusted(-2, -2, 2, 2), TEdgeKind::Sunken, BF_RIGHT);
}

void TDataEntryForm::DEPanel1Invalidate()
{
    // Redraws immediately, unlike RepaintPanel1Pending, which waits for the next UpdateDisplay2.
    DERedrawPanel(1);
}
