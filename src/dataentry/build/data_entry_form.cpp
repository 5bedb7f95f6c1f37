#include "dataentry/build/data_entry_form.h"

#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_idle_services.h"
#include "platform/ini/ini_file.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/controls/gradient_panel.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

TDEFormState DEForm;

namespace {

TDataEntryForm* TheForm = nullptr;

// The designed screen panel and row strips (form resource values).
constexpr int DEPanelLeft = 10, DEPanelTop = 28, DEPanelWidth = 750, DEPanelHeight = 490;
constexpr int EditRowWidth = 720, EditRowHeight = 18;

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

void ResetDEFormForTests()
{
    DEForm = TDEFormState{};
    DESettings = TDESettings{};
    ResetDEAppearance();
    TheForm = nullptr;
}

template <class T> T* TDataEntryForm::AddComponent(T* component, const QString& name)
{
    component->setObjectName(name);
    components_.push_back(component);
    return component;
}

QObject* TDataEntryForm::Component(int ndx) const
{
    return ndx >= 0 && ndx < ComponentCount() ? components_[ndx] : nullptr;
}

int TDataEntryForm::ComponentIndex(const QObject* component) const
{
    for (int i = 0; i < ComponentCount(); ++i)
        if (components_[i] == component) return i;
    return -1;
}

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

void TDataEntryForm::FormCreate()
{
    TheForm = this;
    setWindowTitle("Data Entry Form");
    // The design components that carry no behaviour of their own yet are made here so that the component
    // indexes the pools get stay fixed for the run.
    ISGGradient1 = AddComponent(new TISGGradient(this), "ISGGradient1");
    setCentralWidget(ISGGradient1);
    DEPanel = AddComponent(new QWidget(ISGGradient1), "DEPanel");
    DEPanel->setGeometry(DEPanelLeft, DEPanelTop, DEPanelWidth, DEPanelHeight);
    DEPanel->hide();
    SavedKeyStrokesEdit = AddComponent(new QLineEdit(ISGGradient1), "SavedKeyStrokesEdit");
    CursorRestingPlace = AddComponent(new QLineEdit(ISGGradient1), "_CursorRestingPlace");
    for (int n = 1; n <= DERowStripCount; ++n) {
        auto* row = AddComponent(new QLineEdit(DEPanel), QString("EditRow%1").arg(n));
        row->setFrame(false);
        row->resize(EditRowWidth, EditRowHeight);
    }
    for (int n = 1; n <= DEEditPoolSize; ++n)
        AddComponent(new QLineEdit(DEPanel), QString("Edit%1").arg(n));
    for (int n = 1; n <= DEComboPoolSize; ++n)
        AddComponent(new TIncCombo(DEPanel), QString("IncCombo%1").arg(n));

    // Frame and size.
    int width = 800, height = 600;
    if (AppSwitches.DEResizeable) {
        int w = 0, h = 0;
        const std::string hs = ConfigIni().ReadString("Application", "WindowHeight", "600");
        const std::string ws = ConfigIni().ReadString("Application", "WindowWidth", "800");
        if (IsInteger(ws, w) && IsInteger(hs, h)) {
            width = w;
            height = h;
        }
    } else if (AppSwitches.UseCustomSize) {
        width = AppSwitches.CustomWidth;
        height = AppSwitches.CustomHeight;
    }
    resize(width, height);
    // Centred, halves to the even integer.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(static_cast<int>(std::nearbyint((r.width() - width) / 2.0)),
             static_cast<int>(std::nearbyint((r.height() - height) / 2.0)));
    }
    InitComponents();
    // A model never filled: a blank screen, shown once.
    if (Screen.CurrScreenChars(1, 1) == 0) {
        for (int r = 1; r <= Screen.ScreenRows; ++r)
            for (int c = 1; c <= Screen.ScreenCols; ++c) {
                Screen.CurrScreenChars(r, c) = ' ';
                Screen.CurrScreenAttribs(r, c) = 0;
                Screen.CurrScreenXAttribs(r, c) = 0;
            }
        DEUpdateDisplay();
    }
}

