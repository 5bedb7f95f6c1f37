#include "shell/main_window_layout.h"

#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/app_switches.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

TMainWindowLayout MainWindowLayout;

int SmallerOf(int a, int b)
{
    return a < b ? a : b;
}

int LargerOf(int a, int b)
{
    return a > b ? a : b;
}

TWindowSize SmallWindowSize()
{
    return {640, 567};
}

TWindowSize LargeWindowSize(bool deResizeable, const std::string& windowWidth, const std::string& windowHeight,
                            bool useCustomSize, int customWidth, int customHeight)
{
    if (deResizeable) {
        TWindowSize size;
        if (pf::TryStrToInt(windowWidth, size.Width) && pf::TryStrToInt(windowHeight, size.Height)) return size;
        return {800, 600};
    }
    if (useCustomSize) return {customWidth, customHeight};
    return {800, 600};
}

int CentredOnScreen(int screenExtent, int windowExtent)
{
    const int twice = screenExtent - windowExtent;  // the offset is twice / 2
    int half = twice / 2;
    if (twice % 2 != 0) {
        // An exact half: to the even neighbour.
        const int other = twice < 0 ? half - 1 : half + 1;
        if (half % 2 != 0) half = other;
    }
    return half;
}

int MainWindowTop(int screenHeight, int windowHeight, bool designMode)
{
    if (designMode) return screenHeight - windowHeight - 10;
    return CentredOnScreen(screenHeight, windowHeight);
}

int NavPanelWidth(int windowWidth, bool dualPanels)
{
    if (dualPanels) return static_cast<int>(windowWidth * 0.5);
    return windowWidth - 10;
}

int HeaderHeightFor(int headerTextHeight, int numberTitleRows, bool putMenuRow1InTitleBar)
{
    const int h = headerTextHeight + 4;
    const int rows = putMenuRow1InTitleBar ? numberTitleRows - 1 : numberTitleRows;
    return h * rows + 16;
}

int CentredPanelOffset(int gradientExtent, int panelExtent)
{
    return LargerOf((gradientExtent - panelExtent - 2) / 2, 0);
}

int ClockEditLeft(int dockWidth, int clockWidth)
{
    return dockWidth - clockWidth - 2;
}

void TGUIform::Small1Click()
{
    const TWindowSize size = SmallWindowSize();
    MainWindowLayout.MainWindowWidth = size.Width;
    MainWindowLayout.MainWindowHeight = size.Height;
    PositionWindows();
}

void TGUIform::Large1Click()
{
    const TAppSwitches& s = AppSwitches;
    const TWindowSize size =
        LargeWindowSize(s.DEResizeable, ConfigIni().ReadString("Application", "WindowWidth", "800"),
                        ConfigIni().ReadString("Application", "WindowHeight", "600"), s.UseCustomSize,
                        s.CustomWidth, s.CustomHeight);
    MainWindowLayout.MainWindowWidth = size.Width;
    MainWindowLayout.MainWindowHeight = size.Height;
    PositionWindows();
}

void TGUIform::PositionWindows()
{
    resize(MainWindowLayout.MainWindowWidth, MainWindowLayout.MainWindowHeight);
    // The data-entry form, the prompt and report windows and the menu browser take the same size.
    NotYetBuilt("TGUIform.PositionWindows.FollowingWindows");
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    move(CentredOnScreen(area.width(), width()), MainWindowTop(area.height(), height(), DataArrival.CDEDesignMode));
}

void TGUIform::SetPanelTopHeight()
{
    // The header label's font: white, height -19 (19 pixels of character height), bold.
    QFont hdrFont(QStringLiteral("Baskerville"));
    hdrFont.setPixelSize(19);
    hdrFont.setBold(true);
    const int textHeight = QFontMetrics(hdrFont).height();
    const int height = HeaderHeightFor(textHeight, TrigSettings.NumberTitleRows, MainWindowLayout.PutMenuRow1inTitleBar);
    if (height == MainWindowLayout.HeaderPanelHeight) return;
    MainWindowLayout.HeaderPanelHeight = height;
    NotYetBuilt("TGUIform.PanelTop.Height");
}

void ResetMainWindowLayoutForTests()
{
    MainWindowLayout = TMainWindowLayout{};
}
