#pragma once
// What the data-entry form's window asks of its family button sets (dataentry/input/de_toolbar.cpp).

// TDataEntryForm.PlavoSystemBtnClick: a click on the Plavo family's system button with this Tag (1..12).
void PlavoSystemBtnClick(int tag);
// TDataEntryForm.mqSystemBtnClick: a click on a host-defined toolbar button (Tag 0..49, 1000 Cancel).
void mqSystemBtnClick(int tag);
