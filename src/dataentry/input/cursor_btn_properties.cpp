#include "dataentry/input/cursor_btn_properties.h"

#include "services/not_yet_built.h"

void ShowCursorBtnPropertiesForm()
{
    NotYetBuilt("TCursorBtnPropertiesForm.ShowModal");
}
