// The lookup panel: laid over the data-entry form where the host draws its browse window, one clickable
// label per record; a choice goes back to the host as the keys that move the host's highlight onto it.
#include "screen/lookup_panel.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_field_controls.h"
#include "dataentry/input/de_input_state.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_popups.h"
#include "platform/app/application.h"
#include "platform/app/virtual_key_map.h"
#include "platform/app/virtual_keys.h"
#include "platform/html/html_view.h"
#include "platform/text/strings.h"
#include "screen/browse_boxes.h"
#include "screen/finder_settings.h"
#include "services/controls/colours.h"
#include "services/controls/nav_controls.h"
#include "services/controls/panel_no_erase.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/text_helpers.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/terminal_window.h"
#include "session/trigger_settings.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <string>

// The state shared by the reader and the panel. HandleLookup fills the rectangle and the choices
// and then calls LookupPanelShow; the mouse and key handlers work on the same numbers.
// LKPServerSelected is the record the host highlights, LKPSelected the one highlighted on the
// panel. They part when the mouse hovers over another record and meet again when LKPUpdateHilite
// finds the host's highlight.
TLookupModel LookupModel;

namespace {

using std::to_string;

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// A choice label: its click, double-click and hover go to the panel's handlers with its number.
class TChoiceLabel : public TLabelNav
{
public:
    // Without mouse tracking Qt reports moves just while a button is held, and the hover highlight
    // would not follow the mouse.
    TChoiceLabel(int number, QWidget* parent) : TLabelNav(parent), number_(number) { setMouseTracking(true); }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        pressed_ = e->button() == Qt::LeftButton;
        TLabelNav::mousePressEvent(e);
    }
    // A click needs the left button pressed and released on the same label; dragging off before
    // the release cancels it. The mark is cleared before the handler runs.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
        pressed_ = false;
        if (click) LKPLabelNavXClick(number_);
    }
    // Qt sends the second press of a double-click here instead of to mousePressEvent. pressed_
    // therefore stays false, and the release that follows does not count as another click.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton) LKPLabelNavXDblClick(number_);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        LKPChoiceXMouseMove(number_);
        TLabelNav::mouseMoveEvent(e);
    }

private:
    int number_;
    bool pressed_ = false;
};

struct TPanelState
{
    // Turns null by itself when the form is destroyed, and the controls go with the form. The
    // plain pointers in Controls may be used just while this one is set.
    QPointer<QWidget> Form;  // the form the controls were made on
    TLookupPanelControls Controls;
    bool LabelsClampLogged = false;
    // Field controls were hidden under the panel: the form builds them again once it hides.
    bool FieldsHidden = false;
    std::string TitleShown;  // the text LKPhtmlTitle was given last
};
TPanelState PanelState;

// Makes a hidden button. It takes no focus, so a click on it doesn't draw the keyboard away from
// where it was. The button is also the context of the connection, which ends when the button is
// destroyed.
QAbstractButton* AddButton(QWidget* parent, const char* name, const char* caption, int w, int h,
                           void (*handler)(), bool flat = false)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->resize(w, h);
    b->setAutoRaise(flat);
    b->setFocusPolicy(Qt::NoFocus);
    b->hide();
    QObject::connect(b, &QToolButton::clicked, b, [handler] { handler(); });
    return b;
}

