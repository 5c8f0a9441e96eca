// The best-run ghost: the path text both ways, a damaged text keeping only what reads, and
// the ghost in the shipped game scene: stored on leaving a first play, shown on the next,
// translucent beside an opaque player car, out of every collision, and absent off the
// time trials.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationMarker.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/DetachablePart.h"
#include "engine/vehicle/VehicleDamage.h"
#include "fuzz/level/FuzzHistoryPath.h"
#include "game/common/BuildSettings.h"
#include "game/common/GameTool.h"
#include "game/level/CarHistroy.h"
#include "game/level/CheckPointManager.h"
#include "game/level/GameCanvas.h"
#include "game/level/HistoryBestManager.h"
#include "game/level/JumpObjectives.h"
#include "game/level/LevelHooks.h"
#include "game/level/LevelManager.h"
#include "game/vehicle/CarController.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

using namespace Crashline;
using Unit = HistoryBestManager::HistoryInfoUnit;
using List = HistoryBestManager::HistoryList;

namespace {

// The default rotation is the identity, so cases about time and place can leave it out; it is
// written as "0,0,0,1".
Unit Sample(float t, engine::Vector3 p, engine::Quaternion q = engine::Quaternion::Identity()) {
    return Unit{t, p, q};
}

// The second comparison is made on the text and not on the samples, because writing drops digits:
// a time of 2.0004 is stored as "2.000". A list read back need not equal the list written, but
// writing it again must give the same text.
TEST(HistoryPathText, WritesTheStoredFormat) {
    struct Case {
        const char* what;
        List list;
        const char* text;
    } cases[] = {
        {"the sample of the format",
         {Sample(12.345f, {10.5f, 0.25f, -3}, {0, 0.70710678f, 0, 0.70710678f})},
         "12.345;10.5,0.25,-3;0,0.7071068,0,0.7071068"},
        {"exponents for tiny and huge magnitudes",
         {Sample(0, {1e-05f, 12345678.0f, -2.5e-06f}, {0.0001f, 1234567.0f, 1e+07f, 1})},
         "0.000;1E-05,1.234568E+07,-2.5E-06;0.0001,1234567,1E+07,1"},
        {"two samples, three decimals, no minus zero",
         {Sample(1, {-0.0f, 2, 3}), Sample(2.0004f, {0.1f, 100, 1.5f})},
         "1.000;0,2,3;0,0,0,1/2.000;0.1,100,1.5;0,0,0,1"},
        {"an empty run", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = HistoryBestManager::ListToString(c.list);
        EXPECT_EQ(text, c.text);
        // An empty run reads back as no list at all rather than as an empty one, so the steps
        // below, which dereference the result, are skipped for it.
        if (c.list.empty()) {
            EXPECT_FALSE(HistoryBestManager::StringToList(text).has_value());
            continue;
        }
        auto back = HistoryBestManager::StringToList(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(HistoryBestManager::ListToString(*back), text) << "reads back to the same text";
    }
    // Checks the parsed values themselves, with w as the last of the four rotation numbers. The
    // size is asserted first because the next line indexes the list.
    auto one = HistoryBestManager::StringToList("1.000;0,0,0;0,0,0,1");
    ASSERT_TRUE(one && one->size() == 1u);
    EXPECT_EQ((*one)[0], Sample(1, {0, 0, 0}));
}

// Samples are split at "/", their parts at ";" and the numbers at ",". In the first case "abc" has
// one part, "2;3;4;5" has four and "x" is no time, so those pieces drop out, while spaces and a
// plus sign around the numbers of the 4.25 sample do no harm.
TEST(HistoryPathText, ADamagedTextKeepsOnlyItsReadableSamples) {
    struct Case {
        const char* what;
        const char* text;
        List expected;
    } cases[] = {
        {"garbage around two good samples",
         "abc/1.5;1,2,3;0,0,0,1//2;3;4;5/x;1,1,1;0,0,0,1/4.25; 5 ,+6,7 ;0,1,0,0/",
         {Sample(1.5f, {1, 2, 3}), Sample(4.25f, {5, 6, 7}, {0, 1, 0, 0})}},
        {"numbers that are not finite or too large",
         "1;NaN,0,0;0,0,0,1/2;0,inf,0;0,0,0,1/3;0,0,1e40;0,0,0,1/4;1,1,1;0,0,0,1",
         {Sample(4, {1, 1, 1})}},
        {"a zero or a missing rotation is the identity, missing numbers are zero, extras are ignored",
         "1;;0,0,0,0/2;7;/3;1,2,3,9;0,0,2,0,5",
         {Sample(1, {}), Sample(2, {7, 0, 0}), Sample(3, {1, 2, 3}, {0, 0, 2, 0})}},
        {"a piece with a part too many or too few", "1;0,0,0;0,0,0,1;9/1;0,0,0", {}},
    };
    // A number that is no finite float drops its whole sample (1e40 is beyond the float range),
    // whereas an absent number counts as zero: "2;7;" gives the position 7,0,0. A rotation other
    // than zero is taken as written, so 0,0,2,0 is expected back with its length of 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto got = HistoryBestManager::StringToList(c.text);
        // With no readable sample there is no list, the same answer as for an empty run.
        if (c.expected.empty()) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.expected);
    }
}

TEST(HistoryPathText, FuzzSeedsRoundTrip) {
    int seeds = testsupport::ForEachSeed("fuzz/level/corpus", [](const std::string& text) {
        EXPECT_TRUE(fuzzing::HistoryPathRoundTrips(text));
    });
    // Guards the test itself: with no seed files the callback would never run and the test would
    // pass having checked nothing.
    EXPECT_GT(seeds, 0) << "no corpus in fuzz/level/corpus";
}

// An entry is time, piece letter and index, with "w" for a wheel and "p" for a part. Times are
// written with three decimals, as in the path text.
TEST(HistoryDamageText, PartsAndWheelsInTimeOrderSkippingWhatDoesNotRead) {
    using D = HistoryBestManager::DamageInfoUnit;
    const HistoryBestManager::DamageList list{{0.5f, D::Piece::Wheel, 0}, {1.25f, D::Piece::Part, 3}};
    EXPECT_EQ(HistoryBestManager::DamageToString(list), "0.500;w;0/1.250;p;3");
    // The two good entries stand in reverse, so equality with the list shows that reading sorts by
    // time. The others fall out for an unreadable time (x), an unknown letter (q), or an index
    // that is negative, fractional or too large.
    EXPECT_EQ(
        HistoryBestManager::StringToDamage("1.250;p;3/0.500;w;0/x;p;1/2;q;1/3;p;-1/4;p;2.5/5;p;99999/;;/"),
        list);
    // Unlike the path reader, this one returns a plain list, so a run without damage is an empty
    // list and not an absent one.
    EXPECT_TRUE(HistoryBestManager::StringToDamage("").empty());
}

TEST(GhostMaterials, RenderingModesSetBlendDepthKeywordsAndQueue) {
    using RM = GameTool::RenderingMode;
    // Fade and Transparent share the destination factor, the depth setting and the queue; the
    // source factor and the keyword tell them apart.
    struct Case {
        RM mode;
        int src, dst, zWrite;
        bool test, blend, premultiply;
        int queue;
    } cases[] = {{RM::Opaque, 1, 0, 1, false, false, false, -1},
                 {RM::Cutout, 1, 0, 1, true, false, false, 2450},
                 {RM::Fade, 5, 10, 0, false, true, false, 3000},
                 {RM::Transparent, 1, 10, 0, false, false, true, 3000}};
    // One material goes through all the modes in turn, so each call must also undo the mode before
    // it: the alpha test keyword set by Cutout has to be off again in Fade, and Fade's blend
    // keyword off in Transparent.
    engine::Material m;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameTool::SetMaterialRenderingMode(m, c.mode);
        EXPECT_EQ(m.GetInt("_SrcBlend"), c.src);
        EXPECT_EQ(m.GetInt("_DstBlend"), c.dst);
        EXPECT_EQ(m.GetInt("_ZWrite"), c.zWrite);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.test);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.blend);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
        EXPECT_EQ(m.RawRenderQueue(), c.queue);
    }
}

