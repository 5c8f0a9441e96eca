// Recorded drives: the tape's text form, and a recorded run played again ending in the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/level/FuzzInputTape.h"
#include "game/level/AutoPlayer.h"
#include "game/level/InputTape.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

using namespace Crashline;

namespace {

TEST(InputTape, WritesAndReadsBackTheSameDrive) {
    InputTape tape;
    tape.level = "Time3";
    tape.car = 2;
    // 1/60 has no exact binary form, so the equality check below holds only if the text carries
    // enough digits to restore the same double.
    tape.fixedDt = 1.0 / 60.0;
    tape.presses = {{52, "start"}, {900, "repair"}};
    tape.Record({0, 0, 0, 0, false});  // at rest: nothing kept
    tape.Record({60, 1, 0, -0.3f, false});
    tape.Record({61, 1, 0, -0.3f, false});  // unchanged: nothing kept
    tape.Record({62, 1, 0, 0.1234567f, false});
    tape.Record({90, 0, 1, 0, true});
    tape.endStep = 3100;
    // Five records leave three steps: the first equals the state of rest and the one at 61 repeats
    // the one at 60.
    ASSERT_EQ(tape.steps.size(), 3u);

    std::string error;
    auto back = InputTape::Read(tape.Write(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == tape);
    // At gives the last change at or before the step asked for: 10 lies before the first change
    // and gives rest, 61 gives the record of 60.
    EXPECT_EQ(back->At(10).accel, 0.0f) << "rest before the first change";
    EXPECT_EQ(back->At(61).steer, -0.3f);
    EXPECT_EQ(back->At(62).steer, 0.1234567f) << "floats come back exactly";
    EXPECT_TRUE(back->At(2000).handbrake) << "the last change holds to the end";
    EXPECT_EQ(back->At(61).steer, -0.3f) << "reading backwards works too";
}

TEST(InputTape, RefusesDamagedTextSayingWhere) {
    const std::string head = "crashline-inputs 1\nlevel Time1\n";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The numbers of an "s" line stand in the order of Record: the step first, steering fourth,
    // the handbrake last. Comparisons with NaN are false, so the range check must be written to
    // accept good values rather than to reject bad ones.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"another format", "P6\n", "line 1: not a recorded drive"},
        {"a later version", "crashline-inputs 2\nend 0\n", "version 2"},
        {"cut short", head + "s 5 1 0 0 0\n", "no end"},
        {"not a number", head + "s 5 nan 0 0 0\nend 9\n", "line 3: an input outside its range"},
        {"out of range", head + "s 5 0 0 1.5 0\nend 9\n", "line 3: an input outside its range"},
        {"steps backwards", head + "s 9 1 0 0 0\ns 3 1 0 0 0\nend 9\n", "line 4: steps out of order"},
        {"past the end", head + "s 9 1 0 0 0\nend 2\n", "steps past the end"},
        {"unknown press", head + "press 3 fly\nend 9\n", "unknown button"},
        {"too many steps", head + "end 99999999\n", "end step"},
        {"after the end", head + "end 9\ns 10 1 0 0 0\n", "text after the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(InputTape::Read(c.text, &error));
        // Only a fragment is looked for, so the wording around it may change, but the line number
        // and the reason may not.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(InputTape, SeedCorpusRoundTrips) {
    int seeds = testsupport::ForEachSeed("fuzz/level/corpus/input_tape", [](const std::string& text) {
        EXPECT_TRUE(fuzzing::InputTapeRoundTrips(text));
    });
    // A corpus without seeds would otherwise pass with nothing read.
    EXPECT_GT(seeds, 0);
}

TEST(AutoPlayParams, ReadsNamesAndOffsetsAndRefusesTheRest) {
    auto p = AutoPlayParams::Parse("cruise=1.25,off2=-1.5,corner=0.8");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->cruise, 1.25f);
    EXPECT_FLOAT_EQ(p->corner, 0.8f);
    // Naming only off2 makes a list of three, with the places before it filled in.
    ASSERT_EQ(p->offsets.size(), 3u);
    EXPECT_FLOAT_EQ(p->offsets[2], -1.5f);
    // In turn: no value, an unknown name, no number, a cruise of zero, one that is not finite, an
    // offset index too high and an offset too large.
    for (const char* bad :
         {"cruise", "speed=2", "cruise=fast", "cruise=0", "cruise=inf", "off99=1", "off1=50"}) {
        std::string error;
        EXPECT_FALSE(AutoPlayParams::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

class Replay : public testsupport::AppFixture {
  protected:
    // Recording lets the automatic driver drive, while a replay leaves autoplay off and takes its
    // input from the tape. The result is returned by value and so outlives the next Restart.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    AutoPlayResult Drive(const std::string& level, const char* option, const std::string& tape,
                         const std::string& params = "") {
        Options() = {};
        Options().level = level;
        if (std::string(option) == "record-inputs") {
            Options().recordInputs = tape;
            Options().autoplay = true;
        } else {
            Options().replay = tape;
        }
        Options().autoplayParams = params;
        EXPECT_TRUE(LoadScene("cece"));
        EXPECT_TRUE(RunUntil([] { return AutoPlayer::LastResult().done; }, 200));
        return AutoPlayer::LastResult();
    }
};

TEST_F(Replay, ARecordedDriveReplaysToTheSameStateAndAnotherDriveDoesNot) {
    const std::string tape = (std::filesystem::path(DataDir()) / "drive.inputs").string();
    // The parameters are given to this run alone. The replay gets none, so the tape must carry
    // everything that shaped the drive.
    const AutoPlayResult recorded = Drive("Time1", "record-inputs", tape, "cruise=1.1,off1=1");
    ASSERT_EQ(recorded.outcome, "win");
    // The length check keeps two empty hashes from passing as equal below.
    ASSERT_EQ(recorded.stateHash.size(), 16u);
    ASSERT_TRUE(std::filesystem::exists(tape));

    Restart();
    const AutoPlayResult replayed = Drive("Time1", "replay", tape);
    EXPECT_EQ(replayed.outcome, recorded.outcome);
    EXPECT_EQ(replayed.score, recorded.score);
    EXPECT_EQ(replayed.stateHash, recorded.stateHash);

    Restart();
    // A second file name keeps the first tape from being overwritten. This drive uses the default
    // parameters, and its different hash shows that the hash does react to how the car was driven.
    const AutoPlayResult other = Drive("Time1", "record-inputs", tape + ".2");
    EXPECT_NE(other.stateHash, recorded.stateHash) << "the parameters changed the drive";
}

TEST_F(Replay, AnUnreadableTapeEndsTheRunWithAFailure) {
    // The run has to end with a result of its own, or the wait in Drive would run out instead.
    const AutoPlayResult r =
        Drive("Time1", "replay", (std::filesystem::path(DataDir()) / "none.inputs").string());
    EXPECT_EQ(r.outcome, "fail");
    EXPECT_EQ(r.failText, "replay unreadable");
}

}  // namespace
