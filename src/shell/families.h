#pragma once
// The host application type and the host-family switches that steer recognisers, layouts and keys.

struct TFamilySwitches
{
    int AppTypeCode =
        0;  // 0 Yarvel, 1 Marquen, 2 Unibol, 3 Progress/Qadrik, 4 Trimbel, 5 Vexmoor, 6 DataFlex, 7 other
    int SystemMode = 0;  // 1 for the type "Yarvel", else 0

    // Read only by the host-requested configuration reload; off until then.
    bool TolvaSwitch = false;
    bool BrenikSwitch = false;
    bool QueskSwitch = false;
    bool SpeedWare = false;
    bool Pelkapp = false;
    bool WyndSwitch = false;
    bool WyndNT = false;
    // Also read when the main window is created.
    bool VarnelWorld = false;

    bool HalbekSwitch = false;
    bool DastrelSwitch = false;  // [Application] dastrel
};
extern TFamilySwitches Families;

void ResetFamiliesForTests();
