#pragma once
// A data-entry form as its creation leaves it for the HTML view tests: 9 x 20 pixel cells on a screen that
// already holds text, the tool bar at its designed height, 800 x 600 pixels.
#include "dataentry/build/data_entry_form.h"
#include "services/records/de_layout.h"
#include "support/screen_fixture.h"

#include <QToolBar>

#include <memory>

inline std::unique_ptr<TDataEntryForm> NewFormForHtmlViews()
{
    ResetDEFormForTests();
    DELayout.DECharWidth = 9;
    DELayout.DERowHeight = 20;
    DELayout.DERowPadding = 20;
    SetScreenText({"CUSTOMER MAINTENANCE"});
    auto form = std::make_unique<TDataEntryForm>();
    form->FormCreate();
    if (form->DockBar) form->DockBar->setFixedHeight(27);
    form->resize(800, 600);
    return form;
}
