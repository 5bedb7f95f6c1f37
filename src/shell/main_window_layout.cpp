/*
 * Sizes, places and subdivides the main window. The free functions work on plain numbers; the
 * TGUIform methods feed them live widget sizes and apply the results. A size command stores the
 * wanted size in MainWindowLayout and calls PositionWindows, which resizes the dependent windows
 * and centres the main one. Resize events run GUIFormResize, which sets the navigation width and
 * header height before ArrangeMainWindowAreas, because that reads both back from the widgets. Move
 * events run FormMove, which takes the other windows along when MainWindowMoveAction permits it.
 */
#include "shell/main_window_layout.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_idle_services.h"
#include "hostcmd/following_windows.h"
#include "hostcmd/handoff_windows.h"
#include "navigation/browse_form.h"
#include "navigation/main_window_nav.h"
#include "navigation/nav_handoff_services.h"
#include "platform/app/application.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/controls/gradient_panel.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "services/records/session_state.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "shell/startup.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>

// PositionWindows takes its size from here, and both extents start at 0, so they must be filled
// before it runs.
TMainWindowLayout MainWindowLayout;

int SmallerOf(int a, int b)
{
    return a < b ? a : b;
}

int LargerOf(int a, int b)
{
    return a > b ? a : b;
}

TWindowSize SmallWindowSize()
{
    return {640, 567};
}

// DEResizeable outranks the custom size: when it is set, UseCustomSize is not looked at, even if
// the texts fail to parse.
TWindowSize LargeWindowSize(bool deResizeable, const std::string& windowWidth,
                            const std::string& windowHeight, bool useCustomSize, int customWidth,
                            int customHeight)
{
    if (deResizeable) {
        TWindowSize size;
        if (pf::TryStrToInt(windowWidth, size.Width) && pf::TryStrToInt(windowHeight, size.Height))
            return size;
        // One bad text discards both: "1024" with "abc" gives 800 x 600, not 1024 x 600.
        return {800, 600};
    }
    if (useCustomSize) return {customWidth, customHeight};
    return {800, 600};
}

// Integer-only rounding. A 1920 screen and a 640 window give 640; a window larger than the screen
// gives a negative offset.
int CentredOnScreen(int screenExtent, int windowExtent)
{
    const int twice = screenExtent - windowExtent;  // the offset is twice / 2
    int half = twice / 2;
    // Division truncates towards zero, so an odd difference leaves half lying next to an exact .5.
    // A difference of 5 (2.5) keeps 2, 7 (3.5) turns 3 into 4, and -3 (-1.5) turns -1 into -2.
    if (twice % 2 != 0) {
        // An exact half: to the even neighbour.
        const int other = twice < 0 ? half - 1 : half + 1;
        if (half % 2 != 0) half = other;
    }
    return half;
}

int MainWindowTop(int screenHeight, int windowHeight, bool designMode)
{
    // Leaves 10 pixels below the window: a height of 567 on a 1080 screen gives a top of 503.
    if (designMode) return screenHeight - windowHeight - 10;
    return CentredOnScreen(screenHeight, windowHeight);
}

int NavPanelWidth(int windowWidth, bool dualPanels)
{
    if (dualPanels) return static_cast<int>(windowWidth * 0.5);
    return windowWidth - 10;
}

// Each row takes the text height plus 4. With a text height of 16 and three title rows the header
// is 20 * 3 + 16 = 76, or 56 when the first row goes to the caption.
int HeaderHeightFor(int headerTextHeight, int numberTitleRows, bool putMenuRow1InTitleBar)
{
    const int h = headerTextHeight + 4;
    const int rows = putMenuRow1InTitleBar ? numberTitleRows - 1 : numberTitleRows;
    return h * rows + 16;
}

// The extra 2 comes off before halving: 800 around 600 gives 99. A panel larger than the gradient
// stays at 0, so its left or top edge remains in view.
int CentredPanelOffset(int gradientExtent, int panelExtent)
{
    return LargerOf((gradientExtent - panelExtent - 2) / 2, 0);
}

int ClockEditLeft(int dockWidth, int clockWidth)
{
    return dockWidth - clockWidth - 2;
}

// The zero check keeps a side that has no width yet from causing a division by zero. A 640 pixel
// line over a 790 pixel side gives about 0.81.
double NavCharWidthRatioFor(int lineWidth, int scrollBoxWidth)
{
    if (scrollBoxWidth == 0) return 1.0;
    return static_cast<double>(lineWidth) / scrollBoxWidth;
}

// A pop-up wider than the main window starts to its left: 900 over 800 at 100 gives 50.
int CentredOver(int mainStart, int mainExtent, int popupExtent)
{
    return mainStart + (mainExtent - popupExtent) / 2;
}

