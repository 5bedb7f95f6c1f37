// Browse boxes of the Kelmar and Quesk families and of the generic form, and the Trequa family's scroll
// bars: the form's SBpanel laid on the sub-window panel that shows the box (or on the lookup panel).
#include "screen/browse_boxes.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_panel.h"
#include "platform/app/virtual_keys.h"
#include "screen/drawn_boxes.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "session/idle_step.h"
#include "session/update_curr_screen.h"
#include "platform/app/application.h"

#include <QMouseEvent>
#include <QEvent>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

TBrowseBoxes BrowseBoxes;

namespace {

using std::to_string;

unsigned char Ch(int row, int col)
{
    return Screen.CurrScreenChars(row, col);
}

bool Inverse(int row, int col)
{
    return (Screen.CurrScreenXAttribs(row, col) & XAttrInverse) != 0;
}

// Reads a run of digits at text[i], advancing i; false when there is none (or it is too long to be a
// screen position).
bool ReadNumber(const std::string& text, std::size_t& i, int& value)
{
    const std::size_t start = i;
    value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // Only the first six digits are added up, so value cannot overflow; a longer run is still
        // consumed whole and then reported as no number.
        if (i - start < 6) value = value * 10 + (text[i] - '0');
        ++i;
    }
    return i > start && i - start <= 6;
}

// ---- the Kelmar box traced from a point inside it -----------------------------------------------------

bool TraceKelmarBox(int r, int c, int& t, int& b, int& l, int& rc)
{
    // The nearest vertical line to the left of the point is taken as the left side. It is then
    // followed up and down to its corners, which must be unbroken, with the bottom corner no lower
    // than row 23.
    l = 0;
    for (int col = c; col >= 1; --col)
        if (Ch(r, col) == FrameVert) {
            l = col;
            break;
        }
    if (l == 0) return false;
    t = r - 1;
    while (t >= 1 && Ch(t, l) == FrameVert)
        --t;
    if (t < 1 || Ch(t, l) != FrameTopLeft) return false;
    b = r + 1;
    while (b <= 23 && Ch(b, l) == FrameVert)
        ++b;
    if (b >= 24 || Ch(b, l) != FrameBottomLeft) return false;
    // The top and bottom edges are walked together, and the box ends at the first column where
    // neither has a horizontal line or an inverse character. A title set into one edge therefore
    // does not end it while the other edge runs on. Column 80 is the fallback, and the corner test
    // below decides whether it holds.
    rc = 80;
    for (int col = l + 1; col <= 80; ++col) {
        const bool topEnds = Ch(t, col) != FrameHoriz && !Inverse(t, col);
        const bool bottomEnds = Ch(b, col) != FrameHoriz && !Inverse(b, col);
        if (topEnds && bottomEnds) {
            rc = col;
            break;
        }
    }
    if (Ch(t, rc) != FrameTopRight || Ch(b, rc) != FrameBottomRight) return false;
    // The right side has to be complete as well, so a box still being drawn is refused.
    for (int row = t + 1; row < b; ++row)
        if (Ch(row, rc) != FrameVert) return false;
    return true;
}

// ---- the scroll bar's widgets -------------------------------------------------------------------------

// A control whose mouse-up goes to a handler with the position within it.
class TMouseUpPanel : public QWidget
{
public:
    TMouseUpPanel(QWidget* parent, void (*handler)(int)) : QWidget(parent), handler_(handler) {}

protected:
    // A plain QWidget ignores the press, which would pass it to the parent and make the parent
    // receive the release too. Accepting it brings the release here, so a click on the thumb does
    // not also count as one on the image around it.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) handler_(static_cast<int>(e->position().y()));
    }

private:
    void (*handler_)(int);
};

constexpr int SBpanelWidth = 17;

// The one scroll bar and what it currently serves. The QPointers become null when Qt deletes their
// objects, which is how ScrollBarControls() notices that the bar must be made again.
struct TScrollBarState
{
    QPointer<QWidget> Form;
    TScrollBarControls Controls;
    QPointer<QWidget> SBpanel;  // gone with a parent it was laid on
    QPointer<QObject> Aligner;  // keeps SBpanel aligned right on its parent
    int Tag = 0;  // SBimage's Tag: 1 Trequa browse box, 2 Trequa scrolling box, 3 lookup panel
};
TScrollBarState ScrollBar;

