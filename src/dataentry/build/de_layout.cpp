// The data-entry form's layout for its size, host cells to pixels, the 80/132-column switch, the two
// screen-size settings and user resizing.
#include "dataentry/build/de_layout.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_appearance_commands.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_screen_services.h"
#include "dataentry/input/cursor_btn_properties.h"
#include "hostcmd/mq_host_buttons.h"
#include "hostcmd/mq_popups.h"
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/file_helpers.h"
#include "services/forms_windows.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/init_settings.h"
#include "services/records/logon_settings.h"
#include "services/screen_capture.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_terminal.h"
#include "session/terminal_window.h"
#include "session/trigger_settings.h"

#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QToolBar>

#include <algorithm>
#include <tuple>
#include <string>

namespace {

// Design values of components that other parts of the form build: the tool bar's dock is 27 pixels
// high, a default button 18 (the button rows are 19 pixels apart).
constexpr int DesignDockBarHeight = 27;
constexpr int DesignButtonHeight = 18;
// The height of a window's menu bar as the classic system metrics give it at 96 dots per inch.
constexpr int SystemMenuBarHeight = 19;
// The width of the panel that shows 132 condensed columns.
constexpr int CondensedPanelWidth = 792;

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// The comparison is exact, so a value such as "true" or "1" counts as false.
bool IniTrue(const char* section, const char* key, const char* def)
{
    return ConfigIni().ReadString(section, key, def) == "True";
}

// Finds a control by object name, stem and number joined: "DEbtn" and 3 look for "DEbtn3". The
// result is null when the form has no such control, which SetLeft and SetTop accept.
QWidget* NamedChild(const TDataEntryForm& form, const char* stem, int n)
{
    return form.findChild<QWidget*>(QString("%1%2").arg(stem).arg(n));
}

int DockBarHeight(const TDataEntryForm& form)
{
    return form.DockBar ? form.DockBar->height() : DesignDockBarHeight;
}

int DefaultButtonHeight(const TDataEntryForm& form)
{
    const QWidget* b = NamedChild(form, "DEbtn", 1);
    return b ? b->height() : DesignButtonHeight;
}

void SetLeft(QWidget* w, int left)
{
    if (w) w->move(left, w->y());
}

void SetTop(QWidget* w, int top)
{
    if (w) w->move(w->x(), top);
}

// DEPanel's top when it is centred above `bottom`, below the tool bar when that is shown.
int CentredPanelTop(int bottom, int panelHeight, int dockHeight)
{
    // The height left between the tool bar and `bottom` is halved: bottom 500, dock 27 and panel
    // 400 give 36 + 27 + 2 = 65. A panel too tall for the space stops just under the tool bar
    // instead of sliding beneath it.
    if (TrigSettings.DESpeedButtons)
        return std::max((bottom - dockHeight - panelHeight) / 2 + dockHeight + 2, dockHeight + 1);
    return std::max((bottom - panelHeight) / 2, 1);
}

// The terminal shows that many columns; its column-count event finds ScreenCols already set and so does
// not come back here.
void SetTerminalColumns(int cols)
{
    if (Terminal1.Window) Terminal1.Window->SetColumns(cols);
}

// The next pass rebuilds every control, and every display panel is drawn again.
void ForceRebuild()
{
    Screen.LastBuiltScreenXAttribs(1, 1) = 255;
    DEFormState.BevelCountPrev = -1;
}

void RedrawAllPanels()
{
    for (int n = 1; n <= DEPanelCount; ++n)
        DERedrawPanel(n);
}

// The 80/132-column switch works on the program-wide layout and on the panels; the form, when it
// exists, also takes the edit-field font.
void StartCondensedMode(TDataEntryForm* form)
{
    Log("Mode132Char");
    // A second call must stop here: it would save the condensed values over the 80-column ones,
    // and EndCondensedMode could no longer restore them.
    if (FinderSettings.CondensedMode) {
        Log("Mode132Char-end");
        return;
    }
    TDEFormState& d = DEForm;
    TInitSettings& s = InitSettings;
    Log("StartCondensedMode");
    s.SavedInterRowSpace = s.InterRowSpace;
    s.SavedInterRowSpaceOn = s.InterRowSpaceOn;
    s.InterRowSpace = 0;
    s.InterRowSpaceOn = false;
    FinderSettings.DELastRow = Screen.ScreenRows;
    d.DEPaintLeftShift = 0;
    d.SavedDECharWidth = DELayout.DECharWidth;
    // 6 pixels by 132 columns is 792, the value of CondensedPanelWidth; the two must be changed
    // together.
    DELayout.DECharWidth = 6;
    Screen.ScreenCols = 132;
    DEMaps.DEPinfo[1].RightCol = 132;
    FinderSettings.CondensedMode = true;
    SetTerminalColumns(132);
    // Just the left edge and width are saved and replaced; the panel keeps its top and height, so
    // EndCondensedMode has two values to put back.
    if (TmyPanel* p1 = d.DEPanels[1]) {
        d.SavedDEPanel1Width = p1->width();
        d.SavedDEPanel1Left = p1->x();
        p1->setGeometry(0, p1->y(), CondensedPanelWidth, p1->height());
    }
    DEPaint.RepaintPanel1Pending = true;
    TDEAppearance& a = DEAppearance;
    // The normal edit font is saved before it is replaced. Without a form the new font still
    // stands in DEAppearance, but no control is given it here.
    a.SavedEditFieldFont = a.EditFieldFont;
    a.EditFieldFont = a.CondensedEditFieldFont;
    if (form) form->ApplyUpdatedDEfont();
    Pending.UpdateDataEntryDisplay_pending = true;
    ForceRebuild();
    RaiseScreenRecheck();
    RedrawAllPanels();
    Log("Mode132Char-end");
}

void EndCondensedMode(TDataEntryForm* form)
{
    Log("Mode80Char");
    // Outside condensed mode the saved values are unset or left from an earlier switch, so
    // restoring them would damage the current layout.
    if (!FinderSettings.CondensedMode) {
        Log("Mode80Char-end");
        return;
    }
    TDEFormState& d = DEForm;
    TInitSettings& s = InitSettings;
    Log("EndCondensedMode");
    s.InterRowSpace = s.SavedInterRowSpace;
    s.InterRowSpaceOn = s.SavedInterRowSpaceOn;
    // The last row comes back from the configured value, not from a copy taken when condensed mode
    // started.
    FinderSettings.DELastRow = DESettings.ConfiguredDELastRow;
    DELayout.DECharWidth = d.SavedDECharWidth;
    Screen.ScreenCols = 80;
    DEMaps.DEPinfo[1].RightCol = 80;
    FinderSettings.CondensedMode = false;
    SetTerminalColumns(80);
    if (TmyPanel* p1 = d.DEPanels[1])
        p1->setGeometry(d.SavedDEPanel1Left, p1->y(), d.SavedDEPanel1Width, p1->height());
    DEPaint.RepaintPanel1Pending = true;
    TDEAppearance& a = DEAppearance;
    a.EditFieldFont = a.SavedEditFieldFont;
    if (form) form->ApplyUpdatedDEfont();
    Pending.UpdateDataEntryDisplay_pending = true;
    ForceRebuild();
    // Leaving condensed mode runs the build pass at once, besides setting the pending flag. It has
    // to follow ForceRebuild, or the pass would not know that every control needs rebuilding.
    DEUpdateDisplay();
    RaiseScreenRecheck();
    RaiseScreenRecheck();
    RedrawAllPanels();
    Log("Mode80Char-end");
}

// One screen-size setting, from the form's size as it is now.
void ApplyScreenSize(TDataEntryForm& form, bool large)
{
    TDEFormState& d = DEForm;
    Log(large ? "SwitchToLargeScreenSettings" : "SwitchToSmallScreenSettings");
    ConfigIni().WriteString("Application", "LargeScreen", large ? "True" : "False");
    LogOn.LargeScreen = large;
    // Without the size's colour file nothing was loaded: the user's saved colours stay as they are.
    if (large ? GetAttributeColorsLargeScreen() : GetAttributeColorsSmallScreen()) SaveAttributeColors();
    // Both sizes copy into the same runfiles folder, so at most one flag is true. Choosing the
    // same size again copies nothing, while changing size copies that size's files over the
    // others.
    if (!(large ? d.LargeScreenFilesCopied : d.SmallScreenFilesCopied)) {
        const std::string from =
            pf::AppDir() + (large ? "\\runfiles\\largescreen" : "\\runfiles\\smallscreen");
        if (pf::DirectoryExists(from)) CopyFiles(from, pf::AppDir() + "\\runfiles");
        // The flags are set even when the source folder does not exist, so it is not looked for
        // again until the other size has been applied.
        d.LargeScreenFilesCopied = large;
        d.SmallScreenFilesCopied = !large;
    }
    const TDEAppearance& a = DEAppearance;
    DELayout.DECharHeight =
        form.TextHeightInFont("W", a.DEColorByAttributes ? a.AttribFonts[0] : a.DEScreenFont);
    DELayout.DECharWidth =
        DECharWidthForForm(form.width(), d.DEScreenLeftOffset, Screen.ScreenCols, DELayout.DECharWidth);
    DELayout.DERowHeight =
        DERowHeightForPanel(d.DEPanels[1] ? d.DEPanels[1]->height() : 0, Screen.ScreenRows);
    Log((large ? "DERowHeight3=" : "DERowHeight4=") + std::to_string(DELayout.DERowHeight));
    // The padding is what remains of a row after the space between rows, so it must be computed
    // after the row height: 21 with a space of 3 leaves 18.
    DELayout.DERowPadding = DELayout.DERowHeight - InitSettings.InterRowSpace;
}

// A screen-size setting with the form's size for it, centred on the screen.
void SetScreenSize(TDataEntryForm& form, bool large)
{
    Log(large ? "Set1024x768" : "Set800x600");
    ApplyScreenSize(form, large);
    form.resize(large ? 1024 : 800, large ? 768 : 600);
    const pf::TApplication& app = pf::Application();
    // Centres the form but keeps its top left corner on the screen: 1024 x 768 on a 1280 x 1024
    // screen goes to 128, 128, and on a smaller screen a negative offset becomes 0.
    form.move(std::max(0, (app.ScreenWidth() - form.width()) / 2),
              std::max(0, (app.ScreenHeight() - form.height()) / 2));
    ForceRebuild();
    DESetupDEbtns();
    DEUpdateDisplay();
    RaiseScreenRecheck();
}

}  // namespace

