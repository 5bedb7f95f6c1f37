#pragma once
// The key-token language: "<CR>", "<TAB>", "<F1>", "<CTRL>A", ... turned into the bytes the host expects.
#include <string>

std::string ExpandKeyTokens(const std::string& text);
