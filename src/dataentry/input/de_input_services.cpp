/*
 * Every service here hands a name to NotYetBuilt and does no toolbar work itself, so slot numbers,
 * captions and file names passed in are not used. The font getter then returns a
 * default-constructed QFont, its return type needing a value.
 */
#include "dataentry/input/de_input_services.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"

#include <QFont>

void DECreateToolbarButtons()
{
    NotYetBuilt("TDataEntryForm toolbar buttons");
}

QFont DEToolBarBtnFont()
{
    NotYetBuilt("TDataEntryForm.ToolBarBtnFontLabel.Font");
    return QFont();
}

void DESetToolbarSlot(int, const std::string&, const std::string&, const std::string&, const std::string&,
                      int)
{
    NotYetBuilt("TDataEntryForm toolbar slot");
}

void DESetToolbarButtonVisible(int, bool)
{
    NotYetBuilt("TDataEntryForm toolbar button visible");
}

void DEFreeButtonSlots()
{
    NotYetBuilt("TDataEntryForm button slots free");
}

void DEupdateDEtoolbar(const std::string&)
{
    NotYetBuilt("TDataEntryForm.updateDEtoolbar");
}

