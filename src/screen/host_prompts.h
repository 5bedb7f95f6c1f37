#pragma once
// The host prompt recognisers that the data-entry form runs for the idle step machine (not built yet;
// the TGUIform ones are in services/gui_form.h).

// TDataEntryForm.CheckTrimbelMessages: the Trimbel family's prompt lines.
void DECheckTrimbelMessages();
// TDataEntryForm.AdjustStatusRows: the status rows of application type 3.
void DEAdjustStatusRows();
