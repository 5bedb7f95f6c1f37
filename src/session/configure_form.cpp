#include "session/configure_form.h"

#include "services/not_yet_built.h"

void TConfigureForm::FormCreate()
{
    NotYetBuilt("TConfigureForm.FormCreate");
}