// Stacks dock and header, then divides the rest from left to right. With 800 x 600, the dock
// shown, a header of 76 and a navigation width of 395, the lower areas start at 104 and are 496
// high, and the client area starts at 398 and is 402 wide. Negative remainders become 0, so no
// area gets a negative extent.
TMainWindowAreas MainWindowAreasFor(int clientWidth, int clientHeight, bool dockVisible, int headerHeight,
                                    int navWidth)
{
    TMainWindowAreas a;
    const int dockHeight = dockVisible ? DockGuiFormTopHeight : 0;
    a.Dock = {0, 0, clientWidth, dockHeight};
    a.Header = {0, dockHeight, clientWidth, LargerOf(headerHeight, 0)};
    const int top = a.Header.Top + a.Header.Height;
    const int height = LargerOf(clientHeight - top, 0);
    // The navigation side keeps its width; the splitter and the client area share what is left, the
    // client area never below nothing.
    const int nav = LargerOf(navWidth, 0);
    a.NavSide = {0, top, nav, height};
    a.Splitter = {nav, top, SplitterWidth, height};
    const int clientLeft = nav + SplitterWidth;
    a.Client = {clientLeft, top, LargerOf(clientWidth - clientLeft, 0), height};
    return a;
}

// With 10 x 20 characters, an offset of 5, a caption of 30 and a status bar of 25 this gives 810 x
// 555.
TWindowSize HalbekDEFormSize(int deCharWidth, int deScreenLeftOffset, int captionHeight, int deCharHeight,
                             int statusBarHeight)
{
    return {deCharWidth * 80 + 2 * deScreenLeftOffset,
            captionHeight + 24 * deCharHeight + statusBarHeight + 20};
}

int TitleCharWidthFor(int eightyBlanksWidth)
{
    return eightyBlanksWidth / 80;
}

// A width of 0 or less yields 0 instead of a division by zero. Buttons of 46, an icon of 16 and
// characters of 8 give 122 / 8 = 15.
int TitleButtonCharsFor(int buttonWidth, int smallIconWidth, int titleCharWidth)
{
    if (titleCharWidth <= 0) return 0;
    return (3 * buttonWidth - smallIconWidth) / titleCharWidth;
}

// The order of the tests matters: a lost connection wins over beingMoved, so such a move is not
// even logged as ignored. A visible data-entry form or a browse form in use also stops the
// following.
TMainWindowMove MainWindowMoveAction(bool connectionLost, bool beingMoved, bool initThreadDone, bool visible,
                                     bool browseFormInUse, bool deFormVisible)
{
    if (connectionLost) return TMainWindowMove::Nothing;
    if (beingMoved) return TMainWindowMove::Ignored;
    if (initThreadDone && visible && !browseFormInUse && !deFormVisible) return TMainWindowMove::Follow;
    return TMainWindowMove::Nothing;
}

// The result depends on the font alone; the form and the text are not used, so the wording of a
// sample text has no effect.
int TextHeightInFont(QWidget* /*form*/, const QString& /*text*/, const QFont& font)
{
    // One line's height in the font, as the canvas measures a line of text.
    return QFontMetrics(font).height();
}