void CreateControls(TDataEntryForm& form, TLookupPanelControls& c)
{
    auto* panel = new TPanelNoErase(&form);
    panel->setObjectName("LookupPanel");
    panel->SetColor(DEAppearance.LookupPanelColor);  // [Colors] LookupPanel
    // A starting size; LookupPanelShow lays the panel over the host's box before it is seen.
    panel->setGeometry(318, 215, 424, 201);
    panel->hide();
    c.LookupPanel = panel;
    QFont font("MS Sans Serif");
    font.setPixelSize(18);
    // Labels count from 1 like the choices, and label n shows choice n throughout; the click
    // handlers depend on that match.
    for (int n = 1; n <= LKPLabelCount; ++n) {
        auto* label = new TChoiceLabel(n, panel);
        label->setCursor(Qt::PointingHandCursor);
        label->setTextFormat(Qt::PlainText);
        // The panel's colour shows through the label until SetLabelBackground gives it one of its
        // own.
        label->setAutoFillBackground(false);
        label->setFont(font);
        label->hide();
        c.Choice[n] = label;
        // Registered with the form so that LookupPanelShow can ask for the label's component
        // index.
        form.AddRuntimeComponent(label, QString("Choice%1").arg(n));
    }
    auto* details = new QPushButton("Details", panel);
    details->setObjectName("DetailsBtn");
    details->setToolTip("Back to the Summary Window");
    details->hide();
    c.DetailsBtn = details;
    auto* select = new QPushButton("Select", panel);
    select->setObjectName("SelectBtn");
    select->setToolTip("Select this entry.");
    select->hide();
    c.SelectBtn = select;
    c.LKPhtmlTitle = new pf::THtmlView(panel);
    c.LKPhtmlTitle->setObjectName("LKPhtmlTitle");
    c.LKPhtmlTitle->setFocusPolicy(Qt::NoFocus);
    c.LKPhtmlTitle->hide();
    c.LKPScrollPanel = new QWidget(panel);
    c.LKPScrollPanel->setObjectName("LKPScrollPanel");
    c.LKPScrollPanel->resize(20, panel->height());
    c.LKPScrollPanel->hide();
    c.LKPScrollPgUpBtn = AddButton(c.LKPScrollPanel, "LKPScrollPgUpBtn", "\xe2\x87\x9e", 20, 20, LKPScrollPgUpBtnClick);
    c.LKPScrollUpBtn = AddButton(c.LKPScrollPanel, "LKPScrollUpBtn", "\xe2\x96\xb2", 20, 20, LKPScrollUpBtnClick);
    c.LKPScrollDnBtn = AddButton(c.LKPScrollPanel, "LKPScrollDnBtn", "\xe2\x96\xbc", 20, 20, LKPScrollDnBtnClick);
    c.LKPScrollPgDnBtn = AddButton(c.LKPScrollPanel, "LKPScrollPgDnBtn", "\xe2\x87\x9f", 20, 20, LKPScrollPgDnBtnClick);
    int y = 0;
    // Stacks the buttons at 0, 20, 40 and 60. They are shown already here but can't be seen until
    // their scroll panel is shown.
    for (QAbstractButton* b : {c.LKPScrollPgUpBtn, c.LKPScrollUpBtn, c.LKPScrollDnBtn, c.LKPScrollPgDnBtn}) {
        b->move(0, y);
        b->show();
        y += 20;
    }
    c.LKPupBtn = AddButton(panel, "LKPupBtn", "\xe2\x96\xb2", 23, 22, LKPupBtnClick);
    c.LKPdownBtn = AddButton(panel, "LKPdownBtn", "\xe2\x96\xbc", 23, 22, LKPdownBtnClick);
    c.LeftArrowSpdBtn = AddButton(panel, "LeftArrowSpdBtn", "<", 23, 22, LeftArrowSpdBtnClick, true);
    c.RightArrowSpdBtn = AddButton(panel, "RightArrowSpdBtn", ">", 23, 22, RightArrowSpdBtnClick, true);
    c.CancelSpdBtn = AddButton(panel, "CancelSpdBtn", "Cancel", 50, 22, CancelSpdBtnClick, true);
}

// Goes through LookupControls, so the first call on a form creates the controls; null when there
// is no form.
TLookupPanelControls* Controls()
{
    return LookupControls();
}

QWidget* Panel()
{
    TLookupPanelControls* c = Controls();
    return c ? c->LookupPanel : nullptr;
}

bool ChoiceIndexOk(int k)
{
    return k >= 1 && k <= LKPChoiceCount;
}

// ---- label fonts --------------------------------------------------------------------------------------

struct TLabelLook
{
    QFont Font;
    QColor Color;
};

TLabelLook LookOfLabel(const QLabel* templ)
{
    // Without a template label the look has an invalid colour, which SetLabelLook takes as leaving
    // the colour alone.
    if (!templ) return {};
    return {templ->font(), templ->palette().color(QPalette::WindowText)};
}

TLabelLook LookOfFont(const TFontDesc& f)
{
    return {DEQFont(f), TColorToQColor(static_cast<TColor>(f.Color))};
}

TLabelLook NavLook()
{
    TGUIform* gui = MainWindow();
    return LookOfLabel(gui ? gui->NavFont : nullptr);
}

TLabelLook HiliteLook()
{
    TGUIform* gui = MainWindow();
    return LookOfLabel(gui ? gui->HiliteFont : nullptr);
}

// Assigned only when name, colour, size or style differ; true when it changed.
bool SetLabelLook(QLabel* label, const TLabelLook& look)
{
    if (!label) return false;
    const QFont& f = label->font();
    const QColor colour = label->palette().color(QPalette::WindowText);
    const QFont& n = look.Font;
    // The comparison spares the label a new font and palette on each pass over the list. A look
    // without a valid colour counts as matching in colour.
    const bool same = f.family() == n.family() && f.pointSizeF() == n.pointSizeF() &&
                      f.pixelSize() == n.pixelSize() && f.bold() == n.bold() && f.italic() == n.italic() &&
                      f.underline() == n.underline() && f.strikeOut() == n.strikeOut() &&
                      (!look.Color.isValid() || colour == look.Color);
    if (same) return false;
    label->setFont(n);
    if (look.Color.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, look.Color);
        label->setPalette(p);
    }
    return true;
}

// Qt paints the Window colour of a label just when auto-fill is on, so both are set. Nothing here
// turns auto-fill off again, and a normal look needs a colour of its own from then on.
void SetLabelBackground(QLabel* label, TColor colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, TColorToQColor(colour));
    label->setPalette(p);
    label->setAutoFillBackground(true);
}

// Gives null for a number outside the labels and when there is no form, so callers can pass a
// choice number untested.
QLabel* LabelOf(int k)
{
    TLookupPanelControls* c = Controls();
    return c && k >= 1 && k <= LKPLabelCount ? c->Choice[k] : nullptr;
}

