/*
 * Brings the data-entry form into line with the host's screen planes. RunUpdateDisplay guards
 * against re-entry and calls Pass, which compares the current planes with those recorded last time
 * and stops when nothing has changed. Otherwise it goes through the title bar, field search,
 * family-specific menus and pop-ups, and field placement in a fixed order, since later steps read
 * the tables and flags of earlier ones. A pass that reaches its end records the planes for the
 * next comparison; most early exits leave them unrecorded, so the same screen is looked at again.
 */
#include "dataentry/build/de_update_display.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_field_controls.h"
#include "dataentry/build/de_field_pass.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_html_views.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "navigation/browse_idle_services.h"
#include "navigation/nav_menu_build.h"
#include "navigation/nav_slots.h"
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "screen/host_prompts.h"
#include "screen/jovik_popups.h"
#include "screen/lookup_panel.h"
#include "screen/popup_recognisers.h"
#include "screen/trimbel_menu.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/screen_stack.h"
#include "services/screen_templates.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>

// Carries what must outlast a pass, such as the previous pop-ups and the Qadrik menu state,
// together with the kept planes and the re-entry flags.
TUpdateDisplayState UpdateDisplayState;
// Optional replacements for the menu recognisers; while one is empty, the form's own DE function
// answers.
TUpdateDisplayAnswers UpdateDisplayAnswers;

