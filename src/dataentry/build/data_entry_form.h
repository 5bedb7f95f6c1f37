#pragma once
// The window in which each host data-entry screen is shown as a form. The start-up creates it after the
// access-password form and it lives for the run. Every field control exists from its creation (200 edits,
// 30 drop-downs, 25 row strips, 11 display panels); per-screen code reaches them by component index and
// only moves, shows, hides and fills them.
#include "dataentry/build/de_inc_combo.h"
#include "dataentry/build/de_panel.h"

#include <QColor>
#include <QLineEdit>
#include <QMainWindow>

#include <string>
#include <vector>

class TISGGradient;

constexpr int DEEditPoolSize = 200;
constexpr int DEComboPoolSize = 30;
constexpr int DERowStripCount = 25;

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
    void FormCreate();
    void InitComponents();
    void createMQNTrawModeEdit();
    // The form's settings from the main configuration file.
    void LoadIniVariables2();
    // The drop-down definitions and the bold-label list.
    void InitDropDowns();
    void LoadBoldLabelList();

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
    // dataentry/build/de_form_services.cpp, dataentry/input/de_form_buttons.cpp).
    // TDataEntryForm.InitParameters: the form's parameters from the configuration and the key map.
    void InitParameters();
    // TDataEntryForm.SetEditxBordersAndColors: the edit boxes' borders and colours.
    void SetEditxBordersAndColors();
    // TDataEntryForm.InitDEbtnComponentIndexes: the button components' indexes.
    void InitDEbtnComponentIndexes();
    // TDataEntryForm.SetWidth and SetHeight: the form's size with its panels following.
    void SetWidth(int width);
    void SetHeight(int height);
    // The status bar DEStatusBar: hidden; its height.
    void HideStatusBar();
    int StatusBarHeight() const;
    // The toolbar; the toolbar and its dock DockBar together (the [Keys] DESpeedButtons switch).
    void HideToolbar();
    void SetSpeedButtonsVisible(bool visible);
    // The form's large or small screen settings.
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

private:
    template <class T> T* AddComponent(T* component, const QString& name);
    std::vector<QObject*> components_;
};

// The one data-entry form, once its creation has run.
TDataEntryForm* DataEntryForm();
// The form's state, settings and appearance back to their start values; forgets the form.
void ResetDEFormForTests();

// The font objects of the attribute classes and the lookup panel that the start-up creates before the
// forms (AttribFonts and its second table of 128 each, and three more).
void CreateAttribFonts();
// The height in pixels of a text in attribute font n (not built yet).
int AttribFontTextHeight(int n, const std::string& text);
