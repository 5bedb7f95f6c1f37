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
    // Function key n (1..24) is virtual key n + 111, mapped for the modifiers held now. Any other number
    // is an unmapped key: n + 111 would name a different key (0 the keypad's divide key).
    if (n < 1 || n > 24) {
        text.clear();
        return;
    }
    text = GetKeySequence(n + 111);
}
