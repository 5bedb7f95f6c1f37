/*
 * Reports both requests to the HTML message window through NotYetBuilt and drops their arguments.
 */
#include "settings/html_msg_form.h"

#include "services/not_yet_built.h"

void FocusHTMLmsgFormWhenShown()
{
    NotYetBuilt("THTMLmsgForm focus");
}

void MSGformShowMsg(const std::string&, const std::string&, const std::string&, int, int, int, int, int)
{
    NotYetBuilt("TMSGform.ShowMsg");
}
