#include "hostcmd/data_tunnel.h"

#include "shell/not_yet_built.h"

void ClearBinaryXferFlag()
{
    NotYetBuilt("TGUIform.ClearBinaryXferFlag");
}

bool BinaryFileTransferShowing()
{
    NotYetBuilt("TGUIform.BinaryFileTransferShowing");
    return false;
}

void EndBinaryFileTransfer()
{
    NotYetBuilt("TGUIform.EndBinaryFileTransfer");
}
