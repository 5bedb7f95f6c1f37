// The data tunnel's binary file transfer from the host (not built yet).
#include "services/gui_form.h"
#include "services/not_yet_built.h"

void TGUIform::ClearBinaryXferFlag()
{
    NotYetBuilt("TGUIform.ClearBinaryXferFlag");
}

bool TGUIform::BinaryFileTransferShowing()
{
    NotYetBuilt("TGUIform.BinaryFileTransferShowing");
    return false;
}

void TGUIform::EndBinaryFileTransfer()
{
    NotYetBuilt("TGUIform.EndBinaryFileTransfer");
}
