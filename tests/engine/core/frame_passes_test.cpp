// The frame passes (FixedUpdate, Update, LateUpdate) while hooks change what they walk: a
// behaviour disabled, destroyed or enabled by an earlier one, objects made during a pass, many
// behaviours gone at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AppState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;
Lines* g_log = nullptr;

enum class Hook { Fixed, Update, Late };
const char* HookName(Hook h) {
    return h == Hook::Fixed ? "FixedUpdate" : h == Hook::Update ? "Update" : "LateUpdate";
}

// Logs "<hook> <name>" for Start and every per-frame hook, and runs `act` once, at `actAt`.
class Actor : public Behaviour {
  public:
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Run(Hook::Fixed); }
    void Update() override { Run(Hook::Update); }
    void LateUpdate() override { Run(Hook::Late); }
    Hook actAt = Hook::Update;
    std::function<void()> act;

  private:
    void Run(Hook h) {
        Note(HookName(h));
        if (act && actAt == h) std::exchange(act, nullptr)();
    }
    void Note(const char* what) {
        if (g_log) g_log->push_back(std::string(what) + " " + Name());
    }
};

// Runs before order-0 behaviours, so listing it puts it ahead of entries already walked.
class EarlyActor : public Actor {
  public:
    int UpdateOrder() const override { return -1; }
};

class FramePasses : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_log = &log;
        Time::SetFixedDeltaTime(1.0f / 60.0f);  // one fixed step every frame
    }
    void TearDown() override {
        AppFixture::TearDown();
        g_log = nullptr;
    }
    template <class T = Actor>
    T* Make(const std::string& name) {
        return GameObject::Create(name)->AddComponent<T>();
    }
    Lines FrameLog() {
        log.clear();
        RunFrames(1);
        return std::exchange(log, {});
    }
    Lines log;
};

// The hooks of the given names, in pass order, for one frame.
Lines Passes(const std::vector<std::pair<Hook, std::vector<std::string>>>& passes) {
    Lines out;
    for (auto& [hook, names] : passes)
        for (auto& n : names) out.push_back(std::string(HookName(hook)) + " " + n);
    return out;
}

}  // namespace

// A acts on B (listed after it) at one hook: B misses that hook and the rest of the frame, or,
// when A enables it, joins from that hook on.
TEST_F(FramePasses, ALaterBehaviourChangedDuringAPassFollowsAtOnce) {
    struct Case {
        const char* what;
        std::function<void(Actor* b)> act;
        bool enables;  // B starts the frame disabled and A enables it
    };
    const std::vector<Case> cases = {
        {"disabled", [](Actor* b) { b->SetEnabled(false); }, false},
        {"its object deactivated", [](Actor* b) { b->GetGameObject()->SetActive(false); }, false},
        {"destroyed", [](Actor* b) { Object::Destroy(b); }, false},
        {"destroyed now", [](Actor* b) { Object::DestroyImmediate(b); }, false},
        {"its object destroyed now", [](Actor* b) { Object::DestroyImmediate(b->GetGameObject()); }, false},
        {"enabled", [](Actor* b) { b->SetEnabled(true); }, true},
    };
    for (const Case& c : cases) {
        for (Hook at : {Hook::Fixed, Hook::Update, Hook::Late}) {
            SCOPED_TRACE(std::string(c.what) + " in " + HookName(at));
            Restart();
            Time::SetFixedDeltaTime(1.0f / 60.0f);
            Actor* a = Make("A");
            Actor* b = Make("B");
            RunFrames(1);  // both start
            if (c.enables) b->SetEnabled(false);
            a->actAt = at;
            a->act = [b, act = c.act] { act(b); };

            std::vector<std::pair<Hook, std::vector<std::string>>> expect;
            for (Hook h : {Hook::Fixed, Hook::Update, Hook::Late}) {
                bool bRuns = c.enables ? h >= at : h < at;
                expect.push_back({h, bRuns ? Lines{"A", "B"} : Lines{"A"}});
            }
            EXPECT_EQ(FrameLog(), Passes(expect));
            Lines next = c.enables ? Lines{"A", "B"} : Lines{"A"};
            EXPECT_EQ(FrameLog(), Passes({{Hook::Fixed, next}, {Hook::Update, next}, {Hook::Late, next}}));
        }
    }
}

