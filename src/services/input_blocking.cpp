#include "services/input_blocking.h"

#include "services/not_yet_built.h"

void EnableScreen()
{
    NotYetBuilt("TIntroForm.EnableScreen");
}

void HideTransparentForm()
{
    NotYetBuilt("TIntroForm.HideTransparentForm");
}
