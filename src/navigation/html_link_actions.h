#pragma once
// Carries out what the link grammar (html_link_grammar.h) decided, through the program's own services:
// keys through TGUIform::OutputString, packets through TGUIform::CheckPackets, programs through the
// process starter (an argument list, never a shell), documents and URLs through the desktop.
//
// The actions of one event run in order. A send paced by MenuCharDelay goes out one character per timer
// tick, never by waiting on the main thread: the first character at once, each later one a delay after
// the one before, and the actions after it (later events' actions too) once the pause after the last
// character has passed.
#include "navigation/html_link_grammar.h"

#include <functional>
#include <string>
#include <vector>

// What only the window an event came from can do.
struct THtmlWindowCalls
{
    std::function<void(int frameIndex, const std::string& name)> ClearControl;
    std::function<void()> ShowBusyCursor;
    std::function<void()> CloseWindow;
};

void RunHtmlActions(std::vector<THtmlAction> actions, THtmlWindowCalls calls = {});
// Actions are waiting for a paced send to finish.
bool HtmlActionsWaiting();
void ResetHtmlActionsForTests();

// Runs a program with its parameters or opens a document with the desktop (the shell call without a
// verb); a failure is shown with the file's name. The parameters become the program's argument list.
void executeTheFile(const std::string& file, const std::string& parameters);
// The message for a failed shell call (code 32 or less); a code without a text of its own gives
// otherPrefix + "Error Code = " + the number.
std::string ExecuteFileErrorText(int code, const std::string& file, const std::string& otherPrefix = "");
