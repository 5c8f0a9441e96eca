#pragma once
// The game scene in small: the run controller, a kinematic player car, an optional level
// catalogue and one level written inline, with the real game canvas template on top.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Text.h"
#include "game/level/GameCanvas.h"
#include "game/level/LevelManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"

namespace hudtest {

/// A level object (id 100) for the stage; `extra` goes into its component, `children` below it.
inline std::string Level(const std::string& extra, const std::string& children = "") {
    std::string s =
        R"({"name": "Level", "id": 100, "components": [{"type": "LevelUnit", "levelName": "第一关")" +
        (extra.empty() ? "" : ", " + extra) + "}]";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}

/// A checkpoint course of `gates` gates (ids from 110).
inline std::string Course(int gates) {
    std::string s =
        R"({"name": "Course", "id": 101, "components": [{"type": "CheckPointManager"}], "children": [)";
    for (int i = 0; i < gates; ++i) {
        if (i) s += ",";
        s += R"({"name": "Gate", "id": )" + std::to_string(110 + i) + R"(, "position": [0, 0, )" +
             std::to_string(50 + 20 * i) +
             R"(], "components": [{"type": "CheckPoint"}, {"type": "BoxCollider", "isTrigger": true}]})";
    }
    return s + "]}";
}

class HudStage : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        testsupport::GiveConsent();  // the player agreed: levels report to analytics
    }
    /// Loads the stage with `level`; the story list holds `storyLevels` placeholder levels.
    Crashline::LevelUnit* Stage(const std::string& level, int storyLevels = 3) {
        NewScene("cece");
        std::string list;
        std::string placeholders;
        for (int i = 0; i < storyLevels; ++i) {
            int id = 200 + i;
            list += (i ? "," : "") + std::string(R"({"ref": )") + std::to_string(id + 50) + "}";
            placeholders += R"(,{"name": "Story)" + std::to_string(i + 1) + R"(", "id": )" +
                            std::to_string(id) +
                            R"(, "active": false, "components": [{"type": "LevelUnit", "id": )" +
                            std::to_string(id + 50) + "}]}";
        }
        std::string text = R"({"objects": [
          {"name": "LevelManager", "id": 1, "components": [{"type": "LevelManager", "id": 2}]},
          {"name": "LevelConfig", "id": 3, "components": [{"type": "LevelConfig", "storyLevelList": [)" +
                           list + R"(]}]},
          {"name": "Car", "id": 11, "position": [0, 0.5, -20], "components": [
            {"type": "Rigidbody", "id": 12, "isKinematic": true}, {"type": "BoxCollider", "id": 13},
            {"type": "CarController", "id": 14}]})" +
                           placeholders + (level.empty() ? "" : "," + level) + "]}";
        // A stage without a level template warns; expected here.
        engine::Log::SetLevel(engine::LogLevel::Error);
        bool ok = engine::LoadSceneText(text, "stage.json");
        EXPECT_TRUE(ok);
        lm = Crashline::LevelManager::Instance();
        engine::GameObject* go = engine::GameObject::Find("Level");
        unit = go ? go->GetComponent<Crashline::LevelUnit>() : nullptr;
        if (lm) lm->currentUnit = unit;
        canvas = Spawn("Protos/UI/GameCanvas");
        EXPECT_TRUE(canvas) << "the game canvas template loads";
        engine::Log::SetLevel(engine::LogLevel::Info);
        return unit;
    }

    /// An object under the canvas by path ("StartPanel/StartPane/StartButton").
    engine::GameObject* UI(const std::string& path) {
        engine::Transform* t = canvas ? canvas->GetTransform()->Find(path) : nullptr;
        EXPECT_TRUE(t) << path;
        return t ? t->GetGameObject() : nullptr;
    }
    engine::ui::Text* TextAt(const std::string& path) {
        engine::GameObject* go = UI(path);
        return go ? go->GetComponent<engine::ui::Text>() : nullptr;
    }
    /// Skips the start sequence: the game panel comes up as the count-down would bring it.
    void StartRunning() {
        Crashline::GameCanvas::Instance()->gamePanel->GetGameObject()->SetActive(true);
        RunFrames(1);
    }

    Crashline::LevelManager* lm = nullptr;
    Crashline::LevelUnit* unit = nullptr;
    engine::GameObject* canvas = nullptr;
};

}  // namespace hudtest
