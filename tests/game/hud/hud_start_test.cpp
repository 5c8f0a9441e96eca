// The level's opening: the title intro locks the start button, the count-down runs 3, 2, 1,
// GO and releases the car about 3.3 s after it began, and the game panel (with the clock)
// comes up with it. The first play of a level is counted once ever, every play each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHelpers.h"
#include "game/level/GameStartPanel.h"
#include "game/vehicle/CameraManager.h"
#include "game/vehicle/CarController.h"
#include "tests/game/hud/HudStage.h"

using namespace Crashline;
using hudtest::HudStage;
using hudtest::Level;

namespace {

using StartSequence = HudStage;

// The tests take a level through its opening and watch the start panel, the car's rigidbody and
// the recorded analytics calls. The title intro has to finish before a press on start counts; the
// count-down then runs, frees the body's constraints and brings up the game panel, from which the
// clock runs. A car counts as frozen while its body has a constraint set, so a missing car or body
// reads as free. StartRunning skips all this where only the play counts matter.
bool CarFrozen() {
    CarController* car = CarController::Instance();
    engine::Rigidbody* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
    return body && body->constraints != engine::RigidbodyConstraints::None;
}

// Counts the recorded events whose id and label both match. An event without a label is treated as
// having an empty one.
int EventCount(const std::string& id, const std::string& label) {
    int n = 0;
    for (auto& c : engine::AnalyticsSdk::Recorded())
        if (c.kind == engine::AnalyticsCall::Kind::Event && c.id == id && c.label.value_or("") == label) ++n;
    return n;
}

TEST_F(StartSequence, StartButtonIsLockedDuringTheTitleIntroAndWorksOnceAfter) {
    ASSERT_TRUE(Stage(Level(R"("levelID": 1, "levelMission": "穿过所有检查点")")));
    RunFrames(2);
    EXPECT_EQ(TextAt("StartPanel/TitleCard/Title")->text, "第一关");
    EXPECT_EQ(TextAt("StartPanel/TitleCard/MissionFrame/Mission")->text, "穿过所有检查点");
    EXPECT_TRUE(CarFrozen()) << "the car is held from the first frame";

    engine::GameObject* start = UI("StartPanel/StartPane/StartButton");
    engine::GameObject* countDown = UI("StartPanel/CountDown");
    engine::ui::Click(start);
    RunFrames(2);
    EXPECT_TRUE(UI("StartPanel/StartPane")->ActiveSelf()) << "pressed during the intro: ignored";
    EXPECT_FALSE(countDown->ActiveSelf());

    auto* card = UI("StartPanel/TitleCard")->GetComponent<engine::ui::RectTransform>();
    // The card rests at -120, so this asks for a height above 380, more than 500 over its resting
    // place.
    EXPECT_GT(card->anchoredPosition().y, -120 + 500) << "the card drops in from above";
    RunSeconds(1.2f);  // the card has landed
    EXPECT_NEAR(card->anchoredPosition().y, -120, 0.5f) << "at rest where the layout puts it";
    engine::ui::Click(start);
    // The panes have to change places within the click itself, as no frame runs before these
    // checks.
    EXPECT_FALSE(UI("StartPanel/StartPane")->ActiveSelf());
    EXPECT_TRUE(countDown->ActiveSelf());
    EXPECT_TRUE(UI("StartPanel/DirectStart")->ActiveSelf());

    // A second press (a handler still bound elsewhere) must not start a second count-down.
    auto* panel = GameCanvas::Instance()->gameStartPanel.Get();
    // The method is called directly because the button's pane is hidden by now.
    panel->StartButton();
    RunSeconds(1.2f);
    // The count begins at 3 and drops once a second, so after 1.2 s it stands at 2. Two
    // count-downs running together would have taken it to 1.
    EXPECT_EQ(panel->startTime, 2) << "one count-down only";
}

TEST_F(StartSequence, CountsDownThreeTwoOneGoAndReleasesTheCarAfterAboutThreePointThreeSeconds) {
    ASSERT_TRUE(Stage(Level(R"("levelID": 1, "isTimeLimit": false)")));
    RunSeconds(1.2f);
    EXPECT_TRUE(UI("StartPanel/TitleCard/MissionFrame")->ActiveSelf() == false) << "no mission, no frame";
    engine::ui::Click(UI("StartPanel/StartPane/StartButton"));
    engine::ui::Text* count = TextAt("StartPanel/CountDown");

    std::vector<std::string> seen;
    // -1 stands for not seen yet, and it also fails the comparisons below if the event never
    // comes.
    float t = 0, releasedAt = -1, panelAt = -1;
    while (t < 6 && releasedAt < 0) {
        // A text is noted only when it differs from the last one, and before the frame runs, so
        // the list starts with the 3 and holds each step once.
        if (seen.empty() || seen.back() != count->text) seen.push_back(count->text);
        EXPECT_FLOAT_EQ(lm->gameTime, 0) << "no clock before the game panel";
        RunFrames(1);
        t += kFrameDelta;
        if (!CarFrozen()) releasedAt = t;
        // This is checked in the same pass that sees the release, after which the loop ends. A
        // panel that came a frame later would therefore leave -1 here and fail the test.
        if (panelAt < 0 && GameCanvas::GamePanelActive()) panelAt = t;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "GO"}));
    // Three steps of one second and about 0.3 s of GO make 3.3 s.
    EXPECT_NEAR(releasedAt, 3.3f, 0.1f);
    EXPECT_NEAR(panelAt, releasedAt, kFrameDelta * 1.5f) << "the game panel comes with the release";
    RunSeconds(0.5f);
    EXPECT_NEAR(lm->gameTime, 0.5f, 0.05f) << "the clock starts with the game panel";
    RunSeconds(1.0f);
    EXPECT_FALSE(UI("StartPanel")->ActiveSelf()) << "the start panel leaves a second after GO";
}

