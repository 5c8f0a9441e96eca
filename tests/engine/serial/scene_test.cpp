// Scene and template files: reading every field kind, writing them back, templates with
// overrides, resources, and malformed files that must leave nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/serial/Resources.h"
#include "engine/serial/SceneFile.h"
#include "engine/serial/TextAsset.h"
#include "tests/engine/serial/TestComponents.h"
#include "tests/support/AppFixture.h"

namespace {
using engine::GameObject;
using engine::Json;
using serialtest::FieldZoo;

// An empty subclass is enough: it only gives these tests their suite name, while LoadScene,
// NewScene and DataDir are inherited from the fixture.
class SerialScene : public testsupport::AppFixture {};

// Scans the list for the first root with this name and gives null when there is none, so the
// checks do not depend on the order in which roots were loaded.
GameObject* RootNamed(const std::vector<GameObject*>& roots, const std::string& name) {
    for (GameObject* r : roots)
        if (r->Name() == name) return r;
    return nullptr;
}

// Everything scenes/Tests/Zoo.json says, checked on live objects.
void ExpectZoo(const std::vector<GameObject*>& roots) {
    // An ASSERT in a void helper returns from the helper alone, not from the test that called it.
    // Here it stops the lookups and dereferences below from running on a wrong set of roots.
    ASSERT_EQ(roots.size(), 2u);
    GameObject* alpha = RootNamed(roots, "Alpha");
    GameObject* beta = RootNamed(roots, "Beta");
    ASSERT_TRUE(alpha && beta);
    EXPECT_EQ(alpha->Layer(), 8);
    EXPECT_EQ(alpha->Tag(), "Player");
    EXPECT_EQ(alpha->GetTransform()->LocalPosition(), engine::Vector3(1, 2, 3));
    EXPECT_TRUE(alpha->GetTransform()->LocalRotation() == engine::Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(alpha->GetTransform()->LocalScale(), engine::Vector3(2, 2, 2));
    ASSERT_EQ(alpha->GetTransform()->ChildCount(), 1);
    // Index 0 is valid because the child count was asserted just above. The pointer is kept
    // because the reference fields further down must resolve to this very object.
    GameObject* child = alpha->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_FALSE(child->ActiveSelf());

    auto* z = alpha->GetComponent<FieldZoo>();
    auto* b = beta->GetComponent<FieldZoo>();
    ASSERT_TRUE(z && b);
    EXPECT_TRUE(z->flag);
    EXPECT_EQ(z->count, -7);
    // This number is 2^53 + 1, which a double cannot hold. A reader or writer that passed it
    // through a double would give 9007199254740992 and fail here.
    EXPECT_EQ(z->big, 9007199254740993LL);
    EXPECT_EQ(z->speed, 0.25f);
    // The exact comparison needs the full double: 0.1 narrowed to float and widened again is about
    // 0.1000000015, which is not equal. The 0.25 above is a power of two and survives in either
    // type.
    EXPECT_EQ(z->precise, 0.1);
    EXPECT_EQ(z->label, "快车");
    EXPECT_EQ(z->mood, serialtest::Mood::Angry);
    EXPECT_EQ(z->v2, engine::Vector2(1, 2));
    EXPECT_EQ(z->v3, engine::Vector3(1, 2, 3));
    EXPECT_EQ(z->v4, engine::Vector4(1, 2, 3, 4));
    EXPECT_TRUE(z->rot == engine::Quaternion::Euler(0, 0, 90));
    // The expected channels are byte values over 255, so 128 is about 0.502 and 64 about 0.251.
    // The comparison is exact, so the loader must arrive at the same floats, not merely close
    // ones.
    EXPECT_EQ(z->tint, engine::Color(1, 128 / 255.0f, 0, 64 / 255.0f));
    EXPECT_EQ(z->area, engine::Rect(0, 0, 10, 5));
    EXPECT_EQ(z->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(z->triple, (std::array<float, 3>{0.5f, 1.5f, 0}));
    EXPECT_EQ(z->course.title, "Hill");
    ASSERT_EQ(z->course.cups.size(), 2u);
    EXPECT_EQ(z->course.cups[0].coin, 10);
    EXPECT_EQ(z->course.cups[1].score, 2);
    EXPECT_EQ(z->course.offset, engine::Vector3(0, 1, 0));
    // References are compared by address with objects of the tree under test. On the second pass
    // through this helper they must therefore point at the newly loaded objects, not at those of
    // the first load.
    EXPECT_EQ(z->target.Get(), child);
    EXPECT_EQ(z->anchor.Get(), child->GetTransform());
    EXPECT_EQ(z->peer.Get(), b) << "forward reference";
    GameObject* gate = engine::Resources::LoadTemplate("Tests/Gate");
    ASSERT_NE(gate, nullptr);
    // A template field points at the shared cached template itself, not at a copy, so it equals
    // what LoadTemplate returns. The component field below must point inside that same template.
    EXPECT_EQ(z->prefab.Get(), gate);
    EXPECT_EQ(z->prefabZoo.Get(), gate->GetComponent<FieldZoo>());
    ASSERT_TRUE(z->note);
    EXPECT_EQ(z->note->text, "a note for the loader\n");
    EXPECT_EQ(z->note.path, "Tests/Note");

    EXPECT_FALSE(b->Enabled());
    EXPECT_EQ(b->label, "beta");
    // Together with z->peer this closes a cycle between the two roots. No creation order satisfies
    // both, so at least one reference has to be bound after both components exist.
    EXPECT_EQ(b->peer.Get(), z);
    EXPECT_EQ(b->anchor.Get(), beta->GetTransform());
    // Objects loaded into a scene are awoken, unlike the components of a template, which the
    // override test expects to stay asleep.
    EXPECT_TRUE(z->Awoken());
}

// The scene is checked three ways: the live objects after the first load, the live objects after
// loading the saved text, and the JSON of both trees against each other. The last step also
// catches differences in data that ExpectZoo does not look at.
TEST_F(SerialScene, EveryFieldKindSurvivesLoadSaveAndLoad) {
    ASSERT_TRUE(LoadScene("Tests/Zoo"));
    auto roots = engine::SceneManager::GetActiveScene()->GetRootGameObjects();
    ExpectZoo(roots);

    // The tree is written out before NewScene, so the second load has only the dumped text to work
    // from.
    Json saved = engine::SceneToJson(roots);
    NewScene();
    std::vector<GameObject*> again;
    ASSERT_TRUE(engine::LoadSceneText(saved.dump(), "saved.json", &again));
    ExpectZoo(again);
    EXPECT_EQ(engine::SceneToJson(again), saved);
}

TEST_F(SerialScene, TemplateInstancesTakeOverridesAndLeaveTheTemplateAlone) {
    // The first override lands on the component of the instance's root and the second on that of
    // its child Flag, so both kinds of address are covered. In the template these values are 3 and
    // "flag", which is what the checks at the end expect to find unchanged.
    const char* text = R"({"objects": [
        {"template": "Tests/Gate", "name": "Second", "position": [5, 0, 0], "overrides": [
            {"path": "", "component": "FieldZoo", "field": "count", "value": 9},
            {"path": "Flag", "component": "FieldZoo", "field": "label", "value": "changed"}]}]})";
    std::vector<GameObject*> roots;
    ASSERT_TRUE(engine::LoadSceneText(text, "inst.json", &roots));
    ASSERT_EQ(roots.size(), 1u);
    GameObject* inst = roots[0];
    EXPECT_EQ(inst->Name(), "Second");
    EXPECT_EQ(inst->GetTransform()->LocalPosition(), engine::Vector3(5, 0, 0));
    auto* zoo = inst->GetComponent<FieldZoo>();
    GameObject* flag = inst->GetTransform()->Find("Flag")->GetGameObject();
    EXPECT_EQ(zoo->count, 9);
    EXPECT_EQ(flag->GetComponent<FieldZoo>()->label, "changed");
    // No override touches Flag's position, so this value has to come through from the template.
    EXPECT_EQ(flag->GetTransform()->LocalPosition(), engine::Vector3(0, 2, 0));
    // The template's own references now point into the instance.
    EXPECT_EQ(zoo->target.Get(), inst);
    // Flag's component is reached by walking the instance, so a reference still pointing at the
    // template's Flag would have a different address and fail.
    EXPECT_EQ(zoo->peer.Get(), flag->GetComponent<FieldZoo>());
    EXPECT_EQ(zoo->anchor.Get(), flag->GetTransform());
    EXPECT_TRUE(zoo->Awoken());

