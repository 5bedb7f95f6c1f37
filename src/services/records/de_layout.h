#pragma once
// Layout values of the data-entry form that other subsystems read.

struct TDELayout
{
    int DERowHeight = 0;   // pixels per host row
    int DECharWidth = 0;   // pixels per host column
    int DECharHeight = 0;  // character height of the screen font
    int DERowPadding = 0;
};
extern TDELayout DELayout;