// ---- Pure parts --------------------------------------------------------------------------------------

int DECharWidthOfAlphabet(int alphabetWidth)
{
    // The average width of the 26 capitals, rounded down: 213 pixels give 8.
    return alphabetWidth / 26;
}

int DEButtonWidthFor(int formWidth)
{
    return formWidth < 700 ? 110 : 122;
}

int DEButtonRowLeft(int formWidth, int buttonWidth)
{
    // Five buttons with four gaps of 3 pixels make the 12. A form 800 wide with buttons of 122 has
    // a row of 622 and a left edge of 89.
    return (formWidth - (5 * buttonWidth + 12)) / 2;
}

int DEFirstShownRow()
{
    const TFamilySwitches& f = Families;
    // The host row drawn at the top of the panel. Later tests override earlier ones: the Haskin
    // and Hanvor switches force 3 whatever the title bar setting, and Jovikapp forces 1 over
    // everything else.
    int t = f.AppTypeCode == 4 ? 3 : (FinderSettings.PutDERow1inTitleBar ? 2 : 1);
    if (f.HaskinSwitch || f.HanvorSwitch) t = 3;
    if (f.Jovikapp) t = 1;
    return t;
}

void DERowColToTopLeft(int row, int col, int& left, int& top)
{
    const TDEFormState& d = DEForm;
    // With the first shown row 2 and rows 21 high, row 5 lies 63 pixels below the top offset. A
    // row above the first shown one comes out above that offset.
    top = (row - DEFirstShownRow()) * d.DELayoutRowHeight + d.DEScreenTopOffset + d.DEPaintTopShift;
    left = (col - 1) * d.DELayoutCharWidth + d.DEScreenLeftOffset + d.DEPaintLeftShift;
}

