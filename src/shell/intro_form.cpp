#include "shell/intro_form.h"

#include "services/not_yet_built.h"

void TIntroForm::FormCreate()
{
    NotYetBuilt("TIntroForm.FormCreate");
}
