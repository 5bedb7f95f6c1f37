#include "screen/field_number_clicks.h"

#include "services/not_yet_built.h"

void CheckWyndfieldSelection(int, int)
{
    NotYetBuilt("CheckWyndfieldSelection");
}

void CheckKwerinfieldSelection(int, int)
{
    NotYetBuilt("CheckKwerinfieldSelection");
}
