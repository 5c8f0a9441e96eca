// crashline: the game. A window by default; --headless runs the same loop with null
// backends as fast as it can and prints a JSON summary when it ends.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"
#include "engine/core/App.h"
#include "engine/core/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::string ResolveScene(const std::string& arg) {
    if (arg.empty()) return engine::SceneManager::BuildScenes().empty() ? "" : engine::SceneManager::BuildScenes()[0];
    bool digits = arg.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        int idx = std::atoi(arg.c_str());
        auto& names = engine::SceneManager::BuildScenes();
        if (idx >= 0 && idx < static_cast<int>(names.size())) return names[static_cast<size_t>(idx)];
        return {};
    }
    return arg;
}

int CountObjects(engine::Scene* scene) {
    if (!scene) return 0;
    int n = 0;
    for (engine::GameObject* r : scene->GetRootGameObjects())
        n += static_cast<int>(r->GetComponentsInChildren<engine::Transform>(true).size());
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    crashline_app::Options opt = crashline_app::ParseOptions(argc, argv);
    if (!opt.errors.empty()) {
        for (auto& e : opt.errors) std::fprintf(stderr, "crashline: %s\n", e.c_str());
        std::fputs(crashline_app::UsageText(), stderr);
        return 2;
    }
    if (opt.help) {
        std::fputs(crashline_app::UsageText(), stdout);
        return 0;
    }
    engine::AppConfig config;
    if (opt.version) {
        std::printf("crashline %s\n", config.version.c_str());
        return 0;
    }
    if (!opt.headless && !HasDisplay()) {
        std::fprintf(stderr, "crashline: no display found; running headless\n");
        opt.headless = true;
    }
    config.headless = opt.headless;
    config.fixedFrameDelta = static_cast<float>(opt.fixedDt);
    if (opt.headless && config.fixedFrameDelta <= 0) config.fixedFrameDelta = 1.0f / 60.0f;
    config.dataDir = opt.dataDir;
    config.contentDir = opt.contentDir;

    engine::CommandLine::Clear();
    if (!opt.level.empty()) engine::CommandLine::Set("level", opt.level);
    if (opt.car >= 0) engine::CommandLine::Set("car", std::to_string(opt.car));
    if (opt.autoplay) engine::CommandLine::Set("autoplay", "1");
    if (!opt.screenshot.empty()) engine::CommandLine::Set("screenshot", opt.screenshot);
    if (opt.screenshotAt >= 0) engine::CommandLine::Set("screenshot-at", std::to_string(opt.screenshotAt));
    if (opt.headless) engine::CommandLine::Set("headless", "1");

    engine::App app(config);
    std::string scene = opt.scene.empty() && !opt.level.empty() ? "cece" : ResolveScene(opt.scene);
    if (scene.empty()) {
        std::fprintf(stderr, "crashline: no scene \"%s\" in the build list\n", opt.scene.c_str());
        return 2;
    }
    bool loaded = engine::SceneManager::LoadSceneNow(scene);
    if (!loaded) engine::Log::Error("app", "scene \"{}\" could not be loaded", scene);

    // Headless runs without a limit stop after a minute of game time, so nothing hangs.
    double limit = opt.seconds > 0 ? opt.seconds : (opt.headless && opt.frames == 0 ? 60.0 : 0.0);
    while (!app.QuitRequested()) {
        if (opt.frames > 0 && engine::Time::FrameCount() >= opt.frames) break;
        if (limit > 0 && engine::Time::UnscaledNow() >= limit - 1e-9) break;
        app.RunFrame();
    }

    if (opt.headless) {
        nlohmann::json summary;
        engine::Scene* active = engine::SceneManager::GetActiveScene();
        summary["scene"] = active ? active->Name() : "";
        summary["loaded"] = loaded;
        summary["frames"] = engine::Time::FrameCount();
        summary["seconds"] = engine::Time::UnscaledNow();
        summary["gameSeconds"] = engine::Time::Now();
        summary["objects"] = CountObjects(active);
        summary["quit"] = app.QuitRequested();
        std::printf("%s\n", summary.dump().c_str());
    }
    return loaded ? 0 : 1;
}
