// The caption of the menu browser and the application's title, from the start-up's window title.
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "services/gui_form.h"
#include "services/records/families.h"
#include "shell/startup.h"

void TGUIform::getBrowseFormCaption()
{
    const std::string caption =
        (Startup.HasWindowTitle ? Startup.WindowTitle + " - " : std::string()) + "Selvane client";
    if (Forms.BrowseForm) Forms.BrowseForm->setWindowTitle(QString::fromStdString(caption));
    if (!Families.HalbekSwitch)
        pf::Application().SetTitle(
            QString::fromStdString(Startup.HasWindowTitle ? Startup.WindowTitle : caption));
}
