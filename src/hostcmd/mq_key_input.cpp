/*
 * Each function here ignores its arguments and only passes its own name to NotYetBuilt; no key is
 * queued and no message composed.
 */
#include "hostcmd/mq_key_input.h"

#include "services/not_yet_built.h"

void mqSendMouseInput(int, int, int)
{
    NotYetBuilt("mqSendMouseInput");
}

void mqKeyInputMsg(uint16_t)
{
    NotYetBuilt("mqKeyInputMsg");
}

uint16_t mqMapVirtualKey(int, unsigned)
{
    NotYetBuilt("mqMapVirtualKey");
    // 0 stands for a key without a code, which mqProcessQueuedKey logs and drops.
    return 0;
}

void mqFieldLeaveMsg(const std::string&, int, uint16_t)
{
    NotYetBuilt("mqFieldLeaveMsg");
}

void mqLoginMsg()
{
    NotYetBuilt("mqLoginMsg");
}

void sendNewPasswordMsg(const std::string&, const std::string&)
{
    NotYetBuilt("sendNewPasswordMsg");
}

void mqProcessQueuedKey()
{
    NotYetBuilt("mqProcessQueuedKey");
}

void enQ(int, unsigned)
{
    NotYetBuilt("enQ");
}

bool mqKeyLeavesField(uint16_t)
{
    NotYetBuilt("mqKeyLeavesField");
    return false;
}
