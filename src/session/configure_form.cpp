#include "session/configure_form.h"

#include "platform/app/application.h"
#include "services/not_yet_built.h"

void TConfigureForm::FormCreate()
{
    NotYetBuilt("TConfigureForm.FormCreate");
}

std::string TConfigureForm::ServerAddressText() const
{
    NotYetBuilt("TConfigureForm.ServerAddressText");
    return {};
}

std::string TConfigureForm::PortText() const
{
    NotYetBuilt("TConfigureForm.PortText");
    return {};
}

TConfigureForm* FindOrCreateConfigureForm()
{
    TConfigureForm* form = pf::Application().FindForm<TConfigureForm>();
    if (!form) {
        form = new TConfigureForm();
        pf::Application().AdoptForm(form);
        form->FormCreate();
    }
    return form;
}
