#pragma once
// The main window's manuals dialog (TGUIform.Manuals1Click): the user picks one of the installation's
// manuals in an open dialog on its manuals folder, and the desktop opens it. Also the "help" button of the
// data-entry form in system mode 1.
void ShowManualsDialog();