// Builds the bar as a child of the form; it can later be moved to a panel with its parts, since
// they are children of SBpanel.
void CreateScrollBar(TDataEntryForm& form, TScrollBarControls& c)
{
    c.SBpanel = new QWidget(&form);
    c.SBpanel->setObjectName("SBpanel");
    c.SBpanel->setAutoFillBackground(true);
    QPalette p = c.SBpanel->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Mid));
    c.SBpanel->setPalette(p);
    c.SBpanel->resize(SBpanelWidth, 100);
    c.SBimage = new TMouseUpPanel(c.SBpanel, SBimageMouseUp);
    c.SBimage->setObjectName("SBimage");
    // The thumb is a child of the image, so its y() and the y given to SBimageMouseUp share one
    // coordinate system and can be compared directly.
    c.SBthumb = new TMouseUpPanel(c.SBimage, SBthumbMouseUp);
    c.SBthumb->setObjectName("SBthumb");
    c.SBthumb->resize(16, 35);
    c.SBthumb->setAutoFillBackground(true);
    QPalette tp = c.SBthumb->palette();
    tp.setColor(QPalette::Window, tp.color(QPalette::Button));
    c.SBthumb->setPalette(tp);
    auto* up = new QToolButton(c.SBpanel);
    up->setObjectName("SBupBtn");
    up->setText("\xe2\x96\xb2");
    // Without this a click would take the keyboard focus away from the control that has it.
    up->setFocusPolicy(Qt::NoFocus);
    QObject::connect(up, &QToolButton::clicked, up, [] { SBupBtnClick(); });
    c.SBupBtn = up;
    auto* down = new QToolButton(c.SBpanel);
    down->setObjectName("SBdownBtn");
    down->setText("\xe2\x96\xbc");
    down->setFocusPolicy(Qt::NoFocus);
    QObject::connect(down, &QToolButton::clicked, down, [] { SBdownBtnClick(); });
    c.SBdownBtn = down;
    // Starts hidden because AttachSBpanel and SBpanelOnLookupPanel lay the bar on a panel only
    // while it is hidden.
    c.SBpanel->hide();
}

// Aligned right on its parent, the buttons at its ends and the image between them.
void AlignSBpanel()
{
    TScrollBarControls* c = ScrollBarControls();
    if (!c) return;
    QWidget* parent = c->SBpanel->parentWidget();
    if (!parent) return;
    const int h = parent->height();
    c->SBpanel->setGeometry(parent->width() - SBpanelWidth, 0, SBpanelWidth, h);
    c->SBupBtn->setGeometry(0, 0, 16, 16);
    c->SBdownBtn->setGeometry(0, h - 16, 16, 16);
    // On a parent 200 high the image covers 16 to 183 and the down button starts at 184. The lower
    // bound keeps the height from going negative on a parent less than 32 high.
    c->SBimage->setGeometry(0, 16, SBpanelWidth, std::max(0, h - 32));
}

// The bar stays aligned right on its parent whenever the parent's size changes, as an aligned control
// does: a parent laid out after the bar was put on it (the lookup panel's layout) takes the bar along.
class TRightAligner : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The parent already has its new size when the resize event arrives. Only the bar's
        // present parent counts.
        if (event->type() == QEvent::Resize && ScrollBar.SBpanel && watched == ScrollBar.SBpanel->parentWidget())
            AlignSBpanel();
        // False lets the event go on to the parent itself.
        return false;
    }
};

// Puts the bar on a new parent and aligns it there.
void LaySBpanelOn(QWidget* parent)
{
    TScrollBarControls* c = ScrollBarControls();
    if (!c || !parent) return;
    QWidget* bar = c->SBpanel;
    // As a child of the bar the aligner is deleted with it, and a new bar gets a new one.
    if (!ScrollBar.Aligner) ScrollBar.Aligner = new TRightAligner(bar);
    // Taken off the old parent first, so that only the present one is watched.
    if (QWidget* old = bar->parentWidget()) old->removeEventFilter(ScrollBar.Aligner);
    // setParent() also hides the widget, so laying the bar on a panel does not show it by itself.
    bar->setParent(parent);
    parent->installEventFilter(ScrollBar.Aligner);
    AlignSBpanel();
}

