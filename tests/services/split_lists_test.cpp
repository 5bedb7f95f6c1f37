/*
 * Table tests for two list splitters: SplitToIntArray fills an array the caller has sized, and
 * SplitToStrArray returns a new vector of trimmed, non-blank items.
 */
#include "services/split_lists.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(SplitListsTest, SplitToIntArrayTable)
{
    struct Case
    {
        std::string text;
        std::array<int, 4> expected;  // the array starts as 9, 9, 9, 9
    };
    // The 9s show which elements were written. A blank or unreadable piece writes 0, so "1;2;"
    // sets a third element, while an empty text writes nothing. Pieces beyond the array are
    // dropped, a number too large for int gives 0, and $10 is read as hexadecimal 16.
    const std::vector<Case> cases = {
        {"1;2;3;4", {1, 2, 3, 4}},
        {"10;-2", {10, -2, 9, 9}},
        {" 5 ; 6 ;7", {5, 6, 7, 9}},
        {"1;x;3", {1, 0, 3, 9}},
        {"1;;3", {1, 0, 3, 9}},
        {"1;2;", {1, 2, 0, 9}},
        {"1;2;3;4;5;6", {1, 2, 3, 4}},
        {"99999999999;$10", {0, 16, 9, 9}},
        {"", {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        std::array<int, 4> values = {9, 9, 9, 9};
        SplitToIntArray(c.text, values);
        EXPECT_EQ(values, c.expected) << c.text;
    }
    std::vector<int> none;
    SplitToIntArray("1;2", none);  // an empty array takes nothing
    EXPECT_TRUE(none.empty());
}

TEST(SplitListsTest, SplitToStrArrayTable)
{
    struct Case
    {
        std::string text;
        std::string delimiter;
        std::vector<std::string> expected;
    };
    // The delimiter is trimmed before its first character is taken: " , " splits at the comma and
    // " x" at x. A delimiter that is empty or blank returns the text as one untrimmed element.
    const std::vector<Case> cases = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a, ,c", ",", {"a", "c"}},  // one blank item: one element fewer
        {" a , b ", " , ", {"a", "b"}},
        {"a^b;c", "^;", {"a", "b;c"}},  // only the first character splits
        {",,a,,", ",", {"a"}},
        {"", ",", {}},
        {"a,b", "", {"a,b"}},
        {" a,b ", "   ", {" a,b "}},
        {"one two", " x", {"one two"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitToStrArray(c.text, c.delimiter), c.expected) << c.text << " | " << c.delimiter;
}

}  // namespace
