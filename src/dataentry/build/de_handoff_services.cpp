/*
 * Holds the state shared between the screen hand-offs and the data-entry form, and answers their
 * requests to the form. Show, hide and move go straight to the form and do nothing while there is
 * none. The two text readers look a control up by component index and return its text in code page
 * 437, or an empty string when the form or a fitting control is missing. The remaining calls only
 * report themselves through NotYetBuilt.
 */
#include "dataentry/build/de_handoff_services.h"

#include "dataentry/build/data_entry_form.h"
#include "platform/text/qt_text.h"
#include "services/not_yet_built.h"
#include "services/records/input_fields.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

TDEHandoffState DEFormState;

void DEFormShow()
{
    if (TDataEntryForm* form = DataEntryForm()) form->show();
}

void DEFormHide()
{
    if (TDataEntryForm* form = DataEntryForm()) form->hide();
}

void DEFormSetPosition(int left, int top)
{
    if (TDataEntryForm* form = DataEntryForm()) form->move(left, top);
}

void DESetBackgroundHTMLViewerActiveFrame(const std::string&)
{
    NotYetBuilt("TDataEntryForm.BackgroundHTMLViewer.ActiveFrame");
}

void DEmqLoadEmbeddedMenu()
{
    NotYetBuilt("TDataEntryForm.mqLoadEmbeddedMenu");
}

bool DEHybridMenuViewerVisible()
{
    NotYetBuilt("TDataEntryForm hybrid menu viewer visible");
    return false;
}

void DEHideHybridMenuViewer()
{
    NotYetBuilt("TDataEntryForm hybrid menu viewer hide");
}

void DEShowHybridMenuViewer(const std::string&)
{
    NotYetBuilt("TDataEntryForm hybrid menu viewer show");
}

void DERemoveMainMenu()
{
    NotYetBuilt("TDataEntryForm.Menu := nil");
}

void DEAlignDEPanel1ToTop()
{
    NotYetBuilt("TDataEntryForm.DEPanel1 aligned to the top");
}

void DERestoreDEPanel1Layout()
{
    NotYetBuilt("TDataEntryForm.DEPanel1 saved layout");
}

std::string DEEditControlText(int editNdx)
{
    const TDataEntryForm* form = DataEntryForm();
    const auto* edit = form ? qobject_cast<const QLineEdit*>(form->Component(editNdx)) : nullptr;
    return edit ? pf::ToCp437(edit->text()) : std::string();
}

std::string DESpecialControlText(int n)
{
    // The field table is 1-based, so n is checked before it serves as an index. The control's
    // class decides how its text is read; one that is neither combo, spin box nor line edit gives
    // an empty string.
    const TDataEntryForm* form = DataEntryForm();
    if (!form || n < 1 || n > MaxBevels) return {};
    const QObject* control = form->Component(InputFields.Bevels[n].SpecialNdx);
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) return pf::ToCp437(combo->currentText());
    if (const auto* date = qobject_cast<const QAbstractSpinBox*>(control)) return pf::ToCp437(date->text());
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return pf::ToCp437(edit->text());
    return {};
}

void ResetDEFormStateForTests()
{
    // Assigning a fresh struct brings back every default at once, the saved field table included.
    DEFormState = TDEHandoffState{};
}
