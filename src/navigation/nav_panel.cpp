// The navigation panel of the main window: the label pool bound to the slots, clearing before a menu
// build, the header labels, a group's members on the right panel, the hover highlight, the click that
// sends a selection to the host, and the logo in the header.
//
// Labels are never made or freed per menu: the pool (LabelNav1 and the labels made with it at the
// binding, 120 in all) is moved between the three gradients, captioned, shown and hidden. With
// [Menus] AutoHTMLmenu no label is touched; only the slot table changes.
#include "hostcmd/packet_handlers.h"
#include "navigation/menu_screen_parse.h"
#include "navigation/nav_label_style.h"
#include "navigation/nav_slots.h"
#include "platform/app/application.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/controls/gradient_panel.h"
#include "services/controls/nav_controls.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>

namespace {

bool AutoHTMLmenu()
{
    return DataArrival.AutoHTMLmenu;
}




// Converts back to the host's code page, so the result can be compared with captions kept in
// NavSlotTable.
std::string CaptionOf(const QLabel* label)
{
    return pf::ToCp437(label->text());
}

void SetCaption(TLabelNav* label, const std::string& caption)
{
    label->setText(pf::FromCp437(caption));
    label->adjustSize();
}


bool InUse(const tNavSlot& slot)
{
    return slot.Kind != NavSlotFree;
}

}  // namespace

// Slots count from 1 and labels from 0, so each range is checked on its own. Null means the slot
// has no label in the pool, and callers must test for it.
TLabelNav* TGUIform::SlotLabel(int slot) const
{
    if (slot < 1 || slot > MaxNavSlots) return nullptr;
    const int index = NavSlotTable.NavSlots[slot].LabelIndex;
    if (index < 0 || index >= static_cast<int>(NavLabels.size())) return nullptr;
    return NavLabels[index];
}

// Resetting a slot also drops its LabelIndex, so the binding loop must come last. A later call
// makes no new labels once the pool holds MaxNavSlots of them.
void TGUIform::InitNavLabels()
{
    TNavSlotTable& nav = NavSlotTable;
    for (int s = 1; s <= MaxNavSlots; ++s)
        nav.NavSlots[s] = tNavSlot{};
    nav.NavSlotCount = 0;
    if (AutoHTMLmenu()) return;
    // The pool: the form's own LabelNav1 and the labels made with it, one for every slot.
    if (NavLabels.empty() && LabelNav1) NavLabels.push_back(LabelNav1);
    // Labels made here are owned by ISGGradientLeft through Qt's parent rule, until MoveLabelTo
    // gives them another parent.
    while (ISGGradientLeft && static_cast<int>(NavLabels.size()) < MaxNavSlots) {
        auto* label = new TLabelNav(ISGGradientLeft);
        label->setObjectName(QStringLiteral("LabelNav%1").arg(NavLabels.size() + 1));
        NavLabels.push_back(label);
    }
    for (int i = 0; i < static_cast<int>(NavLabels.size()) && i < MaxNavSlots; ++i) {
        TLabelNav* label = NavLabels[i];
        label->hide();
        // NavNDX is the slot number and LabelIndex the place in the pool: label 0 belongs to slot
        // 1. Hover and click find the slot by NavNDX, so the two must stay in step.
        label->NavNDX = i + 1;
        label->setTextFormat(Qt::PlainText);  // no accelerator character, no markup from the host
        TakeFontOf(label, NavFont);
        label->OnMouseMove = [this](TLabelNav& l) { LabelNav1MouseMove(l); };
        label->OnClick = [this](TLabelNav& l) { LabelNav1Click(l); };
        nav.NavSlots[i + 1].LabelIndex = i;
    }
}

// Frees the slots except the headers, which are left to ClearHeaderObjects. The last captions are
// kept, so that the next build can highlight the same entries again.
void TGUIform::ClearNavObjects()
{
    TNavSlotTable& nav = NavSlotTable;
    for (int s = 1; s <= MaxNavSlots; ++s) {
        tNavSlot& slot = nav.NavSlots[s];
        if (slot.Kind == NavSlotHeader) continue;
        slot.Kind = NavSlotFree;
        slot.Parent = 0;
        if (AutoHTMLmenu()) continue;
        if (TLabelNav* label = SlotLabel(s)) {
            label->hide();
            // The label may have been highlighted when it was hidden, so font and colour are put
            // back before its next use.
            TakeFontOf(label, NavFont);
        }
    }
    nav.HoveredLeftNav = NoNavLabel;
    nav.HoveredRightNav = NoNavLabel;
    // This also lowers the gradient's minimum height, so a short menu does not inherit the scroll
    // range of a long one.
    PlaceScrollMarker(ForceScrollLeft, 1);
}

