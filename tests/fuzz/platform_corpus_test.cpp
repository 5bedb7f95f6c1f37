// The platform parsers' fuzz corpora replayed (the emulators' are in tests/platform/term).
#include "corpus_replay.h"
#include "fuzz_targets.h"

namespace {

const TFuzzTarget Targets[] = {
    {"telnet", FuzzTelnetInit, FuzzTelnetOne},
    {"ini", FuzzIniInit, FuzzIniOne},
    {"pattern", FuzzPatternInit, FuzzPatternOne},
    {"paths", FuzzPathsInit, FuzzPathsOne},
};

class PlatformFuzzCorpus : public testing::TestWithParam<TFuzzTarget>
{
};

TEST_P(PlatformFuzzCorpus, EveryInputKeepsTheRules)
{
    ReplayFuzzCorpus(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Parsers, PlatformFuzzCorpus, testing::ValuesIn(Targets), FuzzTargetName);

}  // namespace
