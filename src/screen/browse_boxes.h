#pragma once
// What the idle step machine asks of the browse box recognisers (not built yet; screen/browse_boxes.cpp).
class TGUIform;

// TDataEntryForm.FindKelmarBrowse and FindQueskBrowseBox: the Kelmar and Quesk browse boxes.
void FindKelmarBrowse();
void FindQueskBrowseBox();
// The generic browse lookup's step: the lookup handled while it is pending, its end, the closing of the
// lookup panel when its marker text has left the screen, and the lookup on a changed screen.
void GenericBrowseLookupStep(TGUIform& form);
