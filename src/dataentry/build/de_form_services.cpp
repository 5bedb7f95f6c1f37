// What the main window's initialisation and layout ask of the data-entry form (not built yet).
#include "dataentry/build/data_entry_form.h"
#include "services/not_yet_built.h"

void TDataEntryForm::HideStatusBar()
{
    NotYetBuilt("TDataEntryForm.DEStatusBar.Hide");
}

int TDataEntryForm::StatusBarHeight() const
{
    NotYetBuilt("TDataEntryForm.DEStatusBar.Height");
    return 0;
}

void TDataEntryForm::HideToolbar()
{
    NotYetBuilt("TDataEntryForm.Toolbar.Hide");
}

void TDataEntryForm::SetSpeedButtonsVisible(bool)
{
    NotYetBuilt("TDataEntryForm.Toolbar and DockBar.Visible");
}

void TDataEntryForm::ShowBackgroundImage()
{
    NotYetBuilt("TDataEntryForm.BackgroundImage");
}

void TDataEntryForm::ShowPageInMenuView(const std::string&)
{
    NotYetBuilt("TDataEntryForm.MenuView.LoadFile");
}