// The label of choice k in the highlight or the normal look of the panel's own rules (Part of the show
// step); the attribute classes' colours for application type 1.
void ShowLookOnLabel(int k, bool hilite)
{
    QLabel* label = LabelOf(k);
    if (!label) return;
    const TDEAppearance& a = DEAppearance;
    const bool classColours = Families.AppTypeCode == 1 && !a.DEColorByAttributes;
    if (hilite) {
        // Logged just when the look really changed, so repeated shows of the same highlight don't
        // fill the log.
        if (SetLabelLook(label, HiliteLook())) {
            toLog("*LKPServerSelected=" + to_string(k));
            toLog("*LKPChoices[i].str=" + LookupModel.LKPChoices[k].Str);
        }
        if (classColours) SetLabelBackground(label, a.AttribColors[LookupModel.LookupPanelHiliteAttr]);
    } else {
        SetLabelLook(label, NavLook());
        // Auto-fill isn't switched on here: a label that was never highlighted stays see-through,
        // and one that was takes the panel's colour and blends in again.
        if (classColours) {
            QPalette p = label->palette();
            p.setColor(QPalette::Window, TColorToQColor(a.AttribColors[LookupModel.LookupPanelAttr]));
            label->setPalette(p);
        }
    }
}

// ---- keys ---------------------------------------------------------------------------------------------

void SendKeyMapSequence(int virtualKey)
{
    TGUIform* gui = MainWindow();
    const std::string sequence = GetKeySequence(virtualKey);
    // A key without a sequence in the key map is logged and nothing is sent.
    if (gui && !sequence.empty())
        gui->OutputString(sequence);
    else
        toLog("LKPKeyNotSent=" + to_string(virtualKey));
}

// Takes the focus off the form's current control, so the next keys don't land in an input field
// under the panel.
void NoActiveControl()
{
    if (TDataEntryForm* form = DataEntryForm())
        if (QWidget* focus = form->focusWidget()) focus->clearFocus();
}

// Label and choice share their number, so this tests whether the label holds a record at present;
// 0 means it does not.
int ChoiceOfLabel(int labelNo)
{
    for (int k = 1; k <= LKPLabelCount; ++k)
        if (LookupModel.LKPChoices[k].Used && k == labelNo) return k;
    return 0;
}

}  // namespace

// Makes the controls anew when the form is another one than last time, or when the old one was
// destroyed and Form has become null. The old pointers are dropped without deleting, since the
// form owns those widgets. The title text is forgotten too, or the new view would be taken as
// already loaded.
TLookupPanelControls* LookupControls()
{
    TDataEntryForm* form = DataEntryForm();
    if (!form) return nullptr;
    if (PanelState.Form != form) {
        PanelState.Controls = TLookupPanelControls{};
        PanelState.TitleShown.clear();
        CreateControls(*form, PanelState.Controls);
        PanelState.Form = form;
    }
    return &PanelState.Controls;
}

// Reads PanelState directly, so asking creates no controls. isHidden tells whether the panel
// itself was hidden; isVisible would also be false while the form is not on the screen.
bool LookupPanelVisible()
{
    if (!PanelState.Form) return false;
    QWidget* p = PanelState.Controls.LookupPanel;
    return p && !p->isHidden();
}

bool LookupBrowseActive()
{
    const THostMessages& mq = HostMessages;
    // On the terminal screen there is no browse message to go by, so the flag that HandleLookup
    // set with the accepted rectangle stands for it.
    if (mq.MQMsgRawMode) return LookupModel.RawScreenLookup;
    return mq.mqFullScreenBrowse || (mq.mqBrowsePopup > 0 && mq.mqBrowseActive);
}

// The host message protocol gets a key message, the terminal screen the key's sequence from the
// key map.
void LKPSendKey(int virtualKey)
{
    if (!HostMessages.MQMsgRawMode)
        mqKeyInputMsg(mqMapVirtualKey(virtualKey, 0));
    else
        SendKeyMapSequence(virtualKey);
}

// ---- show ---------------------------------------------------------------------------------------------

namespace {

// The first choice (the box's title row) shown as a page where its label would stand, across the panel
// up to the scroll buttons; loaded again only when its text changes.
void ShowHtmlTitle(TLookupPanelControls& c)
{
    pf::THtmlView* title = c.LKPhtmlTitle;
    if (!title) return;
    const TLookupModel& m = LookupModel;
    // The title stands in for choice 1, so without that choice there is nothing to show.
    if (!TrigSettings.UseLKPhtmlTitle || !m.LKPChoices[1].Used) {
        title->hide();
        return;
    }
    QWidget* panel = c.LookupPanel;
    const int right = DESettings.LookupScrollButtonsUsed ? c.LKPScrollPanel->width() : 0;
    // The margin is kept on both sides: a panel 400 wide with margin 10 and a scroll panel of 20
    // leaves 360. The limit of 0 keeps a very narrow panel from asking for a negative width.
    title->setGeometry(m.LKPMarginX, m.LKPMarginY, std::max(0, panel->width() - 2 * m.LKPMarginX - right),
                       DELayout.DERowHeight);
    const std::string text = pf::TrimRight(m.LKPChoices[1].Str);
    if (text != PanelState.TitleShown) {
        PanelState.TitleShown = text;
        // The text comes from the host and is escaped, so characters such as < show as text and
        // are not read as markup.
        title->LoadHtml("<html><body style=\"margin:0;overflow:hidden\">" + HtmlEscape(pf::Trim(text)) +
                            "</body></html>",
                        "");
    }
    title->show();
}

}  // namespace