// C (order -1, so ahead of A and B) made by A during a pass: it starts before its first Update,
// no entry already walked runs again, none waiting is skipped, and C leads every pass after.
TEST_F(FramePasses, ABehaviourMadeDuringAPassStartsBeforeItsFirstUpdate) {
    for (Hook at : {Hook::Fixed, Hook::Update, Hook::Late}) {
        SCOPED_TRACE(std::string("made in ") + HookName(at));
        Restart();
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        Actor* a = Make("A");
        Make("B");
        RunFrames(1);
        a->actAt = at;
        a->act = [this] { Make<EarlyActor>("C"); };

        const Lines ab{"A", "B"}, cab{"C", "A", "B"};
        Lines frame = FrameLog();
        Lines next = FrameLog();
        if (at == Hook::Fixed) {
            Lines want = Passes({{Hook::Fixed, ab}});
            want.push_back("Start C");  // after the fixed step, before the frame's Update
            for (auto& l : Passes({{Hook::Update, cab}, {Hook::Late, cab}})) want.push_back(l);
            EXPECT_EQ(frame, want);
            EXPECT_EQ(next, Passes({{Hook::Fixed, cab}, {Hook::Update, cab}, {Hook::Late, cab}}));
        } else {
            EXPECT_EQ(frame, Passes({{Hook::Fixed, ab}, {Hook::Update, ab}, {Hook::Late, ab}}));
            Lines want{"Start C"};
            for (auto& l : Passes({{Hook::Fixed, cab}, {Hook::Update, cab}, {Hook::Late, cab}}))
                want.push_back(l);
            EXPECT_EQ(next, want);
        }
    }
}

// Most behaviours destroyed at once, some of them by a hook in the middle of a pass: the rest
// keep running once each, in the order they were made, frame after frame.
TEST_F(FramePasses, SurvivorsOfManyDestroysKeepTheirOrder) {
    std::vector<Actor*> actors;
    for (int i = 0; i < 300; ++i) actors.push_back(Make(std::to_string(i)));
    RunFrames(1);
    Lines survivors;
    for (int i = 0; i < 300; ++i)
        if (i % 5 == 0) survivors.push_back(std::to_string(i));
    // The first half goes at the end of the frame; actor 0 destroys the second half at once,
    // during its Update.
    for (int i = 1; i < 150; ++i)
        if (i % 5 != 0) Object::Destroy(actors[i]);
    actors[0]->act = [&] {
        for (int i = 150; i < 300; ++i)
            if (i % 5 != 0) Object::DestroyImmediate(actors[i]->GetGameObject());
    };
    Lines updates;
    for (auto& l : FrameLog())
        if (l.rfind("Update ", 0) == 0) updates.push_back(l.substr(7));
    EXPECT_EQ(updates, survivors);

    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(FrameLog(),
                  Passes({{Hook::Fixed, survivors}, {Hook::Update, survivors}, {Hook::Late, survivors}}));
    // Behaviours made after the sweep go after the survivors.
    Make("new");
    Lines withNew = survivors;
    withNew.push_back("new");
    Lines want{"Start new"};
    for (auto& l : Passes({{Hook::Fixed, withNew}, {Hook::Update, withNew}, {Hook::Late, withNew}}))
        want.push_back(l);
    EXPECT_EQ(FrameLog(), want);
}

// The registration counter running out renumbers the lists without changing their order.
TEST_F(FramePasses, OrderSurvivesTheRegistrationCounterWrapping) {
    App().State().nextUpdateSeq = UINT32_MAX - 2;
    std::vector<Actor*> made;
    for (const char* n : {"p", "q", "r", "s"}) made.push_back(Make(n));
    Make<EarlyActor>("first");
    Object::DestroyImmediate(made[1]);  // found after the renumbering
    RunFrames(1);
    const Lines order{"first", "p", "r", "s"};
    EXPECT_EQ(FrameLog(), Passes({{Hook::Fixed, order}, {Hook::Update, order}, {Hook::Late, order}}));
    made[2]->SetEnabled(false);
    const Lines rest{"first", "p", "s"};
    EXPECT_EQ(FrameLog(), Passes({{Hook::Fixed, rest}, {Hook::Update, rest}, {Hook::Late, rest}}));
}