namespace {

void LogWhenEnabled(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// Accepts a null widget, so callers can pass parts of the window that have not been created.
void SetGeometry(QWidget* w, const TAreaRect& r)
{
    if (w) w->setGeometry(r.Left, r.Top, r.Width, r.Height);
}

// The line whose width in the navigation font gives NavCharWidthRatio: 80 characters.
const QString NavRatioLine =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789012345678901234567");

}  // namespace

void TGUIform::Small1Click()
{
    const TWindowSize size = SmallWindowSize();
    MainWindowLayout.MainWindowWidth = size.Width;
    MainWindowLayout.MainWindowHeight = size.Height;
    PositionWindows();
}

void TGUIform::Large1Click()
{
    const TAppSwitches& s = AppSwitches;
    const TWindowSize size =
        LargeWindowSize(s.DEResizeable, ConfigIni().ReadString("Application", "WindowWidth", "800"),
                        ConfigIni().ReadString("Application", "WindowHeight", "600"), s.UseCustomSize,
                        s.CustomWidth, s.CustomHeight);
    MainWindowLayout.MainWindowWidth = size.Width;
    MainWindowLayout.MainWindowHeight = size.Height;
    PositionWindows();
}

// Applies the stored size to the main window and its companions, then places them. The common size
// goes to all of them first; the Halbek branch afterwards replaces it for the data-entry form.
void TGUIform::PositionWindows()
{
    const int w = MainWindowLayout.MainWindowWidth;
    const int h = MainWindowLayout.MainWindowHeight;
    TDataEntryForm* de = Forms.DataEntryForm;
    TBrowseForm* browser = Forms.BrowseForm;
    resize(w, h);
    if (de) de->resize(w, h);
    if (UserPromptFormExists()) UserPromptFormSetSize(w, h);
    if (ReportFormExists()) ReportFormSetSize(w, h);
    if (browser) browser->resize(w, h);

    if (de) {
        if (Families.HalbekSwitch) {
            int panelLeft = 0, panelTop = 0, screenLeftOffset = 0, screenTopOffset = 0;
            DEPanelPlacement(panelLeft, panelTop, screenLeftOffset, screenTopOffset);
            // Must be measured before HalbekDEFormSize, which multiplies it by the 24 rows.
            DELayout.DECharHeight = AttribFontTextHeight(0, "W");
            de->HideStatusBar();
            const int captionHeight = de->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, de);
            const TWindowSize size = HalbekDEFormSize(DELayout.DECharWidth, screenLeftOffset, captionHeight,
                                                      DELayout.DECharHeight, de->StatusBarHeight());
            de->resize(size.Width, size.Height);
            de->SetWidth(de->width());
            de->SetHeight(de->height());
        } else {
            de->SetWidth(w);
            de->SetHeight(h);
        }
        if (AppSwitches.DEResizeable) {
            // The comparison is exact: "true" or "1" does not maximise the windows.
            if (ConfigIni().ReadString("Application", "WindowMaximized", "False") == "True") {
                de->setWindowState(de->windowState() | Qt::WindowMaximized);
                if (browser) browser->setWindowState(browser->windowState() | Qt::WindowMaximized);
            }
            de->ApplyScreenSizeSettings(LogOn.LargeScreen);
            de->SetResizeHandlerAttached(true);
        } else {
            de->SetResizeHandlerAttached(false);
        }
    }

    const pf::TApplication& app = pf::Application();
    // Uses the window's actual width and height, not w and h, because Qt may have bounded the
    // requested size by the window's minimum or maximum.
    move(CentredOnScreen(app.ScreenWidth(), width()),
         MainWindowTop(app.ScreenHeight(), height(), DataArrival.CDEDesignMode));
    if (browser) {
        // Qt ends a window's maximised state when it is moved; the browser keeps it, as the main window's
        // place is only the one it returns to.
        const Qt::WindowStates state = browser->windowState();
        browser->move(x(), y());
        browser->setWindowState(state);
    }

    if (de) {
        de->SetSpeedButtonsVisible(ConfigIni().ReadString("Keys", "DESpeedButtons", "True") == "True");
        if (FinderSettings.UseBackGroundImage) de->ShowBackgroundImage();
    }
}

// Recomputes what depends on the window's size. The first branch serves the navigation layout; raw
// terminal and designer modes skip the navigation width and header height and just rearrange the
// areas and centre the terminal panel.
void TGUIform::GUIFormResize()
{
    if (ClockEdit && !ClockEdit->isHidden() && DockGuiFormTop) {
        // The clock moves first, as the date edit is placed 2 pixels to the left of its new
        // position.
        ClockEdit->move(ClockEditLeft(DockGuiFormTop->width(), ClockEdit->width()), ClockEdit->y());
        if (DateEdit) DateEdit->move(ClockEdit->x() - DateEdit->width() - 2, DateEdit->y());
    }
    const TDataArrivalState& d = DataArrival;
    if (!d.RawTermMode && !d.CDEDesignMode) {
        const bool dual = MainWindowSettings.DualPanels;
        if (ScrollBoxLeft) {
            ScrollBoxLeft->resize(NavPanelWidth(width(), dual), ScrollBoxLeft->height());
            // With dual panels the ratio is left alone, so NavTextScale keeps returning the last
            // single-panel value, or 1.0 if there was none.
            if (!dual)
                MainWindowLayout.NavCharWidthRatio = NavCharWidthRatioFor(
                    TextWidthInFont(this, NavRatioLine, NavFont->font()), ScrollBoxLeft->width());
        }
        SetPanelTopHeight();
        ArrangeMainWindowAreas();
        if (CurrScreenRefresh.TermMode == 1) Pending.NavigationScreenReady_pending = true;
        return;
    }
    ArrangeMainWindowAreas();
    if (RawTermPanel1 && ISGGradientRight) {
        RawTermPanel1->move(CentredPanelOffset(ISGGradientRight->width(), RawTermPanel1->width()),
                            CentredPanelOffset(ISGGradientRight->height(), RawTermPanel1->height()));
    }
}

