// The main window's menu and toolbar commands (not built yet).
#include "shell/main_window_commands.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"

void ExitMenuClick(TGUIform&)
{
    NotYetBuilt("TGUIform.ExitMenuClick");
}

void DualPanelViewClick(TGUIform&)
{
    NotYetBuilt("TGUIform.DualPanelViewClick");
}

void SinglePanelViewClick(TGUIform&)
{
    NotYetBuilt("TGUIform.SinglePanelViewClick");
}

void UsersGuide1Click(TGUIform&)
{
    NotYetBuilt("TGUIform.UsersGuide1Click");
}

void Tutorial1Click(TGUIform&)
{
    NotYetBuilt("TGUIform.Tutorial1Click");
}

void Configure1Click(TGUIform&)
{
    NotYetBuilt("TGUIform.Configure1Click");
}

void ClockBtnClick(TGUIform&)
{
    NotYetBuilt("TGUIform.ClockBtnClick");
}

void HideMainMenuItems(TGUIform&)
{
    NotYetBuilt("TGUIform.HideMainMenuItems");
}