void DEPanelCellToTopLeft(int panelNo, int row, int col, int& top, int& left)
{
    const TDEFormState& d = DEForm;
    // Panel 1, and a number out of range, count from host row 1 and do not subtract
    // DEFirstShownRow as DERowColToTopLeft does. The outputs here are top then left, the reverse
    // of that function; both are int, so swapped arguments would still compile.
    if (panelNo <= 1 || panelNo > DEPanelCount) {
        top = (row - 1) * d.DELayoutRowHeight + d.DEScreenTopOffset + d.DEPaintTopShift;
        left = (col - 1) * d.DELayoutCharWidth + d.DEScreenLeftOffset + d.DEPaintLeftShift;
        return;
    }
    const TDEPanelInfo& p = DEMaps.DEPinfo[panelNo];
    // Other panels count from their own first cell, with a 1 pixel margin. In a panel starting at
    // row 5, column 10, with cells 9 by 21, row 7, column 12 is at top 43, left 19.
    top = (row - p.TopRow) * d.DELayoutRowHeight + 1;
    left = (col - p.LeftCol) * d.DELayoutCharWidth + 1;
}

int DECharWidthForForm(int formWidth, int screenLeftOffset, int screenCols, int oldCharWidth)
{
    // Keeps the old width rather than dividing by zero. Otherwise the offset is taken off both
    // sides and the rest rounded down: 800 wide, offset 4 and 80 columns give 792 / 80 = 9.
    if (screenCols <= 0) return oldCharWidth;
    return (formWidth - 2 * screenLeftOffset) / screenCols;
}