void TDataEntryForm::InitComponents()
{
    auto& a = DEAppearance;
    LoadIniVariables2();
    const bool inhibit = FinderSettings.inhibitAutoGUIcomponentsOnDEform;
    if (a.UseSubWindows && !DEForm.DEPanelsReady) {
        DEPanel->setParent(this);
        DEPanel->hide();
        const int last = inhibit ? 1 : DEPanelCount;
        for (int n = 1; n <= last; ++n) {
            auto* p = AddComponent(new TmyPanel(this), QString("DEPanel%1").arg(n));
            DEForm.DEPanels[n] = p;
            DEMaps.DEPinfo[n] = TDEPanelInfo{};
            DEMaps.DEPinfo[n].ComponentNdx = ComponentIndex(p);
            DEMaps.DEPinfo[n].LeftCol = 1;
            DEMaps.DEPinfo[n].RightCol = Screen.ScreenCols;
            DEMaps.DEPinfo[n].TopRow = 1;
            DEMaps.DEPinfo[n].BottomRow = 25;
            DEMaps.DEPinfo[n].Changed = true;
            p->setProperty("Tag", n);
            p->setGeometry(DEPanel->x(), DEPanel->y(), DEPanel->width() - 2, DEPanel->height() - 2);
            p->SetColor(a.DEFormColor);
            p->ClearCanvas();
            p->setFont(DEQFont(a.DEScreenFont));
            p->BevelWidth = a.PanelBevelWidth;
            p->hide();
        }
        DEForm.DEPanelsReady = true;
        DEMaps.DEPinfo[1].InUse = true;
        DEForm.DEPanels[1]->show();
    }
    DEForm.TypeAheadMode = ConfigIni().ReadString("Application", "TypeAheadMode", "False") == "True";
    FinderSettings.TypeAheadMode = DEForm.TypeAheadMode;

    for (int n = 1; n <= DEComboPoolSize; ++n) {
        auto* combo = findChild<TIncCombo*>(QString("IncCombo%1").arg(n));
        IncComboSlots[n] = TIncComboSlot{};
        if (!combo) continue;
        IncComboSlots[n].ComponentNdx = ComponentIndex(combo);
        combo->setFocusPolicy(Qt::ClickFocus);
        combo->hide();
    }
    DEForm.EditControlCount = 0;
    for (int n = 1; n <= DEEditPoolSize; ++n) {
        auto* edit = findChild<QLineEdit*>(QString("Edit%1").arg(n));
        tBevels& b = InputFields.Bevels[n];
        b.SpecialNdx = -1;
        if (!edit) {
            b.EditNdx = 0;
            continue;
        }
        ++DEForm.EditControlCount;
        b.EditNdx = ComponentIndex(edit);
        b.Kind = 0;
        edit->resize(DELayout.DECharWidth + 5, DELayout.DERowPadding);
        edit->setEnabled(true);
        edit->hide();
        edit->setText(" ");
        edit->setCursorPosition(0);
        edit->setFocusPolicy(Families.BlockMode ? Qt::StrongFocus : Qt::ClickFocus);
    }
    for (int n = 1; n <= DERowStripCount; ++n) {
        auto* row = findChild<QLineEdit*>(QString("EditRow%1").arg(n));
        EditRowSlots[n] = row ? ComponentIndex(row) : 0;
        if (!row) continue;
        row->clear();
        row->move(DEForm.DETextMargin, (n - 1) * 20 + 4);
        row->setFocusPolicy(Qt::NoFocus);
        row->setReadOnly(true);
        row->setVisible(n <= FinderSettings.DELastRow && !a.UseSubWindows);
    }
    DEForm.DELayoutCharWidth = DELayout.DECharWidth;
    DEForm.DELayoutRowHeight = DELayout.DERowHeight;
    DEForm.DEScreenTopOffset = 4 + (Families.HTMLheaderForDE ? FamilySettings.HTMLheaderForDEHeight : 0);
    DEForm.DEScreenLeftOffset = FinderSettings.CondensedMode ? 0 : (Families.TolvaSwitch ? 28 : 14);
    createMQNTrawModeEdit();
}

void TDataEntryForm::createMQNTrawModeEdit()
{
    if (MQNTrawModeEdit) return;
    MQNTrawModeEdit = AddComponent(new QLineEdit(this), "MQNTrawModeEdit");
    toLog("createMQNTrawModeEdit");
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
    MQNTrawModeEdit->setGeometry(ini.ReadInteger("Marquen", "mqNTrawModeEditLeft", 50),
                                 ini.ReadInteger("Marquen", "mqNTrawModeEditTop", 500),
                                 ini.ReadInteger("Marquen", "mqNTrawModeEditWidth", 700),
                                 MQNTrawModeEdit->height());
    MQNTrawModeEdit->setFrame(ini.ReadString("Marquen", "mqNTrawModeEditCtl3D", "False") == "True");
}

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
    if (!ISGGradient1) return;
    ISGGradient1->SetStartColor(start);
    ISGGradient1->SetEndColor(end);
}
