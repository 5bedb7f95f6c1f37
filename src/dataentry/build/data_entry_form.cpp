/*
 * Builds the data-entry window and lets other code find its controls by component index.
 * FormCreate drives it: CreateDesignComponents makes the controls and appends them to components_,
 * the next steps set the frame and size and drop what the active family does not use, and
 * InitComponents wires the field pools and records their indexes in the slot tables. PoolEdit,
 * PoolCombo and EditRow later go from slot number to index to control. Controls that leave the
 * list by DestroyComponent must go before InitComponents, because removal shifts the indexes
 * behind them. DEForm and the slot tables are globals, so they outlive a single form.
 */
#include "dataentry/build/data_entry_form.h"

#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_appearance_commands.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/input/de_buttons.h"
#include "dataentry/input/de_combo_events.h"
#include "dataentry/input/de_field_events.h"
#include "dataentry/input/de_keys.h"
#include "dataentry/input/de_navigation.h"
#include "dataentry/input/de_field_send.h"
#include "dataentry/input/de_window_neighbours.h"
#include "dataentry/input/user_menus.h"
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/widgets/mask_edit.h"
#include "screen/finder_settings.h"
#include "screen/panel_clicks.h"
#include "screen/popup_recognisers.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/controls/gradient_panel.h"
#include "services/forms_windows.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_state.h"
#include "services/special_fields.h"

#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QProxyStyle>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <tuple>

// Outlives the form object. The destructor clears just the panel pointers and DEPanelsReady; the
// other values stay until InitComponents assigns them again or the test reset replaces the whole
// record.
TDEFormState DEForm;