// Restores only the colour of a freed label, which is enough because the code that places a label
// sets its whole font again.
void TGUIform::ClearHeaderObjects()
{
    TNavSlotTable& nav = NavSlotTable;
    for (int s = 1; s <= MaxNavSlots; ++s) {
        tNavSlot& slot = nav.NavSlots[s];
        if (slot.Kind != NavSlotHeader) continue;
        slot.Kind = NavSlotFree;
        slot.Parent = 0;
        if (AutoHTMLmenu()) continue;
        if (TLabelNav* label = SlotLabel(s)) {
            label->hide();
            TakeFontColourOf(label, NavFont);
        }
    }
    if (PanelTop && PanelTop->height() != HeaderPanelHeight()) {
        PanelTop->resize(PanelTop->width(), HeaderPanelHeight());
        ArrangeMainWindowAreas();
    }
}

// Marks the slot as a header before the other early returns, so the table is right even when no
// label is shown.
void TGUIform::PlaceHeaderLabel(int n)
{
    if (n < 1 || n > MaxNavSlots) return;
    tNavSlot& slot = NavSlotTable.NavSlots[n];
    slot.Kind = NavSlotHeader;
    if (AutoHTMLmenu()) return;
    if (slot.Row == 1 && SessionSettings.PutMenuRow1inTitleBar) return;  // row 1 is the caption's
    TLabelNav* label = SlotLabel(n);
    if (!label || !ISGGradientTop || !PanelTop) return;
    MoveLabelTo(label, ISGGradientTop);
    TakeFontOf(label, HdrFont);
    label->setText(pf::FromCp437(pf::TrimRight(slot.Text)));
    const QFontMetrics metrics(label->font());
    const int width = metrics.horizontalAdvance(label->text()) + 4;
    // A fixed sample text gives headers of one font the same height, whatever letters they hold.
    const int h = metrics.boundingRect(QStringLiteral("Abcdefghijklmnopqrstuvwxyz0123456789%&#$")).height() + 4;
    int left = 0;
    // The start column picks the side: below 10 left, above 38 right, and 10 to 38 centred by the
    // label's width.
    if (slot.Col < 10)
        left = 5;
    else if (slot.Col > 38)
        left = PanelTop->width() - width - 5;
    else
        left = (PanelTop->width() - width) / 2;
    const int N = TrigSettings.NumberTitleRows;
    int top = 0;
    if (Families.SystemMode == 2) {
        // Counts from the first item row: with NavFirstItemRow 3, row 5 gives (5 - 2 - 1) * h + 8,
        // two label heights below row 3.
        top = (slot.Row - (NavSlotTable.NavFirstItemRow - 1) - 1) * h + 8;
    } else if (N > 0) {
        // A panel height of 60 with N = 2 and h = 20 gives a gap of 10 and tops at 10 and 40.
        const int gap = (PanelTop->height() - N * h) / N;
        // With row 1 in the title bar, row 2 takes the first place: 2 - 1 - 1 = 0 for
        // FirstTitleRow 1.
        const int k = slot.Row - TrigSettings.FirstTitleRow - (SessionSettings.PutMenuRow1inTitleBar ? 1 : 0);
        top = k * (h + gap) + gap;
    }
    label->setGeometry(left, top, width, h);
    // InitNavLabels gave every pool label hover and click handlers, which a header must not keep.
    label->OnMouseMove = nullptr;
    label->OnClick = nullptr;
    label->show();
}

