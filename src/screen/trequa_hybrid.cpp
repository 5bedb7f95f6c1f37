// The Trequa family's hybrid screens, the marker texts its host puts on the screen and the highlight of
// the selected row of a browse list.
#include "screen/trequa_hybrid.h"

#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_handoff_services.h"
#include "navigation/browse_status_bar.h"
#include "navigation/nav_slots.h"
#include "platform/app/application.h"
#include "platform/text/strings.h"
#include "platform/text/wildcard.h"
#include "screen/browse_boxes.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <string>

using std::to_string;

TTrequaHybrid TrequaHybrid;

namespace {

constexpr int MarkerWidth = 80;

std::string Row80(int row)
{
    return ModelRowText(row, MarkerWidth);
}

// The first column of c in the first 80 characters of the row, 0 when it is not there.
int FirstCol(int row, unsigned char c)
{
    // find counts from 0 and screen columns from 1, hence the + 1; 0 is left free to mean that the
    // character is absent.
    const std::size_t at = Row80(row).find(static_cast<char>(c));
    return at == std::string::npos ? 0 : int(at) + 1;
}

// When a hybrid screen has lost its fields it is a menu screen again: the menu-end marker still on it
// says which one.
void MenuScreenFromMarkers()
{
    // Searched from the bottom up, so the lowest marker on the screen decides; where one row holds
    // both, "###" wins over "^^^".
    for (int r = CurrScreenRowsInUse(); r >= 1; --r) {
        const std::string text = Row80(r);
        const bool hashes = text.find("###") != std::string::npos;
        if (!hashes && text.find("^^^") == std::string::npos) continue;
        DataArrival.LastMenuEndTrigger = hashes ? "###" : "^^^";
        DataArrival.MenuTriggerReceived = true;
        DataArrival.PrevTermMode = CurrScreenRefresh.TermMode;
        CurrScreenRefresh.TermMode = 1;
        return;
    }
}

bool AnyRowHolds(const std::string& text)
{
    for (int r = 1; r <= CurrScreenRowsInUse(); ++r)
        if (Row80(r).find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// Takes the first row with both top corners as the box, then asks for a matching bottom border and
// an input field below it; the hybrid state becomes 1 only when both tests pass.
void DEHandleTrequahybrid()
{
    toLog("HandleTrequahybrid");
    TTrequaMenuBox& box = TrequaHybrid.TrequaMenuBox;
    // Back to -1 throughout, so that bRow still reads -1 below when no complete box turns up on
    // this screen.
    box = TTrequaMenuBox{};
    const int rows = CurrScreenRowsInUse();
    for (int r = 1; r <= rows; ++r) {
        const int l = FirstCol(r, FrameTopLeft), rc = FirstCol(r, FrameTopRight);
        // A missing corner is 0, so one test covers absence and wrong order.
        if (!(0 < l && l < rc)) continue;
        box.tRow = r;
        box.lCol = l;
        box.rCol = rc;
        // The bottom corners must stand in the same two columns. If none match, bRow stays -1; the
        // search ends here all the same, since only the first top border is tried.
        for (int b = r + 1; b <= rows; ++b)
            if (FirstCol(b, FrameBottomLeft) == l && FirstCol(b, FrameBottomRight) == rc) {
                box.bRow = b;
                break;
            }
        break;
    }
    toLog("tRow=" + to_string(box.tRow) + "bRow=" + to_string(box.bRow));
    toLog("lCol=" + to_string(box.lCol) + "rCol=" + to_string(box.rCol));
    TGUIform* gui = pf::Application().FindForm<TGUIform>();
    if (box.bRow == -1) {
        toLog("noMenuBoxFoundTrequahybrid:=notHybrid");
        if (gui) gui->hideTrequahybridScreen(1);
        return;
    }

    FindInputFields();
    const TInputFieldTable& f = InputFields;
    // Bevels is 1-based, and the count is tested first so that entry 1 is read only when there is
    // one. With bRow 8, a first field in row 8 is refused and one in row 9 accepted.
    if (f.BevelCount < 1 || f.Bevels[1].Row <= box.bRow) {
        if (gui) gui->hideTrequahybridScreen(2);
        toLog("BevelCount=" + to_string(f.BevelCount) + "Trequahybrid:=notHybrid");
        return;
    }
    DataArrival.TrequaHybridState = 1;
    toLog("Trequahybrid:=Hybrid1");
    bool cursorInField = false;
    for (int n = 1; n <= f.BevelCount && n <= MaxBevels; ++n) {
        const tBevels& b = f.Bevels[n];
        // The end is exclusive: a field at column 10 with length 5 holds the cursor in columns 10
        // to 14.
        if (b.Row == Screen.CursorRow && b.Col <= Screen.CursorCol && Screen.CursorCol < b.Col + b.Len)
            cursorInField = true;
    }
    // Only the items of the box stay on the menu; with the cursor in a field no item selects one.
    TNavSlotTable& nav = NavSlotTable;
    for (int s = 1; s <= nav.NavSlotCount && s <= MaxNavSlots; ++s) {
        tNavSlot& slot = nav.NavSlots[s];
        if (cursorInField && slot.Kind == NavSlotSelection) slot.Kind = 0;
        if (slot.Row > box.bRow) slot.Kind = NavSlotFree;
    }
    std::string page;
    if (gui) gui->BuildHTMLMenu(page);
    if (!FinderSettings.UseBackGroundImage) DEAlignDEPanel1ToTop();
    DEShowHybridMenuViewer(page);
}

void TGUIform::updateTrequascreen()
{
    // The browser's status bars show the host's bottom rows.
    SetBrowseStatusBar2PanelText(0, pf::Trim(Row80(22)));
    SetBrowseStatusBar2PanelText(1, pf::Trim(Row80(23)));
    SetBrowseStatusPanelText(0, pf::Trim(Row80(24)));
    SetBrowseStatusPanelText(1, pf::Trim(Row80(25)));

    // The host's marker text is for us, not for the user.
    const std::string& marker = CurrScreenRefresh.LastDETrigger;
    if (!marker.empty()) {
        for (int r = 1; r <= CurrScreenRowsInUse(); ++r) {
            const std::size_t at = Row80(r).find(marker);
            if (at == std::string::npos) continue;
            // The find result is 0-based and the attribute planes are 1-based: ":::" found at 76
            // hides columns 77 to 79. Only the first hit in a row is hidden.
            for (std::size_t c = at; c < at + marker.size() && c < MarkerWidth; ++c)
                Screen.CurrScreenXAttribs(r, int(c) + 1) |= XAttrHidden;
            if (marker == ":::") BrowseBoxes.TrequaScrollBarTRow = r;
        }
        if (marker == "@@@") hiliteTrequabrowseRow();
    }

    TDataArrivalState& d = DataArrival;
    // Both states fall back to the menu once the fields are gone; state 2 also has the hybrid
    // screen hidden first.
    if (d.TrequaHybridState == 1) {
        FindInputFields();
        if (InputFields.BevelCount == 0) MenuScreenFromMarkers();
    } else if (d.TrequaHybridState == 2) {
        FindInputFields();
        if (InputFields.BevelCount == 0) {
            toLog("clearErroneousTrequahybridPending");
            hideTrequahybridScreen(3);
            MenuScreenFromMarkers();
        }
    }
    // Hiding a marker changes only its attribute, so the text search still finds an "@@@" hidden
    // above, and the flag stays until the text itself has left the screen.
    if (d.TrequaBrowseMarkerSeen && !AnyRowHolds("@@@")) d.TrequaBrowseMarkerSeen = false;
}

// Works upwards: first the title row is looked for, and only rows above it are tested for the
// selected one. Without a title nothing is recoloured.
void TGUIform::hiliteTrequabrowseRow()
{
    const std::string vert(1, char(FrameVert));
    const std::string rowPattern = vert + " *" + vert;
    const std::string titlePattern = "Browse Mode *" + std::string(1, char(FrameBottomRight));
    bool titleSeen = false;
    const int last = FinderSettings.DELastRow < MaxScreenRows ? FinderSettings.DELastRow : MaxScreenRows;
    for (int r = last; r >= 2; --r) {
        const std::string text = Row80(r);
        int s = 0, len = 0;
        if (!titleSeen) {
            if (pf::WildcardSearch(text, titlePattern, 1, s, len)) {
                titleSeen = true;
                // "Browse Mode " is 12 characters, so s + 12 is the first cell after it: with s at
                // 5, columns 17 to 19 are hidden.
                for (int c = s + 12; c <= s + 14 && c <= MarkerWidth; ++c)
                    Screen.CurrScreenXAttribs(r, c) |= XAttrHidden;
            }
            continue;
        }
        if (!pf::WildcardSearch(text, rowPattern, 1, s, len) || s + 2 > MarkerWidth) continue;
        const TScreenPlane& a = Screen.CurrScreenAttribs;
        // s is the left border, s + 1 the blank, s + 2 the first text cell. The row counts as
        // selected when the border and the text share a colour that the blank between them does
        // not have.
        if (a(r, s) != a(r, s + 2) || a(r, s) == a(r, s + 1)) continue;
        // The selected row: its text takes the look of the highlighted cell after its left border.
        const unsigned char colour = a(r, s + 1), xattrib = Screen.CurrScreenXAttribs(r, s + 1);
        for (int c = s + 2; c <= s + len - 1; ++c) {
            if (Families.ProgressNT) {
                if (Screen.CurrScreenAttribs(r, c) != TrigSettings.ProgressNTfieldColor)
                    Screen.CurrScreenAttribs(r, c) = colour;
            } else if (DEAppearance.DEColorByAttributes) {
                // Added with OR, so that bits already set, such as XAttrHidden, survive.
                Screen.CurrScreenXAttribs(r, c) |= xattrib;
            } else {
                Screen.CurrScreenAttribs(r, c) = colour;
            }
        }
        return;
    }
}

void ResetTrequaHybridForTests()
{
    TrequaHybrid = TTrequaHybrid{};
}
