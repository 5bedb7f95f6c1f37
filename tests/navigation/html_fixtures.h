#pragma once
// The HTML fixtures of tests/fixtures/html: templates, include pages and the pages they must give.
#include "support/shell_fixture.h"
#include "selvane_test_paths.h"

#include <string>

// The fixture's bytes; the test fails when it cannot be read.
inline std::string HtmlFixture(const std::string& relativePath)
{
    const std::string path = std::string(SELVANE_HTML_FIXTURES_DIR) + "/" + relativePath;
    const std::string bytes = ReadWholeFile(path);
    EXPECT_FALSE(bytes.empty()) << "missing fixture " << path;
    return bytes;
}

// The page byte for byte as the golden file has it (GoogleTest shows the lines that differ).
inline void ExpectGolden(const std::string& page, const std::string& goldenPath)
{
    EXPECT_EQ(page, HtmlFixture(goldenPath)) << "golden file " << goldenPath;
}
