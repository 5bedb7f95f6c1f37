/*
 * Each page writer only passes its name to NotYetBuilt; the footer's false reads as no
 * function-key items.
 */
#include "navigation/strip_menu_pages.h"

#include "services/not_yet_built.h"

void ParseStripMenu1(const std::string&, int, int, int, int)
{
    NotYetBuilt("TGUIform.ParseStripMenu1");
}

void ParseJovikheader()
{
    NotYetBuilt("TGUIform.ParseJovikheader");
}

bool ParseJovikfooter()
{
    NotYetBuilt("TGUIform.ParseJovikfooter");
    return false;
}