// Spaces the members of slot g evenly on the right gradient and shows them. Members of another
// group are not hidden here, so HideNavLabels must run first when the group changes.
void TGUIform::ShowSubItems(int g)
{
    TNavSlotTable& nav = NavSlotTable;
    nav.HoveredRightNav = NoNavLabel;
    int m = 0;
    for (int s = 1; s <= nav.NavSlotCount && s <= MaxNavSlots; ++s)
        if (nav.NavSlots[s].Parent == g) ++m;
    const int gradientHeight = ISGGradientRight ? ISGGradientRight->height() : 0;
    // m + 1 keeps the division valid for a group without members. With 400 pixels and 3 members
    // the tops are 50, 150 and 250; when r falls below 23 they are 4, 27, 50 and so on.
    int r = gradientHeight / (m + 1);
    int o = r / 2;
    if (r < 23) {
        r = 23;
        o = 4;
    }
    int k = 0;
    for (int s = 1; s <= MaxNavSlots; ++s) {
        const tNavSlot& slot = nav.NavSlots[s];
        if (!InUse(slot) || slot.Parent != g) continue;
        const int top = k++ * r + o;
        if (AutoHTMLmenu() || !ISGGradientRight) continue;
        TLabelNav* label = SlotLabel(s);
        if (!label) continue;  // a slot without a label is passed over
        MoveLabelTo(label, ISGGradientRight);
        label->move(10, top);
        PlaceScrollMarker(ForceScrollRight, top);
        TakeFontOf(label, NavFont);
        SetCaption(label, slot.Text + " ");
        label->OnMouseMove = [this](TLabelNav& l) { LabelNav1MouseMove(l); };
        label->OnClick = [this](TLabelNav& l) { LabelNav1Click(l); };
        label->show();
        // The member highlighted last is highlighted again after a rebuild; its size was worked
        // out in NavFont, so it is adjusted once more.
        if (CaptionOf(label) == nav.LastRightNavCaption) {
            TakeFontOf(label, HiliteFont);
            label->adjustSize();
            nav.HoveredRightNav = slot.LabelIndex;
        }
    }
    // The client area keeps some width: the navigation side gives it up two pixels at a time, down to
    // nothing.
    while (ScrollBoxDE && ScrollBoxLeft && ScrollBoxDE->width() < 15 && ScrollBoxLeft->width() > 0) {
        // The lower limit keeps a width of 1 from becoming -1, so the loop ends at 0.
        ScrollBoxLeft->resize(std::max(0, ScrollBoxLeft->width() - 2), ScrollBoxLeft->height());
        ArrangeMainWindowAreas();
    }
}

// Hides the members of all groups, not just the open one, and leaves their slots alone so that
// ShowSubItems can show them again.
void TGUIform::HideNavLabels()
{
    PlaceScrollMarker(ForceScrollRight, 1);
    if (AutoHTMLmenu()) return;
    const TNavSlotTable& nav = NavSlotTable;
    for (int s = 1; s <= nav.NavSlotCount && s <= MaxNavSlots; ++s) {
        if (nav.NavSlots[s].Parent <= 0) continue;
        if (TLabelNav* label = SlotLabel(s)) label->hide();
    }
}

// A highlighted label has no move handler; it gets it back when another label takes over the
// highlight. The Hovered fields hold pool indexes, one for each side.
void TGUIform::LabelNav1MouseMove(TLabelNav& L)
{
    TNavSlotTable& nav = NavSlotTable;
    const auto it = std::find(NavLabels.begin(), NavLabels.end(), &L);
    if (it == NavLabels.end()) return;
    const int index = static_cast<int>(it - NavLabels.begin());
    auto moveHandler = [this](TLabelNav& l) { LabelNav1MouseMove(l); };
    auto unhighlight = [&](int& hovered) {
        if (hovered == NoNavLabel || hovered == index) return;
        if (hovered >= 0 && hovered < static_cast<int>(NavLabels.size())) {
            TLabelNav* previous = NavLabels[hovered];
            previous->Tag = 0;
            TakeFontOf(previous, NavFont);
            previous->adjustSize();
            previous->unsetCursor();
            previous->OnMouseMove = moveHandler;
        }
        hovered = NoNavLabel;
    };
    auto highlight = [&](int& hovered) {
        TakeFontOf(&L, HiliteFont);
        L.adjustSize();
        L.setCursor(Qt::PointingHandCursor);
        hovered = index;
    };
    if (L.parentWidget() == ISGGradientLeft) {
        // Arms PanelLeftMouseMove for the next time the mouse reaches the bare panel.
        LeftGradientMoveHandlerOn = true;
        unhighlight(nav.HoveredLeftNav);
        if (nav.HoveredLeftNav == index) return;
        L.OnMouseMove = nullptr;  // once per entry
        if (L.ObjType != "selection") return;
        highlight(nav.HoveredLeftNav);
        if (!MainWindowSettings.DualPanels) return;
        // Must come before ShowSubItems, as it would hide the new group's members too.
        HideNavLabels();
        const int slot = L.NavNDX;
        if (slot >= 1 && slot <= MaxNavSlots && nav.NavSlots[slot].Kind == NavSlotGroup) {
            ShowSubItems(slot);
            nav.LastLeftNavCaption = CaptionOf(&L);
            L.Tag = 1;  // stays highlighted while the mouse is over the right panel
        }
    } else if (L.parentWidget() == ISGGradientRight) {
        if (nav.HoveredRightNav != NoNavLabel && nav.HoveredRightNav != index) {
            if (nav.HoveredRightNav < static_cast<int>(NavLabels.size())) {
                TLabelNav* previous = NavLabels[nav.HoveredRightNav];
                TakeFontOf(previous, NavFont);
                previous->adjustSize();
                previous->unsetCursor();
                previous->OnMouseMove = moveHandler;
            }
            nav.HoveredRightNav = NoNavLabel;
        }
        if (nav.HoveredRightNav == index || L.ObjType != "selection") return;
        highlight(nav.HoveredRightNav);
        L.OnMouseMove = nullptr;
        nav.LastRightNavCaption = CaptionOf(&L);
    }
}

