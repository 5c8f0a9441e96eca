#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

// Runs only where a display exists (a desktop, or xvfb-run); CI without one skips.
class WindowTest : public testsupport::AppFixture {
  protected:
    void Configure(AppConfig& c) override { c.headless = false; }
};

TEST_F(WindowTest, WindowDrawsPumpsEventsToTheHandlerAndQuitsOnClose) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    NewScene();
    GameObject::Create("camera")->AddComponent<Camera>();
    RenderService& rs = App().Get<RenderService>();
    RenderSettings s;
    s.width = 320;
    s.height = 200;
    s.vsync = false;
    rs.Configure(s);
    std::vector<uint32_t> seen;
    rs.SetEventHandler([&](const void* e) { seen.push_back(static_cast<const SDL_Event*>(e)->type); });
    {
        Log::Capture quiet;
        if (rs.EnsureBackend() != RenderBackendKind::Window) GTEST_SKIP() << "no GL window on this display";
    }
    RunFrames(2);
    EXPECT_EQ(rs.Stats().framesDrawn, 2);
    EXPECT_EQ(rs.ReadPixels().size(), static_cast<size_t>(rs.ScreenSize().x * rs.ScreenSize().y * 4));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    RunFrames(1);
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<uint32_t>(SDL_QUIT)), seen.end());
    EXPECT_TRUE(App().QuitRequested());
}

}  // namespace
