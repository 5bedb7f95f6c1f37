#pragma once
// The event handlers of the field controls that the form attaches when it builds a control. Sender is the
// control that raised the event.
#include "platform/app/virtual_key_map.h"

class QDate;
class QLineEdit;
class QWidget;

// Attaches the field-edit handlers below to one of the form's pooled field edits: its keys
// (EditXKeyDown, EditXKeyPress, EditXKeyUp), focus (EditXEnter, EditXExit) and mouse (EditXMouseDown,
// EditXMouseMove, EditXMouseUp, and the click: EditXClick, or DolwinEditXClick in system mode 2). The
// click fires on the release of the left button over the edit that it was pressed in, before
// EditXMouseUp, as the classic controls report it.
void DEWireFieldEdit(QLineEdit* edit);

// TDataEntryForm.EditXEnter and EditXExit: a field control gained / lost the focus.
void DEEditXEnter(QWidget* sender);
void DEEditXExit(QWidget* sender);
// TDataEntryForm.EditXKeyDown, EditXKeyPress and EditXKeyUp: keys in a field control.
void DEEditXKeyDown(QWidget* sender, int& key, pf::TShiftState shift);
void DEEditXKeyPress(QWidget* sender, char& key);
void DEEditXKeyUp(QWidget* sender, int& key, pf::TShiftState shift);
// TDataEntryForm.EditXClick and DolwinEditXClick: a click on a field control.
void DEEditXClick(QWidget* sender);
void DEDolwinEditXClick(QWidget* sender);
// TDataEntryForm.EditXMouseDown, EditXMouseMove, EditXMouseUp: the mouse over a field edit.
void DEEditXMouseDown(QWidget* sender);
void DEEditXMouseMove(QWidget* sender);
void DEEditXMouseUp(QWidget* sender);
// While set, the control's gaining the focus runs no EditXEnter (the handler is detached); null attaches
// it again.
void DESetFieldEnterSuppressed(QWidget* control);
// TDataEntryForm.IncComboXChange: the text of a field's combo changed.
void DEIncComboXChange(QWidget* sender);
// TDataEntryForm.IsWyndZipCodeField: field n is one half of a 5 + 4 digit zip-code pair.
bool DEIsWyndZipCodeField(int n);
// TDataEntryForm.AutoDateEditChange: the text of an automatic date control changed.
void DEAutoDateEditChange(QWidget* sender);
// TDataEntryForm.AutoDateEditAcceptDate: a date was chosen in an automatic date control's calendar.
void DEAutoDateEditAcceptDate(QWidget* sender, const QDate& date);
// TDataEntryForm.AutoDateEditClick: a click, or a click on the calendar button, of an automatic date
// control.
void DEAutoDateEditClick(QWidget* sender);
// TDataEntryForm.Calendar1Click: the field pop-up's "Calendar..." item opens the date editor.
void DECalendar1Click();
// The calculator editor RxCalcEdit1 is shown over a field.
bool DECalcEditVisible();
// The field control the calculator serves (CalcTargetComponent) is enabled and made the form's active
// control.
void DECalcTargetActivate();
