// What the main window's initialisation and layout ask of the data-entry form: its status bar and
// toolbar, and the views that are not built yet.
#include "dataentry/build/data_entry_form.h"
#include "services/not_yet_built.h"

#include <QStatusBar>
#include <QToolBar>

void TDataEntryForm::HideStatusBar()
{
    if (DEStatusBar) DEStatusBar->hide();
}

int TDataEntryForm::StatusBarHeight() const
{
    // The bar keeps its height while hidden, as the layout expects of it.
    return DEStatusBar ? DEStatusBar->height() : 0;
}

void TDataEntryForm::HideToolbar()
{
    if (Toolbar) Toolbar->hide();
}

void TDataEntryForm::SetSpeedButtonsVisible(bool visible)
{
    if (Toolbar) Toolbar->setVisible(visible);
    if (DockBar) DockBar->setVisible(visible);
}

void TDataEntryForm::ShowPageInMenuView(const std::string&)
{
    NotYetBuilt("TDataEntryForm.MenuView.LoadFile");
}
