/*
 * Holds the values a menu build reads; both builders hand back an empty page name, whatever the
 * caller passed in.
 */
#include "navigation/nav_menu_build.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"

TMenuBuild MenuBuild;

void TGUIform::BuildHTMLMenu(std::string& fileName)
{
    NotYetBuilt("TGUIform.BuildHTMLMenu");
    fileName.clear();
}

void TGUIform::BuildHTMLMenuJovik(std::string& fileName)
{
    NotYetBuilt("TGUIform.BuildHTMLMenuJovik");
    fileName.clear();
}

void ResetMenuBuildForTests()
{
    MenuBuild = TMenuBuild{};
}
