// The access-password prompt as the main window's key handlers and commands open it, and the check that
// guards the raw terminal view.
#include "dataentry/input/access_check.h"
#include "platform/app/application.h"
#include "platform/app/modal_forms.h"
#include "services/access_password.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/records/families.h"
#include "services/shared_dialogs.h"

namespace {

// The support password, or in system mode 1 also the second one. A password accepted once stays
// accepted for the run, as the prompt's last entry did.
bool AcceptedAccessPassword()
{
    if (AccessPasswordAccepted(TAccessLevel::Support)) return true;
    return Families.SystemMode == 1 && AccessPasswordAccepted(TAccessLevel::SecondSupport);
}

// The prompt shown modally, or brought to the front when it is showing already; it does not need the
// main window, so the data-entry form's switch works without one.
void ShowAccessPrompt()
{
    TLowLevelPWDform* form = pf::Application().FindForm<TLowLevelPWDform>();
    if (form && form->isVisible()) {
        BringFormToFront(form);
        return;
    }
    if (!form) form = FindOrCreateForm<TLowLevelPWDform>();
    pf::ShowModalForm(*form);
}

}  // namespace

void TGUIform::LowLevelPWDformShowModal()
{
    ShowAccessPrompt();
}

bool RawTermAccessCheck()
{
    if (AcceptedAccessPassword()) return true;
    ShowAccessPrompt();
    return AcceptedAccessPassword();
}
