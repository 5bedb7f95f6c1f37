#include "hostcmd/mq_fields.h"

TmqFieldTable mqFields;

const TmqField* mqField(int n)
{
    return n >= 1 && n <= MaxmqFields ? &mqFields.Fields[n] : nullptr;
}

void ResetmqFieldsForTests()
{
    mqFields = TmqFieldTable{};
}
