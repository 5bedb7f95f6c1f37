#pragma once
// The HTML menu pages' template sets (AppDir\menutemplates.ini): numbered sets of nine file names in the
// runfiles folder, one set active at a time (TGUIform::initMenuTemplateFileNames reads them,
// TGUIform::updateMenuTemplateFileNames makes one active).
//
// menutemplates.ini: [Menus] MenuTemplateCount (default 1; below 1 counts as 1), MenuTemplateIndex
// (default 1); [MenuSet<n>] css, menuTemplate1ColFile .. menuTemplate4ColFile, headerNFile, headerCFile,
// headerLRFile, headerLCRFile, defaulting to the names of DefaultMenuTemplateSet. Sets 1 to 5 are held in
// memory; a set of a higher number (or below 1) is read from the file when it is selected, each of its
// files that is missing replaced by the default file.
#include <string>

// One set: the style sheet and the eight templates, bare names in AppDir\runfiles.
struct MenuTemplateType
{
    std::string css;
    std::string menuTemplate1ColFile;
    std::string menuTemplate2ColFile;
    std::string menuTemplate3ColFile;
    std::string menuTemplate4ColFile;
    std::string headerNFile;
    std::string headerCFile;
    std::string headerLRFile;
    std::string headerLCRFile;
};
MenuTemplateType DefaultMenuTemplateSet();

constexpr int MenuTemplateSetsHeld = 5;

struct TMenuTemplates
{
    MenuTemplateType MenuTemplateSets[MenuTemplateSetsHeld + 1];  // 1-based; [0] unused; empty until read
    int MenuTemplateCount = 0;
    int MenuTemplateIndex = 0;
    // The active templates as full names, which the menu page builder opens as they stand; empty until
    // the first selection.
    std::string ActiveMenuTemplate1ColFile;
    std::string ActiveMenuTemplate2ColFile;
    std::string ActiveMenuTemplate3ColFile;
    std::string ActiveMenuTemplate4ColFile;
    std::string ActiveHeaderNFile;
    std::string ActiveHeaderCFile;
    std::string ActiveHeaderLRFile;
    std::string ActiveHeaderLCRFile;
};
extern TMenuTemplates MenuTemplates;

void ResetMenuTemplatesForTests();