int DERowHeightForPanel(int panelHeight, int screenRows)
{
    // The height is shared among three rows more than the screen has, and 21 is the smallest
    // result: for 24 rows, 600 / 27 gives 22, while 500 / 27 would be 18 and becomes 21.
    const int rows = screenRows + 3;
    if (rows <= 0) return 21;
    return std::max(21, panelHeight / rows);
}

void RaiseScreenRecheck()
{
    Screen.NeedToUpdateCurrScreen = true;
    // The counter wraps from 999999999 to 0, so it stays well within an int however long the
    // session runs.
    DataArrival.TriggerAvailCount = (DataArrival.TriggerAvailCount + 1) % 1000000000;
}

// ---- The form's layout for its size ------------------------------------------------------------------

void TDataEntryForm::SetWidth(int w)
{
    TDEFormState& d = DEForm;
    // A repeated width is ignored, so a font or row height changed since then does not reach these
    // controls until the width changes.
    if (w == d.LastDEWidth) return;
    d.LastDEWidth = w;
    const int panelWidth = std::max(0, w - 40);
    if (DEPanel) DEPanel->resize(panelWidth, DEPanel->height());
    const int alphabet = TextWidthInFont(this, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                                         DEQFont(DEAppearance.DEScreenFont));
    // Always measured for 80 columns, in condensed mode too. An alphabet of 234 pixels gives 9 a
    // character and 720 in all; on a form 800 wide the panel is 760, which leaves a margin of 20.
    d.DETextWidth = 80 * DECharWidthOfAlphabet(alphabet);
    d.DETextMargin = (panelWidth - d.DETextWidth) / 2;
    if (!FinderSettings.inhibitAutoGUIcomponentsOnDEform) {
        if (!DEAppearance.UseSubWindows) {
            // Below 800 pixels every row strip is placed; from 800 on, as many as the screen has
            // rows, clamped so that the loop cannot pass the last strip.
            const int rows = w < 800 ? DERowStripCount : std::clamp(Screen.ScreenRows, 0, DERowStripCount);
            for (int n = 1; n <= rows; ++n) {
                QWidget* row = NamedChild(*this, "EditRow", n);
                if (!row) continue;
                d.EditRowIndexes[n] = ComponentIndex(row);
                if (w < 800)
                    row->setGeometry(16, (n - 1) * DELayout.DERowHeight + 4, 580, row->height());
                else
                    row->setGeometry(d.DETextMargin, (n - 1) * DELayout.DERowHeight + 4, d.DETextWidth,
                                     row->height());
            }
        }
        const int bw = DEButtonWidthFor(w);
        const QWidget* first = NamedChild(*this, "DEbtn", 1);
        // DEbtn1 stands for the whole set: when its width is already right, none of the DEbtn or
        // GradBtn buttons is resized.
        if (!first || first->width() != bw)
            for (int k = 1; k <= 10; ++k)
                for (const char* stem : {"DEbtn", "GradBtn"})
                    if (QWidget* b = NamedChild(*this, stem, k)) b->resize(bw, b->height());
        const int left = DEButtonRowLeft(w, bw);
        for (int k = 1; k <= 5; ++k)
            for (const char* stem : {"DEbtn", "GradBtn"}) {
                // Buttons k and k + 5 share a column, which makes two rows of five. From left edge
                // 89 with width 122, buttons 3 and 8 are at 89 + 2 * 125 = 339.
                SetLeft(NamedChild(*this, stem, k), left + (k - 1) * (bw + 3));
                SetLeft(NamedChild(*this, stem, k + 5), left + (k - 1) * (bw + 3));
            }
    }
    // No build pass runs during the first parameter initialisation; the new positions are then
    // shown by a later pass.
    if (!DEParameters.InitParametersFirstCall) DEUpdateDisplay();
}

