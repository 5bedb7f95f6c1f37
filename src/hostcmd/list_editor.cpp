/*
 * Supplies the two entry points of the list editor window; creation returns null, which callers
 * must handle.
 */
#include "hostcmd/list_editor.h"

#include "services/not_yet_built.h"

QDialog* CreateListEditorForm(QWidget*)
{
    NotYetBuilt("TEditorForm.Create");
    return nullptr;
}

void ShowListEditorForFile(QDialog&, const std::string&, const std::string&)
{
    NotYetBuilt("TEditorForm.ShowModal");
}
