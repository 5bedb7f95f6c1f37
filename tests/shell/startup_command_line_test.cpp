#include "shell/startup.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupCommandLine, TitleAnywhereAndTheFirstOtherArgumentNamesTheFile)
{
    struct Case
    {
        std::vector<std::string> args;
        bool hasTitle;
        std::string title;
        bool hasName;
        std::string name;
    };
    const Case cases[] = {
        {{}, false, "", false, ""},
        {{"title=Two Words", "Stock.ini"}, true, "Two Words", true, "Stock.ini"},
        {{"Stock.ini", "title=  Two Words  "}, true, "Two Words", true, "Stock.ini"},
        // Letters before the tag, and the tag in capitals: the title is the text after it, in its own case.
        {{"xxTITLE=Main Office"}, true, "Main Office", false, ""},
        {{"Title=MiXed"}, true, "MiXed", false, ""},
        {{"First.ini", "Second.ini"}, false, "", true, "First.ini"},
        {{"title=One", "title=Two"}, true, "Two", false, ""},
        {{"title="}, true, "", false, ""},
        // The name is taken as it is written.
        {{"sub/Cfg.INI", "title=x"}, true, "x", true, "sub/Cfg.INI"},
    };
    for (const Case& c : cases) {
        const TCommandLine r = ParseCommandLine(c.args);
        const std::string label = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(r.HasWindowTitle, c.hasTitle) << label;
        EXPECT_EQ(r.WindowTitle, c.title) << label;
        EXPECT_EQ(r.HasConfigName, c.hasName) << label;
        EXPECT_EQ(r.ConfigName, c.name) << label;
    }
}

}  // namespace
