// What the main window asks of the navigation and the HTML pages (not built yet).
#include "navigation/main_window_nav.h"

#include "navigation/browse_form.h"
#include "services/not_yet_built.h"

THTMLDataEntryPages HTMLDataEntryPages;

void HTMLPop1FormRect(int& left, int& top, int& width, int& height)
{
    NotYetBuilt("THTMLpop1Form.BoundsRect");
    left = top = width = height = 0;
}

void HTMLPop1FormSetPosition(int, int)
{
    NotYetBuilt("THTMLpop1Form.SetPosition");
}

void TBrowseForm::HideVideo1()
{
    NotYetBuilt("TBrowseForm.Video1.Hide");
}

void ResetHTMLDataEntryPagesForTests()
{
    HTMLDataEntryPages = THTMLDataEntryPages{};
}
