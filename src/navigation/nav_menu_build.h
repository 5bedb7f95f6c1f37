#pragma once
// What a menu build reads besides the screen: the row where the menu starts and the rectangle of a menu
// embedded in a data-entry screen. Callers save and restore the row around a build.

struct TMenuBuild
{
    int MenuTopRow = 0;
    // The embedded menu's rectangle (rows and columns, 1-based); BuildHTMLMenu reads it.
    int EmbeddedTopRow = 0, EmbeddedBottomRow = 0, EmbeddedLeftCol = 0, EmbeddedRightCol = 0;
};
extern TMenuBuild MenuBuild;

void ResetMenuBuildForTests();
