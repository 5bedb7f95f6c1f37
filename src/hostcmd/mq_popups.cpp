/*
 * Holds the one pop-up table; resetting assigns a fresh one, so Count returns to 0.
 */
#include "hostcmd/mq_popups.h"

#include "services/not_yet_built.h"

TmqPopupTable mqPopups;

bool mqIsPopupFrameCell(int, int)
{
    NotYetBuilt("mqIsPopupFrameCell");
    return false;
}

void ResetmqPopupsForTests()
{
    mqPopups = TmqPopupTable{};
}
