#pragma once
#include <string>

// What the idle step machine asks of the HTML message window (not built yet; settings/html_msg_form.cpp).

// The HTML message window gets the focus when it exists, is visible and is not the active form.
void FocusHTMLmsgFormWhenShown();
// TMSGform.ShowMsg: the HTML message window (created when missing) shows a host message box near its
// screen rectangle.
void MSGformShowMsg(const std::string& msg, const std::string& title, const std::string& separator, int mode,
                    int topRow, int bottomRow, int leftCol, int rightCol);
