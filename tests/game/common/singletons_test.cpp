/*
 * Drives the singleton and listed-component templates through real objects, frames and scene
 * switches of the application fixture. The small classes below pass themselves as the template
 * argument, so each has its own registration. The tests create objects, run a frame so that
 * pending destruction takes effect, then ask the class which instance is registered. Registrations
 * are static state, so the order of creating, destroying and running frames decides every result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/common/ListedComponent.h"
#include "game/common/Singleton.h"
#include "game/common/SingletonComponent.h"
#include "game/common/SingletonSpawningComponent.h"
#include "game/common/SingletonUndestroyComponent.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace Orvo::Template;

namespace Crashline {
class SceneSingle : public SingletonComponent<SceneSingle> {};
class Car : public SingletonUndestroyComponent<Car> {};
class Label : public ListedComponent<Label> {};
class Spawned : public SingletonSpawningComponent<Spawned> {};
class Plain : public Singleton<Plain> {
    friend class Singleton<Plain>;

  public:
    int value = 0;
    // Public, so that a test can try to construct a Plain by hand; the refusal has to come from
    // the base class at run time.
    Plain() = default;
};
}  // namespace Crashline

using namespace Crashline;
using Singletons = testsupport::AppFixture;

TEST_F(Singletons, SecondSceneSingletonDestroysItsOwnObject) {
    GameObject* first = GameObject::Create("first");
    auto* a = first->AddComponent<SceneSingle>();
    GameObject* second = GameObject::Create("second");
    second->AddComponent<Label>();  // everything on the duplicate's object goes
    second->AddComponent<SceneSingle>();
    // Taken while the duplicate still exists. After the frame the Ref tests false, whereas the raw
    // pointer could no longer be used.
    Ref<GameObject> secondRef(second);
    RunFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(SceneSingle::Instance(), a);
    EXPECT_TRUE(SceneSingle::Exists());

    NewScene("Other");  // a scene switch clears the registration with its object
    EXPECT_EQ(SceneSingle::Instance(), nullptr);
    EXPECT_FALSE(SceneSingle::Exists());
    auto* b = GameObject::Create("again")->AddComponent<SceneSingle>();
    EXPECT_EQ(SceneSingle::Instance(), b);
}

TEST_F(Singletons, UndestroyKeepsDuplicatesAndSetNewRegisters) {
    auto* one = GameObject::Create("car1")->AddComponent<Car>();
    auto* two = GameObject::Create("car2")->AddComponent<Car>();
    RunFrames(1);
    EXPECT_EQ(Car::Instance(), one);
    Car::SetNew(two);
    EXPECT_EQ(Car::Instance(), two);
    // Destroying a component that is not the registered one must leave the registration of the
    // other untouched.
    Object::Destroy(one->GetGameObject());  // the unregistered one
    RunFrames(1);
    EXPECT_EQ(Car::Instance(), two);
    EXPECT_TRUE(Car::Exists());
    Object::Destroy(two->GetGameObject());
    RunFrames(1);
    EXPECT_EQ(Car::Instance(), nullptr);
    EXPECT_FALSE(Car::Exists());
}

TEST_F(Singletons, ListedComponentListIsReplacedWhenEmpty) {
    auto* x = GameObject::Create("x")->AddComponent<Label>();
    auto* y = GameObject::Create("y")->AddComponent<Label>();
    EXPECT_EQ(Label::All(), (std::vector<Label*>{x, y}));
    // Kept purely as an address to compare. Removing x leaves y in the same vector; removing y,
    // the last entry, puts a different vector in its place.
    std::vector<Label*>* before = &Label::All();
    Object::Destroy(x->GetGameObject());
    RunFrames(1);
    EXPECT_EQ(&Label::All(), before);
    Object::Destroy(y->GetGameObject());
    RunFrames(1);
    EXPECT_TRUE(Label::All().empty());
    EXPECT_NE(&Label::All(), before) << "a new empty list, not the old one";
}

TEST_F(Singletons, SpawningComponentMakesAKeptObjectOnDemand) {
    EXPECT_FALSE(Spawned::Exists());
    Spawned* s = Spawned::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name(), "Singleton Crashline.Spawned");
    EXPECT_EQ(Spawned::Get(), s);
    NewScene("Next");
    EXPECT_EQ(Spawned::Instance(), s) << "kept across scene loads";
}

TEST_F(Singletons, PlainSingletonRefusesManualConstructionWhileStored) {
    // The first access creates the instance; the value 3 marks it, so a replacement, which starts
    // at 0, would show.
    Plain::Instance().value = 3;
    EXPECT_TRUE(Plain::Exists());
    try {
        Plain manual;
        FAIL() << "constructing by hand must fail";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Singleton [Crashline.Plain] cannot be manually instantiated.");
    }
    EXPECT_EQ(Plain::Instance().value, 3) << "the stored instance stays registered";
    // After clearing, the next Instance() call builds a new object, hence the value 0.
    Plain::ClearInstance();
    EXPECT_FALSE(Plain::Exists());
    EXPECT_EQ(Plain::Instance().value, 0);
}
