#pragma once
// Input blocking: while the program waits for the host to finish something the user must not disturb,
// the keyboard and mouse input of the whole application is held off, either by a transparent overlay with
// the hourglass over the window in front ([Application] UseTransparentDisableUIForm, the default) or by
// an application-wide event filter that swallows keys and mouse buttons. The intro form owns the three
// operations (shell/intro_form_blocking.cpp). Calls do not nest: one EnableScreen ends any number of
// DisableScreen calls. While the screen is blocked, every message box first posts wm_EndInputBlocking to
// the intro form, so that no box waits under a blocked screen.

// The intro form's message that ends the blocking; the main window's hook takes it too.
constexpr unsigned wm_EndInputBlocking = 0x0532;

struct TInputBlocking
{
    bool ScreenDisabled = false;  // the blocking of DisableScreen is on
    // Shared with the custom forms' own disabling; the packet commands, the data tunnel and the custom
    // forms' HTML clicks test it.
    bool InputDisabled = false;
};
extern TInputBlocking InputBlocking;

// TIntroForm.DisableScreen: starts blocking (a second call while blocked only logs).
void DisableScreen();
// TIntroForm.EnableScreen: ends the input blocking.
void EnableScreen();
// TIntroForm.HideTransparentForm: ends an overlay blocking without the log line of EnableScreen; with the
// event filter in use it does nothing.
void HideTransparentForm();

// Not blocked, the overlay gone and the filter removed (tests).
void ResetInputBlockingForTests();