namespace {

// The Pelk log-in page: the name the program shows and logs, and where the file is really taken from
// (inside the application's runfiles, so no page outside the application folder is ever loaded).
const char* const PelkLoginShownName = "c:\\quillon\\html\\pelk-login.htm";
std::string PelkLoginFile()
{
    return pf::AppDir() + "\\runfiles\\pelk-login.htm";
}

constexpr unsigned char BoxRightTee = 0xB4;  // vertical line with a branch to the left
constexpr unsigned char BoxLeftTee = 0xC3;   // vertical line with a branch to the right

// Looked up afresh on each call and possibly null, so callers test the result before using it.
TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// `count` cells of row `row` from column `from` of the character plane, as they stand (132 at most).
std::string PlaneText(int row, int from, int count)
{
    std::string s;
    s.reserve(count > 0 ? count : 0);
    // The text is cut at the last column and not padded, so it can be shorter than count. An
    // equality test against a longer word then simply fails.
    for (int c = from; c < from + count && c <= MaxScreenCols; ++c)
        s += static_cast<char>(Screen.CurrScreenChars(row, c));
    return s;
}

bool RowHolds(int row, const std::string& text)
{
    return PlaneText(row, 1, MaxScreenCols).find(text) != std::string::npos;
}

// Column (1-based) of `ch` in row `row` at or after column `from`; 0 when it is not there.
int FindInRow(int row, unsigned char ch, int from)
{
    // A start below 1 is raised to 1, because the planes count columns from 1.
    for (int c = std::max(from, 1); c <= MaxScreenCols; ++c)
        if (Screen.CurrScreenChars(row, c) == ch) return c;
    return 0;
}

// Qt stacks override cursors and one restore removes one level, so the loop runs until the stack
// is empty.
void ResetScreenCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool TrimbelMenuInUse()
{
    return UpdateDisplayAnswers.TrimbelMenuInUse ? UpdateDisplayAnswers.TrimbelMenuInUse()
                                                 : DETrimbelMenuInUse();
}

bool Pelkmenu(int& firstRow, int& lastRow, int& leftCol, int& rightCol)
{
    return UpdateDisplayAnswers.Pelkmenu ? UpdateDisplayAnswers.Pelkmenu(firstRow, lastRow, leftCol, rightCol)
                                         : DEPelkmenu(firstRow, lastRow, leftCol, rightCol);
}

// The navigation built from rows first..last of the screen, with the menu-top row and NumberTitleRows
// set for the build and put back afterwards. Returns the menu page's name when `htmlMenu` asks for one.
std::string BuildMenuFromRows(int first, int last, int menuTop, int titleRows, const char* logPrefix,
                              bool htmlMenu)
{
    TGUIform* gui = MainWindow();
    // Both values are shared with other code, so they are saved here and put back after the last
    // build step, which still needs the temporary ones.
    const int savedTop = MenuBuild.MenuTopRow;
    const int savedTitleRows = TrigSettings.NumberTitleRows;
    MenuBuild.MenuTopRow = menuTop;
    TrigSettings.NumberTitleRows = titleRows;
    // A null prefix switches off the progress log of this build.
    if (logPrefix) toLog(std::string(logPrefix) + ".Before.BuildNavFromTE");
    if (gui) gui->BuildNavFromTE(first, last);
    if (logPrefix) toLog(std::string(logPrefix) + ".After.BuildNavFromTE");
    // The outline prepares the slots, their order and the item columns for this form only.
    NavSlotTable.OutlineSlotsOnly = true;
    if (gui) gui->DisplayAsOutlineFromTE();
    NavSlotTable.OutlineSlotsOnly = false;
    if (logPrefix) toLog(std::string(logPrefix) + ".After.DisplayAsOutlineFromTE");
    // Stays empty when no page was asked for or there is no main window; callers test for that
    // before loading it.
    std::string page;
    if (htmlMenu) {
        if (gui) gui->BuildHTMLMenu(page);
        if (logPrefix) toLog(std::string(logPrefix) + ".After.BuildHTMLmenu");
    }
    MenuBuild.MenuTopRow = savedTop;
    TrigSettings.NumberTitleRows = savedTitleRows;
    return page;
}

void ClearNavAndHeader()
{
    if (TGUIform* gui = MainWindow()) {
        gui->ClearNavObjects();
        gui->ClearHeaderObjects();
    }
}

void RecordEmbeddedMenu(int top, int bottom, int left, int right)
{
    MenuBuild.EmbeddedTopRow = top;
    MenuBuild.EmbeddedBottomRow = bottom;
    MenuBuild.EmbeddedLeftCol = left;
    MenuBuild.EmbeddedRightCol = right;
}

// A message box inside the pass runs a modal loop in which the host may change the screen: the planes
// the pass has worked on are kept, so that the record of step 29 is of those and the next pass sees
// whatever came meanwhile.
void KeepPlanesForRecord()
{
    TUpdateDisplayState& s = UpdateDisplayState;
    // The first copy in a pass wins, so a second message box cannot replace it with planes the
    // host has changed meanwhile. RunUpdateDisplay clears the flag before each pass.
    if (s.PlanesKept) return;
    s.KeptChars = Screen.CurrScreenChars;
    s.KeptAttribs = Screen.CurrScreenAttribs;
    s.KeptXAttribs = Screen.CurrScreenXAttribs;
    s.PlanesKept = true;
}

// ---- steps ----------------------------------------------------------------------------------------

void LookupUpkeep()
{
    TGUIform* gui = MainWindow();
    auto hilite = [] {
        // A panel about to close is left alone, since its highlight no longer matters.
        if (LookupPanelVisible() && !LatePending.LookupPanelClosePending) LKPUpdateHilite();
    };
    if (Families.KelmarSwitch) {
        if (LatePending.HandleLookupPending) {
            // Cleared before the call, so that a request raised while HandleLookup runs is not
            // lost.
            LatePending.HandleLookupPending = false;
            toLog("Special-HandleLookup");
            if (gui) gui->HandleLookup();
        }
        hilite();
    }
    if (Families.QueskSwitch) {
        if (LatePending.HandleLookupPending) {
            Pending.QueskBrowseCheck = false;
            toLog("QueskHandleLookup1");
            if (gui) gui->HandleLookup();
            // Saved after the full handling; on passes without a pending request, the lookup is
            // handled again when UpdateLookupRegionCopy answers true.
            SaveLookupRegionCopy();
        } else if (LookupPanelVisible() && UpdateLookupRegionCopy()) {
            toLog("QueskHandleLookup2");
            if (gui) gui->HandleLookup();
        }
        hilite();
    }
    // The browse list of the host message protocol (only while that protocol draws the screen).
    if (!HostMessages.MQMsgRawMode) {
        if (HostMessages.mqBrowsePopup == 0) {
            // With no browse pop-up the panel is hidden, unless a full-screen browse is on. A
            // pop-up that is present but not active changes nothing here.
            if (!HostMessages.mqFullScreenBrowse) LookupPanelHide(0);
        } else if (HostMessages.mqBrowseActive) {
            if (gui) gui->HandleLookup();
        }
    }
}

void JovikRow3AndPopups()
{
    bool allHoriz = true;
    for (int c = 1; c <= 80; ++c)
        if (Screen.CurrScreenChars(3, c) != FrameHoriz) {
            allHoriz = false;
            break;
        }
    // A single other character in the 80 columns keeps the row. The blanks go into the live plane
    // before the change scan, so a redrawn frame line equals the blanked row recorded last time
    // and is not taken for a change.
    if (allHoriz)
        for (int c = 1; c <= 80; ++c)
            Screen.CurrScreenChars(3, c) = ' ';
    if (Screen.CursorRow > 0 && Screen.CursorCol > 0) DECheckForJovikpopupWindow();
}

// The change scan: true at the first cell that differs from the last pass; row1 tells whether it lies in
// row 1.
bool ScreenChanged(bool& row1)
{
    row1 = false;
    // For application type 2 the scan stops at DELastRow, so a change below that row alone does
    // not start a rebuild. The outer limit keeps the row inside the planes.
    const int lastRow =
        std::min(Families.AppTypeCode == 2 ? FinderSettings.DELastRow : Screen.ScreenRows, MaxScreenRows);
    const int cols = std::min(Screen.ScreenCols, MaxScreenCols);
    for (int r = 1; r <= lastRow; ++r) {
        // Row(r) takes a row counted from 1 but returns cells indexed from 0, which is why c
        // starts at 0 below.
        const unsigned char* ch = Screen.CurrScreenChars.Row(r);
        const unsigned char* at = Screen.CurrScreenAttribs.Row(r);
        const unsigned char* xa = Screen.CurrScreenXAttribs.Row(r);
        const unsigned char* pch = Screen.LastBuiltScreenChars.Row(r);
        const unsigned char* pat = Screen.LastBuiltScreenAttribs.Row(r);
        const unsigned char* pxa = Screen.LastBuiltScreenXAttribs.Row(r);
        for (int c = 0; c < cols; ++c) {
            // A blinking cell changes its colour on its own; only its character or attributes count.
            if (ch[c] != pch[c] || (at[c] != pat[c] && (pxa[c] & 1) == 0) || xa[c] != pxa[c]) {
                // Rows are scanned from the top, so a change in row 1 is met first; stopping at
                // the first difference therefore cannot hide one there.
                row1 = r == 1;
                return true;
            }
        }
    }
    return false;
}

void WyndPrompts()
{
    const bool before = FinderSettings.WyndFieldsEnabled;
    // The prompts are matched with their exact case, and the flag is worked out anew from the
    // screen, so it falls back to false once the prompt has gone.
    FinderSettings.WyndFieldsEnabled =
        RowHolds(24, "ENTER FIELD TO CHANGE") || RowHolds(23, "ENTER FIELD TO CHANGE") ||
        RowHolds(24, "Enter Header Field to be Changed") || RowHolds(24, "ENTER LINE TO CHANGE") ||
        RowHolds(24, "Enter Line to be Changed");
    // When the state flips, the field cells get 255 in the comparison planes. They then differ
    // from a live attribute other than 255 even though the host has not touched them. RecordScreen
    // writes the real values back at the end of a full pass.
    if (AppSwitches.UseDisabled && before != FinderSettings.WyndFieldsEnabled) {
        for (int r = 1; r <= MaxScreenRows; ++r)
            for (int c = 1; c <= MaxScreenCols; ++c)
                if (DEPaint.BevelFieldCells(r, c)) {
                    Screen.LastBuiltScreenXAttribs(r, c) = 255;
                    ScreenStack.SaveScreenXAttribs(r, c) = 255;
                }
    }
    DECheckWyndMsg();
}

void WriteTitleBar(TDataEntryForm* form)
{
    TTitleBarInput in;
    in.Row1 = PlaneText(1, 1, MaxScreenCols);
    in.Row2 = PlaneText(2, 1, MaxScreenCols);
    in.AppTypeCode = Families.AppTypeCode;
    in.Tolva = Families.TolvaSwitch;
    in.Hanvor = Families.HanvorSwitch;
    in.ScreenCols = Screen.ScreenCols;
    // Without a form the width is 0, which leads to a caption without filling blanks; for Hanvor
    // it is still used as the application title.
    in.FormWidth = form ? form->width() : 0;
    const std::string caption = TitleBarCaption(in);
    if (form) form->setWindowTitle(pf::FromCp437(caption));
    if (Families.HanvorSwitch) pf::Application().SetTitle(pf::FromCp437(caption));
}

void LayoutValues()
{
    DEForm.DELayoutCharWidth = DELayout.DECharWidth;
    DEForm.DELayoutRowHeight = FinderSettings.RawTermPanelMode ? DELayout.DECharHeight : DELayout.DERowHeight;
    // A header 40 high gives an offset of 44; without the header it is 4.
    DEForm.DEScreenTopOffset = 4 + (Families.HTMLheaderForDE ? FamilySettings.HTMLheaderForDEHeight : 0);
    // CondensedMode is tested first, so it gives 0 even for Tolva.
    DEForm.DEScreenLeftOffset = FinderSettings.CondensedMode ? 0 : (Families.TolvaSwitch ? 28 : 14);
}

void IndexSearchPrompt()
{
    // This step can confirm or drop a prompt noted earlier but does not discover one: with the
    // flag off it leaves at once. The flag is cleared and set again only if a row still holds the
    // text, and IndexSearchButton relies on the result.
    if (!FinderSettings.MQIndexSearchFound) return;
    FinderSettings.MQIndexSearchFound = false;
    toLog("MQIndexSearchFound:=False");
    for (int r = 1; r <= FinderSettings.DELastRow; ++r)
        if (RowHolds(r, "Enter Index Search Data")) {
            FinderSettings.MQIndexSearchFound = true;
            toLog("MQIndexSearchFound:=True1");
            break;
        }
}

// False: the pass ends here (a menu is expected: the screen becomes a menu).
bool RulkChoiceMenu()
{
    // All eight cells must match, including the blank on either side of the word.
    if (PlaneText(23, 1, 8) != " Choice ") {
        DESetBackgroundViewerEnabled(true);
        return true;
    }
    if (!DEBackgroundHTMLViewerVisible()) {
        // The present mode is saved before it is overwritten. The false result ends the pass
        // before RecordScreen, so the screen still differs from the recorded one at the next pass.
        DataArrival.PrevTermMode = CurrScreenRefresh.TermMode;
        CurrScreenRefresh.TermMode = 1;
        DataArrival.MenuTriggerReceived = true;
        DESetBackgroundViewerEnabled(true);
        return false;
    }
    bool subWindow = false;
    // A top-left frame corner in rows 3 to 20, within the first 80 columns, is taken as a window
    // lying over the menu, and the viewer is then disabled.
    for (int r = 3; r <= 20 && !subWindow; ++r)
        subWindow = FindInRow(r, FrameTopLeft, 1) != 0 && FindInRow(r, FrameTopLeft, 1) <= 80;
    if (subWindow) {
        toLog("subWindow-Ontop-Of-menuInDEform");
        DESetBackgroundViewerEnabled(false);
    } else {
        DESetBackgroundViewerEnabled(true);
    }
    return true;
}

void PelkMenuAndLogin()
{
    FinderSettings.PelkMenuShown = false;
    int first = 0, last = 0, left = 0, right = 0;
    if (Pelkmenu(first, last, left, right)) {
        FinderSettings.PelkMenuShown = true;
        // With input fields on the screen the menu page is not built and the viewer is disabled,
        // but PelkMenuShown stays true.
        if (InputFields.BevelCount != 0) {
            DESetBackgroundViewerEnabled(false);
            return;
        }
        DESetBackgroundViewerEnabled(true);
        DataArrival.AutoHTMLmenu = true;
        ClearNavAndHeader();
        RecordEmbeddedMenu(first, last, left, right);
        // The first menu row also serves as the menu-top row, and one row counts as title.
        std::string page = BuildMenuFromRows(first, last, first, 1, "Pelkmenu", true);
        ResetScreenCursor();
        if (!page.empty() && pf::FileExists(page)) {
            std::string copy;
            // The page is exchanged for the template's copy only when the call reports success;
            // otherwise the built page is loaded.
            if (ApplyScreenTemplate(page, copy)) page = copy;
            DEShowBackgroundViewerOnPanel(1);
            toLog("BGMenuViewer.LoadFromFile=" + page);
            DELoadBackgroundViewerFile(page);
            if (DEBackgroundPageHasElement("ActiveControl")) {
                toLog("TDataEntryFormActiveControl-found");
                DEEnableActiveControlTimer();
            }
        } else {
            const std::string text = "BGMenuViewerFileNotFound: " + page;
            toLog(text);
            ShowMessageText(text);
        }
        return;
    }
    // Reached only when no menu was recognised, so a menu takes precedence over the log-in page.
    if (RowHolds(18, "Supportable Days")) {
        const std::string shown = PelkLoginShownName;
        const std::string file = PelkLoginFile();
        if (pf::FileExists(file)) {
            DEShowBackgroundViewerOnPanel(2);
            toLog("BGHTMLViewer.LoadFromFile=" + shown);
            if (!DELoadBackgroundViewerFile(file))
                ShowMessageText("There was a problem loading file: " + shown);
        } else {
            const std::string text = "BGHTMLViewerFileNotFound: " + shown;
            toLog(text);
            ShowMessageText(text);
        }
        return;
    }
    // Neither a menu nor the log-in text: a page left from an earlier screen must not cover this
    // one.
    DEHideBackgroundHTMLViewer();
}

void SubWindowPopups()
{
    // Refreshes the pop-up table first; the loop below compares it with the copy from the last
    // pass and takes down buttons belonging to windows that have changed.
    DEmqFindPopupWindows();
    TUpdateDisplayState& s = UpdateDisplayState;
    for (int i = 1; i <= PopupWindowCount; ++i) {
        const TPopupWindowRec& now = PopupRecognisers.PopupWindows[i];
        const TPopupWindowRec& before = s.PrevPopupWindows[i];
        if (now == before) continue;
        if (before.OKBtnShown) DEHideOKBtn();
        const int parent = DEIndexSearchBtnPanelParent();
        // The panel is hidden only when it sits on the panel that the changed pop-up had, so one
        // belonging to another window stays.
        if (parent != 0 && parent == before.PanelNdx) DEHideIndexSearchBtnPanel();
        if (DEIndexSearchBtnPanelParent() == 0) break;
    }
    // The whole table is copied even when the loop above ended early, so the next pass compares
    // with the present state.
    for (int i = 1; i <= PopupWindowCount; ++i)
        s.PrevPopupWindows[i] = PopupRecognisers.PopupWindows[i];
}

void BlockModeFocus()
{
    const TDEFieldFocus& f = DEFieldFocus;
    for (int n = 1; n <= InputFields.BevelCount && n <= MaxBevels; ++n) {
        const tBevels& b = InputFields.Bevels[n];
        // The field is matched by its place on the screen, because the table is rebuilt when the
        // input fields are searched and an index from before may point elsewhere. Without a match
        // the focus stays as it is.
        if (b.Row == f.BlockFieldRow && b.Col == f.BlockFieldCol) {
            DEMakeComponentActive(n);
            break;
        }
    }
}

void UnibolStatusMenu(TDataEntryForm* form)
{
    toLog("MenuInUnibol");
    // Held false while the menu is built and set to true afterwards, whatever it was before.
    MainWindowSettings.MenuInputFieldExists = false;
    DataArrival.AutoHTMLmenu = true;
    ClearNavAndHeader();
    // Rows 14 to 20 with two title rows, no progress log and no HTML page; the empty page name is
    // therefore not used.
    BuildMenuFromRows(14, 20, 14, 2, nullptr, false);
    MainWindowSettings.MenuInputFieldExists = true;
    ResetScreenCursor();
    const int panelTop = form && form->DEPanel ? form->DEPanel->y() : 0;
    const int panelLeft = form && form->DEPanel ? form->DEPanel->x() : 0;
    // Twelve row heights down puts the panel's top at row 13, and eight rows of height take it to
    // row 20. With rows 20 high that is 240 down and 160 high.
    DEShowMenuSWpanel(panelLeft + DEForm.DEScreenLeftOffset,
                      panelTop + DEForm.DEScreenTopOffset + 12 * DELayout.DERowHeight,
                      80 * DELayout.DECharWidth, 8 * DELayout.DERowHeight, true);
    DELoadMenuSWpanelOutlinePage();
    DEBringMenuSWpanelToFront();
}

// False: the pass ends here (a custom menu page is in use; the screen is recorded first).
bool QadrikMenus(TDataEntryForm* form)
{
    TUpdateDisplayState& s = UpdateDisplayState;
    // The words must stand exactly at columns 66 to 74 or 68 to 73 of row 1, and the raw terminal
    // does not count as a menu.
    const bool menuScreen = !FinderSettings.RawTermPanelMode &&
                            (PlaneText(1, 66, 9) == "Selection" || PlaneText(1, 68, 6) == "Option");
    if (!menuScreen) {
        // Forgetting row 5 matters: when the same menu comes back later, its row differs from the
        // empty text and the menu timer is started again.
        s.Qadrik74row5Str.clear();
        toLog("Qadrik74row5Str:=null");
        s.QadrikMenuShown = false;
        PopupRecognisers.QadrikMenuPopupState = 0;
        FinderSettings.QadrikMenuSelectionInputFieldPending = false;
        s.QadrikCustomHTMLmenuInUse = false;
        toLog("QadrikMenuSelectionInputFieldPending=False3");
        return true;
    }
    if (s.QadrikCustomHTMLmenuInUse) {
        // The caller returns before RecordScreen, so the planes are recorded here; without this
        // the same screen would count as changed at the next pass.
        Screen.LastBuiltScreenChars = Screen.CurrScreenChars;
        Screen.LastBuiltScreenAttribs = Screen.CurrScreenAttribs;
        Screen.LastBuiltScreenXAttribs = Screen.CurrScreenXAttribs;
        toLog("QadrikCustomHTMLmenuInUse=True");
        toLog("ExitUpdateDisplayEarly");
        return false;
    }
    toLog("QadrikCustomHTMLmenuInUse=False");
    // A pop-up can only lie over a menu shown in an earlier pass, so the first pass of a menu
    // starts with state 0.
    if (s.QadrikMenuShown)
        DECheckForPopupOnProgressMenu();
    else
        PopupRecognisers.QadrikMenuPopupState = 0;
    if (PopupRecognisers.QadrikMenuPopupState != 0) {
        toLog("QadrikMenuSelectionInputFieldPending=False2");
        FinderSettings.QadrikMenuSelectionInputFieldPending = false;
    } else {
        s.QadrikMenuShown = true;
        // Held true just for the build; it is set back before the panel is shown.
        DataArrival.AutoHTMLmenu = true;
        if (TGUIform* gui = MainWindow()) {
            gui->BuildNavFromTE(1, 20);
            NavSlotTable.OutlineSlotsOnly = true;
            gui->DisplayAsOutlineFromTE();
            NavSlotTable.OutlineSlotsOnly = false;
        }
        DataArrival.AutoHTMLmenu = false;
        int left = 0, top = 0, width = 0;
        // The menu covers the first panel's place and width; without that panel the three values
        // stay 0.
        if (TmyPanel* p1 = DEForm.DEPanels[1]) {
            left = p1->x();
            top = p1->y();
            width = p1->width();
        }
        // With 24 configured rows, each 20 high, the height is 24 * 20 + 6 = 486.
        DEShowMenuSWpanel(left, top, width, DESettings.ConfiguredDELastRow * DELayout.DERowHeight + 6, true);
        DELoadMenuSWpanelOutlinePage();
        DEBringMenuSWpanelToFront();
    }
    if (RowHolds(25, "Press space bar to continue.")) {
        const std::string row23 = pf::Trim(PlaneText(23, 1, 80));
        // Must come before the box, whose modal loop can let new host data into the live planes.
        KeepPlanesForRecord();
        ShowMessageText(row23.find("ERROR:") != std::string::npos ? row23 : std::string("Continue?"));
        // The space goes out once the user has closed the box, and answers the host's prompt.
        if (TGUIform* gui = MainWindow()) gui->OutputString(" ");
    }
    // Meant for menus without input fields, and not while a selection is still pending.
    if (DEForm.QadrikoptimizedArrowNavigation && InputFields.BevelCount == 0 &&
        !FinderSettings.QadrikMenuSelectionInputFieldPending) {
        const std::string row5 = PlaneText(5, 1, 80);
        // Row 5 identifies the menu: if it equals the row noted last time, the timer is not
        // started again, which keeps the same menu from being answered twice.
        if (row5 != s.Qadrik74row5Str) {
            if (form && form->QadrikMenuTimer) {
                form->QadrikMenuTimer->SetInterval(100);
                form->QadrikMenuTimer->Restart();
            }
            FinderSettings.QadrikMenuSelectionInputFieldPending = true;
            toLog("QadrikMenuSelectionInputFieldPending=T");
            s.Qadrik74row5Str = row5;
        } else {
            toLog("SameMenu-DontOutputThePeriod");
        }
    }
    return true;
}

// False: the pass ends here (a box is still being drawn).
bool UlvaroEmbeddedMenus(TDataEntryForm* form)
{
    TUpdateDisplayState& s = UpdateDisplayState;
    // Stays true until a complete box is found, including when the pass ends early on a partial
    // one.
    s.EmbeddedMenuExpected = true;
    const int rows = std::min(Screen.ScreenRows, MaxScreenRows);
    // The box needs rows below its top edge, so the last four rows are not tried: on 24 rows the
    // top edge may lie in rows 1 to 20.
    for (int row = 1; row <= rows - 4; ++row) {
        // The top edge is recognised by its order from left to right: corner, branch, title,
        // branch, corner. A row lacking one of these is skipped.
        const int branchLeft = FindInRow(row, BoxRightTee, 1);
        if (!branchLeft) continue;
        const int branchRight = FindInRow(row, BoxLeftTee, branchLeft + 1);
        if (!branchRight) continue;
        const int right = FindInRow(row, FrameTopRight, branchRight + 1);
        if (!right) continue;
        int left = 0;
        // Searches leftwards from the branch, so the nearest corner is taken when several boxes
        // share the row.
        for (int c = branchLeft - 1; c >= 1 && !left; --c)
            if (Screen.CurrScreenChars(row, c) == FrameTopLeft) left = c;
        if (!left) continue;
        int bottom = 0;
        // Both lower corners must stand in the same row, exactly under the upper ones.
        for (int r = row + 1; r <= rows && !bottom; ++r)
            if (Screen.CurrScreenChars(r, left) == FrameBottomLeft &&
                Screen.CurrScreenChars(r, right) == FrameBottomRight)
                bottom = r;
        if (!bottom) continue;
        // Reads the row just above the bottom edge, without the side lines: left 10 and right 50
        // give the 39 cells 11 to 49.
        const std::string ss = pf::Trim(PlaneText(bottom - 1, left + 1, right - left - 1));
        toLog("ss=" + ss);
        if (ss.empty()) {
            toLog("partial.embedded.menu");
            // An empty last line means the host is still filling the box. Nothing is recorded, so
            // the next pass finds the screen changed and tries again.
            return false;
        }
        s.EmbeddedMenuExpected = false;
        DataArrival.AutoHTMLmenu = true;
        ClearNavAndHeader();
        RecordEmbeddedMenu(row, bottom, left, right);
        const std::string page = BuildMenuFromRows(row, bottom, row, 1, "EmbedMenu", true);
        ResetScreenCursor();
        if (!page.empty()) {
            int x = 0, y = 0;
            if (form) form->RowColToTopLeft(row, left, x, y);
            // The panel reaches 5 beyond the box on either side, hence the 10 in the width:
            // columns 10 to 50 with cells 8 wide give 41 * 8 + 10 = 338.
            DEShowMenuSWpanel(x - 5, y, (right - left + 1) * DEForm.DELayoutCharWidth + 10,
                              (bottom - row + 1) * DELayout.DERowHeight + 50, false);
            DELoadMenuSWpanelFile(page);
            DEBringMenuSWpanelToFront();
        }
        // The first complete box from the top is the one used.
        break;
    }
    return true;
}

void IndexSearchButton()
{
    // The two blanks after "Press" and after "Enter" are part of the match.
    static const std::string prompt = "Press  Enter  To Start Search";
    for (int r = 1; r <= FinderSettings.DELastRow; ++r) {
        const std::size_t at = PlaneText(r, 1, MaxScreenCols).find(prompt);
        if (at == std::string::npos) continue;
        // find counts from 0 and the map from 1, hence the + 1. Where the map names no panel, the
        // button goes on panel 1.
        const int panel = DEMaps.RC2SW(r, static_cast<int>(at) + 1);
        DEShowIndexSearchBtnOnPanel(panel > 0 ? panel : 1);
    }
}

void RecordScreen()
{
    TUpdateDisplayState& s = UpdateDisplayState;
    // After a message box the kept copy is recorded in place of the live planes, so host data that
    // came meanwhile still shows up as a change.
    const TScreenPlane& chars = s.PlanesKept ? s.KeptChars : Screen.CurrScreenChars;
    const TScreenPlane& attribs = s.PlanesKept ? s.KeptAttribs : Screen.CurrScreenAttribs;
    const TScreenPlane& xattribs = s.PlanesKept ? s.KeptXAttribs : Screen.CurrScreenXAttribs;
    // Only the used part of the screen is copied; the change scan stays within the same bounds.
    const int rows = std::min(Screen.ScreenRows, MaxScreenRows);
    const int cols = std::min(Screen.ScreenCols, MaxScreenCols);
    for (int r = 1; r <= rows; ++r) {
        std::copy_n(chars.Row(r), cols, Screen.LastBuiltScreenChars.Row(r));
        std::copy_n(attribs.Row(r), cols, Screen.LastBuiltScreenAttribs.Row(r));
        std::copy_n(xattribs.Row(r), cols, Screen.LastBuiltScreenXAttribs.Row(r));
    }
}

// Runs at the end of a complete pass; after an early exit both requests remain set and wait for a
// later one.
void ClosingFlags()
{
    TUpdateDisplayState& s = UpdateDisplayState;
    if (s.CaptureCUIpending2) {
        toLog("CaptureCUIpending2:=F");
        toLog("CaptureCUIpending3:=T");
        s.CaptureCUIpending2 = false;
        // Passes the request on to the shared Pending record, after this pass has placed the
        // fields.
        Pending.CaptureCUIpending = true;
    }
    if (s.CharByCharRegionChanged) {
        toLog("CharByCharRegionChanged:=False");
        s.CharByCharRegionChanged = false;
        // The caret is turned on only when the cursor stands on a field cell.
        if (Families.WyndSwitch && DEPaint.BevelFieldCells(Screen.CursorRow, Screen.CursorCol)) {
            toLog("showTheCaret:=True4");
            FinderSettings.ShowTheCaret = true;
            DEDequeueKeysWhenNotInEditField();
        }
    }
}

// One pass; returns when it ends, early or not.
void Pass(TDataEntryForm* form)
{
    toLog("UpdateDisplay-start");
    if (LatePending.HostDlgShowing && !Families.NorbreckSwitch) {
        toLog("DLGshowing-exit");
        return;
    }
    DataArrival.ComboDroppedDown = false;
    DECheckTopViewer();
    if (Families.HTMLDataEntryMode) {
        MakeHTMLDataEntry();
        return;
    }
    if (Families.Pevra2 && LookupEndTimerEnabled()) return;
    LookupUpkeep();
    if (Families.Jovikapp) JovikRow3AndPopups();
    if (Families.AppTypeCode == 4 && TrimbelMenuInUse()) {
        toLog("TKmenu_so_clear_edits");
        // Goes through the whole pool and not just BevelCount, so controls left over from a larger
        // screen disappear too.
        for (int n = 1; n <= MaxBevels; ++n)
            DEHideBevel(n);
        InputFields.BevelCount = 0;
        DEFieldFocus.InEditRegion = false;
        DENoteFieldTableCleared();
        return;
    }
    UpdateDisplayState.DropDownItemDelimiter = ";";
    if (CurrScreenRefresh.SubWindowArriving) {
        toLog("SubWindowArriving-UpdateDisplay-exit");
        // Leaves before the change scan and records nothing, so the window is still seen as new
        // once it has arrived completely.
        return;
    }
    bool row1Changed = false;
    bool changed = ScreenChanged(row1Changed);
    // Done after the scan, on the live plane, so RecordScreen stores the hidden attribute too and
    // the row does not count as changed until the host writes it again.
    if (Families.Kwerinapp)
        for (int c = 1; c <= 80; ++c)
            Screen.CurrScreenXAttribs(1, c) = XAttrHidden;
    // This state forces a full pass even when the planes are equal.
    if (Families.Trequaapp && DataArrival.TrequaHybridState == 1) changed = true;
    if (!changed) {
        toLog("No_Changes_exit");
        return;
    }
    if (Families.WyndSwitch && !DataArrival.RawTermMode) WyndPrompts();
    // Type 4 normally takes its caption from row 2, which the row 1 flag does not cover, so the
    // caption is rewritten at each changed screen.
    if (Families.AppTypeCode == 4) row1Changed = true;
    if (FinderSettings.PutDERow1inTitleBar && row1Changed) WriteTitleBar(form);
    if (LookupPanelVisible() && LookupModel.LookupKind == 1 && LookupModel.LKPDetailsShown)
        LKPUpdateDetails();
    LayoutValues();
    IndexSearchPrompt();
    if (Families.RulkSwitch && !FinderSettings.RawTermPanelMode && !RulkChoiceMenu()) return;
    // The input fields of this screen, for what follows: the index-search prompt and the background view
    // above choose their finders, the menus below look at the table. The raw terminal drawn in the panel
    // has no fields over it.
    if (!FinderSettings.RawTermPanelMode) FindInputFields();
    if (Families.Pelkapp && !FinderSettings.RawTermPanelMode) PelkMenuAndLogin();
    if (DEAppearance.UseSubWindows) SubWindowPopups();
    // Needs the field table filled by FindInputFields above; the menus that follow are placed over
    // the result.
    DEReconcileAndPlaceFields();
    if (Families.BlockMode) BlockModeFocus();
    if (DataArrival.MenuInUnibolStatusScreen) UnibolStatusMenu(form);
    if (Families.QadrikMode && !QadrikMenus(form)) return;
    if (Families.UlvaroSwitch && !FinderSettings.RawTermPanelMode && !UlvaroEmbeddedMenus(form)) return;
    // While a pop-up lies over the Qadrik menu, this part of the drawing is left out.
    if (form && DEAppearance.UseSubWindows && PopupRecognisers.QadrikMenuPopupState == 0)
        form->UpdateDisplay2();
    if (FinderSettings.MQIndexSearchFound) IndexSearchButton();
    if (DataArrival.MenuInUnibolStatusScreen) {
        DEActivateSWHTML();
        // The menu panel was shown before UpdateDisplay2 ran, so it is raised again here to stay
        // on top.
        DEBringMenuSWpanelToFront();
    }
    if (DESettings.allowDEpanelCopyPaste) DEShowDEformSelection();
    RecordScreen();
    ClosingFlags();
    toLog("UpdateDisplay-end");
}

}  // namespace

