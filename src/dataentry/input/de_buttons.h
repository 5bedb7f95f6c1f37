#pragma once
// The data-entry buttons: the bar of up to 30 push buttons below the painted host screen, filled per
// screen from the host-defined buttons and the families' extras, the in-place browse buttons of the
// lookup panel, and the form's fixed buttons. The definitions themselves are services/records/
// de_button_defs.h, loaded by TGUIform::InitDEbtnsInfo (the key form: [Keys] FKeyBtn<i> ...; the file
// form: the tab-separated file "3" followed by the configuration file's name).
//
// Every click sends through the main window's send path. A configured definition in a slot, and an
// in-place browse button, send their own key text (the host message protocol's button click is only
// for host-defined buttons).
#include <QPointer>

#include <string>
#include <vector>

class QWidget;
class QPushButton;
class TGradBtn;
class TDataEntryForm;
struct TDEbtnInfoType;

constexpr int DEbtnSlotCount = 30;
constexpr int DEInPlaceBtnCount = 50;
// The Tags of the Tolva family's row-24 buttons: the previous and next sets, and 25344 + a key's code.
constexpr int TolvaKeyTagBase = 25344;
constexpr int TolvaPrevTag = 25595;
constexpr int TolvaNextTag = 25596;

struct TDEbtnsComponentsType
{
    bool InUse = false;
    int ComponentIndex = -1;        // the slot's button in the form's component list, -1 none
    std::string Caption;            // the caption last given (plain mode)
    std::string GlyphFile = "nil";  // the picture loaded into the button (graphic mode)
};

struct TDEbtnLocation
{
    int Top = 0, Left = 0, Width = 0;
    QPointer<QPushButton> Button;  // graphic mode only
};

struct TDEButtonsState
{
    TDEbtnsComponentsType DEbtnsComponents[DEbtnSlotCount + 1];  // 1-based
    TDEbtnLocation DEbtnLocations[DEbtnSlotCount + 1];           // 1-based
    int DEbtnCount = 0;
    // The in-place browse buttons (shared with the host's in-screen buttons), made on first need.
    QPointer<TGradBtn> mqBtnsPtr[DEInPlaceBtnCount];
    // [Application] useGraphicButtons, NonTransparentGraphicButtons, inhibitAutoGUIcomponentsOnDEform,
    // allowDEpanelCopyPaste; [Progress] ProgressInplaceBrowseBtns; [Menus] UseStripMenus.
    bool UseGraphicButtons = false;
    bool NonTransparentGraphicButtons = false;
    bool InhibitAutoGUIcomponents = false;
    bool ProgressInplaceBrowseBtns = false;
    bool UseStripMenus = false;
    // The fixed buttons: "Ok" (sends CR), "Turn On Extended Features" (sends ESC ESC) and the hidden
    // "Start Search" button on its own panel, which the screen pass puts on the display panel that
    // shows the host's search prompt (IndexSearchBtnParent, 0 while hidden).
    QPointer<TGradBtn> OKBtn;
    QPointer<QPushButton> DEextendedFeaturesBtn;
    QPointer<QWidget> IndexSearchBtnPanel;
    QPointer<TGradBtn> IndexSearchBtn;
    int IndexSearchBtnParent = 0;
};
extern TDEButtonsState DEButtons;

// The buttons' settings from the main configuration file.
void DEReadButtonSettings();
// The form's 30 plain slot buttons GradBtn1..GradBtn30, made with its design components (hidden).
void DECreateSlotButtons(TDataEntryForm& form);

// The English ordinal suffix of a number: "st", "nd", "rd" or "th" (11, 12 and 13 take "th").
std::string OrdinalSuffix(int n);
// Key text processing of a definition: "<HELP>" at the start gives "help"; otherwise the key tokens are
// expanded and the first one-digit function-key token (<F1>..<F9>), or failing that the first two-digit
// one, is replaced wherever it occurs by the function key's sequence. False when that function key has
// no mapping (the definition is then not valid).
bool ProcessDEbtnKeyText(TDEbtnInfoType& d, const std::string& keyText, int& missingFKey);
// The Tolva row-24 buttons of a row: each "[x]" with its label; "<<--" and "-->>" for the other sets.
struct TRow24Btn
{
    std::string Caption;
    std::string Hint;
    int Tag = 0;
};
std::vector<TRow24Btn> TolvaRow24Buttons(const std::string& row);
// The strip menu of a screen row (80 characters): false when none; else its first and last columns.
bool FindStripMenu(const std::string& row, int& start, int& end);
// LayoutBtns' row count for n buttons.
int DEbtnRowCount(int n);

// TDataEntryForm.InitDEbtnComponentIndexes, EnableNextDEbtn, SetupDEbtns, InitDEbtns, LayoutBtns,
// CalcBtnLocations, initProgressBrowseBtns, doTolvarow24Btns and DEbtnClick.
void DEInitDEbtnComponentIndexes();
void EnableNextDEbtn(int i);
void DESetupDEbtnsNow();
void InitDEbtns();
void LayoutBtns(int n);
void CalcBtnLocations(int n, int rows);
void initProgressBrowseBtns();
void doTolvarow24Btns();
void DEbtnClick(QWidget* sender);
// The slot button n (1..30), null when it has none.
QWidget* DEbtnSlotButton(int n);

// The small handlers of the form's fixed buttons.
void DEUpBtnClick();
void DEDownBtnClick();
void DEEnterBtnClick();
void OKBtnClick();
void DEextendedFeaturesBtnClick();
void ShowCDEBtnClick();

void ResetDEButtonsForTests();
