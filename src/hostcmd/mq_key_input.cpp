#include "hostcmd/mq_key_input.h"

#include "services/not_yet_built.h"

void mqKeyInputMsg(unsigned char)
{
    NotYetBuilt("mqKeyInputMsg");
}

void mqProcessQueuedKey()
{
    NotYetBuilt("mqProcessQueuedKey");
}
