#pragma once
// Window capture requests (not built yet; services/screen_capture.cpp).

// TIntroForm.RequestScreenCapture: an image of the whole screen, or of the active window only, for the
// screen-print program.
void RequestScreenCapture(bool wholeScreen);