void TDataEntryForm::SetHeight(int h)
{
    TDEFormState& d = DEForm;
    // A repeated height returns here, so the settings read further down are refreshed just when
    // the height changes.
    if (h == d.LastDEHeight) return;
    d.LastDEHeight = h;
    resize(width(), h);
    TFamilySwitches& f = Families;
    const int rowHeight = DELayout.DERowHeight;
    const int lastRow = FinderSettings.DELastRow;
    // 24 rows of 21 pixels make 510, including 6 extra pixels for the panel.
    auto rowsHigh = [rowHeight](int rows) { return rows * rowHeight + 6; };
    int panelHeight = 0;
    // With row 1 in the title bar the panel needs one row fewer. For AppTypeCode 3 the panel
    // height uses a fixed row count, and the height for the configured last row is kept apart in
    // DEPanel1NormalHeight.
    if (FinderSettings.PutDERow1inTitleBar) {
        if (f.AppTypeCode == 3) {
            panelHeight = rowsHigh(23);
            d.DEPanel1NormalHeight = rowsHigh(lastRow - 1);
        } else if (f.HaskinSwitch || f.HanvorSwitch || f.AppTypeCode == 4) {
            panelHeight = rowsHigh(lastRow - 2);
        } else {
            panelHeight = rowsHigh(lastRow - 1);
        }
    } else if (f.AppTypeCode == 3) {
        panelHeight = rowsHigh(24);
        d.DEPanel1NormalHeight = rowsHigh(lastRow);
    } else {
        panelHeight = rowsHigh(lastRow);
    }
    // AppTypeCode 4 leaves out two rows with or without the title bar setting, so this replaces
    // whatever was chosen above.
    if (f.AppTypeCode == 4) panelHeight = rowsHigh(lastRow - 2);

    f.CorvaneSwitch = IniTrue("Connection", "Corvane", "False");
    d.Qadrik74 = IniTrue("Connection", "Qadrik74", "False");
    d.QadrikoptimizedArrowNavigation = IniTrue("Keys", "QadrikoptimizedArrowNavigation", "False");
    d.UseAutoGUIFieldsInCustom = IniTrue("InputFields", "UseAutoGUIFieldsInCustom", "False");

    const bool tallScreen = pf::Application().ScreenHeight() > 600;
    if (f.QadrikMode && tallScreen) {
        // The form becomes 640 high whatever h was; that is why the button position for this case
        // is worked out from height() and not from h.
        resize(width(), 640);
        if (MainMenu1) {
            // Cleared first, so that the bar ends up with exactly MainMenu1's actions in their
            // order, however often this runs.
            menuBar()->clear();
            menuBar()->addActions(MainMenu1->actions());
        }
    }
    const int dock = DockBarHeight(*this);
    const int btnH = DefaultButtonHeight(*this);
    const bool inhibit = FinderSettings.inhibitAutoGUIcomponentsOnDEform;
    int panelTop = 0;
    int btn1Top = 0;
    if (inhibit) {
        d.DEbtnBarTop = 18;
        // Read before CentredPanelTop, which tests this switch to decide whether to leave room for
        // the tool bar; the other branch keeps the same order.
        TrigSettings.DESpeedButtons = IniTrue("Keys", "DESpeedButtons", "True");
        panelTop = CentredPanelTop(600 - 3 * 19 - 27, panelHeight, dock);
    } else {
        // The Qadrik cases count up from the form's bottom edge, the last one from a fixed height
        // of 600. With buttons 18 high the first gives 640 - 57 - 54 = 529.
        if (f.QadrikMode && tallScreen)
            btn1Top = height() - 3 * (btnH + 1) - 54;
        else if (f.QadrikMode)
            btn1Top = h - 2 * (btnH + 1) - 38;
        else
            btn1Top = 600 - 3 * (btnH + 1) - 27 - StatusBarHeight();
        if (f.AppTypeCode == 4) btn1Top -= SystemMenuBarHeight;
        SetTop(NamedChild(*this, "DEbtn", 1), btn1Top);
        d.DEbtnBarTop = btn1Top;
        TrigSettings.DESpeedButtons = IniTrue("Keys", "DESpeedButtons", "True");
        panelTop = CentredPanelTop(btn1Top, panelHeight, dock);
    }
    if (f.Jovikapp) panelTop = TrigSettings.DESpeedButtons ? dock + 2 : 7;
    // Brings menuBarShift_ up to date before it is added to the top. The panels it moves on the
    // way are not shifted twice, since setGeometry below gives an absolute place.
    FollowMenuBar();
    panelTop += menuBarShift_;
    if (DEPanel) DEPanel->setGeometry(DEPanel->x(), panelTop, DEPanel->width(), std::max(0, panelHeight));
    TmyPanel* p1 = d.DEPanels[1];
    // Without sub-windows panel 1 keeps its geometry here, apart from any move made by
    // FollowMenuBar.
    if (p1 && DEAppearance.UseSubWindows)
        p1->setGeometry(p1->x(), panelTop, p1->width(), std::max(0, panelHeight));
    // Recorded after all the moves above, because DEPanelPlacement reports the left and top from
    // here and not from the widget.
    if (p1) {
        d.DEPanel1Left = p1->x();
        d.DEPanel1Height = p1->height();
        d.DEPanel1Top = p1->y();
        d.DEPanel1Width = p1->width();
    }
    if (!inhibit) {
        // DEbtn1 was placed earlier; the rest of its row takes the same top and the second row
        // lies one button height plus 1 lower, so 529 is followed by 548.
        for (int k = 2; k <= 5; ++k)
            SetTop(NamedChild(*this, "DEbtn", k), btn1Top);
        for (int k = 6; k <= 10; ++k)
            SetTop(NamedChild(*this, "DEbtn", k), btn1Top + btnH + 1);
        // The GradBtn rows line up with wherever GradBtn1 stands, not with btn1Top, and are
        // skipped when it does not exist.
        if (const QWidget* g1 = NamedChild(*this, "GradBtn", 1)) {
            const int gTop = g1->y();
            for (int k = 2; k <= 5; ++k)
                SetTop(NamedChild(*this, "GradBtn", k), gTop);
            for (int k = 6; k <= 10; ++k)
                SetTop(NamedChild(*this, "GradBtn", k), gTop + btnH + 1);
        }
    }
}

