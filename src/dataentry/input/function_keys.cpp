// Function keys: their host sequences from the key map, and their tokens in texts sent to the host (the
// tokens not built yet).
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/not_yet_built.h"

std::string TGUIform::ReplaceFx(const std::string& text)
{
    NotYetBuilt("TGUIform.ReplaceFx");
    return text;
}

void TGUIform::GetFKeyValue(int n, std::string& text)
{
    // Function key n is virtual key n + 111, mapped for the modifiers held now.
    text = GetKeySequence(n + 111);
}
