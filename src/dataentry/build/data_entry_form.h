#pragma once
// The window in which each host data-entry screen is shown as a form. The start-up creates it after the
// access-password form and it lives for the run. Every field control exists from its creation (200 edits,
// 30 drop-downs, 25 row strips, 11 display panels); per-screen code reaches them by component index and
// only moves, shows, hides and fills them.
#include "dataentry/build/de_inc_combo.h"
#include "dataentry/build/de_panel.h"
#include "platform/app/timer.h"

#include <QColor>
#include <QLineEdit>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class TISGGradient;
namespace pf {
class TMaskEdit;
}
struct TFontDesc;

constexpr int DEEditPoolSize = 200;
constexpr int DEComboPoolSize = 30;
constexpr int DERowStripCount = 25;
// System commands of the window's system menu (the classic SC_ values).
constexpr int SC_PrintScreen = 0x100;
constexpr int SC_PrintWindow = 0x110;
constexpr int SC_Minimize = 0xF020;
constexpr int SC_Maximize = 0xF030;
constexpr int SC_Restore = 0xF120;
constexpr int SC_ScreenSave = 0xF140;

struct TIncComboSlot
{
    int ComponentNdx = 0;
    bool InUse = false;
};

// The form's program-wide layout values and state.
struct TDEFormState
{
    TmyPanel* DEPanels[12] = {};  // DEPanel1..DEPanel11, 1-based
    bool DEPanelsReady = false;
    int DELayoutCharWidth = 0;
    int DELayoutRowHeight = 0;
    int DEScreenTopOffset = 0;
    int DEScreenLeftOffset = 0;
    int EditControlCount = 0;
    bool DEFormMoved = false;
    bool TypeAheadMode = false;
    int DETextWidth = 0;   // 80 screen columns in the screen font
    int DETextMargin = 0;  // left margin of the row strips
    // Layout, geometry and screen sizes (de_layout.cpp).
    int DEPaintTopShift = 0;  // shift of the painted screen inside the current painting panel
    int DEPaintLeftShift = 0;
    int DEPanel1Top = 0, DEPanel1Left = 0, DEPanel1Width = 0, DEPanel1Height = 0;  // as last laid out
    int DEbtnBarTop = 0;                                                           // DEbtn1's Top
    int DEPanel1NormalHeight = 0;  // the panel for the full row count (application type 3)
    int LastDEWidth = 0;           // the sizes SetWidth and SetHeight last handled
    int LastDEHeight = 0;
    std::array<int, DERowStripCount + 1> EditRowIndexes = [] {  // EditRow1..25 (1-based), -1 none
        std::array<int, DERowStripCount + 1> a{};
        a.fill(-1);
        return a;
    }();
    bool LargeScreenFilesCopied = false;  // the size's run-time files were copied for this setting
    bool SmallScreenFilesCopied = false;
    bool DEFormSizeSeen = false;  // the first user resize after start-up was seen
    // The 80-column values kept while 132 columns are shown.
    int SavedDECharWidth = 0;
    int SavedDEPanel1Width = 0;
    int SavedDEPanel1Left = 0;
    // [Connection] Qadrik74, [Keys] QadrikoptimizedArrowNavigation, [InputFields] UseAutoGUIFieldsInCustom:
    // read when the form's height is set, for the field navigation, the Qadrik menu pass and the custom
    // forms.
    bool Qadrik74 = false;
    bool QadrikoptimizedArrowNavigation = false;
    bool UseAutoGUIFieldsInCustom = false;
    // The last press on a display panel, in that panel's client pixels; a click is read at this point.
    QPoint DEMouseDownPoint;
};
extern TDEFormState DEForm;

// Settings of the form's settings load that no other record holds.
struct TDESettings
{
    int ConfiguredDELastRow = 24;  // [Keys] DELastRow as configured (the 80-column switch restores it)
    int DEStatusBarLine = 0;       // the screen row shown in the status bar, 0 none
    bool DropDownAlways = true;
    bool PadFields = false;
    bool CDEPadFields = false;
    bool LookupScrollButtonsUsed = true;
    bool allowDEpanelCopyPaste = true;
};
extern TDESettings DESettings;