// Brings the panel in line with the model and can be called again while it is up. The order
// matters: captions and looks first, then margins and geometry, then the title, which is measured
// from the panel's width, and last the hiding of fields, which does nothing until the panel is
// visible.
void LookupPanelShow()
{
    TLookupModel& m = LookupModel;
    TLookupPanelControls* c = Controls();
    TDataEntryForm* form = DataEntryForm();
    if (!c || !form) {
        toLog("LookupPanelShow-NoForm");
        return;
    }
    QWidget* panel = c->LookupPanel;
    // Takes back the wait cursor that a double-click set; Qt ignores the call when no override
    // cursor is set.
    QGuiApplication::restoreOverrideCursor();
    toLog("LookupPanelShow");
    NoActiveControl();
    const TDEAppearance& a = DEAppearance;
    const bool classColours = Families.AppTypeCode == 1 && !a.DEColorByAttributes;
    // In the details view the labels hold other text, so the list is not rebuilt over it.
    if (m.LookupKind == 1 && !m.LKPDetailsShown) {
        c->SelectBtn->hide();
        SBpanelOnLookupPanel();
        panel->update();
        Pending.ScrollThumbPending = true;
        if (classColours) static_cast<TPanelNoErase*>(panel)->SetColor(a.AttribColors[m.LookupPanelAttr]);
        int shown = 0;
        for (int k = 1; k <= LKPChoiceCount; ++k) {
            const TChoicesType& choice = m.LKPChoices[k];
            if (k > LKPLabelCount) {
                if (choice.Used && !PanelState.LabelsClampLogged) {
                    // More lines than labels: the rest are left out, with one log line until the
                    // panel is hidden again.
                    toLog("LKPChoicesNotShown-from=" + to_string(k));
                    PanelState.LabelsClampLogged = true;
                }
                continue;
            }
            QLabel* label = c->Choice[k];
            m.LKPChoices[k].LabelNdx = form->ComponentIndex(label);
            if (!choice.Used) {
                label->hide();
                continue;
            }
            // Each host byte becomes one character. The caption is compared before it is set,
            // which saves unchanged labels a new text and size.
            const QString caption = QString::fromLatin1(choice.Str + " ");
            if (label->text() != caption) {
                label->setText(caption);
                label->adjustSize();
            }
            if (k == m.LKPServerSelected) {
                m.LKPSelected = k;
                ShowLookOnLabel(k, true);
            } else {
                ShowLookOnLabel(k, false);
            }
            // Label 1 stays hidden when the HTML title takes its place.
            if (label->isHidden() && !(k == 1 && TrigSettings.UseLKPhtmlTitle)) label->show();
            ++shown;
        }
        m.LKPRowCount = m.LKPbRow - m.LKPtRow + 1;
        m.LKPMarginX = 10;
        m.LKPMarginY = 5;
        const int geometry[4] = {m.LKPtRow, m.LKPlCol, m.LKPRowCount, m.LKPWidth};
        // The panel is laid out again just when it was hidden or when its row, column, row count
        // or width differ from those last shown.
        bool changed = panel->isHidden();
        for (int i = 0; i < 4; ++i)
            if (geometry[i] != m.LKPShownGeometry[i]) changed = true;
        if (changed) {
            for (int i = 0; i < 4; ++i)
                m.LKPShownGeometry[i] = geometry[i];
            const TDELayout& l = DELayout;
            const bool scrollButtons = DESettings.LookupScrollButtonsUsed;
            // Follows the host's box in character cells: 31 columns of 9 pixels and 4 for the edge
            // make 283, or 303 with a scroll panel of 20.
            const int width = m.LKPWidth * l.DECharWidth + 4 + (scrollButtons ? c->LKPScrollPanel->width() : 0);
            const int height = m.LKPRowCount * l.DERowHeight + 7;
            // Host columns count from 1, so column 10 lies nine character widths in.
            const int left = form->DEPanel->x() + DEForm.DEScreenLeftOffset + (m.LKPlCol - 1) * l.DECharWidth;
            // Rows count from 1 in the same way; for Hanvor the panel sits two rows higher.
            const int top = (m.LKPtRow - (Families.HanvorSwitch ? 3 : 1)) * l.DERowHeight + form->DEPanel->y();
            panel->setGeometry(left, top, width, height);
            c->LKPScrollPanel->setGeometry(width - c->LKPScrollPanel->width(), 0, c->LKPScrollPanel->width(), height);
            c->LKPScrollPanel->setVisible(scrollButtons);
            const int firstRow = m.LKPChoices[1].Row;
            // A label stands at its distance in rows from the first choice: with the first on row
            // 5, one on row 8 is placed three row heights down plus the margin. shown can serve as
            // the last number because the choices have no gaps.
            for (int k = 1; k <= shown && k <= LKPLabelCount; ++k)
                c->Choice[k]->move(m.LKPMarginX, (m.LKPChoices[k].Row - firstRow) * l.DERowHeight + m.LKPMarginY);
        }
        ShowHtmlTitle(*c);
        LKPUpdateHilite();
    }
    if (Families.QueskSwitch) {
        toLog("Quesk-position-Lookup-Buttons");
        const int top = panel->height() - c->LeftArrowSpdBtn->height() - 2;
        c->CancelSpdBtn->move(40, top);
        // The right arrow is placed first, since the left one is set from its position. With a
        // panel 400 wide and buttons of 23 they land at 337 and 299. The panel must have its final
        // size by now.
        c->RightArrowSpdBtn->move(panel->width() - c->RightArrowSpdBtn->width() - 40, top);
        c->LeftArrowSpdBtn->move(c->RightArrowSpdBtn->x() - c->LeftArrowSpdBtn->width() - 15, top);
        for (QAbstractButton* b : {c->CancelSpdBtn, c->RightArrowSpdBtn, c->LeftArrowSpdBtn})
            b->show();
    }
    if (panel->isHidden()) {
        // Raised just when it comes up from hidden, so later updates don't change its place in the
        // stacking order.
        panel->raise();
        panel->show();
        if (m.LKPUpDownBtnsWanted) {
            if (TScrollBarControls* sb = ScrollBarControls()) sb->SBpanel->hide();
            if (c->LKPupBtn->isHidden()) {
                const int w = c->LKPupBtn->width();
                // Centres the pair with a gap of 5: in a panel of 400 with buttons of 23 the first
                // goes to 174, the second to 202.
                const int left = (panel->width() - (2 * w + 5)) / 2;
                const int top = panel->height() - c->LKPupBtn->height() - 3;
                c->LKPupBtn->move(left, top);
                c->LKPdownBtn->move(left + w + 5, top);
                c->LKPupBtn->show();
                c->LKPdownBtn->show();
            }
        } else {
            HideLKPUpDownBtns();
        }
    }
    HideFieldsUnderLookupPanel();
}

