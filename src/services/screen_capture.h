#pragma once
// Window image capture for the screen-print program (shell/intro_form_capture.cpp). A request waits
// 500 ms (the menu or dialog that asked has closed by then), then the intro form takes the image of the
// whole screen or of the window in front, writes it to runfiles\WindowImage.bmp with the page
// runfiles\WindowImage.htm that shows it, and starts the print step (TGUIform::CallQLscreenPrint).

// The intro form's capture message.
constexpr unsigned wm_WindowImageCapture = 0x053E;

struct TScreenCapture
{
    bool CaptureKeyMode = false;   // the next capture takes the whole screen (else the window in front)
    bool CapturePending = false;   // requested, its message not yet posted
    bool CaptureTimedOut = false;  // the last capture found no image (the error report reads it)
};
extern TScreenCapture ScreenCapture;

// TIntroForm.RequestScreenCapture: an image of the whole screen, or of the active window only; returns
// at once. A second request while one is pending restarts the wait.
void RequestScreenCapture(bool wholeScreen);
// ScreenCaptureTimer1Timer: the pending request becomes the capture message to the intro form.
void ScreenCaptureTimer1Timer();
// TIntroForm.WindowImageCapture: the capture itself (the message's handler).
void WindowImageCapture();

void ResetScreenCaptureForTests();
