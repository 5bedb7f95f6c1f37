/*
 * Constructs the browser window on its Qt parent; creation and control clearing just report their
 * names through NotYetBuilt.
 */
#include "navigation/browse_form.h"

#include "services/not_yet_built.h"

TBrowseForm::TBrowseForm(QWidget* parent) : QMainWindow(parent) {}

void TBrowseForm::FormCreate()
{
    NotYetBuilt("TBrowseForm.FormCreate");
}

void TBrowseForm::ClearFrameViewerControl(int, const std::string&)
{
    NotYetBuilt("TBrowseForm.FrameViewer.SetControlValue");
}