// Joins the key's sequence `times` times and sends it as one string. Without a form, or when the
// key has no sequence or times is below 1, nothing is sent and the key is logged.
void SendKey(int virtualKey, int times = 1)
{
    std::string text;
    const std::string sequence = GetKeySequence(virtualKey);
    for (int i = 0; i < times; ++i)
        text += sequence;
    TGUIform* gui = pf::Application().FindForm<TGUIform>();
    if (gui && !text.empty())
        gui->OutputString(text);
    else
        toLog("SBKeyNotSent=" + to_string(virtualKey));
}

bool LookupTagActive()
{
    return LookupPanelVisible() && LookupBrowseActive();
}

// Attaches the bar to the sub-window panel of the box (top row, right column, bottom row).
void AttachSBpanel(int top, int right, int bottom, int tag)
{
    TScrollBarControls* c = ScrollBarControls();
    if (!c) return;
    // A box is recognised by its top row, right column and bottom row together; the left column is
    // not compared.
    const tSWinfo* box = nullptr;
    for (int n = 1; n <= MaxSW && !box; ++n) {
        const tSWinfo& sw = DrawnBoxes.SW[n];
        if (sw.InUse && sw.TLrow == top && sw.TRcol == right && sw.BLrow == bottom) box = &sw;
    }
    // Only panels 2 to DEPanelCount can carry the bar; a box without one hides it.
    QWidget* panel = box && box->Panel >= 2 && box->Panel <= DEPanelCount ? DEForm.DEPanels[box->Panel] : nullptr;
    if (!panel) {
        SBpanelHide();
        return;
    }
    // The panel is widened only when the bar is hidden, so a bar already showing does not make it
    // wider with each call. SBpanelHide takes the same width off again.
    if (c->SBpanel->isHidden()) {
        panel->resize(panel->width() + SBpanelWidth, panel->height());
        toLog(tag == 1 ? "1Width:=Width+SBPanel.Width" : "2Width:=Width+SBPanel.Width");
        LaySBpanelOn(panel);
    }
    Pending.ScrollThumbPending = true;
    ScrollBar.Tag = tag;
}

}  // namespace

// ---- the announcement ---------------------------------------------------------------------------------

bool MatchBrowsePrompt(const std::string& text, int& n, int& r, int& c)
{
    // The form looked for is "^n r c": "^3 10 5" gives n 3, r 10, c 5. When a "^" is not followed
    // by that, the search goes on from the next one, so "^^3 10 5" matches too. A failed try may
    // already have changed n and r, so they count only when the result is true.
    for (std::size_t at = text.find('^'); at != std::string::npos; at = text.find('^', at + 1)) {
        std::size_t i = at + 1;
        if (!ReadNumber(text, i, n) || i >= text.size() || text[i] != ' ') continue;
        ++i;
        if (!ReadNumber(text, i, r) || i >= text.size() || text[i] != ' ') continue;
        ++i;
        if (!ReadNumber(text, i, c)) continue;
        return true;
    }
    return false;
}

// Takes the announcement from row 25, traces the box around the announced point and, if it is a
// new one, records it and requests the lookup.
void FindKelmarBrowse()
{
    int n = 0, r = 0, c = 0;
    if (!MatchBrowsePrompt(ModelRowText(25, 80), n, r, c)) return;
    if (n < 1 || n > 10 || r < 2 || r > 20 || c < 1 || c > 70) return;
    int t = 0, b = 0, l = 0, rc = 0;
    // Nothing has been stored yet, so a box only partly drawn can be picked up by a later call.
    if (!TraceKelmarBox(r, c, t, b, l, rc)) return;
    TBrowseBoxes& k = BrowseBoxes;
    // The same announcement still on the screen must not start the lookup again.
    if (n == k.KelmarBrowseN && r == k.KelmarBrowseRow && c == k.KelmarBrowseCol) return;
    toLog("NEW-KelmarBrowse=" + to_string(n) + "," + to_string(r) + "," + to_string(c));
    toLog("PrevBrowse=" + to_string(k.KelmarBrowseN) + "," + to_string(k.KelmarBrowseRow) + "," +
          to_string(k.KelmarBrowseCol));
    k.KelmarBrowseN = n, k.KelmarBrowseRow = r, k.KelmarBrowseCol = c;
    TLookupModel& m = LookupModel;
    m.LookupTRow = t, m.LookupBRow = b, m.LookupLCol = l, m.LookupRCol = rc;
    k.KelmarBrowseTitle.clear();
    // The title is the whole top edge, corners and line characters included.
    for (int col = l; col <= rc; ++col)
        k.KelmarBrowseTitle += static_cast<char>(Ch(t, col));
    k.LKPItemRows = n;
    Pending.DataEntryScreenReady_Pending = true;
    LatePending.HandleLookupPending = true;
}