/// The shipped game scene on a level chosen as the launcher would.
class GhostScene : public testsupport::AppFixture {
  protected:
    // Resets the options first, so nothing chosen for an earlier play leaks into this one. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void Play(const std::string& level) {
        Options() = {};
        Options().level = level;
        ASSERT_TRUE(LoadScene("cece"));
        RunFrames(2);
        manager = HistoryBestManager::Instance();
        ASSERT_NE(manager, nullptr) << "the game scene holds the ghost manager";
        unit = LevelManager::Instance()->currentUnit.Get();
        ASSERT_NE(unit, nullptr);
    }
    /// The run under way: the count-down skipped, the clock running.
    void Drive(float seconds) {
        // Showing the game panel is what lets the level clock run, so no start button is needed.
        // On later calls the panel is already up and more time simply passes.
        GameCanvas::Instance()->gamePanel->GetGameObject()->SetActive(true);
        RunSeconds(seconds);
    }
    // The lookup goes by object name. If the game code renames the ghost, this must change too, or
    // the checks that expect no ghost would pass without testing anything.
    engine::GameObject* Ghost() { return engine::GameObject::Find("历史赛车"); }
    // A single drawn material in the opaque range is enough to answer false. A renderer without
    // materials answers true.
    static bool Faded(engine::MeshRenderer& r) {
        for (int i = 0; i < r.MaterialCount(); ++i)
            if (r.DrawnMaterial(i)->RenderQueue() <= engine::RenderQueue::GeometryLast) return false;
        return true;
    }

    // Both are set by Play and belong to the scene it loaded, so after a Restart they are stale
    // until Play runs again.
    HistoryBestManager* manager = nullptr;
    LevelUnit* unit = nullptr;
};

