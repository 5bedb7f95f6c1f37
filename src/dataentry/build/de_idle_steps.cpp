/*
 * Passes the settings re-read to the form when it exists, and shows the scroll bar panel with or
 * without its thumb; without the scroll bar controls nothing happens.
 */
#include "dataentry/build/de_idle_steps.h"

#include "dataentry/build/data_entry_form.h"
#include "screen/browse_boxes.h"
#include "services/not_yet_built.h"

#include <QWidget>

#include <algorithm>

void DELoadIniVariables2()
{
    if (TDataEntryForm* form = DataEntryForm()) form->LoadIniVariables2();
}

void DEFormFollowBrowseForm()
{
    NotYetBuilt("TDataEntryForm follows the menu browser");
}

void DEFormResizeFollowUp()
{
    NotYetBuilt("TBrowseForm follows the data-entry form");
}

void DEShowSBpanel()
{
    TScrollBarControls* c = ScrollBarControls();
    if (!c) return;
    c->SBthumb->hide();
    c->SBpanel->show();
    c->SBpanel->raise();
}

void DEPlaceSBthumb(double position)
{
    TScrollBarControls* c = ScrollBarControls();
    if (!c) return;
    if (position < 0) {
        c->SBthumb->hide();
    } else {
        const double p = std::min(position, 1.0);
        // The thumb moves over the image height less its own: 200 and 20 give 180, so position 0.5
        // puts it at 90.
        const int travel = std::max(0, c->SBimage->height() - c->SBthumb->height());
        c->SBthumb->move(0, static_cast<int>(p * travel));
        c->SBthumb->show();
    }
    c->SBpanel->show();
    c->SBpanel->raise();
}
