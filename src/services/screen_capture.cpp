#include "services/screen_capture.h"

#include "services/not_yet_built.h"

void RequestScreenCapture(bool)
{
    NotYetBuilt("TIntroForm.RequestScreenCapture");
}
