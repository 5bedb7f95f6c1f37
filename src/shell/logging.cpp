/*
 * Holds the shared log state; both log functions discard their text and call NotYetBuilt.
 */
#include "shell/logging.h"

#include "shell/not_yet_built.h"

TLogState LogState;

void toLog(const std::string&)
{
    NotYetBuilt("TGUIform.toLog");
}

void WriteLogLine(const std::string&)
{
    NotYetBuilt("WriteLogLine");
}