// ---- the host's highlight -----------------------------------------------------------------------------

namespace {

// Whether the host highlights choice k; false with stop set when the protocol's browse pop-up is gone.
bool HostHighlights(const TChoicesType& choice, bool& stop)
{
    const TLookupModel& m = LookupModel;
    const TFamilySwitches& f = Families;
    const int r = choice.Row;
    // Each kind of host marks its selection in its own way, and the first test that fits decides
    // alone. Here any of four cells near the left border in the highlight attribute is enough.
    if (f.AppTypeCode == 1) {
        for (int c = m.LKPlCol + 3; c <= m.LKPlCol + 6; ++c)
            if (Screen.CurrScreenAttribs(r, c) == m.LookupPanelHiliteAttr) {
                toLog("LKPServerSelected1=" + to_string(r));
                return true;
            }
        return false;
    }
    if (!HostMessages.MQMsgRawMode) {
        const int ndx = HostMessages.mqBrowsePopup;
        // The pop-up may have gone since the list was read. The panel is hidden and stop tells the
        // caller to leave the remaining choices alone, since false by itself would look like an
        // ordinary row.
        if (ndx < 1 || ndx > MaxmqPopups || !mqPopups.Popups[ndx].Shown) {
            toLog("mqBrowsePopup=0");
            if (QWidget* p = Panel()) p->hide();
            stop = true;
            return false;
        }
        const TmqPopup& p = mqPopups.Popups[ndx];
        // Compares the row with the pop-up's top row in the same column; a different attribute
        // means the highlight.
        if (Screen.CurrScreenAttribs(r, p.LCol + 2) != Screen.CurrScreenAttribs(p.TRow, p.LCol + 2)) {
            toLog("LKPServerSelectedFP=" + to_string(r));
            return true;
        }
        return false;
    }
    if (f.PlavoSwitch) {
        // Looks at the upper four bits of the attribute: 31 gives 1 and counts as highlighted, 47
        // gives 2 and does not.
        if ((Screen.CurrScreenAttribs(r, m.LKPlCol + 3) >> 4) == 1) {
            toLog("LKPServerSelected2a=" + to_string(r));
            return true;
        }
        return false;
    }
    bool inverse = false;
    // For these families an inverse cell anywhere between the borders counts; for the others one
    // cell near the left border decides.
    if (f.UseGenericBrowseLookup || f.KelmarSwitch || f.QueskSwitch || f.NorbreckSwitch) {
        for (int c = m.LKPlCol + 1; c <= m.LKPrCol - 1 && !inverse; ++c)
            inverse = (Screen.CurrScreenXAttribs(r, c) & XAttrInverse) != 0;
    } else {
        inverse = (Screen.CurrScreenXAttribs(r, choice.Col + 2) & XAttrInverse) != 0;
    }
    if (inverse) toLog("LKPServerSelected2b=" + to_string(r));
    return inverse;
}

}  // namespace

// Reads the host's highlight from the screen again and repaints the labels to match. If no row is
// highlighted, both selection numbers keep their values, so a moment without a highlight does not
// lose the record.
void LKPUpdateHilite()
{
    TLookupModel& m = LookupModel;
    if (m.LookupKind != 1) return;
    toLog("LKPUpdateHilite");
    const TDEAppearance& a = DEAppearance;
    const bool type1 = Families.AppTypeCode == 1;
    TLabelLook hiliteLook = HiliteLook(), normalLook = NavLook();
    // With colours by attribute the first and third font entries are used, else the entries of the
    // panel's two attribute classes.
    if (type1) {
        hiliteLook = LookOfFont(a.AttribFonts[a.DEColorByAttributes ? 2 : m.LookupPanelHiliteAttr]);
        normalLook = LookOfFont(a.AttribFonts[a.DEColorByAttributes ? 0 : m.LookupPanelAttr]);
    }
    for (int k = 1; k <= LKPLabelCount; ++k) {
        const TChoicesType& choice = m.LKPChoices[k];
        // Unused choices and the heading rows above LKPFirstRow can't be selected and keep the
        // look they have.
        if (!choice.Used || choice.Row < m.LKPFirstRow) continue;
        bool stop = false;
        const bool hilite = HostHighlights(choice, stop);
        if (stop) return;
        QLabel* label = LabelOf(k);
        if (hilite) {
            // Both numbers are set, so a record highlighted by hovering gives way to the host's
            // own selection.
            m.LKPServerSelected = k;
            m.LKPSelected = k;
            SetLabelLook(label, hiliteLook);
            if (type1 && !a.DEColorByAttributes && label)
                SetLabelBackground(label, a.AttribColors[m.LookupPanelHiliteAttr]);
        } else {
            SetLabelLook(label, normalLook);
        }
    }
}

