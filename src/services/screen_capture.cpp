/*
 * Defines the one shared record of capture flags, initially all false.
 */
#include "services/screen_capture.h"

TScreenCapture ScreenCapture;
