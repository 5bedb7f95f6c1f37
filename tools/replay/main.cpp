// replay: see replay.h and `replay --help`.
#include "replay.h"

#include <iostream>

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
    std::string bytes;
    if (!replay::ReadInput(options.InputPath, bytes, error)) {
        std::cerr << "replay: " << error << '\n';
        return 2;
    }
    auto emu = pf::CreateEmulator(options.Emulation);
    replay::TCommandListing listing(std::cout, options.Fold);
    replay::Replay(bytes, *emu, listing);
    return 0;
}