TEST_F(GhostScene, AFirstPlayLeftEarlyBecomesTheNextPlaysTranslucentGhost) {
    Play("Time1");
    EXPECT_TRUE(manager->Enabled());
    EXPECT_EQ(Ghost(), nullptr) << "nothing stored yet";
    Drive(2);
    // More than 100 samples in 2 s means over 50 a second, dense enough to replay without visible
    // jumps.
    EXPECT_GT(manager->currentHistoryList.size(), 100u);
    GameCanvas::Instance()->gamePanel->HomeButton();  // leaves without a best time
    // The car key is stored beside the path because the next play builds the ghost from it; a path
    // alone would not say which model drove.
    EXPECT_FALSE(unit->HistoryBestPath().empty());
    EXPECT_EQ(unit->HistoryBestCarKey(), "hatchback");

    // Stored records outlive the restart while the scene does not, so the ghost found below can
    // only come from storage.
    Restart();
    Play("Time1");
    engine::GameObject* ghost = Ghost();
    ASSERT_NE(ghost, nullptr);
    auto* replay = ghost->GetComponent<CarHistroy>();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(ghost->GetComponent<CarController>(), nullptr);
    CarController* player = CarController::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->GetGameObject(), ghost) << "the player's car stays the registered one";
    // Colliders off, bodies kinematic and every behaviour but the replay disabled: together these
    // leave the stored samples as the only thing that moves the ghost.
    for (engine::Collider* c : ghost->GetComponentsInChildren<engine::Collider>(true))
        EXPECT_FALSE(c->Enabled());
    for (engine::Rigidbody* r : ghost->GetComponentsInChildren<engine::Rigidbody>(true))
        EXPECT_TRUE(r->isKinematic);
    for (engine::Behaviour* b : ghost->GetComponentsInChildren<engine::Behaviour>(true))
        if (b != replay) {
            EXPECT_FALSE(b->Enabled()) << b->GetGameObject()->Name();
        }

    // Invisible at the first sample until the clock passes 0.1 s, then 80 % see-through; the
    // player's car of the same model stays opaque.
    EXPECT_FLOAT_EQ(replay->alpha, 0);
    const Unit& first = manager->bestHistoryList->front();
    EXPECT_LT(engine::Vector3::Distance(ghost->GetTransform()->Position(), first.position), 0.05f);
    ASSERT_FALSE(replay->meshRenderers.empty());
    for (auto& r : replay->meshRenderers) {
        EXPECT_TRUE(Faded(*r));
        EXPECT_FLOAT_EQ(r->DrawnMaterial(0)->GetColor().a, 0);
    }
    Drive(0.3f);
    // The alpha is read from the replay and again from the drawn material, which shows that the
    // value really reaches what is rendered.
    EXPECT_FLOAT_EQ(replay->alpha, CarHistroy::kVisibleAlpha);
    EXPECT_FLOAT_EQ(replay->meshRenderers.front()->DrawnMaterial(0)->GetColor().a, CarHistroy::kVisibleAlpha);
    // Both cars are the same model, so the ghost has to fade materials of its own. Changing a
    // shared material would turn the player's car translucent as well.
    for (engine::MeshRenderer* r : player->GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_FALSE(Faded(*r)) << r->GetGameObject()->Name();

    // Past its last sample the ghost rests on it.
    Drive(4);
    // The clock now stands at about 4.3 s, well past the 2 s or so that were recorded, so the
    // sample index must stop at size - 1 instead of running off the list.
    const Unit& last = manager->bestHistoryList->back();
    EXPECT_EQ(replay->historyID, static_cast<int>(manager->bestHistoryList->size()) - 1);
    EXPECT_LT(engine::Vector3::Distance(ghost->GetTransform()->Position(), last.position), 0.05f);
}