// Reads the navigation width and header height from the widgets themselves, so callers resize
// those first. Without a central widget or ScrollBoxLeft it does nothing.
void TGUIform::ArrangeMainWindowAreas()
{
    QWidget* body = centralWidget();
    if (!body || !ScrollBoxLeft) return;
    const TMainWindowAreas a =
        MainWindowAreasFor(body->width(), body->height(), DockGuiFormTop && !DockGuiFormTop->isHidden(),
                           PanelTop ? PanelTop->height() : 0, ScrollBoxLeft->width());
    SetGeometry(DockGuiFormTop, a.Dock);
    // Keeps the last 170 pixels of the dock free: a dock of 800 gives a bar of 630, and a dock
    // narrower than 170 gives 0.
    if (NavSpeedBar) NavSpeedBar->setGeometry(0, 0, LargerOf(a.Dock.Width - 170, 0), a.Dock.Height);
    if (DateEdit) DateEdit->move(DateEdit->x(), (a.Dock.Height - DateEdit->height()) / 2);
    if (ClockEdit) ClockEdit->move(ClockEdit->x(), (a.Dock.Height - ClockEdit->height()) / 2);
    SetGeometry(PanelTop, a.Header);
    if (ISGGradientTop) ISGGradientTop->setGeometry(0, 0, a.Header.Width, a.Header.Height);
    SetGeometry(ScrollBoxLeft, a.NavSide);
    SetGeometry(Splitter1, a.Splitter);
    SetGeometry(ScrollBoxDE, a.Client);
}

void TGUIform::FormResize()
{
    GUIFormResize();
}

void TGUIform::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

// The height is stored even when PanelTop does not exist, so HeaderPanelHeight can still answer.
// Areas are rearranged here only if the height changed, which lets a caller outside a resize get a
// correct layout.
void TGUIform::SetPanelTopHeight()
{
    static const QString HeaderText = QStringLiteral("Abcdefghijklmnopqrstuvwxyz0123456789%&#$");
    const int textHeight = TextHeightInFont(this, HeaderText, HdrFont->font());
    const int height =
        HeaderHeightFor(textHeight, TrigSettings.NumberTitleRows, SessionSettings.PutMenuRow1inTitleBar);
    MainWindowLayout.HeaderPanelHeight = height;
    if (PanelTop && PanelTop->height() != height) {
        PanelTop->resize(PanelTop->width(), height);
        ArrangeMainWindowAreas();
    }
    if (LogoImage && !LogoImage->isHidden()) PlaceLogoInHeader();
}

int TGUIform::HeaderPanelHeight() const
{
    return MainWindowLayout.HeaderPanelHeight;
}

int TGUIform::NavCharWidth() const
{
    return MainWindowLayout.NavCharWidth;
}

double TGUIform::NavTextScale() const
{
    return MainWindowLayout.NavCharWidthRatio;
}

// Following needs the data-entry form to be hidden, so the move below just keeps its position in
// step for when it is next shown.
void TGUIform::FormMove()
{
    TDataEntryForm* de = Forms.DataEntryForm;
    TBrowseForm* browser = Forms.BrowseForm;
    const TMainWindowMove action =
        MainWindowMoveAction(SessionState.ConnectionLost, BeingMoved, IdleMachine.InitThreadDone, isVisible(),
                             DataArrival.BrowseFormInUse, de && de->isVisible());
    if (action == TMainWindowMove::Ignored) {
        LogWhenEnabled("GUIform.FormMove-ignored");
        return;
    }
    if (action != TMainWindowMove::Follow) return;
    LogWhenEnabled("GUIform.FormMove");
    if (de) {
        // Raised just for the duration of the move, as a sign that the position change comes from
        // another window; FormMove treats the main window's own BeingMoved the same way.
        de->BeingMoved = true;
        de->move(x(), y());
        de->BeingMoved = false;
    }
    if (HTMLPop1FormVisible()) {
        LogWhenEnabled("GUIform.HTMLPop1Form-update");
        int left = 0, top = 0, w = 0, h = 0;
        HTMLPop1FormRect(left, top, w, h);
        HTMLPop1FormSetPosition(CentredOver(x(), width(), w), CentredOver(y(), height(), h));
    }
    if (browser) {
        browser->BeingMoved = true;
        browser->move(x(), y());
        browser->BeingMoved = false;
    }
}

void TGUIform::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    FormMove();
}

// Restores the stored sizes to 0 and the ratio to 1.0; existing widgets keep their geometry.
void ResetMainWindowLayoutForTests()
{
    MainWindowLayout = TMainWindowLayout{};
}
