/*
 * Picks the scroll bar by an exact match on the last trigger's marker; any other marker, even an
 * empty one, hides the panel.
 */
#include "dataentry/build/de_paint_neighbours.h"
#include "screen/browse_boxes.h"
#include "session/update_curr_screen.h"

#include "services/not_yet_built.h"

void DEShowTrequaScrollBarForScreen()
{
    const std::string& marker = CurrScreenRefresh.LastDETrigger;
    if (marker == ":::")
        showTrequascrollBar();
    else if (marker == "@@@")
        showTrequabrowseScrollBar();
    else
        SBpanelHide();
}
