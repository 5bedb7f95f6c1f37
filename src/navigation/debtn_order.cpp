#include "navigation/debtn_order.h"

#include "services/records/de_button_defs.h"

#include <algorithm>
#include <vector>

void OrderDEbtnsLongestIDFirst()
{
    TDEbtnInfoArray& defs = DEButtonDefs.DEbtns;
    // The definitions searched by their identifying string, in index order, are the search positions;
    // each takes the index of the next longest string (equal lengths in index order).
    std::vector<int> positions;
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        TDEbtnInfoType& d = defs[i];
        if (!d.Valid) continue;
        if (d.Always) {
            d.SearchOrder = i;
            continue;
        }
        d.IDLength = static_cast<int>(d.IDString.size());
        positions.push_back(i);
    }
    std::vector<int> longestFirst = positions;
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [&defs](int a, int b) { return defs[a].IDLength > defs[b].IDLength; });
    for (std::size_t k = 0; k < positions.size(); ++k)
        defs[positions[k]].SearchOrder = longestFirst[k];
}
