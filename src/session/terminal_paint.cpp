// The terminal window's painting: cells in runs of one colour, the line characters drawn as lines so
// that boxes join at any font size, and the caret.
#include "platform/term/emulator.h"
#include "platform/text/codepage.h"
#include "session/terminal_window.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// The arms of a line character: weight up, down, left, right (0 none, 1 single, 2 double), for the codes
// 179 to 218.
struct TArms
{
    unsigned char Up, Down, Left, Right;
};
constexpr unsigned char FirstLineChar = 179;
constexpr unsigned char LastLineChar = 218;
constexpr std::array<TArms, 40> LineArms = {{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0},
    {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1},
    {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1},
    {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2},
    {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2},
    {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},
}};

bool IsLineChar(unsigned char c)
{
    return c >= FirstLineChar && c <= LastLineChar;
}

QColor PaletteQColor(const TBuffer& b, int index)
{
    return QColor::fromRgb(b.PaletteColor(index) | 0xFF000000u);
}

// One line character in the cell at (x, y), w x h pixels, in colour `ink`.
void DrawLineChar(QPainter& p, unsigned char ch, int x, int y, int w, int h, const QColor& ink)
{
    const TArms a = LineArms[ch - FirstLineChar];
    const int t = std::max(1, h / 16);     // stroke
    const int g = std::max(t + 1, w / 5);  // half the distance of a double line's strokes
    const int cx = x + w / 2 - t / 2;      // left edge of the vertical stroke
    const int cy = y + h / 2 - t / 2;      // top edge of the horizontal stroke
    const bool vDouble = a.Up == 2 || a.Down == 2;
    const bool hDouble = a.Left == 2 || a.Right == 2;
    // How far past the centre an arm reaches so that it meets the arms across it.
    const int hReach = vDouble ? g + t : t;
    const int vReach = hDouble ? g + t : t;
    auto hArm = [&](int weight, bool left) {
        if (weight == 0) return;
        const int x0 = left ? x : cx - (vDouble ? g : 0);
        const int x1 = left ? cx + hReach : x + w;
        if (weight == 1) {
            p.fillRect(x0, cy, x1 - x0, t, ink);
        } else {
            p.fillRect(x0, cy - g, x1 - x0, t, ink);
            p.fillRect(x0, cy + g, x1 - x0, t, ink);
        }
    };
    auto vArm = [&](int weight, bool up) {
        if (weight == 0) return;
        const int y0 = up ? y : cy - (hDouble ? g : 0);
        const int y1 = up ? cy + vReach : y + h;
        if (weight == 1) {
            p.fillRect(cx, y0, t, y1 - y0, ink);
        } else {
            p.fillRect(cx - g, y0, t, y1 - y0, ink);
            p.fillRect(cx + g, y0, t, y1 - y0, ink);
        }
    };
    hArm(a.Left, true);
    hArm(a.Right, false);
    vArm(a.Up, true);
    vArm(a.Down, false);
}

}  // namespace

void TTerminalWindow::paintEvent(QPaintEvent* event)
{
    ++paintCount_;
    QPainter p(this);
    const QRect area = event->rect();
    if (!buffer_) {
        p.fillRect(area, palette().color(QPalette::Window));
        return;
    }
    const TBuffer& b = *buffer_;
    // Outside the text (and under the scroll bars) the current background.
    p.fillRect(area, PaletteQColor(b, b.BackColor()));
    p.setFont(font_);
    const int ascent = QFontMetrics(font_).ascent();
    const int firstCol = viewCol_ + std::max(0, area.left()) / cellWidth_;
    const int lastCol =
        std::min({b.Cols() - 1, viewCol_ + area.right() / cellWidth_, viewCol_ + VisibleCols()});
    const int firstRow = viewRow_ + std::max(0, area.top()) / cellHeight_;
    const int lastRow =
        std::min({b.Rows() - 1, viewRow_ + area.bottom() / cellHeight_, viewRow_ + VisibleRows()});
    const bool selecting = sel_.Selecting || sel_.Marked;
    QString run;
    for (int r = firstRow; r <= lastRow; ++r) {
        const unsigned char* chars = b.CharRow(r);
        const unsigned char* colors = b.TrueColorRow(r);
        const unsigned char* attrs = b.AttrRow(r);
        if (!chars) continue;
        const int y = (r - viewRow_) * cellHeight_;
        int c = firstCol;
        while (c <= lastCol) {
            // A run of cells that show the same colour.
            auto shown = [&](int col) {
                unsigned char colour = colors[col];
                if ((attrs[col] & pf::AttrBlink) && b.BlinkHidden)
                    colour = static_cast<unsigned char>((colour >> 4) * 17);
                if (selecting && InSelection(r, col)) return -1;
                return int(colour);
            };
            const int colour = shown(c);
            int end = c + 1;
            while (end <= lastCol && shown(end) == colour)
                ++end;
            int fg, bg;
            if (colour < 0) {
                // Selected cells, whatever the host drew them in: the selection colours (set with the
                // colours as their inverse, or on their own by wm_TermSelColors).
                fg = b.SelectionForeColor();
                bg = b.SelectionBackColor();
            } else {
                fg = colour & 15;
                bg = colour >> 4;
            }
            const QColor ink = PaletteQColor(b, fg);
            const int x = (c - viewCol_) * cellWidth_;
            p.fillRect(x, y, (end - c) * cellWidth_, cellHeight_, PaletteQColor(b, bg));
            if (fg != bg) {
                run.clear();
                bool anyText = false;
                for (int i = c; i < end; ++i) {
                    const unsigned char ch = chars[i];
                    if (IsLineChar(ch)) {
                        DrawLineChar(p, ch, (i - viewCol_) * cellWidth_, y, cellWidth_, cellHeight_, ink);
                        run += QLatin1Char(' ');
                    } else if (ch == 0 || ch == ' ') {
                        run += QLatin1Char(' ');
                    } else {
                        run += QChar(pf::Cp437ToUnicode(ch));
                        anyText = true;
                    }
                }
                if (anyText) {
                    p.setPen(ink);
                    // The cells are a fixed grid: a font whose advance is not a whole pixel draws
                    // each character at its own cell, so it cannot drift across the row.
                    if (wholeAdvance_) {
                        p.drawText(x, y + ascent, run);
                    } else {
                        for (int i = 0; i < run.size(); ++i)
                            if (run.at(i) != QLatin1Char(' '))
                                p.drawText(x + i * cellWidth_, y + ascent, QString(run.at(i)));
                    }
                }
            }
            c = end;
        }
    }
    // The caret: the cursor cell inverted while the window has the focus.
    caretRow_ = b.CursorRow();
    caretCol_ = b.CursorCol();
    if (caretShown_ && !scrollBack_) {
        const QRect cell((caretCol_ - viewCol_) * cellWidth_, (caretRow_ - viewRow_) * cellHeight_,
                         cellWidth_, cellHeight_);
        if (cell.intersects(area)) {
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(cell, Qt::white);
        }
    }
}