QFont TitleBarCaptionFont()
{
    QFont font(QString::fromLatin1(TitleBarMetrics.CaptionFontFamily));
    // A pixel size is used because the title-bar metrics it is combined with are in pixels as
    // well.
    font.setPixelSize(TitleBarMetrics.CaptionFontPixelSize);
    return font;
}

// Lays out the caption with a width function passed in, so the arithmetic does not depend on a
// font. Apart from the Hanvor case, it also stores the blank width and padding in
// UpdateDisplayState.
std::string TitleBarCaption(const TTitleBarInput& in, const std::function<int(const std::string&)>& textWidth)
{
    if (in.Hanvor) return pf::Trim(in.Row1.substr(0, std::min<std::size_t>(80, in.Row1.size())));
    const bool threeParts = in.AppTypeCode == 4 || in.Tolva;
    std::string source;
    if (in.Tolva) {
        for (std::size_t i = 0; i < 80 && i < in.Row1.size(); ++i) {
            const auto ch = static_cast<unsigned char>(in.Row1[i]);
            if (ch != FrameTopLeft && ch != FrameTopRight && ch != FrameHoriz) source += in.Row1[i];
        }
        // Removing frame characters shortens the row, so it is filled up to 80 again; the trailing
        // blanks also act as a separator for the split below.
        source.resize(80, ' ');
    } else {
        source = in.AppTypeCode == 4 ? in.Row2 : in.Row1;
    }
    // Left: before the first double blank; right: from one character before the last one; middle: between.
    const std::size_t first = source.find("  ");
    const std::size_t last = source.rfind("  ");
    std::string left, middle, right;
    if (first == std::string::npos) {
        right = source;
    } else {
        left = source.substr(0, first);
        // In "AB   Title   X" the first double blank is at 2 and the last at 11, so the right part
        // starts at 10: left is "AB", middle "Title" and right "X" after trimming. The test for 0
        // avoids an index below the start.
        const std::size_t rightFrom = last == 0 ? 0 : last - 1;
        right = source.substr(rightFrom);
        if (rightFrom > first) middle = source.substr(first, rightFrom - first);
    }
    left = pf::Trim(left);
    middle = pf::Trim(middle);
    right = pf::Trim(right);

    const TTitleBarMetrics& m = TitleBarMetrics;
    const int cols = in.ScreenCols > 0 ? in.ScreenCols : 80;
    // If 80 blanks measure 320, the result is 4 for 80 columns and 2 for 132. The minimum of 1
    // prevents a division by zero below.
    const int blank = std::max(1, textWidth(std::string(80, ' ')) / cols);
    // The padding makes up for the caption buttons on the right: buttons 36 wide, an icon of 16
    // and blanks of 4 give (108 - 16) / 4 = 23 blanks.
    const int padCount = std::max(0, (3 * m.CaptionButtonWidth - m.SmallIconWidth) / blank);
    const std::string padding(padCount, ' ');
    UpdateDisplayState.TitleBarBlankWidth = blank;
    UpdateDisplayState.TitleBarPadding = padding;
    const int available = in.FormWidth - 4 * m.CaptionButtonWidth - m.FrameWidth - 4;
    int text = textWidth(padding + middle);
    if (threeParts) text += textWidth(left);
    // With 800 available, 200 of text and blanks of 4, three parts get 599 / 8 = 74 blanks, type 2
    // gets 584 / 4 = 146 and the others 599 / 4 = 149.
    int n = threeParts
                ? (available - text - 1) / (2 * blank)
                : (in.AppTypeCode == 2 ? (available - text - 16) / blank : (available - text - 1) / blank);
    // A narrow window makes n negative, and a negative count would turn into a huge string length.
    n = std::max(n, 0);
    if (threeParts) return left + std::string(n, ' ') + middle + right;
    // The odd blank goes to the back: 149 splits into 74 and 75.
    const int front = n / 2;
    return padding + std::string(front, ' ') + middle + std::string(n - front, ' ');
}

