#include "dataentry/input/de_field_events.h"

#include "services/not_yet_built.h"

void DEEditXExit(QWidget*)
{
    NotYetBuilt("TDataEntryForm.EditXExit");
}

void DEEditXKeyDown(QWidget*, int&, pf::TShiftState)
{
    NotYetBuilt("TDataEntryForm.EditXKeyDown");
}

void DEEditXKeyPress(QWidget*, char&)
{
    NotYetBuilt("TDataEntryForm.EditXKeyPress");
}

void DEIncComboXChange(QWidget*)
{
    NotYetBuilt("TDataEntryForm.IncComboXChange");
}

bool DEIsWyndZipCodeField(int)
{
    NotYetBuilt("TDataEntryForm.IsWyndZipCodeField");
    return false;
}

void DEAutoDateEditChange(QWidget*)
{
    NotYetBuilt("TDataEntryForm.AutoDateEditChange");
}

void DEAutoDateEditAcceptDate(QWidget*, const QDate&)
{
    NotYetBuilt("TDataEntryForm.AutoDateEditAcceptDate");
}

void DEAutoDateEditClick(QWidget*)
{
    NotYetBuilt("TDataEntryForm.AutoDateEditClick");
}
