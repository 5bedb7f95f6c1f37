// Function-key tokens in texts sent to the host (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

std::string TGUIform::ReplaceFx(const std::string& text)
{
    NotYetBuilt("TGUIform.ReplaceFx");
    return text;
}