TEST_F(GhostScene, ABestRunIsKeptByteForByteWhenALaterRunLeavesWithoutANewBest) {
    Play("Time2");
    Drive(1);
    // A stored best time is what protects the path: in the first-play test, where none existed,
    // leaving early did store the run.
    unit->SetBestTime(40);
    manager->SaveBestHistroy();
    const std::string best = unit->HistoryBestPath();
    ASSERT_FALSE(best.empty());
    Drive(1);
    // Saving on leaving is tried directly and through the hook, after another second of recording,
    // so an overwrite would show as a longer path.
    manager->SaveReplay();
    LevelHooks::SaveReplay();
    EXPECT_EQ(unit->HistoryBestPath(), best);
}

TEST_F(GhostScene, AStoredCarTheCatalogueLacksGivesNoGhostButTheRunIsRecorded) {
    Play("Time3");
    // The path itself is valid, two samples 50 m and 5 s apart, so only the unknown car key can be
    // the reason that no ghost appears.
    unit->SetHistoryBestPath("0.000;0,0,0;0,0,0,1/5.000;0,0,50;0,0,0,1");
    unit->SetHistoryBestCarKey("no-such-car");
    Restart();
    {
        // The unknown key is met while the scene loads, so the log is captured for just that step.
        engine::Log::Capture quiet;
        Play("Time3");
    }
    EXPECT_EQ(Ghost(), nullptr);
    EXPECT_TRUE(manager->Enabled());
    Drive(1);
    EXPECT_GT(manager->currentHistoryList.size(), 30u);
    // This save replaces both the path and the unusable key with those of the current run;
    // otherwise one bad record would keep the level without a ghost for good.
    manager->SaveBestHistroy();
    EXPECT_EQ(unit->HistoryBestCarKey(), "hatchback") << "the level can get a ghost again";
}

TEST_F(GhostScene, RecordingStopsOnceTheResultsAreUp) {
    Play("Time4");
    Drive(1);
    LevelManager::Instance()->GameFail("挑战超时");
    // The results panel comes up some frames after the outcome, and recording goes on until then.
    ASSERT_TRUE(RunUntil([] { return GameCanvas::Over()->shown; }, 5));
    // One more frame lets a sample due in the frame that raised the panel arrive before the count
    // is taken.
    RunFrames(1);
    const size_t atResults = manager->currentHistoryList.size();
    RunSeconds(3);
    EXPECT_EQ(manager->currentHistoryList.size(), atResults);
}

TEST_F(GhostScene, TheAuthorRunsGhostDrivesBesideThePlayersOnlyWhenTheSettingIsOn) {
    Play("Time1");
    EXPECT_EQ(engine::GameObject::Find("作者赛车"), nullptr) << "off by default";

    Restart();
    BuildSettings::Override("AuthorGhost", "1");
    Play("Time1");
    // The ghost is made during Play, so the setting can go back at once. It is not tied to the
    // scene, and left on it could reach later tests.
    BuildSettings::Override("AuthorGhost", "0");
    engine::GameObject* author = engine::GameObject::Find("作者赛车");
    ASSERT_NE(author, nullptr) << "the shipped author run of Time1 carries its ghost";
    // The author's ghost and the player's are separate objects under separate names, so either can
    // exist without the other.
    EXPECT_EQ(Ghost(), nullptr) << "no best run of the player's yet";
    CarHistroy* replay = author->GetComponent<CarHistroy>();
    ASSERT_NE(replay, nullptr);
    ASSERT_GT(replay->histroyList.size(), 100u);
    const engine::Vector3 start = author->GetTransform()->Position();
    Drive(5);
    EXPECT_GT(engine::Vector3::Distance(author->GetTransform()->Position(), start), 10.0f)
        << "it drives the author's line";
}

