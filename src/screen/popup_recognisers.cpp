#include "screen/popup_recognisers.h"

#include "services/not_yet_built.h"

TPopupRecognisers PopupRecognisers;

void DECheckForJovikpopupWindow()
{
    NotYetBuilt("TDataEntryForm.CheckForJovikpopupWindow");
}

void DECheckForPopupOnProgressMenu()
{
    NotYetBuilt("TDataEntryForm.CheckForPopupOnProgressMenu");
}

void DEmqFindPopupWindows()
{
    NotYetBuilt("TDataEntryForm.mqFindPopupWindows");
}

bool DEPelkmenu(int& firstRow, int& lastRow, int& leftCol, int& rightCol)
{
    NotYetBuilt("TDataEntryForm.Pelkmenu");
    firstRow = lastRow = leftCol = rightCol = 0;
    return false;
}

void ResetPopupRecognisersForTests()
{
    PopupRecognisers = TPopupRecognisers{};
}
