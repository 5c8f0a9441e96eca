#pragma once
// The test fixture: a fresh App per test with null backends, a fixed frame delta, a
// temporary data folder (so a temporary preference store) and class-wide state reset.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/App.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace testsupport {

/// A temporary folder removed when it goes out of scope.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

class AppFixture : public ::testing::Test {
  protected:
    /// Config used by SetUp; override Configure() to change it.
    virtual void Configure(engine::AppConfig& config) {}
    void SetUp() override;
    void TearDown() override;

    engine::App& App() { return *app_; }
    /// The launch options the game reads (level, car, autoplay ...); kept across Restart().
    engine::LaunchOptions& Options() { return app_->MutableConfig().options; }
    /// Frames of 1/60 s each (the fixture's fixed delta).
    void RunFrames(int n);
    /// Frames until `s` seconds of (simulated) unscaled time have passed.
    void RunSeconds(float s);
    /// Frames until the condition holds or maxSeconds of simulated time pass; true if it held.
    bool RunUntil(const std::function<bool()>& cond, float maxSeconds);
    /// Sleeps this long of real time after every frame, so work done by real threads or
    /// servers (web requests) keeps pace with the simulated clock. 0 = as fast as possible.
    void SetFramePacing(std::chrono::microseconds perFrame) { pacing_ = perFrame; }

    /// A fresh empty active scene.
    engine::Scene* NewScene(const std::string& name = "Test");
    /// Loads a scene from content/scenes now; fails the test if it cannot.
    bool LoadScene(const std::string& name);
    /// Instantiates a template by resource path into the active scene (nullptr if missing).
    engine::GameObject* Spawn(const std::string& templatePath);

    /// Restarts the App on the same data folder, as a new process would see it.
    void Restart();

    std::string DataDir() const { return dataDir_.Str(); }

    static constexpr float kFrameDelta = 1.0f / 60.0f;

  private:
    void Frame();
    TempDir dataDir_;
    std::unique_ptr<engine::App> app_;
    std::chrono::microseconds pacing_{0};
};

}  // namespace testsupport
