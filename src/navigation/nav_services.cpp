// The navigation's neighbours still waiting for their owners.
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/subsystem_calls.h"

void EnsureHTMLpop1Form()
{
    NotYetBuilt("THTMLpop1Form.Create");
}