// With the numbers at zero, which no accepted announcement has, the same box counts as new when it
// is announced again.
void ForgetKelmarBrowse()
{
    TBrowseBoxes& k = BrowseBoxes;
    k.KelmarBrowseTitle.clear();
    k.KelmarBrowseN = k.KelmarBrowseRow = k.KelmarBrowseCol = 0;
    LookupModel.LookupBRow = 0;
}

// Finds the box from the "^^^" in its top edge, then its corners in turn: top left, top right,
// bottom right, bottom left. Until all are there it returns with QueskBrowseCheck still set, so
// the search can be repeated; the flag is cleared when the box is complete or no "^^^" is found.
void FindQueskBrowseBox()
{
    int row = 0;
    std::size_t at = std::string::npos;
    for (int r = 1; r <= CurrScreenRowsInUse() && row == 0; ++r) {
        at = ModelRowText(r, 80).find("^^^");
        if (at != std::string::npos) row = r;
    }
    if (row == 0) {
        toLog("Queskerror1");
        Pending.QueskBrowseCheck = false;
        return;
    }
    // Turns the string offset, which starts at 0, into a screen column, which starts at 1, and
    // then follows the line to the left.
    int l = static_cast<int>(at) + 1;
    while (l > 1 && (Ch(row, l - 1) == FrameHoriz || Ch(row, l - 1) == FrameTopLeft))
        --l;
    // A "^" here means that the marker itself stands at the left end of the top edge, in the place
    // of the corner.
    if (Ch(row, l) != FrameTopLeft && Ch(row, l) != '^') {
        toLog("QuesklookupTLcornerNotHereYet");
        return;
    }
    int rc = 0;
    for (int col = l; col <= 80 && rc == 0; ++col)
        if (Ch(row, col) == FrameTopRight) rc = col;
    if (rc == 0) {
        toLog("QuesklookupTRcornerNotHereYet");
        return;
    }
    int b = 0;
    for (int r = row; r <= CurrScreenRowsInUse() && b == 0; ++r)
        if (Ch(r, rc) == FrameBottomRight) b = r;
    if (b == 0) {
        toLog("QuesklookupBRcornerNotHereYet");
        return;
    }
    if (Ch(b, l) != FrameBottomLeft) {
        toLog("QuesklookupBLcornerNotHereYet");
        return;
    }
    toLog("NEW-QueskbrowseBox_at_[" + to_string(row) + "," + to_string(l) + "],[" + to_string(b) + "," +
          to_string(rc) + "]");
    TLookupModel& m = LookupModel;
    m.LookupTRow = row, m.LookupLCol = l, m.LookupBRow = b, m.LookupRCol = rc;
    Pending.QueskBrowseCheck = false;
    LatePending.HandleLookupPending = true;
}

// ---- the generic browse -------------------------------------------------------------------------------

void handleGenericBrowseLookup(bool& valid)
{
    // Looks for the marker text followed directly by a digit from 1 to 9, the number of rows per
    // item, inside the top edge of a complete box. valid becomes true only when such a box is
    // found and the cursor is outside it.
    toLog("handleGenericBrowseLookup");
    valid = false;
    BrowseBoxes.LKPItemRows = 0;
    const std::string& marker = FamilySettings.GenericBrowseLookupStr;
    bool found = false;
    int t = 0, b = 0, l = 0, rc = 0;
    for (int row = 1; row <= 20 && !found && !marker.empty(); ++row) {
        const std::string text = ModelRowText(row, 80);
        const std::size_t at = text.find(marker);
        // There must be at least one more character after the marker, as the digit is read from
        // there.
        if (at == std::string::npos || at + marker.size() >= text.size()) continue;
        const char digit = text[at + marker.size()];
        if (digit < '1' || digit > '9') continue;
        const int pos = static_cast<int>(at) + 1;
        rc = 0;
        for (int col = pos + 4; col <= 80 && rc == 0; ++col)
            if (Ch(row, col) == FrameTopRight) rc = col;
        l = 0;
        for (int col = pos; col >= 1 && l == 0; --col)
            if (Ch(row, col) == FrameTopLeft) l = col;
        if (rc == 0 || l == 0) continue;
        int r = row + 1;
        // Both sides are followed down together and must reach their bottom corners in the same
        // row; otherwise the search goes on with the next row.
        while (r <= MaxScreenRows && Ch(r, l) == FrameVert && Ch(r, rc) == FrameVert)
            ++r;
        if (Ch(r, l) != FrameBottomLeft || Ch(r, rc) != FrameBottomRight) continue;
        t = row, b = r;
        BrowseBoxes.LKPItemRows = digit - '0';
        found = true;
    }
    if (!found) {
        toLog("LookupError1");
        return;
    }
    TLookupModel& m = LookupModel;
    m.LookupTRow = t, m.LookupBRow = b, m.LookupLCol = l, m.LookupRCol = rc;
    toLog("browseRowsPerItem" + to_string(BrowseBoxes.LKPItemRows) + "_tRow:" + to_string(t) + "_bRow:" +
          to_string(b) + "_lCol:" + to_string(l) + "_rCol:" + to_string(rc));
    // The box is already stored in LookupModel at this point; a cursor inside it, edges included,
    // only keeps valid false.
    const int cr = Screen.CursorRow, cc = Screen.CursorCol;
    if (cr >= t && cr <= b && cc >= l && cc <= rc) {
        toLog("Exit1");
        return;
    }
    valid = true;
    toLog("validBrowseLookupFound:=True");
}

