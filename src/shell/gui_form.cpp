/*
 * Builds the main window: the title first, then the child controls on it.
 */
#include "services/gui_form.h"

#include "platform/text/string_list.h"
#include "shell/main_window_controls.h"

TGUIform::TGUIform(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quillon"));
    CreateMainWindowControls(*this);
}

TGUIform::~TGUIform() = default;
