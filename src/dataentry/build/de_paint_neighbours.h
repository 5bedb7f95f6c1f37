#pragma once
// What the painting asks of the form's parts that are not built yet: the Trequa family's scroll bars and
// the menu sub-window panel (the mouse selection's are in de_selection.h).

// The Trequa family's own scroll bar for the current screen: TDataEntryForm.showTrequascrollBar,
// showTrequabrowseScrollBar or SBpanelHide, by the family marker on the screen.
void DEShowTrequaScrollBarForScreen();
// MenuSWpanel is brought in front of the form's other controls.
void DEMenuSWpanelBringToFront();