TEST_F(StartSequence, TimeTrialAndCargoLevelsTitleThemselvesByNumber) {
    // The story case has level number 4 but expects the level's own name, which shows that the
    // number is used in the title of the other two modes only.
    struct Case {
        const char* fields;
        const char* title;
    } cases[] = {{R"("levelModel": "Time", "levelID": 3)", "计时赛 3"},
                 {R"("levelModel": "Transportation", "levelID": 2)", "拉货赛 2"},
                 {R"("levelModel": "Story", "levelID": 4)", "第一关"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        ASSERT_TRUE(Stage(Level(c.fields)));
        RunFrames(1);
        EXPECT_EQ(TextAt("StartPanel/TitleCard/Title")->text, c.title);
    }
}

TEST_F(StartSequence, PlayUnitIsSentOnceEverAndPlayCountOnEveryPlay) {
    for (int play = 1; play <= 2; ++play) {
        ASSERT_TRUE(Stage(Level(R"("levelID": 2)")));
        StartRunning();
        RunFrames(2);
        EXPECT_EQ(EventCount("PlayUnit", "Story2"), play == 1 ? 1 : 0) << "play " << play;
        // The count is 1 on the second play too, because the record starts empty after the
        // restart; PlayUnit stays at 0 there because the store remembers the first play.
        EXPECT_EQ(EventCount("PlayCount", "Story2"), 1) << "play " << play;
        Restart();  // a new process on the same store
        // Consent is given again so that the second play reports under the same conditions as the
        // first.
        testsupport::GiveConsent();
    }
}

}  // namespace

namespace {

using FlyOver = HudStage;

TEST_F(FlyOver, TheCountDownWaitsForTheStartCameraToComeBack) {
    ASSERT_TRUE(Stage(Level(R"("levelID": 1)")));
    engine::GameObject* target = engine::GameObject::Create("FlyOverTarget");
    target->GetTransform()->SetPosition({0, 0, 100});
    // The target and the camera rig are put in place after Stage but before the first frame runs,
    // so the start sequence finds them when it begins.
    unit->startCameraTarget = target->GetTransform();
    engine::GameObject* camObj = engine::GameObject::Create("StartCamera");
    auto* cam = camObj->AddComponent<StartCamera>();
    // The camera starts switched off, so finding it active later shows that the sequence turned it
    // on.
    camObj->SetActive(false);
    auto* rig = engine::GameObject::Create("Rig")->AddComponent<CameraManager>();
    rig->startCamera = cam;

    RunSeconds(1.2f);
    EXPECT_TRUE(camObj->ActiveSelf()) << "the fly-over runs during the intro";
    // Cleared by hand so that the click meets a flight that is not yet finished and the count-down
    // has something to wait for.
    cam->backCarFinish = false;
    engine::ui::Click(UI("StartPanel/StartPane/StartButton"));
    EXPECT_TRUE(cam->backCar) << "start sends the camera back to the car";
    EXPECT_FALSE(UI("StartPanel/CountDown")->ActiveSelf()) << "no count-down while it flies back";
    RunSeconds(0.1f);  // no follow camera in this stage: it is back at once
    EXPECT_TRUE(UI("StartPanel/CountDown")->ActiveSelf());
    // 3.5 s is a little more than the 3.3 s the count-down takes.
    RunSeconds(3.5f);
    EXPECT_TRUE(GameCanvas::GamePanelActive());
    EXPECT_FALSE(camObj->ActiveSelf()) << "hidden when the run starts";
}

TEST_F(FlyOver, WithoutALevelTheStartPanelStaysInert) {
    // With an empty level text no object named Level exists, so Stage returns null.
    ASSERT_FALSE(Stage(""));
    RunSeconds(1.5f);
    GameCanvas::Instance()->gameStartPanel->StartButton();
    // Four seconds would be enough for a whole count-down, so an inactive game panel means that
    // none was started.
    RunSeconds(4);
    EXPECT_FALSE(GameCanvas::GamePanelActive());
}

}  // namespace