// ---- choosing -----------------------------------------------------------------------------------------

void LKPSelect(int choice, bool withEnter)
{
    const TLookupModel& m = LookupModel;
    if (m.LookupKind != 1) return;
    // Both numbers are checked before either indexes the choices. Without a known host selection
    // the distance can't be worked out, so nothing is sent, not even Enter.
    if (!ChoiceIndexOk(choice) || !ChoiceIndexOk(m.LKPServerSelected) || !m.LKPChoices[choice].Used ||
        !m.LKPChoices[m.LKPServerSelected].Used) {
        toLog("Bad_LKPSelect=" + to_string(choice) + "," + to_string(m.LKPServerSelected));
        return;
    }
    // The distance is counted in screen rows: from row 8 to row 11 d is 3 and VK_DOWN goes out
    // three times; from 11 to 8 it is -3 and VK_UP does. For 0 neither loop runs.
    // LKPServerSelected is not changed here; LKPUpdateHilite sets it once the host has moved its
    // highlight.
    const int d = m.LKPChoices[choice].Row - m.LKPChoices[m.LKPServerSelected].Row;
    for (int i = 0; i < d; ++i)
        LKPSendKey(pf::VK_DOWN);
    for (int i = 0; i < -d; ++i)
        LKPSendKey(pf::VK_UP);
    if (withEnter) LKPSendKey(pf::VK_RETURN);
}

void LookupPanelKeyDown(int& key, unsigned shift)
{
    // Keys with Ctrl are left alone.
    if (shift & pf::ssCtrl) return;
    toLog("LookupPanelKeyDown");
    TLookupModel& m = LookupModel;
    switch (key) {
    case pf::VK_RETURN:
        // A record highlighted by hovering is unknown to the host, so its highlight is moved there
        // before Enter.
        if (m.LKPSelected == m.LKPServerSelected)
            LKPSendKey(pf::VK_RETURN);
        else
            LKPSelect(m.LKPSelected, true);
        // The host's answer is awaited for up to 6 seconds; then WaitForLookupTimerTimer clears
        // the flag.
        m.LookupInProgress = true;
        WaitForLookupTimer().SetInterval(6000);
        WaitForLookupTimer().Restart();
        return;
    case pf::VK_ESCAPE:
        LKPSendKey(pf::VK_ESCAPE);
        return;
    case pf::VK_TAB:
        // For other families Tab goes on to the common end below, where it can still move the
        // host's highlight but is not sent itself.
        if (!Families.KelmarSwitch) break;
        toLog("SendKelmarLookupTAB");
        if (TGUIform* gui = MainWindow()) gui->OutputString("\t");
        DEKeys.EatNextKeyPress = true;
        return;
    case pf::VK_UP:
    case pf::VK_DOWN:
    case pf::VK_NEXT:
    case pf::VK_PRIOR:
        // These move the host's own highlight, so a record highlighted just on the panel is not
        // carried over first.
        LKPSendKey(key);
        return;
    default:
        break;
    }
    // Before any other key the host's highlight is brought to the panel's record, without Enter.
    // Then just the left and right arrows and F1 to F12 are passed on.
    if (m.LKPSelected != m.LKPServerSelected) LKPSelect(m.LKPSelected, false);
    if (key == pf::VK_RIGHT || key == pf::VK_LEFT || (key >= pf::VK_F1 && key <= pf::VK_F12)) LKPSendKey(key);
}

// ---- the mouse ----------------------------------------------------------------------------------------

void LKPLabelNavXClick(int labelNo)
{
    TLookupModel& m = LookupModel;
    toLog("LKPLabelNavXClick");
    if (!LookupBrowseActive()) {
        toLog("noActivBrowse");
        return;
    }
    if (m.LKPDetailsShown) return;
    const int k = ChoiceOfLabel(labelNo);
    if (k == 0) {
        // The label holds no record at present. The lookup counts as busy for half a second, after
        // which the timer clears the flag.
        if (!Families.KelmarLookupPanel) {
            m.LookupInProgress = true;
            WaitForLookupTimer().SetInterval(500);
            WaitForLookupTimer().Restart();
        }
        return;
    }
    const TChoicesType& choice = m.LKPChoices[k];
    // The title and heading rows are no records, so a click on them does nothing.
    if (choice.Row < m.LKPFirstRow) return;
    // The host message protocol takes the click itself; on the terminal screen the click becomes the
    // cursor keys to the record and Enter.
    if (!HostMessages.MQMsgRawMode)
        mqSendMouseInput(1, choice.Row, (m.LKPlCol + m.LKPrCol) / 2);
    else
        LKPSelect(k, true);
}