// ---- Cells to pixels, text height --------------------------------------------------------------------

void TDataEntryForm::RowColToTopLeft(int row, int col, int& left, int& top) const
{
    DERowColToTopLeft(row, col, left, top);
}

void TDataEntryForm::MsgFieldToTopLeft(int n, int& top, int& panel, int& left) const
{
    int row = 0, col = 0, subWindow = 0;
    mqHostButtonCell(n, row, col, subWindow);
    int p = 1;
    if (subWindow >= 1 && subWindow <= MaxmqPopups) p = mqPopups.Popups[subWindow].DEPinfoNdx;
    // Checked before DEPinfo is indexed: a pop-up entry with an unusable panel index falls back to
    // panel 1, as does a button outside any pop-up.
    if (p < 1 || p > DEPanelCount) p = 1;
    // The caller gets the panel's ComponentNdx, while the pixel position is computed with p, the
    // index into DEPinfo; the two need not be equal.
    panel = DEMaps.DEPinfo[p].ComponentNdx;
    DEPanelCellToTopLeft(p, row, col, top, left);
    if (LogState.LoggingEnabled)
        toLog("mqRC2TopLeft2-r=" + std::to_string(row) + ";c=" + std::to_string(col) +
              ";t=" + std::to_string(top) + ";l=" + std::to_string(left) + ";P=" + std::to_string(panel));
}

int TDataEntryForm::TextHeightInFont(const std::string& text, const TFontDesc& font) const
{
    // The classic canvas gives a line's height whatever the text; measured at the form's resolution.
    (void)text;
    return QFontMetrics(DEQFont(font), this).height();
}

