// replay: see replay.h and `replay --help`.
#include "replay.h"
#include "replay_fields.h"
#include "replay_screen.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

// Runs one of two roads over the same input. The command listing needs only an emulator and
// returns before any Qt object exists; the screen road needs the application, then the settings,
// then the replay. Exit status 2 covers both bad options and failed reads.
int main(int argc, char** argv)
{
    replay::TOptions options;
    std::string error;
    if (!replay::ParseArguments(argc, argv, options, error)) {
        std::cerr << "replay: " << error << "\n(replay --help shows the usage)\n";
        return 2;
    }
    if (options.Help) {
        std::cout << replay::UsageText;
        return 0;
    }
    replay::TInput input;
    if (!input.Open(options.InputPath, error)) {
        std::cerr << "replay: " << error << '\n';
        return 2;
    }
    if (options.Commands) {
        auto emu = pf::CreateEmulator(options.Emulation);
        replay::TCommandListing listing(std::cout, options.Fold);
        if (!replay::Replay(input, *emu, listing, error)) {
            std::cerr << "replay: " << error << '\n';
            return 2;
        }
        return 0;
    }
    // The main window's routines are widgets' members: they need an application, never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt picks its platform plugin here, so the variable must be set before. The 0 passed to
    // setenv keeps a value the user has already set.
    QApplication app(argc, argv);
    if (!options.IniPath.empty() && !replay::LoadFamilySwitches(options.IniPath, error)) {
        std::cerr << "replay: " << error << '\n';
        return 2;
    }
    // Reads the configuration LoadFamilySwitches has just loaded, so it is skipped without an
    // --ini file.
    if (options.Fields && !options.IniPath.empty()) replay::LoadFinderSettings();
    replay::TScreenOptions screen;
    screen.Emulation = options.Emulation;
    screen.Rows = options.Rows;
    screen.Cols = options.Cols;
    if (!replay::PrintScreen(input, screen, std::cout, error)) {
        std::cerr << "replay: " << error << '\n';
        return 2;
    }
    // Must follow PrintScreen, which fills the screen model the recognisers search.
    if (options.Fields) replay::PrintFields(std::cout);
    return 0;
}
