/*
 * Pins down when component callbacks run and in what order, along with lookups, parenting, scene
 * changes and handles. The test behaviours append a line per callback to the fixture's log, and
 * TakeLog returns and empties it, so each check sees just the steps since the last one. Awake,
 * OnEnable and OnDisable can run inside the call that causes them, while Start, the per-frame
 * hooks and deferred destruction wait for RunFrames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

// Points at the running test's log and is null outside a test; Note checks it, so a late callback
// is dropped.
std::vector<std::string>* g_log = nullptr;

// Records every callback as "<Hook> <object name>".
class Recorder : public Behaviour {
  public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Off by default, so frames run by the ordering tests do not fill the log with Update
        // lines.
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool logUpdates = false;

  private:
    void Note(const char* hook) {
        if (g_log) g_log->push_back(std::string(hook) + " " + Name());
    }
};

// Has no hooks, so it can be added for lookups and handles without touching the log.
class Marker : public Component {};

// Per-frame hooks declared in different ways: the loop must call each where the type has it.
class LateOnly : public Behaviour {
  public:
    void LateUpdate() override { Note("LateUpdate"); }

  protected:
    void Note(const char* hook) {
        if (g_log) g_log->push_back(std::string(hook) + " " + Name());
    }
};
// Leaves LateUpdate to its base, to show that an override found further up the class chain still
// counts.
class InheritsLate : public LateOnly {
  public:
    void Update() override { Note("Update"); }
};
class HiddenFixed : public LateOnly {
  protected:
    // Access is checked against the type used for the call, so a protected override can still run
    // through the base class.
    void FixedUpdate() override { Note("FixedUpdate"); }
};

class Lifecycle : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        // The base tears down first, while the log is still reachable for callbacks that this
        // causes; the pointer is cleared afterwards, before the log itself dies.
        AppFixture::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(Lifecycle, CallbackOrderAcrossActivateDeactivateDestroy) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Recorder>();
    EXPECT_EQ(TakeLog(), (Lines{"Awake A", "OnEnable A"}));

    GameObject* b = GameObject::Create("B");
    // Deactivated before the component is added, which holds back Awake as well as OnEnable until
    // B becomes active.
    b->SetActive(false);
    b->GetTransform()->SetParent(a->GetTransform());
    b->AddComponent<Recorder>();
    EXPECT_TRUE(TakeLog().empty()) << "no Awake on an inactive object";

    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Lines{"Start A"}));

    b->SetActive(true);
    EXPECT_EQ(TakeLog(), (Lines{"Awake B", "OnEnable B"}));
    // Callbacks go parent first, for switching off as well as on.
    a->SetActive(false);  // cascades to the child
    EXPECT_EQ(TakeLog(), (Lines{"OnDisable A", "OnDisable B"}));
    a->SetActive(true);
    EXPECT_EQ(TakeLog(), (Lines{"OnEnable A", "OnEnable B"}));
    // A was switched off and on but has already started, so just B gets Start.
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Lines{"Start B"})) << "Start once, before the first Update";

    Ref<GameObject> refA(a), refB(b);
    Object::Destroy(a);
    EXPECT_TRUE(refA) << "destroy is deferred to the end of the frame";
    // Both OnDisable calls come before the first OnDestroy, so the whole tree is disabled before
    // destruction callbacks begin.
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Lines{"OnDisable A", "OnDisable B", "OnDestroy A", "OnDestroy B"}));
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB) << "children go with their parent";
}

TEST_F(Lifecycle, StartBeforeFirstUpdateAndDisabledComponentsWait) {
    GameObject* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    r->logUpdates = true;
    // Start and the first Update fall in the same frame, so two frames give one Start and two
    // Updates.
    RunFrames(2);
    EXPECT_EQ(TakeLog(), (Lines{"Awake A", "OnEnable A", "Start A", "Update A", "Update A"}));

    GameObject* c = GameObject::Create("C");
    auto* rc = c->AddComponent<Recorder>();
    rc->SetEnabled(false);
    // Drops the lines from adding and disabling C, leaving the next check with what the frame
    // does.
    TakeLog();
    RunFrames(1);
    EXPECT_EQ(TakeLog(), (Lines{"Update A"})) << "a disabled component neither starts nor updates";
    rc->SetEnabled(true);
    rc->logUpdates = true;
    RunFrames(1);
    // Start C comes before Update A: pending starts run ahead of the Update pass, not just ahead
    // of C's own Update.
    EXPECT_EQ(TakeLog(), (Lines{"OnEnable C", "Start C", "Update A", "Update C"}));
}

TEST_F(Lifecycle, DestroyAfterDelayCountsScaledTime) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> ref(a);
    Object::Destroy(a, 1.0f);
    // At 0.9 s the one-second delay is still running; the next 0.2 s brings it to 1.1 s and the
    // object is gone.
    RunSeconds(0.9f);
    EXPECT_TRUE(ref);
    RunSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComponentLookupsWalkDepthFirst) {
    // root -> [x -> [x1], y (inactive) -> [y1]]
    GameObject* root = GameObject::Create("root");
    GameObject* x = GameObject::Create("x");
    GameObject* x1 = GameObject::Create("x1");
    GameObject* y = GameObject::Create("y");
    GameObject* y1 = GameObject::Create("y1");
    x->GetTransform()->SetParent(root->GetTransform());
    x1->GetTransform()->SetParent(x->GetTransform());
    y->GetTransform()->SetParent(root->GetTransform());
    y1->GetTransform()->SetParent(y->GetTransform());
    y->SetActive(false);
    // Markers are added in the order x1, y1, x, so a result in tree order cannot be mistaken for
    // creation order.
    auto* mx1 = x1->AddComponent<Marker>();
    auto* my1 = y1->AddComponent<Marker>();
    auto* mx = x->AddComponent<Marker>();

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mx) << "x comes before its child x1";
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (std::vector<Marker*>{mx, mx1}));
    // Passing true includes inactive objects, which adds y1, inactive through its parent y.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{mx, mx1, my1}));
    EXPECT_EQ(y1->GetComponentInParent<Marker>(true), my1);
    // The upward search begins at the object itself, so x1 finds its own marker before that of x.
    EXPECT_EQ(x1->GetComponentInParent<Marker>(), mx1);
    // GetComponent looks at this one object and ignores the markers below it.
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);

    EXPECT_EQ(GameObject::Find("x1"), x1);
    EXPECT_EQ(GameObject::Find("root/x/x1"), x1);
    EXPECT_EQ(GameObject::Find("y1"), nullptr) << "Find sees active objects only";
    EXPECT_EQ(root->GetTransform()->Find("y/y1"), y1->GetTransform())
        << "Transform.Find sees inactive children";
}

TEST_F(Lifecycle, SetParentKeepsWorldPoseOrLocalPose) {
    GameObject* p = GameObject::Create("p");
    p->GetTransform()->SetPosition({10, 0, 0});
    p->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    p->GetTransform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c");
    c->GetTransform()->SetPosition({0, 1, 0});

    // With true the world pose is kept, so c stays at (0, 1, 0) with world scale 1, although its
    // parent has scale 2.
    c->GetTransform()->SetParent(p->GetTransform(), true);
    Vector3 w = c->GetTransform()->Position();
    EXPECT_NEAR(w.x, 0, 1e-4);
    EXPECT_NEAR(w.y, 1, 1e-4);
    EXPECT_NEAR(c->GetTransform()->LossyScale().x, 1, 1e-4);

    GameObject* d = GameObject::Create("d");
    d->GetTransform()->SetLocalPosition({0, 0, 1});
    // With false the local pose is kept: (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees to
    // (2, 0, 0) and moved by 10, giving x = 12.
    d->GetTransform()->SetParent(p->GetTransform(), false);
    Vector3 dw = d->GetTransform()->Position();  // forward of a parent turned right, scaled 2
    EXPECT_NEAR(dw.x, 12, 1e-4);
    EXPECT_NEAR(dw.z, 0, 1e-4);

    // New children go to the end: c took index 0 and d gets 1, until SetAsFirstSibling swaps them.
    EXPECT_EQ(d->GetTransform()->GetSiblingIndex(), 1);
    d->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(p->GetTransform()->GetChild(0), d->GetTransform());
    EXPECT_EQ(c->GetTransform()->GetSiblingIndex(), 1);

    // Parenting under a descendant is refused.
    p->GetTransform()->SetParent(d->GetTransform());
    // Accepting it would make p its own ancestor, so p must still be without a parent.
    EXPECT_EQ(p->GetTransform()->Parent(), nullptr);
}

TEST_F(Lifecycle, KeptObjectsSurviveASceneChange) {
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Recorder>();
    GameObject::DontDestroyOnLoad(kept);
    GameObject* gone = GameObject::Create("gone");
    gone->AddComponent<Recorder>();
    Ref<GameObject> keptRef(kept), goneRef(gone);
    // Clears the creation lines, so the check below also shows that the kept object gets no
    // callback from the scene change.
    TakeLog();
    NewScene("Next");
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(TakeLog(), (Lines{"OnDisable gone", "OnDestroy gone"}));
    EXPECT_EQ(GameObject::Find("kept"), kept);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Next");
}

TEST_F(Lifecycle, EachFrameHookRunsOnTheBehavioursWhoseTypeHasIt) {
    GameObject::Create("late")->AddComponent<LateOnly>();
    GameObject::Create("inherits")->AddComponent<InheritsLate>();
    GameObject::Create("hidden")->AddComponent<HiddenFixed>();
    RunFrames(1);  // Start
    TakeLog();
    // Six frames of 1/60 s make 0.1 s, which holds five fixed steps of 0.02 s.
    RunFrames(6);  // 0.1 s: five physics steps
    Lines got = TakeLog();
    auto count = [&](const char* line) { return std::count(got.begin(), got.end(), line); };
    EXPECT_EQ(count("LateUpdate late"), 6);
    EXPECT_EQ(count("LateUpdate inherits"), 6) << "an inherited override runs";
    EXPECT_EQ(count("Update inherits"), 6);
    EXPECT_EQ(count("FixedUpdate hidden"), 5) << "a protected override still runs";
    // Three objects log LateUpdate and one logs Update, so four lines in each of 6 frames, plus 5
    // fixed steps, make 29.
    EXPECT_EQ(got.size(), 6u * 4 + 5) << "and nothing else";
}

TEST_F(Lifecycle, HandlesReadAsNoneOnceDestroyed) {
    GameObject* a = GameObject::Create("A");
    // This miss comes before the add on purpose: if it were remembered, the next lookup would
    // wrongly give null.
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    auto* m = a->AddComponent<Marker>();
    EXPECT_EQ(a->GetComponent<Marker>(), m) << "a lookup made before the add is not kept";
    Ref<Marker> rm(m);
    // A handle to the derived type converts to one for the base, and both must expire together.
    Ref<Component> rc = rm;
    Object::Destroy(m);
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr) << "a component marked for destruction is not found";
    EXPECT_TRUE(rm) << "its handle reads until the end of the frame";
    RunFrames(1);
    EXPECT_FALSE(rm);
    EXPECT_FALSE(rc);
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    // A new object reusing the slot does not revive old handles.
    GameObject* b = GameObject::Create("B");
    // Gives the engine a chance to reuse the freed slot; the old handle must not start reading the
    // new Marker.
    b->AddComponent<Marker>();
    EXPECT_FALSE(rm);
}
