#include "services/gui_form.h"

#include "services/not_yet_built.h"

TGUIform::TGUIform(QWidget* parent) : QMainWindow(parent) {}

void TGUIform::FormCreate()
{
    NotYetBuilt("TGUIform.FormCreate");
}

void TGUIform::SetPanelTopHeight()
{
    NotYetBuilt("TGUIform.SetPanelTopHeight");
}
