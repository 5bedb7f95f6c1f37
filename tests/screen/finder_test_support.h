#pragma once
// Shared set-up of the recogniser tests: a blank 25 x 80 screen, the default settings, and the input-field
// table as (row, column, length) triples.
#include "services/records/input_fields.h"
#include "session/trigger_settings.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <tuple>
#include <vector>

using TFieldTriple = std::tuple<int, int, int>;

inline std::vector<TFieldTriple> FieldTable()
{
    std::vector<TFieldTriple> out;
    for (int i = 1; i <= InputFields.BevelCount; ++i)
        out.emplace_back(InputFields.Bevels[i].Row, InputFields.Bevels[i].Col, InputFields.Bevels[i].Len);
    return out;
}

class FinderTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetTriggerSettingsForTests();
        SetScreenText({});
    }
};