std::string TitleBarCaption(const TTitleBarInput& in)
{
    // Measures the text after conversion from code page 437, the same conversion WriteTitleBar
    // uses to show it.
    const QFontMetrics metrics(TitleBarCaptionFont());
    return TitleBarCaption(
        in, [&metrics](const std::string& s) { return metrics.horizontalAdvance(pf::FromCp437(s)); });
}

void RunUpdateDisplay(TDataEntryForm* form)
{
    TUpdateDisplayState& s = UpdateDisplayState;
    if (s.Running) {
        // A request from inside the pass (a message box's modal loop): run once more when it has ended.
        toLog("UpdateDisplay-reentry-deferred");
        // Several requests during one pass collapse into a single further run.
        s.RerunRequested = true;
        return;
    }
    s.Running = true;
    for (;;) {
        s.PlanesKept = false;
        Pass(form);
        s.PlanesKept = false;
        if (!s.RerunRequested) break;
        // Cleared before the next pass starts, so a request made during that pass leads to yet
        // another one.
        s.RerunRequested = false;
    }
    s.Running = false;
}

void TDataEntryForm::UpdateDisplay()
{
    RunUpdateDisplay(this);
}

// Replaces both globals with freshly built ones, which also drops the installed answers and the
// record of the last pop-ups.
void ResetUpdateDisplayForTests()
{
    UpdateDisplayState = TUpdateDisplayState{};
    UpdateDisplayAnswers = TUpdateDisplayAnswers{};
}