// One step of the generic browse: complete a pending search, carry out a requested close, then
// check whether the visible panel still has its box. The close is tested before the check that
// requests it, so a panel whose box is gone is hidden in a later step, not in the same one.
void GenericBrowseLookupStep(TGUIform& form)
{
    TPendingFlags& p = Pending;
    TLookupModel& m = LookupModel;
    bool ended = false;
    if (p.genericBrowseLookupPending) {
        handleGenericBrowseLookup(ended);
        if (ended) {
            // The search stays pending over as many steps as it takes to succeed. Success also
            // withdraws a close requested earlier, which would otherwise hide the panel for the
            // box just found.
            p.genericBrowseLookupPending = false;
            p.GenericBrowseLookupClosePending = false;
            if (CurrScreenRefresh.TermMode != 3) {
                toLog("TransitionToDEscreen");
                form.DETriggerReceived();
            }
        }
    }
    if (p.GenericBrowseLookupClosePending) {
        p.GenericBrowseLookupClosePending = false;
        LookupPanelHide(8);
        m.LookupTRow = m.LookupBRow = m.LookupLCol = m.LookupRCol = 0;
    }
    if (!LookupPanelVisible()) return;
    // The box counts as gone when its top row no longer shows the marker.
    if (m.LookupTRow == 0 ||
        (m.LookupTRow >= 1 && !ModelRowContains(m.LookupTRow, 80, FamilySettings.GenericBrowseLookupStr))) {
        p.GenericBrowseLookupClosePending = true;
        toLog("GenericBrowseLookupClosePending:=True;");
    } else if (!ended && IdleMachine.ScreenRefreshed) {
        toLog("screenChanged-handleLookup");
        form.HandleLookup();
    }
}

// ---- the Trequa scroll bars ---------------------------------------------------------------------------

void showTrequabrowseScrollBar()
{
    toLog("showTrequabrowseScrollBar");
    const std::string mode = "Browse Mode ";
    int bottom = 0, left = 0, right = 0;
    // Searches upwards for a bottom edge holding, in this order, a bottom left corner, the mode
    // text, a digit and a bottom right corner.
    for (int row = std::min(FinderSettings.DELastRow, MaxScreenRows); row >= 3 && bottom == 0; --row) {
        const std::string text = ModelRowText(row, 80);
        for (std::size_t a = text.find(char(FrameBottomLeft)); a != std::string::npos && bottom == 0;
             a = text.find(char(FrameBottomLeft), a + 1)) {
            const std::size_t m = text.find(mode, a + 1);
            // A corner further right could not have the text after it either, so the row is done.
            if (m == std::string::npos) break;
            std::size_t digit = m + mode.size();
            while (digit < text.size() && !std::isdigit(static_cast<unsigned char>(text[digit])))
                ++digit;
            if (digit >= text.size()) break;
            const std::size_t e = text.find(char(FrameBottomRight), digit + 1);
            if (e == std::string::npos) break;
            bottom = row, left = static_cast<int>(a) + 1, right = static_cast<int>(e) + 1;
            // The three characters after the mode text, trimmed, are the percentage: " 45" gives
            // 0.45 and "100" gives 1.0. Anything but digits gives -1.0 as the position.
            std::string percent = text.substr(m + mode.size(), 3);
            percent.erase(0, percent.find_first_not_of(' '));
            // For three blanks the first erase has emptied the string; npos + 1 is then 0, so this
            // call is harmless.
            percent.erase(percent.find_last_not_of(' ') + 1);
            bool digits = !percent.empty();
            for (char ch : percent)
                digits = digits && std::isdigit(static_cast<unsigned char>(ch));
            Pending.ScrollThumbPosition = digits ? std::stoi(percent) / 100.0 : -1.0;
        }
    }
    if (bottom == 0) {
        toLog("BrowseBotRowNotFound");
        SBpanelHide();
        return;
    }
    int top = 0;
    // The nearest row above with both top corners in the same columns, leaving at least one row
    // inside the box.
    for (int row = bottom - 2; row >= 1 && top == 0; --row)
        if (Ch(row, left) == FrameTopLeft && Ch(row, right) == FrameTopRight) top = row;
    if (top == 0) {
        toLog("BrowseTopRowNotFound");
        SBpanelHide();
        return;
    }
    AttachSBpanel(top, right, bottom, 1);
}

