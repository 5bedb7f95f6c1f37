// The e-mail command file (not built yet).
#include "hostcmd/email_command.h"

#include "services/not_yet_built.h"

void decodeEmailCommand(const std::string&)
{
    NotYetBuilt("TGUIform.decodeEmailCommand");
}
