// The log-on's SSH preparation: the relay on this computer and the log-in dialog (not built yet).
#include "services/not_yet_built.h"
#include "shell/intro_form.h"

bool TIntroForm::PrepareSSHLogOn()
{
    NotYetBuilt("TIntroForm.PrepareSSHLogOn");
    return true;
}
