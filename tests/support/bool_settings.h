// A table of Boolean settings a routine reads: each key, its default and where its value lands. Checked the
// same way everywhere: absent gives the default, and of the texts tried only "True" exactly turns it on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct BoolCase
{
    const char* Section;
    const char* Key;
    bool Default;
    std::function<bool()> Value;
};

// For each case and each text (nullptr: the key absent), `read` is given the ini text and runs the routine
// on a fresh state; the case's value is then checked.
inline void ExpectBoolSettings(const std::vector<BoolCase>& cases, const std::vector<const char*>& texts,
                               const std::function<void(const std::string& ini)>& read)
{
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(std::string(c.Section) + " " + c.Key);
        for (const char* text : texts) {
            read(text ? "[" + std::string(c.Section) + "]\n" + c.Key + "=" + text + "\n" : std::string());
            EXPECT_EQ(c.Value(), text ? std::string(text) == "True" : c.Default)
                << (text ? text : "(absent)");
        }
    }
}
