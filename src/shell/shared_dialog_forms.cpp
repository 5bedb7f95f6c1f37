/*
 * Each dialog's creation step passes its own name to NotYetBuilt.
 */
#include "shell/shared_dialog_forms.h"

#include "services/not_yet_built.h"

void TExitWarningForm::FormCreate()
{
    NotYetBuilt("TExitWarningForm.FormCreate");
}

void TLowLevelPWDform::FormCreate()
{
    NotYetBuilt("TLowLevelPWDform.FormCreate");
}
