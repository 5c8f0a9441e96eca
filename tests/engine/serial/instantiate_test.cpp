// Instantiate: deep copies of templates and live objects with their references remapped.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "tests/engine/serial/TestComponents.h"
#include "tests/support/AppFixture.h"

namespace {
using engine::GameObject;
using engine::Vector3;
using serialtest::FieldZoo;

// Copies templates and live objects and checks which references follow the copy: those aimed
// inside the source tree must land on the matching object of the new tree, those aimed outside
// must stay as they were. Sources come from the resource cache, from Spawn or from objects built
// in code, and the results are compared by pointer through their FieldZoo components.
// ExpectGateWiredInside is the shared check; it takes the root of a Gate tree, so the same
// assertions serve a template, a copy and a gate nested in a larger template.
class SerialInstantiate : public testsupport::AppFixture {};

// The path is relative to go, which must not be null. A path that finds nothing gives null, so
// callers can assert on the result first.
GameObject* Child(GameObject* go, const char* path) {
    engine::Transform* t = go->GetTransform()->Find(path);
    return t ? t->GetGameObject() : nullptr;
}

// Gate: root zoo -> target root, peer Flag's zoo, anchor Flag's transform; Flag's zoo -> peer root zoo.
void ExpectGateWiredInside(GameObject* gate) {
    GameObject* flag = Child(gate, "Flag");
    // A failed ASSERT leaves this helper only; the calling test carries on after it.
    ASSERT_NE(flag, nullptr);
    auto* z = gate->GetComponent<FieldZoo>();
    auto* fz = flag->GetComponent<FieldZoo>();
    ASSERT_TRUE(z && fz);
    // Source and copy hold equal names and values, so only pointer comparison tells a remapped
    // reference from one still aimed at the source tree.
    EXPECT_EQ(z->target.Get(), gate);
    EXPECT_EQ(z->peer.Get(), fz);
    EXPECT_EQ(z->anchor.Get(), flag->GetTransform());
    EXPECT_EQ(fz->peer.Get(), z);
}

TEST_F(SerialInstantiate, CopiesRemapInsideReferencesAndKeepOutsideOnes) {
    GameObject* tpl = engine::Resources::LoadTemplate("Tests/Gate");
    ASSERT_NE(tpl, nullptr);
    GameObject* copy = engine::Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    // No frame has run since the copy was made, so Instantiate itself must have woken it.
    EXPECT_TRUE(copy->GetComponent<FieldZoo>()->Awoken());
    EXPECT_EQ(copy->GetComponent<FieldZoo>()->count, 3);
    ExpectGateWiredInside(copy);
    ExpectGateWiredInside(tpl);  // the template keeps its own wiring

    // A live copy of a live object: outside references (a scene object, a template) stay.
    GameObject* outside = GameObject::Create("Outside");
    auto* z = copy->GetComponent<FieldZoo>();
    // Until now target pointed at the copy's own root. Moved to a scene object it must survive the
    // next copy unchanged, while peer, left alone, must still be remapped: one call meets both
    // kinds.
    z->target = outside;
    z->prefab = tpl;
    z->numbers = {4, 5};
    z->course.cups = {{1, 2}};
    copy->SetLayer(9);
    copy->SetTag("Finish");
    Child(copy, "Flag")->SetActive(false);
    // The pose given here applies to the root alone; Flag keeps its local (0, 2, 0), checked
    // below.
    GameObject* second = engine::Instantiate(copy, Vector3(1, 2, 3), engine::Quaternion::Euler(0, 90, 0));
    auto* s = second->GetComponent<FieldZoo>();
    EXPECT_EQ(s->target.Get(), outside);
    EXPECT_EQ(s->prefab.Get(), tpl);
    EXPECT_EQ(s->peer.Get(), Child(second, "Flag")->GetComponent<FieldZoo>());
    EXPECT_EQ(s->numbers, (std::vector<int>{4, 5}));
    EXPECT_EQ(s->course.cups.at(0).coin, 2);
    // The copy takes the name as it is, with no suffix added.
    EXPECT_EQ(second->Name(), "Gate");
    EXPECT_EQ(second->Layer(), 9);
    EXPECT_EQ(second->Tag(), "Finish");
    EXPECT_FALSE(Child(second, "Flag")->ActiveSelf());
    EXPECT_EQ(Child(second, "Flag")->GetTransform()->LocalPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(second->GetTransform()->Position(), Vector3(1, 2, 3));
    EXPECT_TRUE(second->GetTransform()->Rotation() == engine::Quaternion::Euler(0, 90, 0));
}

TEST_F(SerialInstantiate, NestedTemplatesCopyWholeWithTheirOverrides) {
    // Two spawns of the same path, so the loop also shows that making the first copy did not
    // disturb what the second is made from.
    GameObject* first = Spawn("Tests/Course");
    GameObject* again = Spawn("Tests/Course");
    ASSERT_TRUE(first && again);
    for (GameObject* course : {first, again}) {
        GameObject* gate = Child(course, "FirstGate");
        GameObject* marker = Child(course, "Marker");
        ASSERT_TRUE(gate && marker);
        EXPECT_EQ(gate->GetTransform()->LocalPosition(), Vector3(0, 0, 10));
        // Gate on its own has count 3, so 42 shows that the nested gate kept the value Course
        // gives it.
        EXPECT_EQ(gate->GetComponent<FieldZoo>()->count, 42);
        auto* flagZoo = Child(gate, "Flag")->GetComponent<FieldZoo>();
        EXPECT_EQ(flagZoo->label, "first flag");
        EXPECT_EQ(flagZoo->target.Get(), gate);
        // This reference crosses from Course's own objects into the nested gate, so remapping has
        // to cover the whole tree and not each template apart.
        EXPECT_EQ(marker->GetComponent<FieldZoo>()->target.Get(), gate);
        EXPECT_EQ(course->GetComponent<FieldZoo>()->peer.Get(), marker->GetComponent<FieldZoo>());
        // Gate is used twice here: nested as FirstGate, which is copied, and referred to as a
        // template, which stays the cached one.
        EXPECT_EQ(course->GetComponent<FieldZoo>()->prefab.Get(),
                  engine::Resources::LoadTemplate("Tests/Gate"));
        ExpectGateWiredInside(gate);
    }
}

TEST_F(SerialInstantiate, ParentedCopiesKeepLocalOrWorldPose) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    GameObject* src = GameObject::Create("Src");
    src->GetTransform()->SetPosition({1, 0, 0});
    // With false the source's position is read as local to the parent: 10 + 1 = 11 in the world.
    // With true the world position 1 is kept, so the local one becomes 1 - 10 = -9.
    GameObject* local = engine::Instantiate(src, parent->GetTransform(), false);
    GameObject* world = engine::Instantiate(src, parent->GetTransform(), true);
    EXPECT_EQ(local->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_EQ(local->GetTransform()->Position(), Vector3(11, 0, 0));
    EXPECT_EQ(world->GetTransform()->Position(), Vector3(1, 0, 0));
    EXPECT_EQ(world->GetTransform()->LocalPosition(), Vector3(-9, 0, 0));
}

// Its base is registered but it is not, so a lookup that settled for the base class would copy it
// as a plain FieldZoo.
class DerivedZoo : public FieldZoo {};

TEST_F(SerialInstantiate, UnregisteredComponentsAreLeftOutAndReportedOnce) {
    GameObject* src = GameObject::Create("Src");
    src->AddComponent<FieldZoo>()->label = "kept";
    src->AddComponent<serialtest::Unregistered>();
    src->AddComponent<DerivedZoo>();
    auto* tuned = src->AddComponent<serialtest::TunedZoo>();
    tuned->label = "base field";
    tuned->extra = 2.5f;
    engine::Log::Capture log;
    GameObject* a = engine::Instantiate(src);
    GameObject* b = engine::Instantiate(src);
    // Unregistered and DerivedZoo give one line each; reporting on each copy would make four.
    EXPECT_EQ(log.Count("cannot copy a component of unregistered type", engine::LogLevel::Error), 2u)
        << "one line per type, not per copy";
    EXPECT_TRUE(log.Contains("FieldZoo (a subclass)"));
    for (GameObject* copy : {a, b}) {
        // The search by type also finds subclasses, so a wrongly copied DerivedZoo would raise
        // this to three.
        EXPECT_EQ(copy->GetComponents<FieldZoo>().size(), 2u) << "the zoo and the tuned zoo";
        EXPECT_EQ(copy->GetComponent<FieldZoo>()->label, "kept");
        EXPECT_EQ(copy->GetComponent<serialtest::Unregistered>(), nullptr);
        EXPECT_EQ(copy->GetComponent<DerivedZoo>(), nullptr);
        auto* t = copy->GetComponent<serialtest::TunedZoo>();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->label, "base field");
        EXPECT_EQ(t->extra, 2.5f);
    }
    engine::Log::Capture quiet;
    // Given a path, Instantiate looks up the template itself; a failed lookup gives null and an
    // error that names the path.
    EXPECT_EQ(engine::Instantiate(std::string("Tests/Nope")), nullptr);
    EXPECT_TRUE(quiet.Contains("Tests/Nope", engine::LogLevel::Error));
}

TEST_F(SerialInstantiate, InstantiateComponentGivesTheSameComponentOfTheCopy) {
    GameObject* tpl = engine::Resources::LoadTemplate("Tests/Gate");
    // The whole object is copied, not just the component, so the result sits on a complete Gate
    // tree of its own.
    FieldZoo* fromTemplate = engine::InstantiateComponent(tpl->GetComponent<FieldZoo>());
    ASSERT_NE(fromTemplate, nullptr);
    EXPECT_NE(fromTemplate->GetGameObject(), tpl);
    EXPECT_EQ(fromTemplate->count, 3);
    ExpectGateWiredInside(fromTemplate->GetGameObject());

    GameObject* two = GameObject::Create("Two");
    two->AddComponent<FieldZoo>()->label = "first";
    FieldZoo* second = two->AddComponent<FieldZoo>();
    second->label = "second";
    // With two components of one type, a lookup by type alone would return "first"; the result has
    // to match the position of the one passed in. The cast shows that a const source still gives a
    // pointer to a mutable copy.
    FieldZoo* copy = engine::InstantiateComponent(static_cast<const FieldZoo*>(second));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->label, "second");
    EXPECT_NE(copy->GetGameObject(), two);
}

}  // namespace
