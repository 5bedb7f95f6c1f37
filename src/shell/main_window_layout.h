#pragma once
// The main window's common size and the geometry of its layout, as pure functions over sizes: the size
// commands, the window's place on the screen, the navigation side's width, the header's height and the
// raw terminal panel's place.
#include <string>

struct TWindowSize
{
    int Width = 0;
    int Height = 0;
};

struct TMainWindowLayout
{
    int MainWindowWidth = 0;
    int MainWindowHeight = 0;
    int HeaderPanelHeight = 0;  // the header panel PanelTop
    double NavCharWidthRatio = 1.0;
    bool PutMenuRow1inTitleBar = false;  // [Keys]: the first title row goes to the window caption
};
extern TMainWindowLayout MainWindowLayout;

int SmallerOf(int a, int b);
int LargerOf(int a, int b);

// "&Small": 640 x 567 whatever the configuration says.
TWindowSize SmallWindowSize();
// "&Large": with DEResizeable the [Application] WindowWidth and WindowHeight texts (800 x 600 when
// either is not a number), otherwise the custom size when it is used, else 800 x 600.
TWindowSize LargeWindowSize(bool deResizeable, const std::string& windowWidth, const std::string& windowHeight,
                            bool useCustomSize, int customWidth, int customHeight);

// The main window's left or top on the screen: centred, rounded to the nearest, halves to even.
int CentredOnScreen(int screenExtent, int windowExtent);
// Its top: centred, or while the custom-form designer is active at the bottom of the screen.
int MainWindowTop(int screenHeight, int windowHeight, bool designMode);

// The navigation side's width: half the window with dual panels, else the window less 10.
int NavPanelWidth(int windowWidth, bool dualPanels);
// The header's height from the height of one header row's text: one row per title row (less the first
// when it goes to the caption) plus 16.
int HeaderHeightFor(int headerTextHeight, int numberTitleRows, bool putMenuRow1InTitleBar);
// The raw terminal panel's left or top inside the gradient: centred, never negative.
int CentredPanelOffset(int gradientExtent, int panelExtent);
// The clock edit's left at the right end of the top toolbar dock.
int ClockEditLeft(int dockWidth, int clockWidth);

void ResetMainWindowLayoutForTests();
