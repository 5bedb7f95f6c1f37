// demohost: a telnet server on 127.0.0.1 that runs a character-mode order-entry application on a
// pseudo-terminal for each connection. Test and demo infrastructure; `demohost --help` shows the usage.
#include "demo_app.h"
#include "telnet_server.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One executable plays two roles. Without --app, main turns the command line into a
// TServerOptions, adds the path of its own executable and hands both to RunServer. With --app it
// skips the server and runs the terminal application in the current process. Arguments are handled
// strictly left to right, and the first bad one ends the program through Fail before a server
// starts.
const char UsageText[] =
    "usage: demohost [--port N] [--log FILE] [--once] [--timeout SECONDS] [--rows N] [--tick MS]\n"
    "                [--release-prompt] [--date-field] [--answer-field] [--protocol]\n"
    "  --port N           port on 127.0.0.1 (0, the default: a free one; \"listening on PORT\" is the\n"
    "                     first line of stdout in every case)\n"
    "  --log FILE         append every byte received from the client (after telnet option handling)\n"
    "                     to FILE, and the negotiation, one step a line, to FILE.telnet\n"
    "  --once             serve one connection, then exit\n"
    "  --timeout SECONDS  exit after this long, connected or not (default 600)\n"
    "  --rows N           rows of the application's terminal, as many as the client shows (default: the\n"
    "                     lines of the client's terminal type)\n"
    "  --tick MS          on the customer screen, write a status line of its own after every MS\n"
    "                     milliseconds without input, as hosts write while the user types (default: never)\n"
    "  --release-prompt   at log-off, ask \"RELEASE THIS TERMINAL? (Y/N) \" on row 16 at column 29 as the\n"
    "                     Mirlow family's hosts do (the cursor moved with ESC [16;29H whatever the terminal\n"
    "                     type), and read Y or N with Enter: Y logs off, anything else returns to the menu\n"
    "  --date-field       the customer screen also asks for the date of the last order, MM/DD/YYYY, in a\n"
    "                     field that shows its slashes while empty\n"
    "  --protocol         after the log-in, announce the host message protocol (the \"mqinit\" marker) and\n"
    "                     serve the customer screen as protocol messages; F3 ends the session\n"
    "  --answer-field     yes/no questions are asked in normal video and end in a one-letter answer field\n"
    "                     holding the default (N), which Enter takes, as some hosts ask them\n";

// Accepts text only if the whole of it is a decimal number from low to high, both included. out is
// written on success alone, so a refused value leaves the caller's default in place.
bool ParseNumber(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // An empty string leaves end at text, and "80x" leaves it at the x, so both are refused. A
    // number too big for long comes back clamped to the limit of long, which the range check then
    // rejects for the bounds used here.
    if (end == text || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

// Returns the exit code 2 so that main can report and leave in one return statement. The message
// goes to stderr, keeping it out of the stdout that carries the "listening on PORT" line.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "demohost: %s\n(demohost --help shows the usage)\n", message.c_str());
    return 2;
}

std::string OwnPath(const char* argv0)
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminating zero, so the string is built from the returned length. On
    // failure or an empty result argv0 has to do.
    if (n > 0) return std::string(buf, static_cast<std::size_t>(n));
    return argv0;
}

}  // namespace

int main(int argc, char** argv)
{
    demohost::TServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Takes over at once: options parsed before it are dropped, and the arguments after it are
        // read by the rules of this branch.
        if (arg == "--app") {
            int tickMs = 0;
            // The tick counts only directly after --app; anything else there leaves tickMs at 0.
            if (i + 2 < argc && std::string(argv[i + 1]) == "--tick" && !ParseNumber(argv[i + 2], 0, 3600000, tickMs))
                return Fail("bad tick: " + std::string(argv[i + 2]));
            // The application's switches follow the tick, in any order.
            bool releasePrompt = false, dateField = false, answerField = false, protocol = false;
            // Starts behind the "--tick MS" pair: in "demohost --app --tick 500 --protocol" i is 1
            // and k starts at 4. The two places after --app are not searched for switches, so the
            // pair must be there, even as 0, when switches follow. Unknown words are ignored.
            for (int k = i + 3; k < argc; ++k) {
                releasePrompt = releasePrompt || std::string(argv[k]) == "--release-prompt";
                dateField = dateField || std::string(argv[k]) == "--date-field";
                answerField = answerField || std::string(argv[k]) == "--answer-field";
                protocol = protocol || std::string(argv[k]) == "--protocol";
            }
            return demohost::RunDemoApp(tickMs, releasePrompt, dateField, answerField, protocol);
        } else if (arg == "--help") {
            std::fputs(UsageText, stdout);
            return 0;
        } else if (arg == "--once") {
            options.Once = true;
        } else if (arg == "--release-prompt") {
            options.ReleasePrompt = true;
        } else if (arg == "--date-field") {
            options.DateField = true;
        } else if (arg == "--protocol") {
            options.Protocol = true;
        } else if (arg == "--answer-field") {
            options.AnswerField = true;
        } else if (arg == "--port" || arg == "--timeout" || arg == "--log" || arg == "--rows" ||
                   arg == "--tick") {
            if (!hasValue) return Fail(arg + " needs a value");
            // Advancing i consumes the value, so the loop doesn't read it as an option. It is
            // taken whatever it looks like: "--log --once" logs to a file named --once.
            const char* value = argv[++i];
            // In the numeric branches ParseNumber stores the value as part of the condition.
            // Success makes the condition false, and the remaining tests fail on the option's
            // name, so only a refused number reaches a Fail.
            if (arg == "--log") {
                options.LogFile = value;
            } else if (arg == "--port" && !ParseNumber(value, 0, 65535, options.Port)) {
                return Fail("bad port: " + std::string(value));
            } else if (arg == "--timeout" && !ParseNumber(value, 1, INT_MAX / 2, options.TimeoutSeconds)) {
                return Fail("bad timeout: " + std::string(value));
            } else if (arg == "--rows" && !ParseNumber(value, 2, 200, options.Rows)) {
                return Fail("bad rows: " + std::string(value));
            } else if (arg == "--tick" && !ParseNumber(value, 0, 3600000, options.TickMs)) {
                return Fail("bad tick: " + std::string(value));
            }
        } else {
            return Fail("unknown option " + arg);
        }
    }
    options.AppPath = OwnPath(argv[0]);
    return demohost::RunServer(options);
}
