// The fuzz targets' seed corpus (and every crash input added to it) replayed as a regression test, so
// that builds without libFuzzer still run each stream through its emulator with the same checks.
#include "emulator_commands.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TCorpus
{
    const char* Name;  // folder under fuzz/corpus, named like its fuzz target
    pf::TEmuType Type;
};

const TCorpus Corpora[] = {
    {"ansi", pf::etANSI},
    {"vt100", pf::etVT100},
    {"scoansi", pf::etSCO},
    {"ibm3151", pf::et3151},
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzCorpus : public testing::TestWithParam<TCorpus>
{
};

TEST_P(FuzzCorpus, EveryStreamGivesValidCommands)
{
    const fs::path folder = fs::path(SELVANE_FUZZ_CORPUS_DIR) / GetParam().Name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string bytes = ReadAll(entry.path());
        // As the fuzz target runs it: once as configured, once more after a reset in the GUI mode.
        auto emu = pf::CreateEmulator(GetParam().Type);
        ASSERT_EQ(emu->Type(), GetParam().Type);
        emu->OnMediaCopy = [](int) {};
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        EXPECT_EQ(pf::emucheck::CheckStream(*emu, data, bytes.size()), "") << entry.path();
        emu->Reset();
        emu->Switches.ZebrinGUIMode = true;
        EXPECT_EQ(pf::emucheck::CheckStream(*emu, data, bytes.size()), "") << entry.path();
    }
    EXPECT_GT(files, 0) << "no seed streams in " << folder;
}

INSTANTIATE_TEST_SUITE_P(AllEmulations, FuzzCorpus, testing::ValuesIn(Corpora),
                         [](const testing::TestParamInfo<TCorpus>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
