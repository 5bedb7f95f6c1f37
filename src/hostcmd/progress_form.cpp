// The file transfer progress window (not built yet).
#include "hostcmd/progress_form.h"

#include "services/not_yet_built.h"

void ProgBar1FormShow(const std::string&, int)
{
    NotYetBuilt("TProgBar1Form.Show");
}

void ProgBar1FormHide()
{
    NotYetBuilt("TProgBar1Form.Hide");
}
