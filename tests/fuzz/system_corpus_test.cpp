// The fuzz corpora of the parsers over the program's records replayed: the receive road, the packet
// matcher, the key tokens, the variables, the configuration package, the toolbar and menu files, the menu screens and the e-mail command file. Each runs in a fresh
// application folder with the program-wide state reset, as the targets expect.
#include "corpus_replay.h"
#include "fuzz_targets.h"
#include "support/shell_fixture.h"

namespace {

const TFuzzTarget Targets[] = {
    {"road", FuzzRoadInit, FuzzRoadOne},
    {"packets", FuzzPacketsInit, FuzzPacketsOne},
    {"key_tokens", FuzzKeyTokensInit, FuzzKeyTokensOne},
    {"variables", FuzzVariablesInit, FuzzVariablesOne},
    {"package", FuzzPackageInit, FuzzPackageOne},
    {"menu_files", FuzzMenuFilesInit, FuzzMenuFilesOne},
    {"menu_screen", FuzzMenuScreenInit, FuzzMenuScreenOne},
    {"email_command", FuzzEmailCommandInit, FuzzEmailCommandOne},
};

class SystemFuzzCorpus : public ShellFixture, public testing::WithParamInterface<TFuzzTarget>
{
};

TEST_P(SystemFuzzCorpus, EveryInputKeepsTheRules)
{
    ReplayFuzzCorpus(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Parsers, SystemFuzzCorpus, testing::ValuesIn(Targets), FuzzTargetName);

}  // namespace
