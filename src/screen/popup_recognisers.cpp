/*
 * Holds the shared pop-up recogniser records and resets them to defaults.
 */
#include "screen/popup_recognisers.h"

TPopupRecognisers PopupRecognisers;

void ResetPopupRecognisersForTests()
{
    PopupRecognisers = TPopupRecognisers{};
}
