#include "shell/gui_form.h"
#include "shell/not_yet_built.h"

void TGUIform::OutputString(const std::string&)
{
    NotYetBuilt("TGUIform.OutputString");
}
