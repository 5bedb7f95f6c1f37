#pragma once
// What the custom forms do with one touch command the host queued (hostcmd/touch_control.h): the
// executor's table of action codes 1 to 55 (not built yet; customforms/custom_form_services.cpp).
class TGUIform;
struct tTouchControl;

// Carries out one entry the executor took from the queue; an unknown action code does nothing.
void ExecuteTouchAction(TGUIform& form, const tTouchControl& entry);