class TDataEntryForm : public QMainWindow
{
    Q_OBJECT
public:
    using QMainWindow::QMainWindow;
    // A freed form is no longer the one DataEntryForm() gives.
    ~TDataEntryForm() override;
    void FormCreate();
    void InitComponents();
    void createMQNTrawModeEdit();
    // The form's settings from the main configuration file.
    void LoadIniVariables2();
    // The drop-down definitions and the bold-label list.
    void InitDropDowns();
    void LoadBoldLabelList();
    // The drop-down definitions from the definition file; field n made a date field when it qualifies
    // (dataentry/build/de_field_kinds.cpp).
    void newInitDropDowns();
    void CheckBevelForSpecialType(int n);
    // A control made while the form runs joins the component list; its index stays empty (no control)
    // once it is freed, so the indexes held for the other controls stay right.
    int AddRuntimeComponent(QObject* component, const QString& name);
    void FreeRuntimeComponent(QObject* component);

    // The component list: an index is a control's position in it.
    QObject* Component(int ndx) const;
    int ComponentIndex(const QObject* component) const;
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // Edit n (1..200), IncCombo n (1..30), EditRow n (1..25) by name; null outside.
    QLineEdit* PoolEdit(int n) const;
    TIncCombo* PoolCombo(int n) const;
    QLineEdit* EditRow(int n) const;

    TIncComboSlot IncComboSlots[DEComboPoolSize + 1];  // 1-based
    int EditRowSlots[DERowStripCount + 1] = {};        // 1-based
    // The designed screen panel: a geometry and font template, kept hidden.
    QWidget* DEPanel = nullptr;
    TISGGradient* ISGGradient1 = nullptr;
    QLineEdit* MQNTrawModeEdit = nullptr;
    QLineEdit* SavedKeyStrokesEdit = nullptr;
    QLineEdit* CursorRestingPlace = nullptr;  // _CursorRestingPlace
    // On screens of 256 colours or fewer its gradient panels are drawn in one colour (their start
    // colour becomes their end colour).
    void MakeGradientOneColour();
    // Its gradient panel takes the main window's left panel colours.
    void SetGradientColours(const QColor& start, const QColor& end);

    // What the main window's initialisation and layout ask of the form (not built yet;
    // dataentry/build/de_form_services.cpp).
    // TDataEntryForm.InitParameters: the form's parameters from the configuration and the key map.
    void InitParameters();
    // TDataEntryForm.SetEditxBordersAndColors: the edit boxes' borders and colours.
    void SetEditxBordersAndColors();
    // TDataEntryForm.InitDEbtnComponentIndexes: the button components' indexes.
    void InitDEbtnComponentIndexes();
    // TDataEntryForm.SetWidth and SetHeight: the form laid out for its width and height (de_layout.cpp).
    void SetWidth(int width);
    void SetHeight(int height);
    // The status bar DEStatusBar: hidden; its height.
    void HideStatusBar();
    int StatusBarHeight() const;
    // The toolbar; the toolbar and its dock DockBar together (the [Keys] DESpeedButtons switch).
    void HideToolbar();
    void SetSpeedButtonsVisible(bool visible);
    // The form's large or small screen settings (de_layout.cpp).
    void ApplyScreenSizeSettings(bool largeScreen);
    // The form's resize handler is attached (only while the form may be resized by the user).
    void SetResizeHandlerAttached(bool attached);
    // The background image behind the host screen is switched on.
    void ShowBackgroundImage();
    // A page shown in the form's menu view.
    void ShowPageInMenuView(const std::string& fileName);

    // Set by the window that moves this one, around the move: the form's own move handler then leaves
    // the other windows where they are.
    bool BeingMoved = false;

