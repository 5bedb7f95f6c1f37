#pragma once
// The event handlers of the field controls that the form attaches when it builds a control (not built
// yet; dataentry/input/de_field_events.cpp). Sender is the control that raised the event.
#include "platform/app/virtual_key_map.h"

class QDate;
class QWidget;

// TDataEntryForm.EditXExit: a field control lost the focus.
void DEEditXExit(QWidget* sender);
// TDataEntryForm.EditXKeyDown and EditXKeyPress: keys in a field control.
void DEEditXKeyDown(QWidget* sender, int& key, pf::TShiftState shift);
void DEEditXKeyPress(QWidget* sender, char& key);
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
