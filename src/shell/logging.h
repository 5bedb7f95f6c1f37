#pragma once
// The program's logging entry points. Callers build their text only when LoggingEnabled is on.
#include <string>

struct TLogState
{
    bool LoggingEnabled = false;  // [Keys] LoggingEnabled, set when the intro form is created
};
extern TLogState LogState;

// The one log call used everywhere; decides where a line goes.
void toLog(const std::string& text);
// Appends one stamped line to the text log.
void WriteLogLine(const std::string& text);