    GameObject* gate = engine::Resources::LoadTemplate("Tests/Gate");
    auto* tz = gate->GetComponent<FieldZoo>();
    EXPECT_EQ(tz->count, 3);
    EXPECT_EQ(gate->GetTransform()->Find("Flag")->GetGameObject()->GetComponent<FieldZoo>()->label, "flag");
    EXPECT_FALSE(tz->Awoken());
    EXPECT_TRUE(gate->IsTemplate());
    // A template lives outside the scene: lookup by name does not find it, and its components are
    // not awoken.
    EXPECT_EQ(GameObject::Find("Gate"), nullptr);
    // The two found are the instance's root component and the one on its Flag. The template owns
    // the same pair, so counting it as well would give 4.
    EXPECT_EQ(GameObject::FindObjectsOfType<FieldZoo>(true).size(), 2u);
}

// Puts a valid object with a component ahead of the faulty text, so that there is something to
// clean up when the load fails. The argument may hold several objects separated by commas, as the
// duplicate id case does. Good takes index 0, which is why a nameless bad entry is reported as
// [1].
std::string WithGoodObject(const std::string& bad) {
    return R"({"objects": [{"name": "Good", "components": [{"type": "FieldZoo"}]}, )" + bad + "]}";
}

// A bad file gives one error line naming the file, the object path and the field, and
// whatever was built before the fault is gone again.
TEST_F(SerialScene, MalformedFilesLogOneLineAndLeaveNothing) {
    struct Case {
        std::string text;
        std::string line;  // fragment of the one error line
    };
    // This fragment leaves four brackets open: the components list, Child, the children list and
    // Root. Each case that uses it must add its component and then close them with ]}]}. Root
    // carries id 1 so that a case can refer to an existing object that is not a FieldZoo.
    const std::string child = R"({"name": "Root", "id": 1, "children": [{"name": "Child", "components": [)";
    // Each case carries one fault. 1e308 is a valid double but far beyond the largest float, about
    // 3.4e38, so it must be refused rather than become infinity. For a repeated id the second
    // holder, B, is the one named. A fault in an override is reported under the instance's name
    // followed by the override's path.
    const Case cases[] = {
        {R"({"objects": [{"name": "Good"}, )", "bad.json: bad JSON: "},
        {R"({"things": []})", R"(bad.json: expected {"objects": [...]})"},
        {WithGoodObject(child + R"({"type": "Nope"}]}]})"),
         "bad.json: Root/Child: unknown component type \"Nope\""},
        {WithGoodObject(child + R"({"type": "FieldZoo", "speeed": 1}]}]})"),
         "bad.json: Root/Child: FieldZoo.speeed: unknown field"},
        {WithGoodObject(child + R"({"type": "FieldZoo", "count": "many"}]}]})"),
         "bad.json: Root/Child: FieldZoo.count: expected an integer"},
        {WithGoodObject(child + R"({"type": "FieldZoo", "course": {"cups": [{"coin": []}]}}]}]})"),
         "bad.json: Root/Child: FieldZoo.course.cups.coin: expected an integer"},
        {WithGoodObject(child + R"({"type": "FieldZoo", "peer": {"ref": 77}}]}]})"),
         "bad.json: Root/Child: FieldZoo.peer: dangling reference 77"},
        {WithGoodObject(child + R"({"type": "FieldZoo", "peer": {"ref": 1}}]}]})"),
         "bad.json: Root/Child: FieldZoo.peer: reference of the wrong type"},
        {WithGoodObject(child + R"({"type": "FieldZoo", "prefab": {"asset": "Tests/Nope"}}]}]})"),
         "bad.json: Root/Child: FieldZoo.prefab: missing template \"Tests/Nope\""},
        {WithGoodObject(child + R"({"type": "FieldZoo", "note": "Tests/NoSuchNote"}]}]})"),
         "bad.json: Root/Child: FieldZoo.note: missing asset \"Tests/NoSuchNote\""},
        {WithGoodObject(R"({"name": "Root", "colour": 1})"), "bad.json: Root: unknown member \"colour\""},
        {WithGoodObject(R"({"name": "Root", "position": [1, 2]})"),
         "bad.json: Root: position: expected a list of 3 numbers"},
        {WithGoodObject(R"({"name": "Root", "position": [0, 1e308, 0]})"),
         "bad.json: Root: position: 1e+308 is not a finite float"},
        {WithGoodObject(child + R"({"type": "FieldZoo", "v3": [0, 1e308, 0]}]}]})"),
         "bad.json: Root/Child: FieldZoo.v3: 1e+308 is not a finite float"},
        {WithGoodObject(R"({"name": "Root", "layer": "Clouds"})"),
         "bad.json: Root: layer: expected a layer name"},
        {WithGoodObject(R"({"name": "A", "id": 4}, {"name": "B", "id": 4})"),
         "bad.json: B: id: 4 is used twice"},
        {WithGoodObject(R"(7)"), "bad.json: [1]: expected an object"},
        {WithGoodObject(R"({"template": "Tests/Nope", "name": "Inst"})"),
         "bad.json: Inst: template: missing template \"Tests/Nope\""},
        {WithGoodObject(R"({"template": "Tests/Loop", "name": "Inst"})"),
         "bad.json: Inst: template: missing template \"Tests/Loop\""},
        {WithGoodObject(R"({"template": "Tests/Gate", "name": "Inst", "overrides": [
             {"path": "Pole", "component": "FieldZoo", "field": "count", "value": 1}]})"),
         "bad.json: Inst/Pole: no object \"Pole\" in the template"},
        {WithGoodObject(R"({"template": "Tests/Gate", "name": "Inst", "overrides": [
             {"path": "Flag", "component": "FieldZoo", "field": "count", "value": "x"}]})"),
         "bad.json: Inst/Flag: FieldZoo.count: expected an integer"},
    };
    // Templates loaded while reading stay cached (they are fine); count zoos after that.
    engine::Resources::LoadTemplate("Tests/Gate");
    const int before = FieldZoo::alive;
    for (const Case& c : cases) {
        // The capture is made anew for each case, so the count of one error line below cannot
        // include lines from earlier cases.
        engine::Log::Capture log;
        // The list starts with a null entry on purpose. Finding it empty afterwards proves that a
        // failed load clears the caller's list instead of leaving it untouched.
        std::vector<GameObject*> roots{nullptr};
        std::string error;
        EXPECT_FALSE(engine::LoadSceneText(c.text, "bad.json", &roots, &error)) << c.line;
        EXPECT_TRUE(roots.empty());
        EXPECT_EQ(log.Count("bad.json", engine::LogLevel::Error), 1u) << c.line;
        EXPECT_TRUE(log.Contains(c.line, engine::LogLevel::Error))
            << "want: " << c.line << "\ngot:  " << error;
        // Position 0 means that the returned error begins with the fragment, which is stricter
        // than the search in the log.
        EXPECT_EQ(error.find(c.line), 0u) << error;
        // The live component count catches objects that were built and then leaked, even if they
        // never reached the scene; the root count below catches those left in it.
        EXPECT_EQ(FieldZoo::alive, before) << c.line;
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->RootCount(), 0) << c.line;
    }
}

