/*
 * Drives tweens and sequences through fixed frames and checks the values they write, the callbacks
 * they fire and the state of their handles. A Probe holds the float being moved and counts the
 * callbacks, while Seconds turns a time into frames in which the tween service advances whatever
 * is active. The tweens hold a pointer to their Probe, so a Probe must outlive the frames that
 * play its tween. Linear easing makes a value partway equal to the elapsed share of the pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenService.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

// A float driven by a linear tween, with every callback counted.
struct Probe {
    float value = 0.0f;
    int starts = 0, steps = 0, completes = 0, kills = 0;

    // The handle is returned so that a test can chain its own settings, such as a delay or loops.
    // The callbacks capture this, so a Probe must not be moved while its tween is alive.
    Tween Run(float end, float duration) {
        return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this] { ++starts; })
            .OnStepComplete([this] { ++steps; })
            .OnComplete([this] { ++completes; })
            .OnKill([this] { ++kills; });
    }
};

class TweenTest : public testsupport::AppFixture {
  protected:
    // Frames of 1/60 s; seconds chosen as whole frames.
    void Seconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    TweenService& Service() { return App().Get<TweenService>(); }
};

}  // namespace

TEST_F(TweenTest, MovesOverItsDurationAndIsKilledAtTheEnd) {
    Probe p;
    Tween t = p.Run(2.0f, 1.0f);
    Seconds(0.5f);
    EXPECT_NEAR(p.value, 1.0f, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-3f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(p.value, 2.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(p.completes, 1);
    EXPECT_EQ(p.kills, 1);
    // A count of zero shows that the service has let go of the finished tween as well, not just
    // that the handle reports it inactive.
    EXPECT_EQ(Service().ActiveCount(), 0);
    // The handle of a killed tween is inert.
    t.Restart();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(p.value, 2.0f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValueIsReadAfterIt) {
    Probe p;
    p.Run(1.0f, 1.0f).SetDelay(0.5f);
    Seconds(0.25f);
    p.value = 0.5f;  // changed during the delay: the tween starts from here
    Seconds(0.25f);
    EXPECT_EQ(p.starts, 1);
    EXPECT_NEAR(p.value, 0.5f, 1e-3f);
    Seconds(0.5f);
    // Half of the remaining way from 0.5 to 1 is 0.25, which gives 0.75. Had the start value been
    // read at creation, this would be 0.5.
    EXPECT_NEAR(p.value, 0.75f, 1e-3f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    EXPECT_EQ(p.starts, 1);
    EXPECT_EQ(p.completes, 1);
}

TEST_F(TweenTest, LoopsRepeatAlternateOrAddUp) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float at;  // seconds after the start (one pass is 1 s, 0 -> 1)
        float expected;
        int steps;  // passes completed by then
        bool complete;
    };
    // At 1.25 s a yoyo is a quarter into its way back, so 1 - 0.25 = 0.75. Incremental passes
    // start where the last one ended: at 1.5 s that is 1 + 0.5. The completed cases run past their
    // end to show that the final value holds. At 10.5 s ten passes are done and the eleventh runs
    // forward, at 0.5.
    const Case cases[] = {
        {"restart in pass 2", 3, LoopType::Restart, 1.25f, 0.25f, 1, false},
        {"yoyo runs back in pass 2", 3, LoopType::Yoyo, 1.25f, 0.75f, 1, false},
        {"yoyo forward again in pass 3", 3, LoopType::Yoyo, 2.25f, 0.25f, 2, false},
        {"yoyo 2 passes ends at the start", 2, LoopType::Yoyo, 3.0f, 0.0f, 2, true},
        {"yoyo 3 passes ends at the target", 3, LoopType::Yoyo, 5.0f, 1.0f, 3, true},
        {"incremental adds the change", 3, LoopType::Incremental, 1.5f, 1.5f, 1, false},
        {"incremental end", 3, LoopType::Incremental, 4.0f, 3.0f, 3, true},
        {"for ever never completes", -1, LoopType::Yoyo, 10.5f, 0.5f, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        // Without auto-kill the tween stays alive at its end, so IsComplete can still be asked.
        Tween t = p.Run(1.0f, 1.0f).SetLoops(c.loops, c.type).SetAutoKill(false);
        Seconds(c.at);
        EXPECT_NEAR(p.value, c.expected, 1e-3f);
        EXPECT_EQ(p.steps, c.steps);
        EXPECT_EQ(t.IsComplete(), c.complete);
        EXPECT_EQ(p.completes, c.complete ? 1 : 0);
        // The Probe dies with this iteration, and an endless tween would go on writing into it.
        t.Kill();
    }
}

TEST_F(TweenTest, ScaledTimeFollowsTheTimeScaleUnscaledDoesNot) {
    for (float scale : {0.5f, 0.00001f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        Probe scaled, unscaled;
        scaled.Run(1.0f, 1.0f);
        unscaled.Run(1.0f, 1.0f).SetUpdate(true);
        Seconds(0.5f);
        EXPECT_NEAR(scaled.value, 0.5f * scale, 1e-3f);
        EXPECT_NEAR(unscaled.value, 0.5f, 1e-3f);
        Seconds(2.0f);
        EXPECT_EQ(unscaled.completes, 1);
        // After 2.5 s the scaled tween has seen 2.5 * 0.00001 = 0.000025 s, which lies between the
        // two bounds. At scale 0.5 it has seen 1.25 s, more than its duration. The tolerance used
        // above is too coarse to tell such a small value from zero.
        if (scale < 0.001f) {
            // Paused play: nearly frozen, not stopped.
            EXPECT_GT(scaled.value, 0.0f);
            EXPECT_LT(scaled.value, 1e-4f);
            EXPECT_EQ(scaled.completes, 0);
        } else {
            EXPECT_EQ(scaled.completes, 1);
        }
        // Both probes end with this iteration, so their tweens must be gone first.
        Tween::KillAll();
    }
}

TEST_F(TweenTest, CallbacksFireOnceAndKeptTweensRestart) {
    Probe p;
    Tween t = p.Run(1.0f, 0.5f).SetLoops(2, LoopType::Yoyo).SetAutoKill(false);
    Seconds(3.0f);
    EXPECT_EQ(p.starts, 1);
    // Two passes of 0.5 s make two step callbacks but a single completion.
    EXPECT_EQ(p.steps, 2);
    EXPECT_EQ(p.completes, 1);
    EXPECT_EQ(p.kills, 0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());

    t.Restart();
    Seconds(0.25f);
    // Restart goes back to the first pass, where 0.25 s of 0.5 s is halfway.
    EXPECT_NEAR(p.value, 0.5f, 1e-3f);
    Seconds(1.0f);
    EXPECT_EQ(p.completes, 2);
    EXPECT_EQ(p.starts, 1);  // OnStart belongs to the first start only

    // Kill(complete) lands on the end once; a second kill changes nothing.
    Probe q;
    Tween u = q.Run(1.0f, 1.0f);
    Seconds(0.25f);
    u.Kill(true);
    u.Kill(true);
    EXPECT_FLOAT_EQ(q.value, 1.0f);
    EXPECT_EQ(q.completes, 1);
    EXPECT_EQ(q.kills, 1);
}

TEST_F(TweenTest, PausePlayRewindAndComplete) {
    Probe p;
    Tween t = p.Run(1.0f, 1.0f).SetAutoKill(false);
    Seconds(0.25f);
    t.Pause();
    Seconds(0.5f);
    EXPECT_NEAR(p.value, 0.25f, 1e-3f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Seconds(0.25f);
    EXPECT_NEAR(p.value, 0.5f, 1e-3f);
    t.Rewind();
    // Rewind writes the start value at once, without a frame in between, and leaves the tween
    // paused, as the unchanged value half a second later shows.
    EXPECT_FLOAT_EQ(p.value, 0.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(p.value, 0.0f);
    t.Complete();
    EXPECT_FLOAT_EQ(p.value, 1.0f);
    EXPECT_EQ(p.completes, 1);
    // Complete also acts at once. The tween stays active only because auto-kill was turned off.
    EXPECT_TRUE(t.IsActive());

    // A tween that loops for ever has no end to jump to.
    Probe q;
    Tween forever = q.Run(1.0f, 1.0f).SetLoops(-1);
    Seconds(0.5f);
    forever.Complete();
    EXPECT_TRUE(forever.IsPlaying());
    EXPECT_EQ(q.completes, 0);
}

TEST_F(TweenTest, DestroyedTargetStopsSilentlyAndKillByTargetStopsItsTweens) {
    GameObject* go = GameObject::Create("Target");
    Transform* tr = go->GetTransform();
    Probe p, q, other;
    p.Run(1.0f, 1.0f).SetTarget(tr);
    q.Run(1.0f, 1.0f).SetTarget(tr).SetAutoKill(false);
    other.Run(1.0f, 1.0f);
    Seconds(0.25f);
    // The count covers the tween with auto-kill off as well; other has no target and plays on.
    EXPECT_EQ(Tween::Kill(tr), 2);
    EXPECT_EQ(p.kills, 1);
    EXPECT_EQ(q.kills, 1);
    EXPECT_TRUE(Service().ActiveCount() == 1);

    // Killing by object reaches the tweens of its components.
    Probe onTransform;
    onTransform.Run(1.0f, 1.0f).SetTarget(tr);
    EXPECT_EQ(Tween::Kill(go), 1);
    EXPECT_EQ(onTransform.kills, 1);

    Probe r;
    Tween kept = r.Run(1.0f, 1.0f).SetTarget(go).SetAutoKill(false);
    Seconds(0.25f);
    Object::Destroy(go);
    RunFrames(1);  // the object goes at the end of this frame
    // The value is taken after the frame that removes the object, so any later write by the tween
    // would show.
    const float before = r.value;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(r.value, before);
    EXPECT_FALSE(kept.IsActive());
    // Losing the target ends a tween without OnComplete or OnKill, unlike a Kill by target, which
    // counted a kill above.
    EXPECT_EQ(r.completes + r.kills, 0);
    EXPECT_EQ(other.completes, 1);
    EXPECT_EQ(Service().ActiveCount(), 0);
}

TEST_F(TweenTest, SequencePlacesPartsAndCallbacksOnOneTimeline) {
    Probe a, b, c;
    std::vector<std::string> order;
    Sequence s = Sequence::Create();
    s.Append(a.Run(1.0f, 0.5f))
        .Join(b.Run(2.0f, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([&] { order.push_back("callback"); })
        .Append(c.Run(1.0f, 0.5f).SetDelay(0.25f))
        .OnComplete([&] { order.push_back("done"); });
    // a and b share 0 to 0.5 s, the interval reaches 0.75 s, where the callback sits, c waits out
    // its own delay until 1.0 s and then runs to 1.5 s. Join therefore adds no length, while the
    // delay of an appended part does.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Seconds(0.25f);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
    EXPECT_NEAR(b.value, 1.0f, 1e-3f);
    EXPECT_EQ(Service().ActiveCount(), 1);  // the parts play inside the sequence
    Seconds(0.25f);
    EXPECT_TRUE(order.empty());
    EXPECT_FLOAT_EQ(a.value, 1.0f);
    Seconds(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"callback"}));
    EXPECT_EQ(c.starts, 0);  // its own delay comes first
    Seconds(0.5f);
    EXPECT_NEAR(c.value, 0.5f, 1e-3f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(c.value, 1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "done"}));
    // Parts inside a sequence still fire their own completion callbacks.
    EXPECT_EQ(a.completes + b.completes + c.completes, 3);
}

TEST_F(TweenTest, SequenceLoopsReplayItsPartsAndCallbacks) {
    Probe a;
    int calls = 0;
    Sequence s = Sequence::Create();
    s.Append(a.Run(1.0f, 0.5f)).AppendCallback([&] { ++calls; }).SetLoops(3, LoopType::Restart);
    // One long frame crossing two passes still passes every callback.
    Time::SetMaximumDeltaTime(2.0f);
    App().MutableConfig().fixedFrameDelta = 1.25f;
    RunFrames(1);
    // 1.25 s covers two passes of 0.5 s and half of the third, hence two calls and a value of 0.5.
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(a.value, 0.5f, 1e-3f);
    // The normal frame length must be back before Seconds is used, since that helper counts in
    // frames of 1/60 s.
    App().MutableConfig().fixedFrameDelta = kFrameDelta;
    Seconds(0.5f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(a.value, 1.0f);

    // Yoyo plays the parts back through time.
    Probe b;
    Sequence y = Sequence::Create();
    y.Append(b.Run(1.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
    Seconds(1.5f);
    // 1.5 s is halfway through the second pass, which runs from 1 back to 0.
    EXPECT_NEAR(b.value, 0.5f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(b.value, 0.0f, 1e-3f);
    EXPECT_FALSE(y.IsActive());
}

TEST_F(TweenTest, TweensMadeInACallbackWaitForTheNextFrame) {
    Probe first, second;
    // The first tween lasts exactly one frame, so its callback creates the second while the
    // service is still in that frame's update. The new tween must start and advance only in the
    // next one, by a single 1/60 s.
    first.Run(1.0f, 1.0f / 60.0f).OnComplete([&] { second.Run(1.0f, 1.0f); });
    RunFrames(1);
    EXPECT_FLOAT_EQ(first.value, 1.0f);
    EXPECT_EQ(second.starts, 0);
    RunFrames(1);
    EXPECT_EQ(second.starts, 1);
    EXPECT_NEAR(second.value, 1.0f / 60.0f, 1e-4f);
}
