/*
 * Runs a headless engine App inside a test, on a fixed frame delta and a temporary folder. SetUp
 * clears the process-wide engine state before it builds the App, and TearDown destroys the App
 * before it clears that state again. The run helpers all step through Frame and stop early once
 * the app asks to quit.
 */
#include "tests/support/AppFixture.h"

#include <random>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/serial/Instantiate.h"

namespace testsupport {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("crashline-test-" + std::to_string(rd()) + std::to_string(i));
        if (std::filesystem::create_directory(p)) {
            path_ = p;
            return;
        }
    }
    path_ = base;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The constructor falls back to the shared temp folder itself when no name was free, and that
    // one must not be deleted.
    if (path_ != std::filesystem::temp_directory_path()) std::filesystem::remove_all(path_, ec);
}

void AppFixture::SetUp() {
    engine::ProcessState::ResetAll();
    engine::AppConfig config;
    config.headless = true;
    config.fixedFrameDelta = kFrameDelta;
    config.dataDir = dataDir_.Str();
    config.recordUrls = true;
    Configure(config);
    app_ = std::make_unique<engine::App>(config);
}

void AppFixture::TearDown() {
    app_.reset();
    engine::ProcessState::ResetAll();
}

void AppFixture::Restart() {
    // Copied before the App goes, so options the test has changed reach the new App.
    engine::AppConfig config = app_->Config();
    app_.reset();
    engine::ProcessState::ResetAll();
    app_ = std::make_unique<engine::App>(config);
}

void AppFixture::Frame() {
    app_->RunFrame();
    if (pacing_.count() > 0) std::this_thread::sleep_for(pacing_);
}

void AppFixture::RunFrames(int n) {
    for (int i = 0; i < n && !app_->QuitRequested(); ++i) Frame();
}

void AppFixture::RunSeconds(float s) {
    // The 1e-9 absorbs rounding in the summed frame deltas, which could otherwise cost one frame
    // more.
    double end = engine::Time::UnscaledNow() + s - 1e-9;
    while (!app_->QuitRequested() && engine::Time::UnscaledNow() < end) Frame();
}

bool AppFixture::RunUntil(const std::function<bool()>& cond, float maxSeconds) {
    double end = engine::Time::UnscaledNow() + maxSeconds;
    while (!app_->QuitRequested()) {
        if (cond()) return true;
        if (engine::Time::UnscaledNow() >= end) break;
        Frame();
    }
    // The frame that made the app quit may also have met the condition.
    return cond();
}

engine::Scene* AppFixture::NewScene(const std::string& name) {
    return engine::SceneManager::CreateEmptyScene(name);
}

bool AppFixture::LoadScene(const std::string& name) {
    bool ok = engine::SceneManager::LoadSceneNow(name);
    EXPECT_TRUE(ok) << "scene " << name << " did not load";
    return ok;
}

engine::GameObject* AppFixture::Spawn(const std::string& templatePath) {
    return engine::Instantiate(templatePath);
}

}  // namespace testsupport
