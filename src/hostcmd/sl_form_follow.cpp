/*
 * Answers for the selection list as if it were hidden and anchored at row 1, column 1.
 */
#include "hostcmd/sl_form_follow.h"

#include "services/not_yet_built.h"

bool SLFormVisible()
{
    NotYetBuilt("TSLForm.Visible");
    return false;
}

void SLFormAnchor(int& row, int& col)
{
    NotYetBuilt("TSLForm anchor cell");
    row = col = 1;
}

void SLFormSetPosition(int, int)
{
    NotYetBuilt("TSLForm.SetPosition");
}
