#pragma once
// Painting the host screen behind the data-entry form's controls: every cell of the current-screen model
// is drawn into the image of the display panel that shows it (DEPanel1 the screen, DEPanel2..11 the
// sub-windows), with the colours and font of its attribute or colour class, the box characters as etched
// edges, the Wynd family's bevelled input cells and the host cursor as a blinking reverse cell.
//
// The panels keep what was drawn in their image (TmyPanel::Canvas); a panel's paint event only shows it.
// So "invalidating" a panel here means drawing it again into its image at once (DERedrawPanel) and
// asking Qt to show the result.
#include "dataentry/build/de_panel.h"
#include "platform/app/timer.h"
#include "services/controls/colours.h"

#include <QImage>
#include <QPointer>
#include <QSize>
#include <QRect>

#include <memory>
#include <string>

class QPainter;
class TGradBtn;

// A map of rows 1..25 by columns 1..132; reads outside give the default value, writes outside go to a
// scratch cell.
template <class T> struct TScreenCellMap
{
    T Cells[25][132] = {};
    static bool InRange(int row, int col) { return row >= 1 && row <= 25 && col >= 1 && col <= 132; }
    T& operator()(int row, int col)
    {
        if (!InRange(row, col)) {
            Scratch = T{};
            return Scratch;
        }
        return Cells[row - 1][col - 1];
    }
    T operator()(int row, int col) const { return InRange(row, col) ? Cells[row - 1][col - 1] : T{}; }
    void Fill(const T& value)
    {
        for (auto& row : Cells)
            for (T& cell : row)
                cell = value;
    }

private:
    T Scratch{};
};

// What the selection of the form needs of each main-panel cell: shown highlighted, and the colours the
// cell was last painted with.
struct TCellSelectionCell
{
    bool Hilited = false;
    TColor TextColor = 0;
    TColor BackColor = 0;
};

// The painter's program-wide state.
struct TDEPaintState
{
    // Wynd input cells drawn as bevelled boxes instead of being covered by a control (the screen-to-form
    // pass marks them).
    TScreenCellMap<bool> BevelFieldCells;
    TScreenCellMap<TCellSelectionCell> CellSelection;
    // The colours and attribute class of the cell being drawn.
    TColor CellBackColor = 0;
    TColor CellTextColor = 0;
    int AttributeClass = 0;
    // The host cursor cell (1-based, 0 before the first one) and its blinking.
    int CaretRow = 0, CaretCol = 0;
    bool CaretBlinkOn = false;
    bool CaretCellInvisible = false;
    // Raised by the screen-to-form pass: DEPanel1 is drawn again in full before the cells are painted.
    bool RepaintPanel1Pending = false;
    // The background image behind the screen and how it is anchored: how far panel 1 was moved when the
    // full-screen background was switched on, and panel 1's place on the form.
    QImage BackgroundBitmap;
    int BackgroundOffsetX = 0, BackgroundOffsetY = 0;
    // The button that stands for the caret over a background image; made on first use, owned by the
    // panel it sits on.
    QPointer<TGradBtn> CursorBtn;
    // Its size: the design size until the cursor button dialog sets another for the run; the painter
    // only moves the button.
    QSize CursorBtnSize{11, 14};
    // CaretTimer: 700 ms, disabled until the settings switch the caret on; made on first use
    // (DECaretTimer).
    std::unique_ptr<pf::TTimer> CaretTimer;
};
extern TDEPaintState DEPaint;

void ResetDEPaintForTests();

// A box character is drawn as lines (254 and the eleven single-line frame characters, while line
// drawing is active: StartValues.DrawBoxChars, which the raw terminal inside the panel switches off).
bool IsLineDrawingChar(unsigned char ch);
// The eleven single-line frame characters.
bool IsFrameChar(unsigned char ch);
// A background image is shown (switched on, not made invisible, and not empty).
bool BackgroundImageVisible();

// The cell rectangle of (row, col) on panel p, as the painter draws it.
QRect DECellRect(int panelNo, int row, int col);
// The host row drawn at the top of DEPanel1: 1, 2 with row 1 in the title bar, 3 for the families that
// keep two header rows off the panel.
int DEFirstPaintedRow();

// One screen-panel cell written as stored in the model (none of the painter's blanking rules), in its
// class font and the given colours, over the cell's full row height: the selection's highlight.
void DEDrawScreenCell(int row, int col, TColor text, TColor back);

// The form's CaretTimer (Interval 700 ms, created disabled); its event is TDataEntryForm.CaretTimerTimer.
pf::TTimer& DECaretTimer();

// The edge drawing: the classic three-dimensional edges (etched: a groove; sunken:
// a well) on one or more sides of a rectangle, BF_ flags as the platform numbers them.
enum : unsigned {
    BF_LEFT = 1,
    BF_TOP = 2,
    BF_RIGHT = 4,
    BF_BOTTOM = 8,
    BF_TOPLEFT = BF_TOP | BF_LEFT,
    BF_TOPRIGHT = BF_TOP | BF_RIGHT,
    BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT,
    BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT,
};
enum class TEdgeKind { Etched, Sunken };
void DrawEdge(QImage& canvas, const QRect& rect, TEdgeKind kind, unsigned sides);
void DrawEdge(QPainter& painter, const QRect& rect, TEdgeKind kind, unsigned sides);

// TmyPanel.Paint: draws panel p (1..11) again into its image (background, frame, every cell) and shows
// it; nothing for a panel that does not exist.
void DERedrawPanel(int panelNo);
// Every panel in use, and all eleven.
void DERedrawAllPanels();
// The message-box text of a box found around "<OK>": title from its top row, message from the rows
// between it and the "<OK>" row, joined by carriage returns.
struct TDEMsgBoxText
{
    std::string Title;
    std::string Message;
};
TDEMsgBoxText DEMsgBoxText(int top, int left, int right, int okRow);
