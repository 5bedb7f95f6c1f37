#include "screen/popup_recognisers.h"

#include "services/not_yet_built.h"

TPopupRecognisers PopupRecognisers;

void DECheckForJovikpopupWindow()
{
    NotYetBuilt("TDataEntryForm.CheckForJovikpopupWindow");
}

void DECheckWyndMsg()
{
    NotYetBuilt("TDataEntryForm.CheckWyndMsg");
}

void ResetPopupRecognisersForTests()
{
    PopupRecognisers = TPopupRecognisers{};
}