    // The window: its design components, show, close, system commands and moves (data_entry_form.cpp,
    // de_window.cpp), its parameters (de_parameters.cpp) and the screen font (de_settings_load.cpp).
    void FormShow();
    void FormActivate();
    // A close request: true when the form may close (only after an emergency exit in the exit warning).
    bool FormClose();
    // A system command (the classic SC_ codes): true when handled, so the default handling is skipped.
    // alreadyDone: the window manager has carried the command out already (a title-bar button).
    bool WMSysCommand(int command, bool alreadyDone = false);
    void WMMove();
    // An Alt key combination reaching the menu bar: true when it is to be swallowed because the key
    // went to the host (AltKeySent), which it clears.
    bool WMMenuChar();
    // The form's own task-bar button (the classic CreateParams): only without SingleTaskBarBtn.
    bool HasOwnTaskBarButton() const;
    void ApplyUpdatedDEfont();
    // TDataEntryForm.SetupPopupMenuObject: the field and form pop-up menus' configured items from the ini
    // (dataentry/input/popup_menus.h).
    void SetupPopupMenuObject();
    bool AltKeySent = false;
    // Design components the window's steps touch; their behaviour belongs to the toolbar, the buttons,
    // the HTML views and the appearance commands.
    QToolBar* DockBar = nullptr;  // holds Toolbar
    QToolBar* Toolbar = nullptr;
    QToolButton *cancelBtn = nullptr, *clearBtn = nullptr, *addBtn = nullptr, *abortBtn = nullptr,
                *saveBtn = nullptr, *DEfontBtn = nullptr, *LookupBtn = nullptr, *DisconnectBtn = nullptr,
                *PasteBtn = nullptr, *CopyBtn = nullptr, *CutBtn = nullptr, *AppearanceBtn = nullptr,
                *PrintBtn = nullptr, *ShowCDEBtn = nullptr, *mqHardcopyBtn = nullptr,
                *mqPrintFormBtn = nullptr, *mqDeleteBtn = nullptr, *mqBrowseBtn = nullptr,
                *mqUpdateBtn = nullptr, *mqExitBtn = nullptr,
                *jumpBtn = nullptr, *notesBtn = nullptr, *helpBtn = nullptr, *journalStatusBtn = nullptr;
    QLineEdit* DateEdit = nullptr;  // the toolbar's date and clock boxes
    QLineEdit* ClockEdit = nullptr;
    QToolButton* PlavoSystemBtns[13] = {};  // 1..12, slot 3 empty
    QToolButton* HostCancelBtn = nullptr;   // the host's "Cancel" (Tag 1000)
    QToolButton* HostSystemBtns[50] = {};   // Tag 0..49
    // The hidden page buttons "Page Up", "Page Down" and "Continue..."; the host's function-key mask and
    // the data-entry buttons show them.
    QToolButton *DEUpBtn = nullptr, *DEDownBtn = nullptr, *DEEnterBtn = nullptr;
    QStatusBar* DEStatusBar = nullptr;
    QLabel* DEStatusPanels[3] = {};  // 400, 300 and 50 pixels
    // The host message protocol's status id of each panel; -1: none.
    int DEStatusPanelStatusId[3] = {-1, -1, -1};
    QMenu* DEFormPopup = nullptr;
    QAction* FontsandColors1 = nullptr;
    QAction* FontsbasedonAttributes1 = nullptr;
    QAction* FontsbasedonColors1 = nullptr;
    QMenu* DEFieldPopup = nullptr;
    // The field pop-up's clipboard items and its calendar item (dataentry/input/de_field_send.cpp).
    QAction *Cut1 = nullptr, *Copy1 = nullptr, *Paste1 = nullptr, *SelectAll1 = nullptr, *Calendar1 = nullptr;
    // The mask overlay of compound fields, and the hidden edit a paste goes through in type-ahead mode.
    pf::TMaskEdit* theCFMaskEdit = nullptr;
    QLineEdit* TmpPasteBuffer = nullptr;
    QMenu* MainMenu1 = nullptr;
    QAction* DateMenuItem = nullptr;
    // The Trimbel family's host menu mirrored as the form's menu bar (screen/trimbel_menu.h): made and
    // set as the menu bar by the first recognition pass.
    QPointer<QMenuBar> TKmenu;
    QWidget* HeaderPanel = nullptr;  // the header and footer HTML views' panels (Jovik only)
    QWidget* FooterPanel = nullptr;
    std::unique_ptr<pf::TTimer> QadrikMenuTimer;
    // The window's system menu: Qt leaves the title bar's menu to the window manager, so the form keeps
    // its own (Alt+Space), whose items run WMSysCommand.
    QMenu* SystemMenu = nullptr;

