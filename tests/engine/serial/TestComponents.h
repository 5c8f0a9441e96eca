#pragma once
// Components and records used only by the serial tests: one field of every kind, and a
// behaviour that writes its lifecycle calls into a shared list.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/TextAsset.h"

namespace serialtest {

enum class Mood { Calm, Angry, Sleepy };

struct Cup {
    int score = 0;
    int coin = 0;
};

struct Course {
    std::string title;
    std::vector<Cup> cups;
    engine::Vector3 offset;
};

class FieldZoo : public engine::Component {
  public:
    FieldZoo() { ++alive; }
    ~FieldZoo() override { --alive; }
    static inline int alive = 0;

    bool flag = false;
    int count = 0;
    int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Mood mood = Mood::Calm;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Vector4 v4;
    engine::Quaternion rot;
    engine::Color tint = engine::Color::White();
    engine::Rect area;
    std::vector<int> numbers;
    std::array<float, 3> triple{};
    Course course;
    engine::Ref<engine::GameObject> target;
    engine::Ref<FieldZoo> peer;
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<FieldZoo> prefabZoo;
    engine::Asset<engine::TextAsset> note;
};

/// Registered with its base's fields first.
class TunedZoo : public FieldZoo {
  public:
    float extra = 0;
};

/// A component type the registry does not know (cannot be copied or saved).
class Unregistered : public engine::Component {};

class CallRecorder : public engine::Behaviour {
  public:
    std::string label;
    engine::Ref<CallRecorder> peer;
    std::string spawn;  // a template instantiated from Awake, as level managers do

    static std::vector<std::string>& Calls();

  protected:
    void Awake() override;
    void OnEnable() override { Calls().push_back("OnEnable " + label); }
    void Start() override { Calls().push_back("Start " + label); }
    void Update() override {
        if (!updated_) Calls().push_back("Update " + label);
        updated_ = true;
    }
    void OnDisable() override { Calls().push_back("OnDisable " + label); }
    void OnDestroy() override { Calls().push_back("OnDestroy " + label); }

  private:
    bool updated_ = false;
};

}  // namespace serialtest
