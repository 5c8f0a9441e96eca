// Focus and pause reach the behaviours as application messages: once per change, in the order
// an Android activity reports them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/AndroidSimulation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "tests/support/AppFixture.h"

namespace {

class Listener : public engine::Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    void OnApplicationFocus(bool focused) override { log->push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
};

using ActivityLifecycle = testsupport::AppFixture;

}  // namespace

TEST_F(ActivityLifecycle, MessagesGoToStartedBehavioursOncePerChangeInTheActivitysOrder) {
    std::vector<std::string> log;
    auto* notStarted = engine::GameObject::Create("Late")->AddComponent<Listener>();
    notStarted->log = &log;
    App().SendApplicationFocus(false);
    EXPECT_TRUE(log.empty()) << "a behaviour before its first frame gets no message";
    App().SendApplicationFocus(true);
    RunFrames(1);

    auto& sim = engine::AndroidSimulation::Current();
    sim.PauseActivity();
    sim.PauseActivity();  // no change: no second message
    EXPECT_TRUE(App().Paused());
    EXPECT_FALSE(App().Focused());
    sim.ResumeActivity();
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    log.clear();
    App().SendApplicationPause(true);  // a minimised window keeps its focus message apart
    App().SendApplicationPause(false);
    App().SendApplicationFocus(true);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
}
