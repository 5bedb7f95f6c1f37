// The main window's date and clock edits (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::SetDateAndClockEdits(const std::string&, const std::string&)
{
    NotYetBuilt("TGUIform.DateEdit and ClockEdit");
}