    // The toolbar's buttons are shown, hidden, enabled and disabled through their toolbar actions (a
    // hidden one is also disabled until shown again).
    void SetToolButtonVisible(QWidget* button, bool visible);
    void SetToolButtonEnabled(QWidget* button, bool enabled);
    bool ToolButtonVisible(const QWidget* button) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void CreateDesignComponents();
    QToolButton* AddToolButton(const char* name);
    // Takes a design component out of the component list and frees it (later indexes move down).
    void DestroyComponent(QObject* component);
    void CreatePlavoSystemButtons();
    void AddPrintItemsToSystemMenu();
    void AddSystemMenuItem(const char* caption, int command);
    // A system command chosen in the form's own system menu: WMSysCommand, then the default handling.
    void RunSystemCommand(int command);
    bool windowManagerStateChange_ = false;

public:
    // The screen-to-form pass over the current host screen (de_update_display.cpp).
    void UpdateDisplay();

    // Painting the host screen behind the controls (dataentry/build/de_paint.cpp).
    // Every cell of display panel n (1..11) drawn into its image from the current-screen model.
    void PaintPanel(int panelNo);
    // After each new host screen: the screen panel in full, the sub-window panels placed and their
    // changed cells, host pop-ups in front, a host message box turned into the message window.
    void UpdateDisplay2();
    // The host cursor as a reverse cell (or the cursor button over a background image); MoveTTYCursor is
    // the same operation.
    void PaintCaret(int row, int col);
    void MoveTTYCursor(int row, int col) { PaintCaret(row, col); }
    void HideCaret();
    void CaretTimerTimer();
    // The cells of input field n drawn again at once on the panel that shows them.
    void InvalidateCharByCharField(int fieldNo);
    // One side of a sunken bevel around rect on the panel's image.
    void DrawTopBevelEdge(const QRect& rect, TmyPanel* panel);
    void DrawBottomBevelEdge(const QRect& rect, TmyPanel* panel);
    void DrawLeftBevelEdge(const QRect& rect, TmyPanel* panel);
    void DrawRightBevelEdge(const QRect& rect, TmyPanel* panel);
    void DEPanel1Invalidate();

    // Layout, geometry and screen sizes (de_layout.cpp).
    // The pixel position of host cell (row, col) on DEPanel1.
    void RowColToTopLeft(int row, int col, int& left, int& top) const;
    // The pixel position and painting panel (its component index) of host-defined button n (0..49).
    void MsgFieldToTopLeft(int n, int& top, int& panel, int& left) const;
    // The height of a text in a font, measured for this form.
    int TextHeightInFont(const std::string& text, const TFontDesc& font) const;
    // The display switches to 132 condensed columns and back; each is a no-op when already there.
    void Mode132Char();
    void Mode80Char();
    // The 1024 x 768 and 800 x 600 settings without resizing the form; with the form's size.
    void SwitchToLargeScreenSettings();
    void SwitchToSmallScreenSettings();
    void Set1024x768();
    void Set800x600();
    // The height of the menu bar the window shows above its toolbar (0 while none is shown). The classic
    // window keeps its menu bar outside the area its controls are placed in; here the bar takes the top of
    // that area, so the display panels are kept that much lower, following the bar as it comes and goes.
    int MenuBarHeight() const;
    void FollowMenuBar();
    // The user's resize (bound only while the form may be resized).
    void FormResize();
    void UpdateSize();
    bool ResizeHandlerAttached() const { return resizeHandlerAttached_; }
    // The appearance menu (AppearancePopupMenu), made on first use, and the handlers of its layout items.
    QMenu* AppearanceMenu();
    void N123ColumnMode1Click();
    void CondensedModeFont1Click();
    void CondensedModeEditFieldFont1Click();
    void SmallScreen1Click();
    void LargeScreen1Click();
    void Dimensions1Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    template <class T> T* AddComponent(T* component, const QString& name);
    std::vector<QObject*> components_;
    bool resizeHandlerAttached_ = false;
    int menuBarShift_ = 0;  // how far the display panels stand lower for the menu bar
    QMenu* appearanceMenu_ = nullptr;
};

// The one data-entry form, once its creation has run.
TDataEntryForm* DataEntryForm();
// The form's state, settings and appearance back to their start values; forgets the form.
void ResetDEFormForTests();

// The font objects of the attribute classes and the lookup panel that the start-up creates before the
// forms (AttribFonts and its second table of 128 each, and three more).
void CreateAttribFonts();
// The height in pixels of a text in attribute font n (0..127; 0 outside), measured for the form.
int AttribFontTextHeight(int n, const std::string& text);
