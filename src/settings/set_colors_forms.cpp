/*
 * Reports each colour editor through NotYetBuilt and answers mrCancel, so callers see no edit to
 * keep.
 */
#include "settings/set_colors_forms.h"

#include "platform/app/dialogs.h"
#include "services/not_yet_built.h"

int ShowSetColorsFromAttributesForm()
{
    NotYetBuilt("TSetColorsFromAttributesForm.ShowModal");
    return pf::mrCancel;
}

int ShowSetColorsFromColorsForm()
{
    NotYetBuilt("TSetColorsFromColorsForm.ShowModal");
    return pf::mrCancel;
}