TEST_F(SerialScene, HeadlessTestSceneLoads) {
    ASSERT_TRUE(LoadScene("TestScene"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->RootCount(), 3);
    // The slash makes this a path: Ground is looked up below World. The null check protects the
    // layer read that follows.
    GameObject* ground = GameObject::Find("World/Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Layer(), engine::Layers::NameToLayer("Ground"));
}

TEST_F(SerialScene, SceneFilesThatCannotBeReadFailTheLoad) {
    struct Case {
        const char* scene;
        const char* line;
    };
    // One file exists but does not parse, and one does not exist. The third name climbs out of
    // scenes/ towards a name that loads as a template elsewhere, and as a scene it must be
    // reported as missing.
    for (const Case& c : {Case{"Tests/Broken", "scenes/Tests/Broken.json: bad JSON"},
                          Case{"Tests/Missing", "scenes/Tests/Missing.json: missing scene file"},
                          Case{"../Tests/Gate", "scenes/../Tests/Gate.json: missing scene file"}}) {
        engine::Log::Capture log;
        EXPECT_FALSE(engine::SceneManager::LoadSceneNow(c.scene)) << c.scene;
        EXPECT_TRUE(log.Contains(c.line, engine::LogLevel::Error)) << c.scene;
        // The active scene is still dereferenced after a failed load, so there has to be one, and
        // it must hold no roots.
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->RootCount(), 0);
    }
}

TEST_F(SerialScene, ResourcesCacheAssetsAndTemplatesPerApp) {
    auto note = engine::Resources::Load<engine::TextAsset>("Tests/Note");
    ASSERT_NE(note, nullptr);
    // Comparing the pointers, not the text, shows that the second load is answered from the cache.
    EXPECT_EQ(note, engine::Resources::Load<engine::TextAsset>("Tests/Note"));
    EXPECT_TRUE(engine::Resources::Exists("Tests/Note", ".txt"));
    // Names that climb out with ../ are treated as not existing.
    EXPECT_FALSE(engine::Resources::Exists("../CMakeLists", ".txt"));
    EXPECT_EQ(engine::Resources::FilePath("../CMakeLists", ".txt"), "");
    {
        engine::Log::Capture log;
        EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Tests/Nope"), nullptr);
        EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Tests/Nope"), nullptr);
        EXPECT_EQ(log.Count("Tests/Nope"), 1u) << "a missing asset is reported once";
        EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("../../etc/passwd"), nullptr);
        // A refused path has its own message, so the log tells it apart from an asset that is
        // merely missing.
        EXPECT_TRUE(log.Contains("refused resource path"));
    }
    // Text resources of any extension, by name alone or with the extension written out.
    auto table = engine::Resources::Load<engine::TextAsset>("Tests/Table");
    ASSERT_NE(table, nullptr) << "content/Tests/Table.csv";
    EXPECT_EQ(table->text, "Key,Chinese,English\n");
    auto byName = engine::Resources::Load<engine::TextAsset>("Tests/Table.csv");
    ASSERT_NE(byName, nullptr);
    // Only the text is compared: the test does not require both spellings to share one cached
    // object.
    EXPECT_EQ(byName->text, table->text);
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Tests/Note")->text.rfind("a note", 0), 0u)
        << ".txt first";

    auto made = std::make_shared<engine::TextAsset>(engine::TextAsset{"made in code"});
    // An asset added by code is found under its name like a loaded one, and Load returns the same
    // object, not a copy.
    engine::Resources::Add<engine::TextAsset>("Gen/Made", made);
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Gen/Made"), made);

    GameObject* gate = engine::Resources::LoadTemplate("Tests/Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(engine::Resources::LoadTemplate("Tests/Gate"), gate);
    EXPECT_EQ(engine::Resources::TemplatePath(gate), "Tests/Gate");
    // Only the root of a template maps back to its path; an object inside it does not.
    EXPECT_EQ(engine::Resources::TemplatePath(gate->GetTransform()->GetChild(0)->GetGameObject()), "");
    // The weak handle is what makes the unload observable. After UnloadAll the raw gate pointer
    // must not be used again.
    engine::Ref<GameObject> handle(gate);
    engine::Resources::UnloadAll();
    EXPECT_FALSE(handle);
    engine::Log::Capture quiet;  // what was made in code is gone with the cache
    // The local pointer made still keeps the asset alive here, so a null result shows that the
    // cache entry itself was dropped.
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Gen/Made"), nullptr);
    EXPECT_NE(engine::Resources::LoadTemplate("Tests/Gate"), nullptr);
}

TEST_F(SerialScene, SavedTemplatesReadBackAndIncompleteTreesAreNotWritten) {
    GameObject* root = GameObject::Create("Built");
    GameObject* child = GameObject::Create("Part");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    child->GetTransform()->SetLocalPosition({0, 1, 0});
    auto* z = root->AddComponent<FieldZoo>();
    z->label = "built";
    // The tree gets both kinds of reference: target and the child's peer stay inside it, while
    // prefab and prefabZoo point into another template. When read back, the first kind must bind
    // to the new objects and the second to the same cached Gate.
    z->target = child;
    z->prefab = engine::Resources::LoadTemplate("Tests/Gate");
    z->prefabZoo = z->prefab->GetComponent<FieldZoo>();
    child->AddComponent<FieldZoo>()->peer = z;

    std::string file = DataDir() + "/out/Built.json";
    ASSERT_TRUE(engine::SaveTemplate(file, root));
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. Stream buffer iterators copy the bytes as they are, whitespace included.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    GameObject* back = engine::LoadTemplateText(text, "Built.json");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsTemplate());
    auto* bz = back->GetComponent<FieldZoo>();
    GameObject* part = back->GetTransform()->Find("Part")->GetGameObject();
    EXPECT_EQ(bz->label, "built");
    EXPECT_EQ(bz->target.Get(), part);
    EXPECT_EQ(bz->prefab.Get(), z->prefab.Get());
    EXPECT_EQ(bz->prefabZoo.Get(), z->prefabZoo.Get());
    EXPECT_EQ(part->GetComponent<FieldZoo>()->peer.Get(), bz);
    EXPECT_EQ(part->GetTransform()->LocalPosition(), engine::Vector3(0, 1, 0));

    // Bytes that are not UTF-8 in a name set by code do not stop the save.
    child->SetName("Part\xff");
    ASSERT_TRUE(engine::SaveTemplate(DataDir() + "/out/Odd.json", root));

    // The same tree was saved successfully just before, so the added component is the only reason
    // for the refusal. The save must fail as a whole, without leaving a file.
    root->AddComponent<serialtest::Unregistered>();
    engine::Log::Capture log;
    std::string other = DataDir() + "/out/Other.json";
    EXPECT_FALSE(engine::SaveTemplate(other, root));
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_TRUE(log.Contains("cannot save a component of unregistered type"));
}

}  // namespace
