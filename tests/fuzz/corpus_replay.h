// Replays the saved corpus of a parser fuzz target (fuzz/corpus/<name>/, seeds and every crash input
// kept) through the target's own routine, so that builds without libFuzzer run each input with the same
// checks. A check that fails throws in these builds (fuzz_support.h): it becomes a test failure naming
// the input.
#pragma once

#include "fuzz_support.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct TFuzzTarget
{
    const char* Name;  // folder under fuzz/corpus, named like its fuzz target
    void (*Init)();
    void (*One)(const std::uint8_t* data, std::size_t size);
};

inline std::string FuzzTargetName(const testing::TestParamInfo<TFuzzTarget>& info)
{
    return info.param.Name;
}

inline void ReplayFuzzCorpus(const TFuzzTarget& target)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(SELVANE_FUZZ_CORPUS_DIR) / target.Name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<fs::path> inputs;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << "no saved inputs in " << folder;
    target.Init();
    for (const fs::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        try {
            target.One(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const selvane::fuzz::EFuzzCheck& e) {
            ADD_FAILURE() << path.filename() << ": " << e.what();
        }
    }
}
