#pragma once
// The special controls over host fields and the two pop-up editors of the field pop-up menu: the pooled
// drop-down combos, the automatic date controls, the date editor DateEdit1 ("Calendar...") and the
// calculator editor RxCalcEdit1 ("Calculator..."). Their handlers decide what each event changes on the
// form, when the host cursor is driven to the field and what reaches the host.
//
// What a control's chosen value sends: with the host message protocol, the field-leave message (key 13
// for a value of the active field, 295 when entering the combo of another field starts a walk there);
// with a character-mode host, which knows no field-leave message, the field's update through
// SendUpdates (and a CR with [InputFields] AppendCRtoComboBox), and a walk's first step as a click
// starts it. A value chosen for a field that is not the active one waits in DEFocus.ComboChangePending
// until the host cursor reaches that field.
//
// The deferred focus moves a combo's events ask for on behalf of a plain-edit active field are the idle
// step's Pending.ComboActivatePending (ActivateCRP) and Pending.ComponentActivatePending with
// ComponentActivateIndex (MakeComponentActive); an accepted date in the date editor raises
// Pending.HideDateEditPending, which makes the idle step hide the editor.
#include <string>

class QDate;
class QWidget;
class TDataEntryForm;
namespace pf {
class TCalcEdit;
class TDateEdit;
class TIncComboBox;
}  // namespace pf

struct TDEComboState
{
    // The combo's item index when it was entered, or after its last accepted close-up.
    int SavedItemIndex = -1;
    // [ComboBoxes] AllowView, read only under the Wynd switch: the list of another field's combo may be
    // opened to look at it.
    bool AllowView = false;
    // The field controls the date editor and the calculator edit (component indexes, -1 none).
    int DateTargetComponent = -1;
    int CalcTargetComponent = -1;
};
extern TDEComboState DECombo;

// The form's two pop-up editors, made with its design components (hidden until used).
pf::TDateEdit* DEDateEdit1();
pf::TCalcEdit* DERxCalcEdit1();
void DECreatePopupEditors(TDataEntryForm& form);
// The combo handlers attached to one of the pooled combos (its focus, list, key and click events).
void DEWireIncComboEvents(pf::TIncComboBox* combo);
// [ComboBoxes] AllowView from the main configuration file.
void DEReadComboSettings();

// TDataEntryForm.IncComboX... handlers (Sender: the combo).
void DEIncComboXEnter(pf::TIncComboBox* sender);
void DEIncComboXDropDown(pf::TIncComboBox* sender, int state);
void DEIncComboXCloseUp(pf::TIncComboBox* sender);
void DEIncComboXKeyDown(pf::TIncComboBox* sender, int& key);
void DEIncComboXKeyPress(pf::TIncComboBox* sender, char& key);
void DEIncComboXKeyUp(pf::TIncComboBox* sender);
void DEIncComboXClick(pf::TIncComboBox* sender);
void DEIncComboXExit(pf::TIncComboBox* sender);
void DEIncComboXNewItem(pf::TIncComboBox* sender);

// TDataEntryForm.UseDateControl: the date editor opened over the field control of that component index.
void DEUseDateControl(int componentIndex);
// The date editor's handlers.
void DEDateEditEnter();
void DEDateEditChange();
void DEDateEditAcceptDate();
void DEDateEditExit();
// TDataEntryForm.CalculatorClick and the calculator editor's handlers.
void DECalculatorClick();
void DERxCalcEdit1Enter();
void DERxCalcEdit1Change();
void DERxCalcEdit1Exit();

// The host's date layouts of the field-enter message's data type (21 to 32): the field's text as
// MM/DD/YYYY (two-digit years below the pivot are 20yy, the others 19yy), and back. Other types, and a
// two-digit year that is not a number, give "" one way; other types give `unchanged` the other way.
std::string HostDateToEditorText(const std::string& text, int dataType, int centuryPivot);
std::string EditorTextToHostDate(const std::string& date, int dataType, const std::string& unchanged);
// setAstreldate: MM/DD/YYYY to the five-digit day-of-year form (last two year digits, day of the year);
// "00000" for a text that is not a date.
std::string setAstreldate(const std::string& date);

void ResetDEComboForTests();