void LKPLabelNavXDblClick(int)
{
    toLog("LKPLabelNavXDblClick");
    if (!Families.KelmarLookupPanel) return;
    if (!LookupBrowseActive()) {
        toLog("exit-NoActiveBrowse");
        return;
    }
    // Shown until LookupPanelShow or LookupPanelHide restores the cursor. Qt keeps override
    // cursors on a stack, so each one set needs its own restore.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    LKPSendKey(pf::VK_RETURN);
}

void LKPChoiceXMouseMove(int labelNo)
{
    TLookupModel& m = LookupModel;
    if (!LookupBrowseActive() || Families.KelmarLookupPanel) return;
    const int k = ChoiceOfLabel(labelNo);
    // Leaves when nothing would change: headings, the record already highlighted, the details
    // view, or no selection yet to take the highlight from.
    if (k == 0 || m.LKPDetailsShown || m.LKPChoices[k].Row < m.LKPFirstRow || k == m.LKPSelected ||
        m.LKPSelected < 1)
        return;
    SetLabelLook(LabelOf(m.LKPSelected), NavLook());
    // Hovering changes just the panel. LKPServerSelected stays as it is, so a later click or Enter
    // still counts its cursor keys from the host's real position.
    m.LKPSelected = k;
    SetLabelLook(LabelOf(k), HiliteLook());
}

// ---- buttons ------------------------------------------------------------------------------------------

void LKPScrollDnBtnClick()
{
    // For application type 1 the single-step button turns a whole page; elsewhere it moves one
    // line.
    SendKeyMapSequence(Families.AppTypeCode == 1 ? pf::VK_NEXT : pf::VK_DOWN);
    NoActiveControl();
}

void LKPScrollUpBtnClick()
{
    SendKeyMapSequence(Families.AppTypeCode == 1 ? pf::VK_PRIOR : pf::VK_UP);
    NoActiveControl();
}

void LKPScrollPgDnBtnClick()
{
    SendKeyMapSequence(pf::VK_NEXT);
}

void LKPScrollPgUpBtnClick()
{
    SendKeyMapSequence(pf::VK_PRIOR);
}

void LKPupBtnClick()
{
    SendKeyMapSequence(pf::VK_PRIOR);
}

void LKPdownBtnClick()
{
    SendKeyMapSequence(pf::VK_NEXT);
}

void LeftArrowSpdBtnClick()
{
    SendKeyMapSequence(pf::VK_PRIOR);
}

void RightArrowSpdBtnClick()
{
    SendKeyMapSequence(pf::VK_NEXT);
}

void CancelSpdBtnClick()
{
    // Sends the escape character itself, without asking the key map.
    if (TGUIform* gui = MainWindow()) gui->OutputString("\x1b");
}

// ---- hide ---------------------------------------------------------------------------------------------

void LookupPanelHide(int reason)
{
    toLog("LookupPanelHide-" + to_string(reason));
    // A panel already hidden leaves the windows, the cursor and the pending flags as they are, so
    // callers may hide it more than once.
    if (!LookupPanelVisible()) return;
    TLookupPanelControls& c = PanelState.Controls;
    if (Families.KelmarSwitch) ForgetKelmarBrowse();
    // The labels are hidden one by one because the next show reveals just those with a record;
    // otherwise leftovers of a longer list would come back with the panel.
    for (int k = 1; k <= LKPLabelCount; ++k)
        c.Choice[k]->hide();
    c.LookupPanel->hide();
    PanelState.LabelsClampLogged = false;
    toLog("LookupPanelHide-A");
    QGuiApplication::restoreOverrideCursor();
    // HandleLookup disabled the main window for the time of the lookup; it is enabled here, and
    // the terminal gets the focus back.
    if (TGUIform* gui = MainWindow(); gui && !gui->isEnabled()) {
        gui->setEnabled(true);
        toLog("LookupPanelHide-B");
        if (Terminal1.Window) Terminal1.Window->setFocus();
        toLog("LookupPanelHide-C");
    }
    if (TDataEntryForm* form = DataEntryForm(); form && !form->isEnabled()) form->setEnabled(true);
    if (PanelState.FieldsHidden) {
        // The screen may not change again: the next pass rebuilds the whole screen, those fields included.
        PanelState.FieldsHidden = false;
        Screen.LastBuiltScreenXAttribs(1, 1) = 255;
        Pending.UpdateDataEntryDisplay_pending = true;
    }
    toLog("End-LookupPanelHide-" + to_string(reason));
}

void LookupPanelBringToFront()
{
    if (QWidget* p = Panel()) p->raise();
}

void HideFieldsUnderLookupPanel()
{
    const TLookupModel& m = LookupModel;
    // Applies to lookups read from the terminal screen while the panel is up; in other cases the
    // form's fields stay.
    if (!m.RawScreenLookup || !LookupPanelVisible()) return;
    const TInputFieldTable& t = InputFields;
    for (int n = 1; n <= t.BevelCount && n <= MaxBevels; ++n) {
        const tBevels& b = t.Bevels[n];
        if (b.Row >= m.LKPtRow && b.Row <= m.LKPbRow && b.Col >= m.LKPlCol && b.Col <= m.LKPrCol) {
            DEHideBevel(n);
            // Remembered so that LookupPanelHide asks for a rebuild; without it the hidden fields
            // would stay missing after the lookup.
            PanelState.FieldsHidden = true;
        }
    }
}

