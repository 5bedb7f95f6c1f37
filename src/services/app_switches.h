#pragma once
// The [Application] display and host-family switches that the host can ask the client to reload.
#include "platform/text/pattern.h"

#include <string>

struct TAppSwitches
{
    // Also given at start-up.
    bool SingleTaskBarBtn = false;
    bool SlavePrintRaw = false;
    bool SplashEffectsOn = false;
    bool HideUnderscores = false;

    bool DEResizeable = false;  // the data-entry form and browser may be resized
    int DialogMsgBottom = 0;    // Tolva message-line check
    int DialogMsgRight = 0;
    bool IESubformHandlesF10 = false;
    bool UseCustomSize = false;
    int CustomWidth = 0;
    int CustomHeight = 0;
    pf::TPattern SpeedWarePattern;
    bool UseDisabled = false;
    std::string BackupInField;  // a key-token text
    bool BackupInFieldSet = false;
    bool PasswordConfig = false;
};
extern TAppSwitches AppSwitches;

// Rereads the table of switches from the main configuration file, in its fixed order; the family
// switches go to Families.
void ReadApplicationSwitches();
// The family switches of that table and what they bring with them (Tolva and its message line, Brenik,
// Quesk, VarnelWorld, SpeedWare and its pattern, Pelkapp, Wynd and WyndNT with what Wynd forces), for the
// session start, so that a family holds from the start of the session. The display switches
// (HideUnderscores, DEResizeable, the custom size, SingleTaskBarBtn, SlavePrint, the splash effects,
// IESubformHandlesF10) and PasswordConfig without Wynd keep their values until the host's reload.
void ReadFamilySwitches();
// The rows of that table that belong to the Wynd and Tolva families ([Application] Tolva and its message
// line, Wynd, WyndNT and what Wynd forces: UseDisabled, BackupInField, PasswordConfig, DEResizeable), for
// the main window's creation, so that these families are set up the same way from the start of the
// session as after a reload. Without Wynd, PasswordConfig keeps its value until the reload.
void ReadWyndAndTolvaSwitches();

void ResetAppSwitchesForTests();
