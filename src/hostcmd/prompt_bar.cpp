#include "hostcmd/prompt_bar.h"

#include "services/not_yet_built.h"

void YNXShowPromptBar(const TPromptBarRequest&)
{
    NotYetBuilt("TYNXDialogForm.ShowPromptBar");
}