void HideLKPUpDownBtns()
{
    if (TLookupPanelControls* c = Controls()) {
        c->LKPupBtn->hide();
        c->LKPdownBtn->hide();
    }
}

// ---- details ------------------------------------------------------------------------------------------

namespace {

// Fills the labels with the inner rows of the details box. With place set it also gives them font
// and position and shows them; without it just the text is renewed, as for a box already on the
// panel.
void DetailsCaptions(bool place)
{
    TLookupModel& m = LookupModel;
    TLookupPanelControls* c = Controls();
    if (!c) return;
    const int width = m.DetailsRCol - m.DetailsLCol - 1;
    for (int r = m.DetailsTRow + 1; r <= m.DetailsBRow - 1; ++r) {
        // Numbers the inner rows from 1: with DetailsTRow 5, row 6 goes to label 1.
        const int k = r - m.DetailsTRow;
        if (k > LKPLabelCount) {
            toLog("LKPDetailsRowsNotShown-from=" + to_string(k));
            break;
        }
        QLabel* label = c->Choice[k];
        std::string text = ModelRowText(r, MaxScreenCols);
        // Columns count from 1 and the string from 0, so offset 10 is column 11, the first one
        // inside a left border in column 10. A row too short for that gives an empty caption
        // instead of an exception from substr.
        text = m.DetailsLCol < static_cast<int>(text.size()) && width > 0 ? text.substr(m.DetailsLCol, width) : "";
        label->setText(QString::fromLatin1(text));
        label->adjustSize();
        if (!place) continue;
        label->setFont(DEQFont(DEAppearance.AttribFonts[0]));
        label->move(m.LKPMarginX, (k - 1) * DELayout.DERowHeight + 4);
        label->show();
    }
}

}  // namespace

void LKPShowLookupDetails()
{
    TLookupModel& m = LookupModel;
    TLookupPanelControls* c = Controls();
    TDataEntryForm* form = DataEntryForm();
    if (!c || !form) return;
    toLog("LKPShowLookupDetails");
    // Keeps LookupPanelShow from rebuilding the list and the labels from reacting to clicks and
    // hovering. HandleLookup clears it when it reads a list again.
    m.LKPDetailsShown = true;
    NoActiveControl();
    // The details may fill fewer labels than the list did, so all are hidden first and
    // DetailsCaptions shows the ones it uses.
    for (int k = 1; k <= LKPLabelCount; ++k)
        c->Choice[k]->hide();
    QWidget* panel = c->LookupPanel;
    const int rowHeight = DELayout.DERowHeight;
    // Uses 9 pixels per column here, not DECharWidth: columns 10 to 40 with a margin of 10 give 31
    // * 9 + 20 = 299, before the scroll panel.
    const int width = (m.DetailsRCol - m.DetailsLCol + 1) * 9 + 2 * m.LKPMarginX +
                      (DESettings.LookupScrollButtonsUsed ? c->LKPScrollPanel->width() : 0);
    // The classic form's Left and Top are screen positions; the panel is the form's child, so they are
    // taken in the form.
    const int left = (form->width() - width) / 2;
    // The later tests override the earlier ones. With DetailsTRow 8 the panel starts 8 rows down,
    // 7 with the title bar setting, 6 for application type 4 and 5 for Jovikapp, whatever the
    // others say.
    int rows = m.DetailsTRow;
    if (FinderSettings.PutDERow1inTitleBar) rows = m.DetailsTRow - 1;
    if (Families.AppTypeCode == 4) rows = m.DetailsTRow - 2;
    if (Families.Jovikapp) rows = m.DetailsTRow - 3;
    const QWidget* panel1 = DEForm.DEPanels[1] ? DEForm.DEPanels[1] : form->DEPanel;
    const int top = panel1->y() + rows * rowHeight + 4;
    // The box's rows, both borders included, plus room for two button heights below them.
    const int height = (m.DetailsBRow - m.DetailsTRow + 1) * rowHeight + 4 + 2 * c->DetailsBtn->height() + 5;
    panel->setGeometry(left, top, width, height);
    c->DetailsBtn->setText("Summary");
    c->DetailsBtn->setToolTip("Back to the Summary Window");
    c->DetailsBtn->show();
    c->SelectBtn->show();
    DetailsCaptions(true);
}

void LKPUpdateDetails()
{
    DetailsCaptions(false);
}

void ResetLookupModelForTests()
{
    LookupModel = TLookupModel{};
    // A form that outlives the reset gets its controls made anew on next use.
    if (auto* form = qobject_cast<TDataEntryForm*>(PanelState.Form.data())) {
        // The form lets go of its registered labels first, while they still exist. Deleting the
        // panel then removes its remaining child controls, as Qt does for children.
        for (int k = 1; k <= LKPLabelCount; ++k)
            form->FreeRuntimeComponent(PanelState.Controls.Choice[k]);
        delete PanelState.Controls.LookupPanel;
    }
    // With Form empty, the next LookupControls call creates everything afresh.
    PanelState = TPanelState{};
}