void showTrequascrollBar()
{
    toLog("showTrequascrollBar");
    // The top row is set beforehand in BrowseBoxes; the bar's column is that of the first top
    // right corner in this row.
    const int top = BrowseBoxes.TrequaScrollBarTRow;
    if (top < 1 || top > 20) {
        toLog("trequaError-trequaScrollBarTrow=" + to_string(top));
        SBpanelHide();
        return;
    }
    int col = 0;
    for (int c = 1; c <= 80 && col == 0; ++c)
        if (Ch(top, c) == FrameTopRight) col = c;
    if (col == 0) {
        toLog("trequaError-noTRcorner");
        SBpanelHide();
        return;
    }
    bool valid = false;
    int corner = 0;
    const int last = CurrScreenRowsInUse();
    if (Families.ProgressNT) {
        int blanks = 0, shades = 0, thumb = 0;
        for (int r = top + 1; r <= last && corner == 0; ++r) {
            const unsigned char ch = Ch(r, col);
            // The column holds three blanks, one at each end and the thumb between them, so the
            // second blank is the thumb.
            if (ch == ' ' && ++blanks == 2) thumb = r;
            if (ch == 176) ++shades;
            if (ch == FrameBottomRight) corner = r;
        }
        // The length must equal the blanks plus the shades, so no other character can be in the
        // column.
        valid = corner != 0 && blanks == 3 && corner == top + 3 + shades + 1;
        // With top 5, the thumb at row 9 and 4 shades, the corner is at 13 and the position is (9
        // - 5 - 2) / 5 = 0.4.
        if (valid) Pending.ScrollThumbPosition = double(thumb - top - 2) / (shades + 1);
    } else {
        int track = 0, thumb = 0;
        bool other = false;
        for (int r = top + 1; r <= last && corner == 0 && !other; ++r) {
            const unsigned char ch = Ch(r, col);
            if (ch == FrameBottomRight) {
                corner = r;
            } else if (ch != ' ') {
                other = true;
            } else if (Screen.CurrScreenXAttribs(r, col) == XAttrInverse) {
                ++track;
            } else if ((Screen.CurrScreenXAttribs(r, col) & XAttrInverse) == 0) {
                thumb = r;
            }
        }
        // Exactly one thumb row, with at least one track row on either side of it. More than two
        // track rows also keeps the divisor below from being zero.
        valid = !other && corner != 0 && track > 2 && top + 1 < thumb && thumb < corner - 1 &&
                corner == top + track + 2;
        // With top 5, 7 track rows and the thumb at row 9, the corner is at 14 and the position is
        // (9 - 5 - 2) / 5 = 0.4; the range is 0 to 1.
        if (valid) Pending.ScrollThumbPosition = double(thumb - top - 2) / (track - 2);
    }
    if (!valid) {
        toLog("trequaError-scrollBar");
        SBpanelHide();
        return;
    }
    AttachSBpanel(top, col, corner, 2);
}

// ---- the bar ------------------------------------------------------------------------------------------