int AttribFontTextHeight(int n, const std::string& text)
{
    if (n < 0 || n >= ColourClassCount) return 0;
    if (const TDataEntryForm* form = DataEntryForm())
        return form->TextHeightInFont(text, DEAppearance.AttribFonts[n]);
    // Without a form the font is measured with no widget to give the resolution, so the height may
    // differ from the one the form would give.
    return QFontMetrics(DEQFont(DEAppearance.AttribFonts[n])).height();
}

// ---- 80 / 132 columns ----------------------------------------------------------------------------------

void TDataEntryForm::Mode132Char()
{
    StartCondensedMode(this);
}

void TDataEntryForm::Mode80Char()
{
    EndCondensedMode(this);
}

void DEMode132Char()
{
    // The form may be null here: the columns, cell width and fonts still switch, and just the step
    // that hands the font to the form is skipped.
    StartCondensedMode(DataEntryForm());
}

void DEMode80Char()
{
    EndCondensedMode(DataEntryForm());
}

// ---- Screen sizes ---------------------------------------------------------------------------------------

void TDataEntryForm::SwitchToLargeScreenSettings()
{
    // Applies colours, files and cell sizes but leaves the window's size and place alone, unlike
    // Set1024x768.
    ApplyScreenSize(*this, true);
}

void TDataEntryForm::SwitchToSmallScreenSettings()
{
    ApplyScreenSize(*this, false);
}

void TDataEntryForm::ApplyScreenSizeSettings(bool largeScreen)
{
    ApplyScreenSize(*this, largeScreen);
}

void TDataEntryForm::Set1024x768()
{
    SetScreenSize(*this, true);
}

void TDataEntryForm::Set800x600()
{
    SetScreenSize(*this, false);
}

// ---- User resizing ---------------------------------------------------------------------------------------

void TDataEntryForm::SetResizeHandlerAttached(bool attached)
{
    resizeHandlerAttached_ = attached;
}

void TDataEntryForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A narrower window may wrap the menu bar onto a second line.
    FollowMenuBar();
    // Just FormResize depends on the handler; the menu bar is followed on every resize, even while
    // the handler is detached.
    if (resizeHandlerAttached_) FormResize();
}

int TDataEntryForm::MenuBarHeight() const
{
    // As the window's layout gives the bar its height.
    const QWidget* bar = menuWidget();
    // isHidden, unlike isVisible, is not true merely because the form has not been shown yet, so
    // the bar's height counts during the first layout too.
    if (!bar || bar->isHidden()) return 0;
    int h = bar->heightForWidth(std::max(width(), bar->minimumWidth()));
    // heightForWidth gives -1 when the height does not depend on the width; the size hint is used
    // then.
    if (h < 0) h = bar->sizeHint().height();
    return std::max(h, bar->minimumSizeHint().height());
}

void TDataEntryForm::FollowMenuBar()
{
    const int shift = MenuBarHeight();
    // Panels move by the difference from the last shift, so repeated calls do not add up: a bar
    // that wraps from 20 to 40 pixels moves them 20 down, and hiding it moves them 40 up.
    const int by = shift - menuBarShift_;
    if (by == 0) return;
    menuBarShift_ = shift;
    Log("DEMenuBarHeight=" + std::to_string(shift));
    if (DEPanel) DEPanel->move(DEPanel->x(), DEPanel->y() + by);
    for (TmyPanel* panel : DEForm.DEPanels)
        if (panel) panel->move(panel->x(), panel->y() + by);
    // The place as laid out moves with them (the full-screen background keeps panel 1 elsewhere meanwhile).
    DEForm.DEPanel1Top += by;
}

void TDataEntryForm::FormResize()
{
    if (!AppSwitches.DEResizeable) return;
    Log("DE.FormResize:H=" + std::to_string(height()) + ";W=" + std::to_string(width()));
    // Detached meanwhile: the size put right below comes back as a resize of its own.
    const bool attached = resizeHandlerAttached_;
    resizeHandlerAttached_ = false;
    int w = std::max(800, width());
    const int h = std::max(600, height());
    const int screenWidth = pf::Application().ScreenWidth();
    // The screen's width wins over the 800 minimum: on a 640 wide screen the form becomes 640. The
    // height has just its minimum of 600.
    if (screenWidth > 0 && screenWidth < w) w = screenWidth;
    if (w != width() || h != height()) resize(w, h);
    UpdateSize();
    // Puts back the earlier state instead of true, so a caller that had detached the handler finds
    // it still detached.
    resizeHandlerAttached_ = attached;
}

