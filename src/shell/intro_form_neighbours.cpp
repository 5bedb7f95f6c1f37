// The intro form's handlers whose work belongs to other parts of the program: the custom form designer.
#include "services/not_yet_built.h"
#include "shell/intro_form.h"

void TIntroForm::DesignerBtnClick()
{
    NotYetBuilt("TIntroForm.DesignerBtnClick");
}
