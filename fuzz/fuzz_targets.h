// The parser fuzz targets: each a pair of routines, called by libFuzzer through SELVANE_FUZZ_ENTRY
// (fuzz_support.h) and by the corpus replay under GoogleTest. Init runs once per process, One once per
// input from the program's reset state, and leaves that state reset behind it.
#pragma once

#include <cstddef>
#include <cstdint>

// Platform targets (platform_tests replays them).
void FuzzTelnetInit();
void FuzzTelnetOne(const std::uint8_t* data, std::size_t size);
void FuzzIniInit();
void FuzzIniOne(const std::uint8_t* data, std::size_t size);
void FuzzPatternInit();
void FuzzPatternOne(const std::uint8_t* data, std::size_t size);
void FuzzPathsInit();
void FuzzPathsOne(const std::uint8_t* data, std::size_t size);

// System targets (system_tests replays them).
void FuzzRoadInit();
void FuzzRoadOne(const std::uint8_t* data, std::size_t size);
void FuzzPacketsInit();
void FuzzPacketsOne(const std::uint8_t* data, std::size_t size);
void FuzzKeyTokensInit();
void FuzzKeyTokensOne(const std::uint8_t* data, std::size_t size);
void FuzzVariablesInit();
void FuzzVariablesOne(const std::uint8_t* data, std::size_t size);
void FuzzPackageInit();
void FuzzPackageOne(const std::uint8_t* data, std::size_t size);
void FuzzMenuFilesInit();
void FuzzMenuFilesOne(const std::uint8_t* data, std::size_t size);
void FuzzMenuScreenInit();
void FuzzMenuScreenOne(const std::uint8_t* data, std::size_t size);
void FuzzEmailCommandInit();
void FuzzEmailCommandOne(const std::uint8_t* data, std::size_t size);
