// The main window's pop-up menu (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

int TGUIform::PopupMenuItemCount()
{
    NotYetBuilt("TGUIform.MenuPopupMenu.Items.Count");
    return 0;
}

void TGUIform::SetPopupMenuItemVisible(int, bool)
{
    NotYetBuilt("TGUIform.MenuPopupMenu.Items.Visible");
}

void TGUIform::SetFKeyMenuItems(QMenu*)
{
    NotYetBuilt("TGUIform.SetFKeyMenuItems");
}
