/*
 * Checks the frame clock and the coroutines and delayed calls that run on it. Each test advances
 * simulated frames through the fixture, then reads counters or the event log kept by a Stepper
 * component. The routines below append to that log around each wait, so its order shows when they
 * resumed. Time scale changes carry over within a test, so later expectations build on the time
 * already run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

class Stepper : public Behaviour {
  public:
    void FixedUpdate() override {
        ++fixedSteps;
        // Read inside the fixed step, DeltaTime gives the step length of 0.02 s, not the frame's
        // delta.
        fixedDelta = Time::DeltaTime();
    }
    int fixedSteps = 0;
    float fixedDelta = 0;
    std::vector<std::string> events;
    void Ping() { events.push_back("ping"); }
};

class TimeAndRoutines : public testsupport::AppFixture {
  protected:
    Stepper* Make(const char* name = "S") { return GameObject::Create(name)->AddComponent<Stepper>(); }
};

// Goes through the wait kinds in turn, logging after each one, so the last entry in events tells
// which wait is still pending.
Routine Waits(Stepper* s) {
    s->events.push_back("begin");
    co_await NextFrame{};
    s->events.push_back("frame");
    co_await WaitForSeconds{1.0f};
    s->events.push_back("seconds");
    co_await WaitForSecondsRealtime{1.0f};
    s->events.push_back("realtime");
    co_await WaitForFixedUpdate{};
    s->events.push_back("fixed");
    co_await WaitForEndOfFrame{};
    s->events.push_back("endofframe");
}

Routine Child(Stepper* s) {
    s->events.push_back("child");
    co_await NextFrame{};
    s->events.push_back("child done");
}

// The lambda copies the pointer, not the bool, so a later change by the test is seen at the next
// poll. The bool must outlive the routine.
Routine Parent(Stepper* s, bool* flag) {
    co_await Child(s);
    s->events.push_back("parent resumed");
    co_await WaitUntil{[flag] { return *flag; }};
    s->events.push_back("flag");
}

Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

}  // namespace

// One second at full speed gives 1 / 0.02 = 50 fixed steps; the next real second at half speed
// adds 0.5 / 0.02 = 25, making 75.
TEST_F(TimeAndRoutines, ScaledUnscaledAndFixedSteps) {
    Stepper* s = Make();
    RunSeconds(1.0f);
    EXPECT_NEAR(Time::Now(), 1.0, 1e-6);
    EXPECT_EQ(s->fixedSteps, 50) << "0.02 s steps of scaled time";
    EXPECT_FLOAT_EQ(s->fixedDelta, 0.02f);

    Time::SetTimeScale(0.5f);
    RunSeconds(1.0f);
    EXPECT_NEAR(Time::Now(), 1.5, 1e-6);
    EXPECT_NEAR(Time::UnscaledNow(), 2.0, 1e-6);
    EXPECT_NEAR(Time::DeltaTime(), kFrameDelta * 0.5f, 1e-6);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), kFrameDelta, 1e-6);
    EXPECT_EQ(s->fixedSteps, 75);

    Time::SetTimeScale(0.00001f);  // paused: frames go on, physics all but stops
    int before = s->fixedSteps;
    int64_t frames = Time::FrameCount();
    // Ten real seconds add just 0.0001 s of scaled time, far below one 0.02 s step, while 600
    // frames still pass.
    RunSeconds(10.0f);
    EXPECT_EQ(s->fixedSteps, before);
    EXPECT_EQ(Time::FrameCount() - frames, 600);
}

// The 2 s frame is cut to 1/3 s of scaled time, and 0.333 / 0.02 = 16.7 leaves 16 whole steps.
// Unscaled time is not clamped and moves on the full 2 s.
TEST_F(TimeAndRoutines, MaximumDeltaClampsALongFrame) {
    App().MutableConfig().fixedFrameDelta = 2.0f;  // one very slow frame
    Stepper* s = Make();
    RunFrames(1);
    EXPECT_NEAR(Time::DeltaTime(), 1.0f / 3.0f, 1e-5);
    EXPECT_NEAR(Time::UnscaledNow(), 2.0, 1e-6);
    EXPECT_EQ(s->fixedSteps, 16);
}

TEST_F(TimeAndRoutines, EveryWaitKindResumesInItsStep) {
    Stepper* s = Make();
    s->StartCoroutine(Waits(s));
    EXPECT_EQ(s->events, (std::vector<std::string>{"begin"})) << "runs at once to its first wait";
    RunFrames(1);
    EXPECT_EQ(s->events.back(), "frame");
    Time::SetTimeScale(0.5f);
    // 1.5 real seconds are 0.75 scaled ones, too few; the next 0.6 brings the total to 1.05 and
    // ends the wait. The realtime wait starts only then, so the last 1.05 s run covers it with a
    // few frames left for the fixed step and the end of frame.
    RunSeconds(1.5f);
    EXPECT_EQ(s->events.back(), "frame") << "1 scaled second takes 2 real seconds at half speed";
    RunSeconds(0.6f);
    EXPECT_EQ(s->events.back(), "seconds");
    RunSeconds(1.05f);
    EXPECT_EQ(s->events.back(), "endofframe")
        << "realtime, then the next fixed step, then the end of that frame";
}

TEST_F(TimeAndRoutines, NestedRoutinesAndConditions) {
    Stepper* s = Make();
    bool flag = false;
    s->StartCoroutine(Parent(s, &flag));
    EXPECT_EQ(s->events, (std::vector<std::string>{"child"}));
    // The child's end resumes its parent within the same frame, so both entries appear after one
    // frame.
    RunFrames(1);
    EXPECT_EQ(s->events, (std::vector<std::string>{"child", "child done", "parent resumed"}));
    RunFrames(3);
    EXPECT_EQ(s->events.size(), 3u);
    flag = true;
    RunFrames(1);
    EXPECT_EQ(s->events.back(), "flag");
    EXPECT_EQ(s->RoutineCount(), 0);
}

// Starting a routine runs it to its first wait, so the first tick comes before any frame: 1 + 3
// frames = 4. The restart before deactivation makes 5, the one before Destroy 6, and the frame
// that completes the destroy 7.
TEST_F(TimeAndRoutines, RoutinesEndWithTheirOwner) {
    int ticks = 0;
    Stepper* s = Make();
    RoutineId id = s->StartCoroutine(Forever(&ticks));
    RunFrames(3);
    EXPECT_EQ(ticks, 4);
    s->StopCoroutine(id);
    RunFrames(3);
    EXPECT_EQ(ticks, 4);

    s->StartCoroutine(Forever(&ticks));
    s->GetGameObject()->SetActive(false);
    RunFrames(2);
    EXPECT_EQ(ticks, 5) << "deactivation stops routines";
    s->GetGameObject()->SetActive(true);
    s->StartCoroutine(Forever(&ticks));
    Object::Destroy(s->GetGameObject());
    RunFrames(3);
    EXPECT_EQ(ticks, 7) << "it runs to the end of the frame the destroy was asked in, then ends";
}

TEST_F(TimeAndRoutines, InvokeByNameAndCallableOnScaledTime) {
    Behaviour::RegisterMethod<Stepper>("Ping", &Stepper::Ping);
    Stepper* s = Make();
    s->Invoke("Ping", 0.5f);
    int calls = 0;
    // A call given its own callable needs no registered method; the name serves as the key for
    // cancelling.
    s->Invoke("Count", 0.25f, [&] { ++calls; });
    s->InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++calls; });
    EXPECT_TRUE(s->IsInvoking("Ping"));
    RunSeconds(0.3f);
    EXPECT_TRUE(s->events.empty());
    RunSeconds(0.25f);
    EXPECT_EQ(s->events, (std::vector<std::string>{"ping"}));
    EXPECT_FALSE(s->IsInvoking("Ping"));
    s->CancelInvoke("Tick");
    int seen = calls;
    RunSeconds(1.0f);
    EXPECT_EQ(calls, seen);
    // Within 0.55 s Count fires once and Tick five times, at 0.1, 0.2, 0.3, 0.4 and 0.5 s.
    EXPECT_EQ(seen, 1 + 5);

    s->Invoke("Ping", 0.1f);
    s->CancelInvoke();
    RunSeconds(0.5f);
    EXPECT_EQ(s->events.size(), 1u);
}
