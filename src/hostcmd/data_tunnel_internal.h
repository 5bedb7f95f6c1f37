#pragma once
// What the tunnel's framing (data_tunnel.cpp) and its types (data_tunnel_types.cpp) share.
#include "hostcmd/data_tunnel.h"
#include "hostcmd/host_files.h"

#include <string>

// The main window the tunnel answers through (null before the connection started).
TGUIform* TunnelForm();
// Types 8, 9 and 25: their fixed file, created empty; a failure sets TunnelFileError with the log tag.
void OpenFixedTunnelFile(const std::string& name, const std::string& errorTag);
// Closes the file of the tunnel and puts it in place of TunnelFileName. False (logged, TunnelFileError
// set) when that fails: the old file then stays as it was.
bool FinishTunnelFile();
void TunnelTypeOpened(int type);
void TunnelTypeCompleted(int type);
