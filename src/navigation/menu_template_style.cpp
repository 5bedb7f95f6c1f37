/*
 * Answers zero for both offsets, whatever the caller passed in.
 */
#include "navigation/menu_template_style.h"

#include "services/not_yet_built.h"

void HTMLPop1FormSavedOffsets(int& top, int& left)
{
    NotYetBuilt("THTMLpop1Form saved offsets");
    top = left = 0;
}
