#include "shell/splash_form.h"

#include "services/not_yet_built.h"

void TFormNewSplash::FormCreate()
{
    NotYetBuilt("TFormNewSplash.FormCreate");
}

void TFormNewSplash::Show()
{
    NotYetBuilt("TFormNewSplash.Show");
}

void TFormNewSplash::ShowWithEffect()
{
    NotYetBuilt("TFormNewSplash.ShowWithEffect");
}
