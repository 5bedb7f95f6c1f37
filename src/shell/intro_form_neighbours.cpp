// The intro form's handlers whose work belongs to other parts of the program: the application's
// activation and the focus logging (with the window capture), and the custom form designer.
#include "services/not_yet_built.h"
#include "shell/intro_form.h"

void TIntroForm::AppActivate()
{
    NotYetBuilt("TIntroForm.AppActivate");
}

void TIntroForm::AppDeactivate()
{
    NotYetBuilt("TIntroForm.AppDeactivate");
}

void TIntroForm::ActiveControlChange(QWidget*)
{
    NotYetBuilt("TIntroForm.ActiveControlChange");
}

void TIntroForm::ActiveFormChange()
{
    NotYetBuilt("TIntroForm.ActiveFormChange");
}

void TIntroForm::DesignerBtnClick()
{
    NotYetBuilt("TIntroForm.DesignerBtnClick");
}
