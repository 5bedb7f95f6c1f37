#pragma once
// The main window's manuals dialog: the installation's manuals offered for reading (not built yet).
void ShowManualsDialog();
