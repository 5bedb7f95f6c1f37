#include "settings/html_msg_form.h"

#include "services/not_yet_built.h"

void FocusHTMLmsgFormWhenShown()
{
    NotYetBuilt("THTMLmsgForm focus");
}
