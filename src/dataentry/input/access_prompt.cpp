// The access-password prompt as the main window's key handlers and commands open it.
#include "dataentry/input/access_check.h"
#include "platform/app/modal_forms.h"
#include "services/forms_windows.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/shared_dialogs.h"

void TGUIform::LowLevelPWDformShowModal()
{
    TLowLevelPWDform* form = pf::Application().FindForm<TLowLevelPWDform>();
    if (form && form->isVisible()) {
        BringFormToFront(form);
        return;
    }
    if (!form) form = FindOrCreateForm<TLowLevelPWDform>();
    pf::ShowModalForm(*form);
}

bool RawTermAccessCheck()
{
    NotYetBuilt("RawTermAccessCheck");
    return false;
}
