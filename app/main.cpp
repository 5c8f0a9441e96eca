// crashline: the game. A window by default; --headless runs the same loop with null
// backends as fast as it can and prints a JSON summary when it ends.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Locale.h"
#include "app/Options.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputService.h"
#include "engine/localization/Localization.h"
#include "engine/render/RenderService.h"
#include "engine/render/WindowMemory.h"
#include "engine/serial/Resources.h"
#include "engine/ui/UiHelpers.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/PublisherLayer.h"
#include "game/level/LevelLauncher.h"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

bool SceneExists(const std::string& name) {
    return engine::Resources::Exists("scenes/" + name, ".json");
}

std::string ResolveScene(const std::string& arg) {
    if (arg.empty()) {
        // The build may name where a plain start begins (the privacy scene, which asks for consent).
        std::string start = Crashline::BuildSettings::Get("StartScene");
        if (!start.empty() && SceneExists(start)) return start;
        // Otherwise the first scene of the build list that this content has.
        for (const std::string& name : engine::SceneManager::BuildScenes())
            if (SceneExists(name)) return name;
        return {};
    }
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
    std::optional<engine::SystemLanguage> forcedLanguage = crashline_app::LanguageFromOption(opt.language);
    config.language = forcedLanguage ? *forcedLanguage : crashline_app::LanguageFromEnvironment();

    // The App hands the options to the game (the level, the car, autoplay ...).
    config.options = opt;
    // The store channel is a build setting (CRASHLINE_CHANNEL works too); the option wins.
    if (!opt.channel.empty()) Crashline::BuildSettings::Override("Channel", opt.channel);

    engine::App app(config);
    // Services run their frame steps in creation order: the window pumps its events before
    // the input service reads them.
    auto& renderer = app.Get<engine::RenderService>();
    if (!opt.headless) {
        engine::RenderSettings window = renderer.Settings();
        engine::ApplyWindowMemory(window, opt.windowWidth, opt.windowHeight);
        renderer.Configure(window);
        renderer.EnsureBackend();  // the window opens now
    } else if (opt.windowWidth > 0) {
        // Headless: the size of offscreen pictures (and of the screen the UI lays out for).
        engine::RenderSettings size = renderer.Settings();
        size.width = opt.windowWidth;
        size.height = opt.windowHeight;
        renderer.Configure(size);
    }
    app.Get<engine::InputService>();  // keyboard, mouse and touches from the window
    // The first scene is already in the player's language: a first start follows the system,
    // --language replaces whatever was chosen before.
    if (forcedLanguage)
        engine::Localization::ChooseFromSystem();
    else
        engine::Localization::ChooseFromSystemIfUnset();
    std::string scene = opt.scene.empty() && !opt.level.empty() ? Crashline::LevelLauncher::kGameScene
                                                                : ResolveScene(opt.scene);
    if (scene.empty()) {
        std::fprintf(stderr, "crashline: no scene \"%s\" in the build list or the content\n",
                     opt.scene.c_str());
        return 2;
    }
    bool loaded = engine::SceneManager::LoadSceneNow(scene);
    if (!loaded) engine::Log::Error("app", "scene \"{}\" could not be loaded", scene);
    // Developer starts skip the privacy scene; with consent stored they start the publisher layer
    // as it would, so level runs report their events. Without consent nothing is recorded or sent.
    if (scene != engine::SceneManager::BuildScenes().front()) Crashline::PublisherLayer::StartIfConsented();

    // Headless runs without a limit stop after a minute (autoplay: ten minutes), so nothing hangs.
    double headlessLimit = opt.autoplay || !opt.replay.empty() ? 600.0 : 60.0;
    double limit = opt.seconds > 0 ? opt.seconds : (opt.headless && opt.frames == 0 ? headlessLimit : 0.0);
    bool screenshotTaken = opt.screenshot.empty();
    auto takeScreenshot = [&] {
        app.Get<engine::RenderService>().RequestScreenshot(opt.screenshot);
        app.RunFrame();
        screenshotTaken = true;
    };
    size_t nextClick = 0;
    std::stable_sort(opt.clicks.begin(), opt.clicks.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    while (!app.QuitRequested()) {
        while (nextClick < opt.clicks.size() &&
               engine::Time::UnscaledNow() >= opt.clicks[nextClick].at - 1e-9) {
            const std::string& path = opt.clicks[nextClick++].path;
            if (!engine::ui::Click(path))
                engine::Log::Warning("app", "--click: \"{}\" could not be pressed", path);
        }
        if (!screenshotTaken && opt.screenshotAt >= 0 &&
            engine::Time::UnscaledNow() >= opt.screenshotAt - 1e-9)
            takeScreenshot();
        if (opt.frames > 0 && engine::Time::FrameCount() >= opt.frames) break;
        if (limit > 0 && engine::Time::UnscaledNow() >= limit - 1e-9) break;
        app.RunFrame();
    }
    if (!screenshotTaken) takeScreenshot();
    engine::RememberWindow(app.Get<engine::RenderService>());

    // Autoplay prints its own single result line.
    if (opt.headless && !opt.autoplay && opt.replay.empty()) {
        nlohmann::json summary;
        engine::Scene* active = engine::SceneManager::GetActiveScene();
        summary["scene"] = active ? active->Name() : "";
        summary["loaded"] = loaded;
        summary["frames"] = engine::Time::FrameCount();
        auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        summary["seconds"] = round3(engine::Time::UnscaledNow());
        summary["gameSeconds"] = round3(engine::Time::Now());
        summary["objects"] = CountObjects(active);
        summary["quit"] = app.QuitRequested();
        std::printf("%s\n", summary.dump().c_str());
    }
    // The level code asks for a particular exit status (an unknown level key).
    if (Crashline::LevelLauncher::ExitCode() != 0) return Crashline::LevelLauncher::ExitCode();
    return loaded ? 0 : 1;
}