void TDataEntryForm::UpdateSize()
{
    if (!AppSwitches.DEResizeable || !IdleMachine.InitThreadDone) return;
    // The first size reported after start-up is just noted; later ones count as a resize and set
    // the pending flag.
    if (!DEForm.DEFormSizeSeen) {
        Log("DEFormSizeHasBeenUpdated");
        DEForm.DEFormSizeSeen = true;
        return;
    }
    // The idle step stores the new size and derives the cell sizes from it.
    Pending.DEFormResized = true;
}

// ---- The appearance menu's layout items -------------------------------------------------------------

QMenu* TDataEntryForm::AppearanceMenu()
{
    // The menu is built once and belongs to the form, so later calls return the same object.
    if (appearanceMenu_) return appearanceMenu_;
    auto* menu = new QMenu(this);
    menu->setObjectName("AppearancePopupMenu");
    auto add = [this](QMenu* to, const char* name, const char* caption, void (TDataEntryForm::*handler)()) {
        QAction* item = to->addAction(QString::fromLatin1(caption));
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    DEAddAppearanceHeadItems(*menu);
    QMenu* cursor = menu->addMenu(QStringLiteral("Cursor"));
    cursor->menuAction()->setObjectName("Cursor1");
    DEAddCursorItems(*cursor);
    add(cursor, "Dimensions1", "Dimensions", &TDataEntryForm::Dimensions1Click);
    add(menu, "N123ColumnMode1", "Condensed Mode(132 col)", &TDataEntryForm::N123ColumnMode1Click);
    // Found by the object name that `add` has just given it; renaming the item in one place alone
    // would make this lookup return null.
    menu->findChild<QAction*>("N123ColumnMode1")->setCheckable(true);
    add(menu, "CondensedModeFont1", "Condensed Mode Font", &TDataEntryForm::CondensedModeFont1Click);
    add(menu, "CondensedModeEditFieldFont1", "Condensed Mode Edit Field Font",
        &TDataEntryForm::CondensedModeEditFieldFont1Click);
    QMenu* size = menu->addMenu(QStringLiteral("Screen Size"));
    size->menuAction()->setObjectName("ScreenSize1");
    add(size, "SmallScreen1", "Small Screen (800 x 600)", &TDataEntryForm::SmallScreen1Click);
    add(size, "LargeScreen1", "Large Screen (1024 x 768)", &TDataEntryForm::LargeScreen1Click);
    DEAddAppearanceTailItems(*this, *menu);
    // Hidden at design: the whole screen and the window as images for the screen print.
    for (auto [name, caption, whole] : {std::tuple{"PrintScreen2", "Print Screen", true},
                                        std::tuple{"PrintWindow1", "Print Window", false}}) {
        QAction* item = menu->addAction(QString::fromLatin1(caption));
        item->setObjectName(name);
        item->setVisible(false);
        // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
        const bool wholeScreen = whole;
        connect(item, &QAction::triggered, this, [wholeScreen] { RequestScreenCapture(wholeScreen); });
    }
    appearanceMenu_ = menu;
    return menu;
}

void TDataEntryForm::N123ColumnMode1Click()
{
    // The direction comes from the CondensedMode flag, not from the item's check mark, so the item
    // also works after the mode was switched elsewhere.
    if (FinderSettings.CondensedMode)
        Mode80Char();
    else
        Mode132Char();
}

void TDataEntryForm::CondensedModeFont1Click()
{
    DEUpdateDE132font();
}

void TDataEntryForm::CondensedModeEditFieldFont1Click()
{
    DEUpdateDEEditFont132();
}

void TDataEntryForm::SmallScreen1Click()
{
    // The menu item also resizes and centres the window, which SwitchToSmallScreenSettings does
    // not.
    Set800x600();
}

void TDataEntryForm::LargeScreen1Click()
{
    Set1024x768();
}

void TDataEntryForm::Dimensions1Click()
{
    ShowCursorBtnPropertiesForm();
}
