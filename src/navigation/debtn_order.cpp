#include "navigation/debtn_order.h"

#include "services/not_yet_built.h"

void OrderDEbtnsLongestIDFirst()
{
    NotYetBuilt("TGUIform.OrderDEbtnsLongestIDFirst");
}
