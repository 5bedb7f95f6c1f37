#include "screen/popup_recognisers.h"

#include "services/not_yet_built.h"

TPopupRecognisers PopupRecognisers;

void DECheckForJovikpopupWindow()
{
    NotYetBuilt("TDataEntryForm.CheckForJovikpopupWindow");
}

void ResetPopupRecognisersForTests()
{
    PopupRecognisers = TPopupRecognisers{};
}
