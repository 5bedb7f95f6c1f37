#pragma once
// The main window's common size and the geometry of its layout, as pure functions over sizes: the size
// commands, the window's place on the screen, the navigation side's width, the header's height and the
// raw terminal panel's place.
#include <string>

class QFont;
class QString;
class QWidget;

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
    int NavCharWidth = 0;  // the mean width of a capital letter in the navigation font
};
extern TMainWindowLayout MainWindowLayout;

int SmallerOf(int a, int b);
int LargerOf(int a, int b);
// The height in pixels of text in font, as the form's canvas measures it.
int TextHeightInFont(QWidget* form, const QString& text, const QFont& font);

// "&Small": 640 x 567 whatever the configuration says.
TWindowSize SmallWindowSize();
// "&Large": with DEResizeable the [Application] WindowWidth and WindowHeight texts (800 x 600 when
// either is not a number), otherwise the custom size when it is used, else 800 x 600.
TWindowSize LargeWindowSize(bool deResizeable, const std::string& windowWidth,
                            const std::string& windowHeight, bool useCustomSize, int customWidth,
                            int customHeight);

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
// The width of an 80-character line in the navigation font over the navigation side's width; 1.0 when
// that width is 0.
double NavCharWidthRatioFor(int lineWidth, int scrollBoxWidth);
// Where the HTML pop-up goes over the main window along one axis: centred, truncated.
int CentredOver(int mainStart, int mainExtent, int popupExtent);

// The main window's areas from top to bottom: the toolbar dock (when shown), the header panel, and below
// it the navigation side, the splitter and the client area side by side.
struct TAreaRect
{
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
struct TMainWindowAreas
{
    TAreaRect Dock, Header, NavSide, Splitter, Client;
};
constexpr int DockGuiFormTopHeight = 28;
constexpr int SplitterWidth = 3;
TMainWindowAreas MainWindowAreasFor(int clientWidth, int clientHeight, bool dockVisible, int headerHeight,
                                    int navWidth);

// The data-entry form of the Halbek family: 80 columns of the screen font plus the screen's left and
// right offsets wide, the caption, 24 rows, the status bar and 20 pixels high.
TWindowSize HalbekDEFormSize(int deCharWidth, int deScreenLeftOffset, int captionHeight, int deCharHeight,
                             int statusBarHeight);

// The title bar's measures: the pixel width of one title character (80 blanks / 80) and how many
// characters three title-bar buttons less the small icon cover, truncated.
int TitleCharWidthFor(int eightyBlanksWidth);
int TitleButtonCharsFor(int buttonWidth, int smallIconWidth, int titleCharWidth);

// What the main window's move does: nothing (the connection is lost, or the moment is not right), only
// note that another window is moving it, or take the following windows along.
enum class TMainWindowMove { Nothing, Ignored, Follow };
TMainWindowMove MainWindowMoveAction(bool connectionLost, bool beingMoved, bool initThreadDone, bool visible,
                                     bool browseFormInUse, bool deFormVisible);

void ResetMainWindowLayoutForTests();
