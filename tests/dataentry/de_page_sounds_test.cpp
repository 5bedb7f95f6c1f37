// The data-entry pages' background sounds over a recording player: who owns the sound, how often it
// plays, and what stops it.
#include "dataentry/build/de_page_sounds.h"

#include "platform/app/sound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The log is held by reference and belongs to the fixture, so the tests can still read it after
// they have given the player away.
class TRecordingPlayer : public pf::TSoundPlayer
{
public:
    explicit TRecordingPlayer(std::vector<std::string>& calls) : calls_(calls) {}
    bool Play(const std::string& path) override
    {
        calls_.push_back("play " + path);
        return Starts;
    }
    void Close() override { calls_.push_back("close"); }
    // Play logs the call before it returns this value, so a sound that fails to start still leaves
    // a "play" entry.
    bool Starts = true;

private:
    std::vector<std::string>& calls_;
};

class DEPageSoundsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDEPageSoundsForTests();
        auto p = std::make_unique<TRecordingPlayer>(calls);
        // The raw pointer must be taken before the move, which leaves p null. Tests use it to fire
        // OnFinished and to change Starts.
        player = p.get();
        SetDEPageSoundPlayerForTests(std::move(p));
    }
    void TearDown() override { ResetDEPageSoundsForTests(); }
    // The player reports the end of a sound as the real one does, through its OnFinished.
    void Finish(bool ok)
    {
        ASSERT_TRUE(player->OnFinished);
        player->OnFinished(ok);
    }
    // The swap empties the log, so each expectation sees only the calls made since the previous
    // Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    using Calls = std::vector<std::string>;

    std::vector<std::string> calls;
    TRecordingPlayer* player = nullptr;
    // Only the addresses matter: ownership is compared by pointer, so two equal zeros still count
    // as different views.
    const int viewA = 0, viewB = 0;
};

TEST_F(DEPageSoundsTest, ASoundPlaysAsOftenAsItsPageAsks)
{
    struct TCase
    {
        int Loop;
        int Plays;
    };
    // A count of 0 plays once, like 1. With 3, the request plays the sound, two finishes replay it
    // and the third closes it and clears the owner.
    for (const TCase& c : {TCase{2, 2}, TCase{1, 1}, TCase{0, 1}, TCase{3, 3}}) {
        DEPageSoundRequest(&viewA, "/run/ding.wav", c.Loop, false);
        EXPECT_EQ(DEPageSounds().Owner, &viewA);
        for (int i = 1; i < c.Plays; ++i)
            Finish(true);
        Finish(true);
        Calls expected(static_cast<std::size_t>(c.Plays), "play /run/ding.wav");
        expected.push_back("close");
        EXPECT_EQ(Take(), expected) << c.Loop;
        EXPECT_EQ(DEPageSounds().Owner, nullptr) << c.Loop;
    }
    // For ever: 9999 plays.
    DEPageSoundRequest(&viewA, "/run/ding.wav", -1, false);
    // LoopCount holds the repeats left after the play that the request itself started, hence 9999
    // - 1.
    EXPECT_EQ(DEPageSounds().LoopCount, 9998);
}

TEST_F(DEPageSoundsTest, OnlyTheOwnerStopsItAndASecondRequestIsIgnored)
{
    DEPageSoundRequest(&viewA, "/run/a.wav", 5, false);
    DEPageSoundRequest(&viewB, "/run/b.wav", 1, false);  // ignored while a plays
    DEPageSoundRequest(&viewB, "", 0, true);             // not the owner
    EXPECT_EQ(Take(), (Calls{"play /run/a.wav"}));
    EXPECT_EQ(DEPageSounds().Owner, &viewA);
    DEPageSoundRequest(&viewA, "", 0, true);
    EXPECT_EQ(Take(), (Calls{"close"}));
    EXPECT_EQ(DEPageSounds().Owner, nullptr);
    // Four of the five plays were still due when the owner stopped the sound, so a replay here
    // would show that the count had outlived the stop.
    Finish(true);  // a late notice of the stopped sound plays nothing
    EXPECT_EQ(Take(), Calls{});
    DEPageSoundRequest(&viewB, "/run/b.wav", 1, false);
    EXPECT_EQ(Take(), (Calls{"play /run/b.wav"}));
}

TEST_F(DEPageSoundsTest, APlayerFailureEndsTheSoundSoLaterPagesCanPlay)
{
    DEPageSoundRequest(&viewA, "/run/a.wav", 3, false);
    Finish(false);
    EXPECT_EQ(Take(), (Calls{"play /run/a.wav", "close"}));
    EXPECT_EQ(DEPageSounds().Owner, nullptr);
    // Now Play itself returns false. No finish notice follows, so the request has to close the
    // player and give up ownership on its own.
    player->Starts = false;
    DEPageSoundRequest(&viewB, "/run/b.wav", 2, false);
    EXPECT_EQ(Take(), (Calls{"play /run/b.wav", "close"}));
    EXPECT_EQ(DEPageSounds().Owner, nullptr);
    DEPageSoundRequest(&viewA, "", 2, false);  // no file: nothing
    EXPECT_EQ(Take(), Calls{});
}

}  // namespace
