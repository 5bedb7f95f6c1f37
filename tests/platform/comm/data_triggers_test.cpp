/*
 * Checks the set that watches a byte stream for trigger texts and reports where each one ends. Add
 * hands out a handle, Feed takes the stream block by block and returns the matches, and Remove
 * frees the handle. Progress inside a text is kept in the set between Feed calls, so blocks must
 * be fed in stream order and a match may end in a later block than it began.
 */
#include "platform/comm/data_triggers.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Matches = std::vector<std::pair<size_t, uint16_t>>;

// Turns matches into pairs, which compare with == and can be written as short literals in the
// table.
Matches Flatten(const std::vector<pf::TDataTriggerSet::TMatch>& m)
{
    Matches out;
    for (const auto& x : m)
        out.push_back({x.End, x.Handle});
    return out;
}

TEST(DataTriggers, HandlesAreNonZeroUniqueAndEmptyTextIsRefused)
{
    pf::TDataTriggerSet set;
    EXPECT_EQ(set.Add(""), 0);
    std::set<uint16_t> seen;
    // Inserting into the set fails for a repeated handle. Of the 100 triggers one is removed
    // below, and the refused removals change nothing, which leaves 99.
    for (int i = 0; i < 100; ++i) {
        const uint16_t h = set.Add("x" + std::to_string(i));
        EXPECT_NE(h, 0);
        EXPECT_TRUE(seen.insert(h).second);
    }
    EXPECT_FALSE(set.Remove(0));
    EXPECT_TRUE(set.Remove(*seen.begin()));
    EXPECT_FALSE(set.Remove(*seen.begin()));
    EXPECT_EQ(set.Count(), 99u);
}

TEST(DataTriggers, HandlesWrapAndSkipThoseInUse)
{
    pf::TDataTriggerSet set;
    const uint16_t first = set.Add("keep");
    // A handle has 16 bits, so 70000 additions go past 65535 and force the numbering to wrap.
    // Because each trigger is removed at once, only "keep" holds a handle that must be skipped,
    // along with 0.
    for (int i = 0; i < 70000; ++i) {
        const uint16_t h = set.Add("t");
        ASSERT_NE(h, 0);
        ASSERT_NE(h, first);
        set.Remove(h);
    }
    EXPECT_TRUE(set.Has(first));
}

struct TFeedCase
{
    const char* Name;
    std::vector<std::string> Triggers;  // handles 1, 2, ... in this order
    // May be shorter than Triggers; those without an entry are case-sensitive.
    std::vector<bool> IgnoreCase;
    std::vector<std::string> Blocks;
    std::vector<Matches> Expected;  // per block: (end offset in that block, handle)
};

TEST(DataTriggers, FeedTable)
{
    // Offsets count the bytes up to the end of the match within its own block: in "xxLogin: " that
    // is 2 + 6 = 8. For the split sequence, the third block completes it after ";1i", hence 3.
    const std::vector<TFeedCase> cases = {
        {"whole match", {"Login:"}, {}, {"xxLogin: "}, {{{8, 1}}}},
        {"every occurrence", {"ab"}, {}, {"ab-ab-ab"}, {{{2, 1}, {5, 1}, {8, 1}}}},
        {"overlapping occurrences", {"aa"}, {}, {"aaa"}, {{{2, 1}, {3, 1}}}},
        {"split over three blocks", {"\x1b[86;1i"}, {}, {"data\x1b[", "86", ";1i more"}, {{}, {}, {{3, 1}}}},
        {"split match is not repeated", {"XY"}, {}, {"X", "Y", "Y"}, {{}, {{1, 1}}, {}}},
        {"case-sensitive", {"Enter"}, {}, {"ENTER enter Enter"}, {{{17, 1}}}},
        {"ignoring case", {"Enter"}, {true}, {"ENTER en", "ter"}, {{{5, 1}}, {{3, 1}}}},
        {"same end: registration order", {"(@", "@"}, {}, {"(@"}, {{{2, 1}, {2, 2}}}},
        {"prefix of another", {"\x1b[85;", "\x1b[85;100"}, {}, {"\x1b[85;1", "00"}, {{{5, 1}}, {{2, 2}}}},
        {"no match", {"zz"}, {}, {"z", "a", "z"}, {{}, {}, {}}},
    };
    for (const TFeedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new set for each case makes the handles start at 1 and leaves no half-finished match
        // from the case before.
        pf::TDataTriggerSet set;
        for (size_t i = 0; i < c.Triggers.size(); ++i)
            ASSERT_EQ(set.Add(c.Triggers[i], i < c.IgnoreCase.size() && c.IgnoreCase[i]), i + 1);
        for (size_t b = 0; b < c.Blocks.size(); ++b)
            EXPECT_EQ(Flatten(set.Feed(c.Blocks[b])), c.Expected[b]) << "block " << b;
    }
}

TEST(DataTriggers, LongTriggerSplitByteByByteAndRemovedTriggerStopsMatching)
{
    pf::TDataTriggerSet set;
    // With the final "!" the trigger is 256 bytes long, one more than a single byte can count. Fed
    // one byte at a time, it must fire once, on the last byte.
    const std::string text(255, 'q');
    const uint16_t h = set.Add(text + "!");
    std::vector<uint16_t> fired;
    const std::string stream = text + "!";
    for (char c : stream)
        for (const auto& m : set.Feed(std::string(1, c)))
            fired.push_back(m.Handle);
    EXPECT_EQ(fired, std::vector<uint16_t>{h});
    set.Remove(h);
    EXPECT_TRUE(set.Feed(stream).empty());
}

}  // namespace