TEST_F(GhostScene, OffTheTimeTrialsThereIsNoGhostAndNothingIsStored) {
    Play("Story1");
    EXPECT_FALSE(manager->Enabled());
    Drive(1);
    EXPECT_TRUE(manager->currentHistoryList.empty());
    GameCanvas::Instance()->gamePanel->HomeButton();
    // Both ways of storing are tried, leaving by the home button and a direct save, and neither
    // may create the key, which is "HistoryBestPath" followed by the level key.
    manager->SaveBestHistroy();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("HistoryBestPathStory1"));
    EXPECT_EQ(Ghost(), nullptr);
}

TEST_F(GhostScene, EveryGateOfTheShippedLevelsPointsTheWay) {
    for (const char* level : {"Story1", "Story4", "Story5", "Story6", "Time1"}) {
        SCOPED_TRACE(level);
        Restart();
        Play(level);
        int gates = 0;
        auto check = [&](engine::Component* gate) {
            ++gates;
            EXPECT_NE(gate->GetComponentInChildren<engine::NavigationMarker>(true), nullptr)
                << gate->GetGameObject()->Name();
        };
        // The search has to take in inactive objects, since a course keeps the gates that are not
        // yet due switched off.
        for (auto* g : engine::GameObject::FindObjectsOfType<CheckPoint>(true)) check(g);
        for (auto* g : engine::GameObject::FindObjectsOfType<CheckPointJump>(true)) check(g);
        for (auto* g : engine::GameObject::FindObjectsOfType<CheckPointDestroy>(true)) check(g);
        // Without this a level in which no gate was found would pass unchecked.
        EXPECT_GT(gates, 0);
    }
}

TEST_F(GhostScene, TheGhostLosesItsPartsWhenTheBestRunsCarDid) {
    Play("Time5");
    Drive(0.5f);
    CarController* player = CarController::Instance();
    // The index 1 is all that is recorded about the part. The ghost looks it up in its own
    // Parts(), so the replay relies on both cars listing their parts in the same order.
    engine::vehicle::DetachablePart* part = player->vehicleDamage->Parts().at(1);
    part->TearOff();
    Drive(0.5f);
    ASSERT_EQ(manager->currentDamageList.size(), 1u);
    EXPECT_EQ(manager->currentDamageList[0].index, 1);
    const float lostAt = manager->currentDamageList[0].time;
    EXPECT_GT(lostAt, 0.4f);
    manager->SaveReplay();
    // Damage goes into a text of its own. The letter "p" marks a part there and has no place in a
    // path, so finding one would mean the two were mixed.
    EXPECT_EQ(unit->HistoryBestPath().find('p'), std::string::npos) << "the path text stays as it is";
    EXPECT_FALSE(unit->HistoryBestDamage().empty());

    Restart();
    Play("Time5");
    engine::GameObject* ghost = Ghost();
    ASSERT_NE(ghost, nullptr);
    engine::Transform* lost =
        ghost->GetComponent<engine::vehicle::VehicleDamage>()->Parts().at(1)->GetTransform();
    EXPECT_TRUE(lost->IsChildOf(ghost->GetTransform()));
    // With the loss at about 0.5 s the clock stops near 0.3 s here and near 0.7 s after the next
    // drive, 0.2 s to either side of the moment.
    Drive(lostAt - 0.2f);
    EXPECT_TRUE(lost->IsChildOf(ghost->GetTransform())) << "not before its moment";
    Drive(0.4f);
    EXPECT_FALSE(lost->IsChildOf(ghost->GetTransform())) << "it falls away";
    const float y = lost->Position().y;
    Drive(0.5f);
    EXPECT_LT(lost->Position().y, y);
    // The piece is switched off after its fall rather than destroyed, which is why the pointer can
    // still be asked here.
    Drive(CarHistroy::kPieceFallTime);
    EXPECT_FALSE(lost->GetGameObject()->ActiveSelf());
}

}  // namespace