// Takes the highlight off when the mouse goes from a label to the bare panel. The flag makes this
// run once after a label was entered, not on each move.
void TGUIform::PanelLeftMouseMove()
{
    if (!LeftGradientMoveHandlerOn) return;
    LeftGradientMoveHandlerOn = false;
    TNavSlotTable& nav = NavSlotTable;
    if (nav.HoveredLeftNav == NoNavLabel || nav.HoveredLeftNav >= static_cast<int>(NavLabels.size())) return;
    TLabelNav* label = NavLabels[nav.HoveredLeftNav];
    if (label->Tag == 1) return;  // an opened group stays highlighted
    TakeFontOf(label, NavFont);
    label->adjustSize();
    label->unsetCursor();
    // The handler was removed on highlighting; without it the label would not react to the mouse
    // again.
    label->OnMouseMove = [this](TLabelNav& l) { LabelNav1MouseMove(l); };
    nav.HoveredLeftNav = NoNavLabel;
}

// Sends the slot's Selection to the host. Tag and caption are recorded for any label clicked, but
// groups and comments stop at the kind test.
void TGUIform::LabelNav1Click(TLabelNav& L)
{
    TNavSlotTable& nav = NavSlotTable;
    L.Tag = 1;
    nav.LastNavCaption = CaptionOf(&L);
    const int s = L.NavNDX;
    if (s < 1 || s > MaxNavSlots || nav.NavSlots[s].Kind != NavSlotSelection) return;
    const tNavSlot& slot = nav.NavSlots[s];
    pf::Application().SetWaitCursor(true);
    if (MenuParse.BoxedMenuOverScreen) {
        // The screen under the menu is rebuilt once the host has answered.
        if (DataArrival.PrevTermMode == 3) CurrScreenRefresh.TermMode = 3;
        toLog("TermMode=DataEntryUpdating2");
        Pending.DataEntryScreenReady_Pending = true;
    }
    // The compared text ends in a blank, so the slot's text must have it too.
    if (Families.AppTypeCode == 1 && slot.Text == "Toggle Browse Mode ") nav.ToggleBrowseModeClicked = true;
    std::string keys = slot.Selection;
    // A selection of 12 goes out as 12 and a carriage return, or as 12 and EnterKeySequence in
    // reserved mode; without SendEnter it goes alone.
    if (TrigSettings.SendEnter) keys += PacketHandlers.ReservedModeFlag ? DEParameters.EnterKeySequence : "\r";
    OutputString(keys);
}

// Gives each label the type that hovering depends on. These types date from before the grouping,
// so DisplayAsOutlineFromTE changes them to selection for groups in the dual-panel view.
void TGUIform::BuildNavFromTE(int fromRow, int toRow)
{
    UpdateCurrScreen();
    ParseMenuScreen(fromRow, toRow);
    if (AutoHTMLmenu()) return;
    const TNavSlotTable& nav = NavSlotTable;
    for (int s = 1; s <= nav.NavSlotCount && s <= MaxNavSlots; ++s)
        if (TLabelNav* label = SlotLabel(s))
            label->ObjType = nav.NavSlots[s].Kind == NavSlotSelection ? "selection" : "comment";
}

// ---- the logo in the header -------------------------------------------------------------------------

void TGUIform::PlaceLogoInHeader()
{
    if (!LogoImage || !PanelTop) return;
    LogoImage->move((PanelTop->width() - LogoImage->width()) / 2, 0);
    // The width stays and the height becomes two thirds of the panel's, 60 for 90; the scaled
    // contents then stretch the picture to fit.
    LogoImage->resize(LogoImage->width(), PanelTop->height() * 2 / 3);
    LogoImage->setScaledContents(true);
    // A transparent logo lets the header's gradient through where the picture is transparent.
    LogoImage->setAutoFillBackground(!InitSettings.TransparentLogo);
}

// A logo already shown is not placed again, so a resized panel needs PlaceLogoInHeader itself.
// isHidden tells the logo's own state even while its window is not on screen.
void TGUIform::ShowLogoInHeader()
{
    if (!LogoImage || !LogoImage->isHidden()) return;
    PlaceLogoInHeader();
    LogoImage->show();
}

void TGUIform::HideLogoInHeader()
{
    if (LogoImage) LogoImage->hide();
}