TScrollBarControls* ScrollBarControls()
{
    // Every user of the bar gets it through here. It is made on first use, for a different form,
    // and after it was deleted along with the panel it was laid on, when the old Controls must not
    // be used any more. Null without a data entry form.
    TDataEntryForm* form = DataEntryForm();
    if (!form) return nullptr;
    if (ScrollBar.Form != form || !ScrollBar.SBpanel) {
        ScrollBar.Controls = TScrollBarControls{};
        CreateScrollBar(*form, ScrollBar.Controls);
        ScrollBar.Form = form;
        ScrollBar.SBpanel = ScrollBar.Controls.SBpanel;
    }
    return &ScrollBar.Controls;
}

bool SBpanelVisible()
{
    // Asks without creating the bar. isHidden() looks at the bar's own state, so a bar on a hidden
    // parent still counts as visible.
    return ScrollBar.Form && ScrollBar.SBpanel && !ScrollBar.SBpanel->isHidden();
}

int SBimageTag()
{
    return ScrollBar.Tag;
}

void SBpanelHide()
{
    toLog("SBpanel.Hide");
    TScrollBarControls* c = ScrollBarControls();
    if (!c) return;
    // Undoes the widening done by AttachSBpanel. The test for a hidden bar keeps a second call
    // from narrowing the panel again.
    if (Families.Trequaapp && !c->SBpanel->isHidden()) {
        if (QWidget* parent = c->SBpanel->parentWidget()) parent->resize(parent->width() - SBpanelWidth, parent->height());
        toLog("Width:=Width-SBPanel.Width");
    }
    c->SBpanel->hide();
}

void SBpanelOnLookupPanel()
{
    TScrollBarControls* c = ScrollBarControls();
    TLookupPanelControls* l = LookupControls();
    if (!c || !l) return;
    // Moved only while hidden, and not when it is already there.
    if (c->SBpanel->isHidden() && c->SBpanel->parentWidget() != l->LookupPanel) LaySBpanelOn(l->LookupPanel);
    ScrollBar.Tag = 3;
}

void SBimageMouseUp(int y)
{
    TScrollBarControls* c = ScrollBarControls();
    if (!c) return;
    // With tag 1 a click above the thumb pages up and one below pages down; with tag 2 it sends a
    // set number of arrow keys instead. On the lookup panel the middle of the image divides up
    // from down, not the thumb.
    switch (ScrollBar.Tag) {
    case 1:
        SendKey(y < c->SBthumb->y() ? pf::VK_PRIOR : pf::VK_NEXT);
        break;
    case 2:
        toLog("SBimageMouseUp-tag=2");
        SendKey(y < c->SBthumb->y() ? pf::VK_UP : pf::VK_DOWN, FamilySettings.TrequascrollBarNumArrows);
        break;
    case 3:
        if (LookupTagActive()) LKPSendKey(y < c->SBimage->height() / 2 ? pf::VK_PRIOR : pf::VK_NEXT);
        break;
    default:
        break;
    }
}

void SBthumbMouseUp(int y)
{
    TScrollBarControls* c = ScrollBarControls();
    if (!c) return;
    // At the height of 35 the thumb is created with, y 0 to 16 is the upper half. With tag 3 a
    // click on the thumb does nothing.
    const bool upper = y < c->SBthumb->height() / 2;
    if (ScrollBar.Tag == 1) SendKey(upper ? pf::VK_LEFT : pf::VK_RIGHT);
    if (ScrollBar.Tag == 2) SendKey(upper ? pf::VK_UP : pf::VK_DOWN, FamilySettings.TrequascrollBarNumArrows);
}

void SBupBtnClick()
{
    // One arrow key per click in both Trequa cases; on the lookup panel only while it is visible
    // with an active browse.
    if (ScrollBar.Tag == 1 || ScrollBar.Tag == 2) SendKey(pf::VK_UP);
    if (ScrollBar.Tag == 3 && LookupTagActive()) LKPSendKey(pf::VK_UP);
}

void SBdownBtnClick()
{
    if (ScrollBar.Tag == 1 || ScrollBar.Tag == 2) SendKey(pf::VK_DOWN);
    if (ScrollBar.Tag == 3 && LookupTagActive()) LKPSendKey(pf::VK_DOWN);
}

void ResetBrowseBoxesForTests()
{
    BrowseBoxes = TBrowseBoxes{};
    // Deleting the bar takes its image, thumb, buttons and aligner along, so the next
    // ScrollBarControls() starts with a new one.
    delete ScrollBar.SBpanel.data();
    ScrollBar = TScrollBarState{};
}
