#pragma once
// What the main window's creation, initialisation, session start and layout ask of the navigation and
// the HTML pages (not built yet; navigation/main_window_nav.cpp). The logo in the header and the
// navigation labels are the main window's (services/gui_form.h, navigation/nav_panel.cpp).

// Values of the HTML data-entry page builder that the session start gives.
struct THTMLDataEntryPages
{
    int HTMLDataEntryRows = 0;  // the session start sets 20
};
extern THTMLDataEntryPages HTMLDataEntryPages;

// The stay-on-top HTML pop-up (THTMLpop1Form): its rectangle on the desktop (zero when it does not
// exist); moving it.
void HTMLPop1FormRect(int& left, int& top, int& width, int& height);
void HTMLPop1FormSetPosition(int left, int top);

void ResetHTMLDataEntryPagesForTests();
