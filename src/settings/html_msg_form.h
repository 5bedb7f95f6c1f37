#pragma once
// What the idle step machine asks of the HTML message window (not built yet; settings/html_msg_form.cpp).

// The HTML message window gets the focus when it exists, is visible and is not the active form.
void FocusHTMLmsgFormWhenShown();
