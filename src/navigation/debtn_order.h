#pragma once
// TGUIform.OrderDEbtnsLongestIDFirst: the function-key button definitions searched longest identifying
// string first (writes their SearchOrder and IDLength).
void OrderDEbtnsLongestIDFirst();