namespace {

// Set at the start of FormCreate, not on construction, so DataEntryForm answers null until then
// and again after the registered form is destroyed.
TDataEntryForm* TheForm = nullptr;

// The designed screen panel and row strips (form resource values).
constexpr int DEPanelLeft = 10, DEPanelTop = 28, DEPanelWidth = 750, DEPanelHeight = 490;
constexpr int EditRowWidth = 720, EditRowHeight = 18;
constexpr int HTMLViewHeight = 41;  // the header and footer views
constexpr int DockBarHeight = 27;

// A bar without the frame and item margins the style gives it; a style sheet would do the same but
// would stop the bar's boxes taking the form's font.
class FlatBarStyle : public QProxyStyle
{
public:
    // Metrics other than these two still come from the base style, so only the bars' spacing
    // changes and not the rest of their look.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_ToolBarFrameWidth || metric == PM_ToolBarItemMargin) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The form's own font: the terminal face, OEM characters, navy.
TFontDesc FormDesignFont()
{
    TFontDesc f;
    f.Name = "Term";
    f.Height = -18;
    f.Charset = 255;
    f.Color = static_cast<int>(clNavy);
    return f;
}

// True only when the whole text is a number: "800" gives 800, while "800px" stops after three
// characters and fails. Empty or out-of-range text makes stoi throw, which also ends as false.
// After a false answer value may already be changed ("800px" leaves 800 in it), so use it only on
// true.
bool IsInteger(const std::string& text, int& value)
{
    try {
        size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

TDataEntryForm* DataEntryForm()
{
    return TheForm;
}

TDataEntryForm::~TDataEntryForm()
{
    // A form that is not the registered one must leave the globals alone, since the panel pointers
    // in them may belong to another form.
    if (TheForm != this) return;
    TheForm = nullptr;
    // The display panels are the form's children and go with it; a later form makes its own.
    for (TmyPanel*& panel : DEForm.DEPanels)
        panel = nullptr;
    // InitComponents makes panels only while this is false; left true, the next form would get
    // none and would go on with the null pointers set above.
    DEForm.DEPanelsReady = false;
}

void ResetDEFormForTests()
{
    DEForm = TDEFormState{};
    DESettings = TDESettings{};
    ResetDEAppearance();
    ResetDEAppearanceCommandsForTests();
    // The form is only forgotten here, not deleted. If it is destroyed later, its destructor finds
    // that TheForm no longer matches and returns at once.
    TheForm = nullptr;
}

// The new index is the length of the list before the call, so the order of the calls decides the
// indexes. The object name matters too: InitComponents finds the pool controls again by it.
// Ownership stays with the Qt parent given at construction.
template <class T> T* TDataEntryForm::AddComponent(T* component, const QString& name)
{
    component->setObjectName(name);
    components_.push_back(component);
    return component;
}

// Index 0 and any index outside the list answer null, so the -1 that ComponentIndex gives for an
// unknown object simply finds nothing here.
QObject* TDataEntryForm::Component(int ndx) const
{
    return ndx >= 0 && ndx < ComponentCount() ? components_[ndx] : nullptr;
}

int TDataEntryForm::ComponentIndex(const QObject* component) const
{
    // Without this test a null pointer would match the empty entry at index 0 and pass for a
    // component that was found.
    if (!component) return -1;
    for (int i = 0; i < ComponentCount(); ++i)
        if (components_[i] == component) return i;
    return -1;
}

// Slots count from 1 and hold a component index, which InitComponents fills in. A slot holding 0
// answers null, and so does an index that leads to another kind of control, because the cast
// fails.
QLineEdit* TDataEntryForm::PoolEdit(int n) const
{
    if (n < 1 || n > DEEditPoolSize) return nullptr;
    return qobject_cast<QLineEdit*>(Component(InputFields.Bevels[n].EditNdx));
}

TIncCombo* TDataEntryForm::PoolCombo(int n) const
{
    if (n < 1 || n > DEComboPoolSize) return nullptr;
    return qobject_cast<TIncCombo*>(Component(IncComboSlots[n].ComponentNdx));
}

QLineEdit* TDataEntryForm::EditRow(int n) const
{
    if (n < 1 || n > DERowStripCount) return nullptr;
    return qobject_cast<QLineEdit*>(Component(EditRowSlots[n]));
}

// Toolbar must exist already. addWidget wraps the button in an action, and from then on the
// toolbar shows or hides the button by that action, which the three methods below look up.
QToolButton* TDataEntryForm::AddToolButton(const char* name)
{
    auto* button = AddComponent(new QToolButton(Toolbar), QString::fromLatin1(name));
    Toolbar->addWidget(button);
    return button;
}

void TDataEntryForm::SetToolButtonVisible(QWidget* button, bool visible)
{
    if (!button || !Toolbar) return;
    for (QAction* action : Toolbar->actions())
        if (Toolbar->widgetForAction(action) == button) {
            // A toolbar decides by the action whether its widget is shown; setVisible on the
            // widget itself would not last through the bar's layout.
            action->setVisible(visible);
            return;
        }
    // Reached only for a widget that has no action on Toolbar, where its own visibility is what
    // counts.
    button->setVisible(visible);
}

void TDataEntryForm::SetToolButtonEnabled(QWidget* button, bool enabled)
{
    if (!button) return;
    // A toolbar widget takes its enabled state from its action whenever the action changes.
    if (Toolbar)
        for (QAction* action : Toolbar->actions())
            if (Toolbar->widgetForAction(action) == button) action->setEnabled(enabled);
    // Covers a button that has no action on Toolbar; for one that has, it repeats the state the
    // action was just given.
    button->setEnabled(enabled);
}

bool TDataEntryForm::ToolButtonVisible(const QWidget* button) const
{
    if (!button || !Toolbar) return false;
    for (QAction* action : Toolbar->actions())
        if (Toolbar->widgetForAction(action) == button) return action->isVisible();
    // isHidden asks about the button's own state. isVisible would also be false whenever the form
    // around it is not on screen.
    return !button->isHidden();
}

void TDataEntryForm::DestroyComponent(QObject* component)
{
    if (!component) return;
    const auto at = std::find(components_.begin(), components_.end(), component);
    // Erasing closes the gap, so each later component moves down by one: after index 3 goes, the
    // control that was at 4 answers at 3. An index recorded earlier then finds the wrong control.
    // FormCreate therefore calls this before InitComponents records the pools, which from then on
    // frees controls with FreeRuntimeComponent.
    if (at != components_.end()) components_.erase(at);
    if (Toolbar)
        for (QAction* action : Toolbar->actions())
            if (Toolbar->widgetForAction(action) == component) {
                // The toolbar's action owns the widget: removing it frees both.
                Toolbar->removeAction(action);
                delete action;
                // The widget went with its action, so going on to the delete below would free it a
                // second time.
                return;
            }
    delete component;
}

void TDataEntryForm::CreateDesignComponents()
{
    // The design components that carry no behaviour of their own yet are made here so that the component
    // indexes the pools get stay fixed for the run. Index 0 holds no control: a pool slot whose control
    // was destroyed holds 0 and so finds none.
    components_.push_back(nullptr);
    ISGGradient1 = AddComponent(new TISGGradient(this), "ISGGradient1");
    setCentralWidget(ISGGradient1);
    DEPanel = AddComponent(new QWidget(ISGGradient1), "DEPanel");
    DEPanel->setGeometry(DEPanelLeft, DEPanelTop, DEPanelWidth, DEPanelHeight);
    DEPanel->hide();
    for (auto [button, name, hint] :
         {std::tuple{&DEUpBtn, "DEUpBtn", "Page Up"}, std::tuple{&DEDownBtn, "DEDownBtn", "Page Down"},
          std::tuple{&DEEnterBtn, "DEEnterBtn", "Continue..."}}) {
        *button = AddComponent(new QToolButton(ISGGradient1), name);
        (*button)->setToolTip(hint);
        (*button)->hide();
    }
    SavedKeyStrokesEdit = AddComponent(new QLineEdit(ISGGradient1), "SavedKeyStrokesEdit");
    CursorRestingPlace = AddComponent(new QLineEdit(ISGGradient1), "_CursorRestingPlace");
    HeaderPanel = AddComponent(new QWidget(ISGGradient1), "HeaderPanel");
    HeaderPanel->resize(DEPanelWidth, HTMLViewHeight);
    HeaderPanel->hide();
    FooterPanel = AddComponent(new QWidget(ISGGradient1), "FooterPanel");
    FooterPanel->resize(DEPanelWidth, HTMLViewHeight);
    FooterPanel->hide();
    // The strips, edits and combos are numbered from 1 in their object names, and InitComponents
    // looks them up by exactly these names. Changing a name here alone would leave the matching
    // slot without a control.
    for (int n = 1; n <= DERowStripCount; ++n) {
        auto* row = AddComponent(new QLineEdit(DEPanel), QString("EditRow%1").arg(n));
        row->setFrame(false);
        row->resize(EditRowWidth, EditRowHeight);
    }
    for (int n = 1; n <= DEEditPoolSize; ++n)
        AddComponent(new QLineEdit(DEPanel), QString("Edit%1").arg(n));
    for (int n = 1; n <= DEComboPoolSize; ++n)
        AddComponent(new TIncCombo(DEPanel), QString("IncCombo%1").arg(n));

    // The toolbar, docked at the top.
    DockBar = AddComponent(new QToolBar(this), "DockBar");
    DockBar->setMovable(false);
    DockBar->setFixedHeight(DockBarHeight);
    addToolBar(Qt::TopToolBarArea, DockBar);
    // The buttons sit on this inner bar, not on DockBar. The visibility, enabling and destroying
    // methods search the actions of Toolbar alone, so a button added to DockBar directly would be
    // treated as a plain widget.
    Toolbar = AddComponent(new QToolBar(DockBar), "Toolbar");
    Toolbar->setMovable(false);
    DockBar->addWidget(Toolbar);
    cancelBtn = AddToolButton("cancelBtn");
    clearBtn = AddToolButton("clearBtn");
    addBtn = AddToolButton("addBtn");
    abortBtn = AddToolButton("abortBtn");
    saveBtn = AddToolButton("saveBtn");
    DEfontBtn = AddToolButton("DEfontBtn");
    DEfontBtn->setToolTip("Set Font");
    LookupBtn = AddToolButton("LookupBtn");
    DisconnectBtn = AddToolButton("DisconnectBtn");
    // addSeparator returns an action, so the component list holds actions as well as widgets;
    // Component has to answer a QObject for that reason.
    AddComponent(Toolbar->addSeparator(), "ToolbarSep1");
    PasteBtn = AddToolButton("PasteBtn");
    CopyBtn = AddToolButton("CopyBtn");
    CutBtn = AddToolButton("CutBtn");
    AppearanceBtn = AddToolButton("AppearanceBtn");
    AppearanceBtn->setText("Appearance");
    // The button only opens the appearance menu as its drop-down.
    AppearanceBtn->setMenu(AppearanceMenu());
    AppearanceBtn->setPopupMode(QToolButton::InstantPopup);
    PrintBtn = AddToolButton("PrintBtn");
    ShowCDEBtn = AddToolButton("ShowCDEBtn");
    mqHardcopyBtn = AddToolButton("mqHardcopyBtn");
    mqPrintFormBtn = AddToolButton("mqPrintFormBtn");
    mqDeleteBtn = AddToolButton("mqDeleteBtn");
    mqBrowseBtn = AddToolButton("mqBrowseBtn");
    mqUpdateBtn = AddToolButton("mqUpdateBtn");
    mqExitBtn = AddToolButton("mqExitBtn");
    jumpBtn = AddToolButton("jumpBtn");
    notesBtn = AddToolButton("notesBtn");
    helpBtn = AddToolButton("helpBtn");
    journalStatusBtn = AddToolButton("journalStatusBtn");
    AddComponent(Toolbar->addSeparator(), "ToolbarSep2");
    // The date and clock boxes sit inside the 27-pixel bar: a line edit's own height would be cut off by
    // it, so each box is as high as the bar leaves room for (its width follows the font, in FormCreate).
    // The style gives each bar a frame and item margin of its own, and the bar sits inside the dock, so
    // the box would start 8 pixels down and hang below the dock's edge: neither bar keeps a margin.
    for (QToolBar* bar : {DockBar, Toolbar}) {
        auto* flat = new FlatBarStyle;
        // setStyle does not take ownership of the style, so the bar is made its parent and deletes
        // it when it goes.
        flat->setParent(bar);
        bar->setStyle(flat);
    }
    for (QLineEdit** box : {&DateEdit, &ClockEdit}) {
        *box = AddComponent(new QLineEdit(Toolbar), box == &DateEdit ? "DateEdit" : "ClockEdit");
        (*box)->setReadOnly(true);
        (*box)->setFixedHeight(DockBarHeight - 6);
        (*box)->setTextMargins(2, 0, 2, 0);
        Toolbar->addWidget(*box);
    }

    // The status bar with its three panels, hidden at design.
    DEStatusBar = AddComponent(new QStatusBar(this), "DEStatusBar");
    setStatusBar(DEStatusBar);
    const int panelWidths[3] = {400, 300, 50};
    for (int i = 0; i < 3; ++i) {
        // The labels are reached through DEStatusPanels and do not go through AddComponent, so
        // they take no component index.
        DEStatusPanels[i] = new QLabel(DEStatusBar);
        DEStatusPanels[i]->setObjectName(QString("DEStatusPanel%1").arg(i));
        DEStatusPanels[i]->setFixedWidth(panelWidths[i]);
        DEStatusBar->addWidget(DEStatusPanels[i]);
    }
    DEStatusBar->hide();

    DEFieldPopup = AddComponent(new QMenu(this), "DEFieldPopup");
    DECreateFieldPopupItems(*this);
    DEFormPopup = AddComponent(new QMenu(this), "DEFormPopup");
    FontsandColors1 = DEFormPopup->addAction("Fonts and Colors");
    FontsandColors1->setObjectName("FontsandColors1");
    FontsbasedonAttributes1 = DEFormPopup->addAction("Fonts based on Attributes");
    FontsbasedonAttributes1->setObjectName("FontsbasedonAttributes1");
    FontsbasedonColors1 = DEFormPopup->addAction("Fonts based on Colors");
    FontsbasedonColors1->setObjectName("FontsbasedonColors1");
    ISGGradient1->setContextMenuPolicy(Qt::CustomContextMenu);
    MainMenu1 = AddComponent(new QMenu(this), "MainMenu1");
    DateMenuItem = MainMenu1->addAction("[Date]");
    DateMenuItem->setObjectName("DateMenuItem");
    DECreateFileMenu(*this);
    theCFMaskEdit = AddComponent(new pf::TMaskEdit(ISGGradient1), "theCFMaskEdit");
    theCFMaskEdit->hide();
    DEWireCFMaskEdit(theCFMaskEdit);
    TmpPasteBuffer = AddComponent(new QLineEdit(ISGGradient1), "TmpPasteBuffer");
    TmpPasteBuffer->hide();

    // FormCreate may drop this timer again in its step 3, so code that uses it afterwards has to
    // allow for a null pointer.
    QadrikMenuTimer = std::make_unique<pf::TTimer>();
    QadrikMenuTimer->SetEnabled(false);
    QadrikMenuTimer->SetInterval(3000);
    QadrikMenuTimer->OnTimer = [this] { DEQadrikMenuTimerTimer(*QadrikMenuTimer); };

    DECreatePopupEditors(*this);
    DECreateSlotButtons(*this);
    SystemMenu = new QMenu(this);
    SystemMenu->setObjectName("SystemMenu");
    // Opens the form's own SystemMenu at the top left of the client area. The menu is still empty
    // here; FormCreate fills it through AddSystemMenuItem once it knows whether the window can be
    // resized.
    auto* systemKeys = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(systemKeys, &QShortcut::activated, this,
            [this] { SystemMenu->popup(mapToGlobal(QPoint(0, 0))); });
}

void TDataEntryForm::FormCreate()
{
    // Registered before anything is built, so code called during the build already gets this form
    // from DataEntryForm.
    TheForm = this;
    setWindowTitle("Data Entry Form");
    CreateDesignComponents();
    // 1. The form's font, realised again.
    setFont(DEQFont(FormDesignFont()));
    for (QLineEdit* box : {DateEdit, ClockEdit}) {
        const char* widest = box == DateEdit ? "00 MMM 0000" : "00:00:00";
        // The boxes take their font from the form, so this must follow setFont. The width is that
        // of the sample text plus 16 pixels: a sample measuring 60 gives a box of 76.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString::fromLatin1(widest)) + 16);
    }

    // 2. Frame and size.
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (AppSwitches.DEResizeable) flags |= Qt::WindowMaximizeButtonHint;
    // Qt hides a window whose flags change, so this belongs in the build, before the form is
    // shown.
    setWindowFlags(flags);
    AddSystemMenuItem("&Restore", SC_Restore);
    AddSystemMenuItem("Mi&nimize", SC_Minimize);
    if (AppSwitches.DEResizeable) AddSystemMenuItem("Ma&ximize", SC_Maximize);
    // The default size stands unless a setting replaces it. A resizable form looks only at the ini
    // values and never at the custom size, even when UseCustomSize is on.
    int width = 800, height = 600;
    if (AppSwitches.DEResizeable) {
        int w = 0, h = 0;
        const std::string hs = ConfigIni().ReadString("Application", "WindowHeight", "600");
        const std::string ws = ConfigIni().ReadString("Application", "WindowWidth", "800");
        // Both values must be whole numbers or neither is used: "1024" and "768" give 1024 by 768,
        // while "1024" with "auto" leaves 800 by 600.
        if (IsInteger(ws, w) && IsInteger(hs, h)) {
            width = w;
            height = h;
        }
    } else if (AppSwitches.UseCustomSize) {
        width = AppSwitches.CustomWidth;
        height = AppSwitches.CustomHeight;
    }
    resize(width, height);
    // 3. The main window asked for the menu timer to go while this form did not exist yet.
    if (MainWindowSettings.DEMenuTimerRemovalPending) QadrikMenuTimer.reset();
    // 4.
    FontsandColors1->setVisible(false);
    FontsbasedonColors1->setVisible(false);
    FontsbasedonAttributes1->setVisible(false);
    // 5. Centred, halves to the even integer.
    const pf::TApplication& app = pf::Application();
    // nearbyint in its default mode sends a half to the even neighbour: a screen of 1025 with a
    // form of 800 gives 112.5 and so 112, while 1027 gives 113.5 and so 114. A form wider than the
    // screen gets a negative position, so it overhangs both sides alike.
    move(static_cast<int>(std::nearbyint((app.ScreenWidth() - width) / 2.0)),
         static_cast<int>(std::nearbyint((app.ScreenHeight() - height) / 2.0)));
    // 6. The header and footer views only for the Jovik family.
    if (Families.Jovikapp) {
        // Moves the header from the gradient to the form itself and puts it on top, so that the
        // gradient, which is the central widget, cannot cover it.
        HeaderPanel->setParent(this);
        HeaderPanel->raise();
    } else {
        DestroyComponent(FooterPanel);
        DestroyComponent(HeaderPanel);
        // DestroyComponent deletes the objects but cannot clear these members, which would
        // otherwise point at freed widgets.
        FooterPanel = HeaderPanel = nullptr;
    }
    // 7.
    if (Families.PlavoSwitch) {
        SetToolButtonVisible(DateEdit, false);
        AppearanceBtn->setText("");
        AppearanceBtn->setFixedWidth(30);
    }
    // 8.
    QToolButton** kelmarButtons[] = {&saveBtn,  &cancelBtn, &jumpBtn,         &LookupBtn,
                                     &notesBtn, &helpBtn,   &journalStatusBtn};
    // The array holds the addresses of the members, not the buttons, so that a destroyed button's
    // member can be set to null in the same pass.
    for (QToolButton** b : kelmarButtons) {
        if (Families.KelmarSwitch) {
            SetToolButtonVisible(*b, true);
        } else {
            DestroyComponent(*b);
            *b = nullptr;
        }
    }
    // 9.
    if (Families.SystemMode == 1) {
        SetToolButtonVisible(DEfontBtn, !DEAppearance.UseSubWindows);
    } else {
        for (QToolButton* b : {CutBtn, CopyBtn, PasteBtn})
            SetToolButtonVisible(b, true);
        SetToolButtonVisible(DEfontBtn, false);
    }
    // 10.
    if (Families.PlavoSwitch) CreatePlavoSystemButtons();
    // 11. The host's buttons.
    const QFont buttonFont = DEQFont(DEAppearance.ToolBarBtnFontLabel);
    HostCancelBtn = AddToolButton("HostCancelBtn");
    // 1000 lies outside the numbers 0 to 49 of the buttons made below, so the click handler they
    // share can tell Cancel from them.
    HostCancelBtn->setProperty("Tag", 1000);
    HostCancelBtn->setFont(buttonFont);
    HostCancelBtn->setText("Cancel");
    HostCancelBtn->setToolTip("Cancel");
    HostCancelBtn->setFixedWidth(TextWidthInFont(this, "Cancel", buttonFont) + 5);
    SetToolButtonVisible(HostCancelBtn, false);
    connect(HostCancelBtn, &QToolButton::clicked, this, [] { mqSystemBtnClick(1000); });
    for (int i = 0; i < 50; ++i) {
        QToolButton* b = AddToolButton(QString("HostSystemBtn%1").arg(i).toLatin1().constData());
        b->setProperty("Tag", i);
        b->setFont(buttonFont);
        b->setFixedWidth(100);
        SetToolButtonVisible(b, false);
        // The number is captured by value because the loop variable is long gone when a click
        // arrives. It equals the button's Tag and its place in HostSystemBtns.
        connect(b, &QToolButton::clicked, this, [i] { mqSystemBtnClick(i); });
        HostSystemBtns[i] = b;
    }
    // 12.
    for (QToolButton* b : {mqBrowseBtn, mqPrintFormBtn, mqDeleteBtn, mqHardcopyBtn, mqUpdateBtn, mqExitBtn}) {
        SetToolButtonVisible(b, true);
        SetToolButtonEnabled(b, false);
    }
    // 13. The terminal keeps no screen buffers of its own beside its buffer object: nothing to clear.
    // 14.
    SessionState.NetworkUserName = GetNetworkUserName();
    SessionState.CurrentUserName = SessionState.NetworkUserName;
    // 15.
    SpecialFields.SpecialDataEntryFields.clear();
    SpecialFields.DDdefCount = 0;
    SpecialFields.DDCount = 0;
    // 16.
    InitComponents();
    DEWireFormKeys(*this);
    DEWireAppearanceCommands(*this);
    // 17.
    if (MainWindowSettings.addPrintScreenToSystemMenu) AddPrintItemsToSystemMenu();
    DEWireToolbarButtons(*this);
    // 18. A model never filled: a blank screen, shown once.
    if (Screen.CurrScreenChars(1, 1) == 0) {
        // Only the first cell is tested: when it is not zero, the whole model is kept as it stands
        // and nothing is drawn here. The drawing needs the panels and strips, so this step has to
        // follow InitComponents.
        for (int r = 1; r <= Screen.ScreenRows; ++r)
            for (int c = 1; c <= Screen.ScreenCols; ++c) {
                Screen.CurrScreenChars(r, c) = ' ';
                Screen.CurrScreenAttribs(r, c) = 0;
                Screen.CurrScreenXAttribs(r, c) = 0;
            }
        DEUpdateDisplay();
    }
}

void TDataEntryForm::CreatePlavoSystemButtons()
{
    struct TPlavoButton
    {
        const char* Hint;
        const char* Glyph;
        const char* Caption;
    };
    // The position in the table is the button's number, so the empty entries 0 and 3 keep the rest
    // in line: entry 4 is Cancel, which becomes PlavoSystemBtn4 with Tag 4 and calls
    // PlavoSystemBtnClick(4).
    static const TPlavoButton Buttons[13] = {
        {},
        {"Accept and process data entry", "arw06up.bmp", "OK"},
        {"Local program options", "winnew.bmp", "Options"},
        {},
        {"Cancel data entry", "delete2.bmp", "Cancel"},
        {"Edit document", "open.bmp", "Doc"},
        {"Show search screen", "find.bmp", "Search"},
        {"Recall previous screen value", "repeat.bmp", "Recall"},
        {"Clear screen value", "clear.bmp", "Clear"},
        {"Add new record", "new.bmp", "Add"},
        {"Delete record", "delete1.bmp", "Delete"},
        {"Show context sensitive help", "help1.bmp", "Help"},
        {"Print report", "print.bmp", "Print"},
    };
    const QFont font = DEQFont(DEAppearance.ToolBarBtnFontLabel);
    for (int i = 1; i <= 12; ++i) {
        // Entry 3 holds null pointers, and a null Glyph must not reach the string concatenation
        // below.
        if (i == 3) continue;
        QToolButton* b = AddToolButton(QString("PlavoSystemBtn%1").arg(i).toLatin1().constData());
        b->setProperty("Tag", i);
        b->setFont(font);
        b->setToolTip(QString::fromLatin1(Buttons[i].Hint));
        // A missing glyph leaves the button with its caption only.
        const std::string glyph = pf::ResolveName(pf::AppDir() + "\\glyphs\\" + Buttons[i].Glyph);
        if (pf::FileExists(glyph)) b->setIcon(QIcon(QString::fromStdString(glyph)));
        b->setText(QString::fromLatin1(Buttons[i].Caption));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The 30 pixels beyond the caption leave room for the icon beside it, and are added
        // whether or not the glyph file was found: a caption of 40 pixels gives a button of 70.
        b->setFixedWidth(TextWidthInFont(this, b->text(), font) + 30);
        connect(b, &QToolButton::clicked, this, [i] { PlavoSystemBtnClick(i); });
        PlavoSystemBtns[i] = b;
    }
}

void TDataEntryForm::AddPrintItemsToSystemMenu()
{
    SystemMenu->addSeparator();
    AddSystemMenuItem("Print &Screen", SC_PrintScreen);
    AddSystemMenuItem("&Print Window", SC_PrintWindow);
}

// The command number is kept twice: in the handler that runs it, and as the item's data, by which
// an item can be recognised later.
void TDataEntryForm::AddSystemMenuItem(const char* caption, int command)
{
    QAction* item = SystemMenu->addAction(QString::fromLatin1(caption));
    item->setData(command);
    connect(item, &QAction::triggered, this, [this, command] { RunSystemCommand(command); });
}

void TDataEntryForm::InitComponents()
{
    auto& a = DEAppearance;
    LoadIniVariables2();
    const bool inhibit = FinderSettings.inhibitAutoGUIcomponentsOnDEform;
    // Panels are made once for a form. DEPanelsReady stays true until the destructor or the test
    // reset clears it, so another run keeps the panels and only goes through the pools again.
    if (a.UseSubWindows && !DEForm.DEPanelsReady) {
        DEPanel->setParent(this);
        DEPanel->hide();
        // With the automatic controls inhibited only panel 1 is made, which the lines after the
        // loop rely on. The other entries of DEPanels get no panel then, so code that walks the
        // array has to allow for null.
        const int last = inhibit ? 1 : DEPanelCount;
        for (int n = 1; n <= last; ++n) {
            auto* p = AddComponent(new TmyPanel(this), QString("DEPanel%1").arg(n));
            DEForm.DEPanels[n] = p;
            DEMaps.DEPinfo[n] = TDEPanelInfo{};
            // The panel must already be in the component list; before AddComponent this would
            // record -1.
            DEMaps.DEPinfo[n].ComponentNdx = ComponentIndex(p);
            DEMaps.DEPinfo[n].LeftCol = 1;
            DEMaps.DEPinfo[n].RightCol = Screen.ScreenCols;
            DEMaps.DEPinfo[n].TopRow = 1;
            DEMaps.DEPinfo[n].BottomRow = 25;
            DEMaps.DEPinfo[n].Changed = true;
            p->setProperty("Tag", n);
            // Each panel takes the place of DEPanel, 2 pixels smaller each way: the designed 750
            // by 490 gives 748 by 488.
            p->setGeometry(DEPanel->x(), DEPanel->y(), DEPanel->width() - 2, DEPanel->height() - 2);
            p->SetColor(a.DEFormColor);
            p->ClearCanvas();
            p->setFont(DEQFont(a.DEScreenFont));
            p->BevelWidth = a.PanelBevelWidth;
            p->SetPopupMenu(Families.HalbekSwitch ? AppearanceMenu() : DEFormPopup);
            p->hide();
            connect(p, &TmyPanel::MouseDown, this,
                    [p](int x, int y, Qt::MouseButton b, Qt::MouseButtons held) { DEPanelMouseDown(p, x, y, b, held); });
            // Read only while the panels are being made, so switching the setting later does not
            // connect or disconnect existing panels.
            if (DESettings.allowDEpanelCopyPaste) {
                connect(p, &TmyPanel::MouseUp, this, [](int x, int y, Qt::MouseButton b, Qt::MouseButtons held) {
                    DEPanelMouseUp(b, held, x, y);
                });
                connect(p, &TmyPanel::MouseMove, this, [p](int x, int y, Qt::MouseButtons held) {
                    DEPanelMouseMove(p->property("Tag").toInt(), p->pos(), held, x, y);
                });
            }
            connect(p, &TmyPanel::Click, this, [p] { DEPanelClick(p); });
            if (n == 1 && Families.KelmarSwitch) connect(p, &TmyPanel::DblClick, this, [] { dePanelDblClick(); });
        }
        DEForm.DEPanelsReady = true;
        DEMaps.DEPinfo[1].InUse = true;
        DEForm.DEPanels[1]->show();
    }
    // Only the exact text "True" switches it on; "true" or "1" count as off. The copy in
    // FinderSettings is set with it so that both hold the same answer.
    DEForm.TypeAheadMode = ConfigIni().ReadString("Application", "TypeAheadMode", "False") == "True";
    FinderSettings.TypeAheadMode = DEForm.TypeAheadMode;

    // With the automatic controls inhibited the pools' controls are destroyed and their slots hold 0; a
    // freed control leaves its index empty, so the indexes the other controls hold stay right.
    for (int n = 1; n <= DEComboPoolSize; ++n) {
        auto* combo = findChild<TIncCombo*>(QString("IncCombo%1").arg(n));
        // Cleared before both early exits, so a combo that is freed or not found leaves no old
        // index behind.
        IncComboSlots[n] = TIncComboSlot{};
        if (combo && inhibit) {
            FreeRuntimeComponent(combo);
            continue;
        }
        if (!combo) continue;
        IncComboSlots[n].ComponentNdx = ComponentIndex(combo);
        DEWireIncComboMouse(combo);
        DEWireIncComboEvents(combo);
        DEAttachFieldPopup(combo->lineEdit());
        combo->setFocusPolicy(Qt::ClickFocus);
        combo->hide();
    }
    DEForm.EditControlCount = 0;
    for (int n = 1; n <= DEEditPoolSize; ++n) {
        auto* edit = findChild<QLineEdit*>(QString("Edit%1").arg(n));
        tBevels& b = InputFields.Bevels[n];
        // Reset before the test below, so a slot without a control does not keep a stale value
        // either.
        b.SpecialNdx = -1;
        if (!edit || inhibit) {
            FreeRuntimeComponent(edit);
            // 0 is the empty entry of the component list, so PoolEdit answers null for this slot.
            // The slot is not counted in EditControlCount, which ends at 0 when the controls are
            // inhibited.
            b.EditNdx = 0;
            continue;
        }
        ++DEForm.EditControlCount;
        DEWireFieldEdit(edit);
        DEAttachFieldPopup(edit);
        b.EditNdx = ComponentIndex(edit);
        b.Kind = 0;
        edit->resize(DELayout.DECharWidth + 5, DELayout.DERowPadding);
        edit->setEnabled(true);
        edit->hide();
        edit->setText(" ");
        edit->setCursorPosition(0);
        // ClickFocus takes the focus from the mouse only, so outside block mode Qt's own Tab order
        // passes over the field. StrongFocus lets Tab reach it as well.
        edit->setFocusPolicy(Families.BlockMode ? Qt::StrongFocus : Qt::ClickFocus);
    }
    for (int n = 1; n <= DERowStripCount; ++n) {
        auto* row = findChild<QLineEdit*>(QString("EditRow%1").arg(n));
        if (inhibit) {
            FreeRuntimeComponent(row);
            row = nullptr;
        }
        EditRowSlots[n] = row ? ComponentIndex(row) : 0;
        if (!row) continue;
        row->clear();
        // Strips stand 20 pixels apart: strip 1 starts at 4 and strip 2 at 24. With their height
        // of 18 that leaves 2 pixels between them.
        row->move(DEForm.DETextMargin, (n - 1) * 20 + 4);
        row->setFocusPolicy(Qt::NoFocus);
        row->setReadOnly(true);
        // The strips and the sub-window panels are alternatives, so with UseSubWindows on no strip
        // is shown. Otherwise those up to DELastRow are: a last row of 24 hides strip 25. They are
        // children of DEPanel, so they appear only while that panel is visible.
        row->setVisible(n <= FinderSettings.DELastRow && !a.UseSubWindows);
    }
    // The button bar's slots go too. The lookup panel makes its choice labels on first use and keeps
    // them: its code takes every label as there.
    if (inhibit)
        for (int n = 1; n <= DEbtnSlotCount; ++n)
            FreeRuntimeComponent(findChild<QWidget*>(QString("GradBtn%1").arg(n)));
    // These are copies, so a later change to DELayout does not reach them until they are assigned
    // again.
    DEForm.DELayoutCharWidth = DELayout.DECharWidth;
    DEForm.DELayoutRowHeight = DELayout.DERowHeight;
    // The text starts 4 pixels down, below the HTML header if there is one: a header of 40 pixels
    // gives 44.
    DEForm.DEScreenTopOffset = 4 + (Families.HTMLheaderForDE ? FamilySettings.HTMLheaderForDEHeight : 0);
    // Condensed mode wins over the family: the offset is then 0 even with TolvaSwitch on.
    // Otherwise it is 28 with that switch and 14 without.
    DEForm.DEScreenLeftOffset = FinderSettings.CondensedMode ? 0 : (Families.TolvaSwitch ? 28 : 14);
    createMQNTrawModeEdit();
}

void TDataEntryForm::createMQNTrawModeEdit()
{
    // Made once for a form; a later call returns here and does not read the ini settings again.
    if (MQNTrawModeEdit) return;
    MQNTrawModeEdit = AddComponent(new QLineEdit(this), "MQNTrawModeEdit");
    toLog("createMQNTrawModeEdit");
    // The first pool edit lends its font and size, so the pool slots must be filled before this
    // call. With the pool inhibited it is null, and the new edit keeps its default font and
    // height.
    if (const QLineEdit* edit1 = PoolEdit(1)) {
        MQNTrawModeEdit->setFont(edit1->font());
        MQNTrawModeEdit->resize(edit1->size());
    }
    MQNTrawModeEdit->setEnabled(true);
    MQNTrawModeEdit->hide();
    auto& ini = ConfigIni();
    const auto colour = static_cast<TColor>(
        ini.ReadInteger("Marquen", "mqNTrawModeEditColor", static_cast<int>(DEAppearance.EditFieldNormal)));
    QPalette pal = MQNTrawModeEdit->palette();
    pal.setColor(QPalette::Base, TColorToQColor(colour));
    MQNTrawModeEdit->setPalette(pal);
    // Left, top and width come from the ini file, but the height stays as it was, normally that of
    // the first pool edit.
    MQNTrawModeEdit->setGeometry(ini.ReadInteger("Marquen", "mqNTrawModeEditLeft", 50),
                                 ini.ReadInteger("Marquen", "mqNTrawModeEditTop", 500),
                                 ini.ReadInteger("Marquen", "mqNTrawModeEditWidth", 700),
                                 MQNTrawModeEdit->height());
    MQNTrawModeEdit->setFrame(ini.ReadString("Marquen", "mqNTrawModeEditCtl3D", "False") == "True");
}

// Works wholly through ResetDEAppearance, which the test reset calls as well, so a change there
// reaches both.
void CreateAttribFonts()
{
    ResetDEAppearance();
}

void TDataEntryForm::MakeGradientOneColour()
{
    NotYetBuilt("TDataEntryForm.MakeGradientOneColour");
}

void TDataEntryForm::SetGradientColours(const QColor& start, const QColor& end)
{
    // When there is no gradient the colours are dropped, not kept for one made later.
    if (!ISGGradient1) return;
    ISGGradient1->SetStartColor(start);
    ISGGradient1->SetEndColor(end);
}
