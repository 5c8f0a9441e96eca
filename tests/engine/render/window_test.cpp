/*
 * Tests the game window from placement arithmetic up to a real window on a display. Settings pass
 * through ApplyWindowMemory and Configure, EnsureBackend opens the window, and frames are run
 * before its size, pixels or events are examined. The placement tests work on plain rectangles and
 * need no display, while the memory tests go through PlayerPrefs. Tests that need a real window
 * skip when no display variable is set or no GL window can be opened. Tests of remembered settings
 * restart the app and apply the memory to fresh settings, so what they see must have been stored.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/RenderService.h"
#include "engine/render/WindowMemory.h"
#include "engine/render/WindowPlacement.h"
#include "tests/engine/render/ReferenceImage.h"
#include "tests/support/AppFixture.h"

using namespace engine;

namespace {

// Runs only where a display exists (a desktop, or xvfb-run); CI without one skips.
class WindowTest : public testsupport::AppFixture {
  protected:
    // The window tests need a real window, so the app must not start headless.
    void Configure(AppConfig& c) override { c.headless = false; }
    RenderService& Render() { return App().Get<RenderService>(); }
    // A scene with a camera, drawn in a window opened with `s`; false where this display gives
    // no GL window.
    bool OpenWindow(const RenderSettings& s) {
        NewScene();
        GameObject::Create("camera")->AddComponent<Camera>();
        Render().Configure(s);
        // Holds the log lines of the attempt, since failing to get a window leads to a skip and
        // not to a failure. Configure has to come first so that the window is opened with `s`.
        Log::Capture quiet;
        return Render().EnsureBackend() == RenderBackendKind::Window;
    }
    static RenderSettings SmallWindow() {
        RenderSettings s;
        s.width = 320;
        s.height = 200;
        // Without vsync the frames do not wait for the display's refresh.
        s.vsync = false;
        return s;
    }
};

TEST_F(WindowTest, WindowDrawsPumpsEventsToTheHandlerAndQuitsOnClose) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    RenderService& rs = Render();
    std::vector<uint32_t> seen;
    // Installed before the window opens. The event arrives as an untyped pointer and is an
    // SDL_Event, so it has to be cast back before its type can be read.
    rs.SetEventHandler([&](const void* e) { seen.push_back(static_cast<const SDL_Event*>(e)->type); });
    if (!OpenWindow(SmallWindow())) GTEST_SKIP() << "no GL window on this display";
    RunFrames(2);
    // Exactly two: opening the window must not count as a drawn frame.
    EXPECT_EQ(rs.Stats().framesDrawn, 2);
    // Uses the actual screen size, not the requested 320 x 200, because a window manager may
    // choose another one; each pixel takes 4 bytes.
    EXPECT_EQ(rs.ReadPixels().size(), static_cast<size_t>(rs.ScreenSize().x * rs.ScreenSize().y * 4));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Puts the close request in SDL's own queue, so the next frame must pump it, pass it to the
    // handler and also ask the app to quit.
    SDL_PushEvent(&quit);
    RunFrames(1);
    EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<uint32_t>(SDL_QUIT)), seen.end());
    EXPECT_TRUE(App().QuitRequested());
}

// A window draws its frame's last pass straight into its own back buffer: the picture read
// back from it is the offscreen reference, through the post-processing buffers (every effect
// off, so nothing changes the colours) or not, and the overlay lands on top.
TEST_F(WindowTest, TheWindowShowsTheSamePictureAsTheOffscreenReference) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    // Size and shadow settings equal those of the offscreen test that compares with the same
    // reference picture. Changing them on one side alone would make the pictures differ.
    RenderSettings s;
    s.width = 320;
    s.height = 180;
    s.vsync = false;
    s.shadowMapSize = 1024;
    s.shadowDistance = 30;
    NewScene();
    GameObject* root = Spawn("Tests/Render/ShadowedBoxes");
    ASSERT_TRUE(root);
    Camera* cam = root->GetComponentInChildren<Camera>();
    ASSERT_TRUE(cam);
    Render().Configure(s);
    {
        Log::Capture quiet;
        if (Render().EnsureBackend() != RenderBackendKind::Window) GTEST_SKIP() << "no GL window";
    }
    // The reference has a fixed size, so a window of another size cannot be compared with it pixel
    // by pixel.
    if (Render().ScreenSize() != Vector2(320, 180)) GTEST_SKIP() << "the window manager resized the window";
    // The plain pass has to run first: the layer added in the second pass stays on the camera.
    for (bool post : {false, true}) {
        SCOPED_TRACE(post ? "through post-processing" : "straight");
        if (post) {
            auto* layer = cam->GetGameObject()->AddComponent<PostProcessLayer>();
            layer->bloom = layer->toneMapping = layer->vignette = false;
        }
        // Added anew in each pass because the overlay is emptied every frame. Its origin is the
        // bottom-left, so the quad covers columns 300 to 319 of the lowest 20 rows.
        Render().Overlay().AddQuad({300, 0, 20, 20}, {0, 0, 1, 1}, Color::Blue());
        RunFrames(1);
        std::vector<uint8_t> px = Render().ReadPixels();
        ASSERT_EQ(px.size(), 320u * 180 * 4);
        // Row 179 is the lowest and column 310 lies inside the quad, giving byte offset (179 * 320
        // + 310) * 4 = 230360 of 230400.
        const uint8_t* corner = &px[(179u * 320 + 310) * 4];  // bottom right, top row first
        EXPECT_EQ(corner[2], 255);
        EXPECT_EQ(corner[0], 0);
        // The reference has no overlay: paint the corner back from it before comparing.
        int rw = 0, rh = 0, rn = 0;
        std::string ref =
            std::string(CRASHLINE_SOURCE_DIR) + "/tests/engine/render/reference/shadowed_boxes.png";
        // Asking for 4 channels gives the file's pixels the same RGBA layout as `px`, so the same
        // offsets work for both.
        stbi_uc* r = stbi_load(ref.c_str(), &rw, &rh, &rn, 4);
        ASSERT_TRUE(r);
        // Rows 160 to 179 counted from the top are the 20 rows the quad covered from the bottom.
        for (int y = 160; y < 180; ++y)
            std::copy_n(&r[(y * 320 + 300) * 4], 20 * 4, &px[(static_cast<size_t>(y) * 320 + 300) * 4]);
        stbi_image_free(r);
        rendertest::ExpectMatchesReference(px, 320, 180, "shadowed_boxes.png");
    }
}

TEST_F(WindowTest, TheWindowCarriesTheGameIcon) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    RenderSettings s = SmallWindow();
    // The process id keeps the title unique, so xprop finds this window and not one from another
    // run of the test.
    s.title = "icon test " + std::to_string(::getpid());
    if (!OpenWindow(s)) GTEST_SKIP() << "no GL window on this display";
    RunFrames(1);
    // What a window manager reads: the icon property, with the picture's size in front.
    std::string command = "xprop -name '" + s.title + "' _NET_WM_ICON 2>&1";
    std::string out;
    // If the command cannot be started, `out` stays empty and the check below fails. Error text is
    // merged into the output, so it shows up in the failure message.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n = 0;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0 && out.size() < 4096) out.append(buf, n);
        pclose(p);
    }
    EXPECT_NE(out.find("Icon (128 x 128)"), std::string::npos) << out.substr(0, 200);
}

// The expected sizes are whole steps of 16 x 9 within nine tenths of each side, centred. For 1366
// x 768 that leaves 1229 x 691, which holds 76 steps: 1216 x 684, at x = (1366 - 1216) / 2 = 75
// and y = (768 - 684) / 2 = 42. In the 12 x 8 area not even one step fits, so the whole area is
// used.
TEST(WindowPlacement, FirstStartGetsTheLargest16By9SizeInsideTheUsableAreaLessAMargin) {
    struct Case {
        WindowRect usable, expected;
    } cases[] = {
        {{0, 0, 1366, 768}, {75, 42, 1216, 684}},
        {{0, 0, 1600, 900}, {80, 45, 1440, 810}},
        {{0, 0, 1920, 1080}, {96, 54, 1728, 972}},
        {{0, 0, 1920, 1040}, {128, 52, 1664, 936}},       // a task bar takes 40 px
        {{1920, 0, 2560, 1440}, {2048, 72, 2304, 1296}},  // the second display
        {{0, 0, 1080, 1920}, {60, 690, 960, 540}},        // a portrait screen
        {{0, 0, 12, 8}, {0, 0, 12, 8}},                   // too small for a margin
    };
    for (const Case& c : cases) {
        WindowRect r = DefaultWindowRect(c.usable);
        EXPECT_EQ(r, c.expected) << c.usable.width << "x" << c.usable.height << " -> " << r.x << "," << r.y
                                 << " " << r.width << "x" << r.height;
        EXPECT_TRUE(c.usable.Contains(r));
    }
}

// Shrinking uses the smaller of the two side ratios and rounds to the nearest pixel. For 4000 x
// 1200 the width ratio 1366 / 4000 decides: the height becomes 409.8, so 410, and y = (768 - 410)
// / 2 = 179. For 1920 x 1080 the height ratio 768 / 1080 is the smaller one and gives a width of
// 1365.
TEST(WindowPlacement, AWantedSizeShrinksToFitKeepingItsShapeAndAPlaceOffTheScreenIsCentred) {
    WindowRect usable{0, 0, 1366, 768};
    struct Case {
        WindowRect wanted;
        // Whether the x and y of `wanted` are a known place; when false they are ignored and the
        // window is centred.
        bool placed;
        WindowRect expected;
    } cases[] = {
        {{10, 20, 1280, 720}, true, {10, 20, 1280, 720}},    // fits where it was
        {{10, 20, 1280, 720}, false, {43, 24, 1280, 720}},   // no place yet: centred
        {{600, 300, 1280, 720}, true, {43, 24, 1280, 720}},  // would hang off the screen
        {{-3000, 0, 800, 450}, true, {283, 159, 800, 450}},  // on a display no longer there
        {{0, 0, 1920, 1080}, true, {0, 0, 1365, 768}},       // larger than the screen
        {{0, 0, 4000, 1200}, false, {0, 179, 1366, 410}},    // too wide: the width decides
    };
    for (const Case& c : cases) {
        WindowRect r = PlaceWindow(usable, c.wanted, c.placed);
        EXPECT_EQ(r, c.expected) << c.wanted.x << "," << c.wanted.y << " " << c.wanted.width << "x"
                                 << c.wanted.height << " -> " << r.x << "," << r.y << " " << r.width << "x"
                                 << r.height;
        // Holds for every row, also where the wanted place or size lay outside the usable area.
        EXPECT_TRUE(usable.Contains(r));
    }
}

using WindowMemoryTest = testsupport::AppFixture;

TEST_F(WindowMemoryTest, AskedSizeBeatsTheRememberedOneAndADamagedSizeFitsTheDisplay) {
    RenderSettings s;
    // Zeros mean that no size was asked for, and nothing is stored yet at this point.
    ApplyWindowMemory(s, 0, 0);
    EXPECT_TRUE(s.fitToDisplay) << "first start";
    EXPECT_FALSE(s.hasWindowPosition);

    PlayerPrefs::SetInt("WindowWidth", 1000);
    PlayerPrefs::SetInt("WindowHeight", 600);
    PlayerPrefs::SetInt("WindowX", 30);
    PlayerPrefs::SetInt("WindowY", 40);
    PlayerPrefs::SetInt("WindowFullscreen", 1);
    // Reset before each call, so a value left by the previous one cannot satisfy the checks.
    s = {};
    ApplyWindowMemory(s, 0, 0);
    EXPECT_FALSE(s.fitToDisplay);
    EXPECT_EQ(s.width, 1000);
    EXPECT_EQ(s.height, 600);
    EXPECT_TRUE(s.hasWindowPosition);
    EXPECT_EQ(s.windowX, 30);
    EXPECT_EQ(s.windowY, 40);
    EXPECT_TRUE(s.fullscreen);

    s = {};
    ApplyWindowMemory(s, 800, 450);
    EXPECT_EQ(s.width, 800) << "--window wins";
    EXPECT_EQ(s.height, 450);

    // Just the width is damaged; the height 600 and the position 30, 40 are still stored. The
    // position must be dropped along with the size, since it belonged to a window of that size.
    PlayerPrefs::SetInt("WindowWidth", -5);
    s = {};
    {
        Log::Capture quiet;
        ApplyWindowMemory(s, 0, 0);
    }
    EXPECT_TRUE(s.fitToDisplay) << "a damaged size is not used";
    EXPECT_FALSE(s.hasWindowPosition);
}

TEST_F(WindowTest, OpensFittedToTheDisplayAndIsRememberedForTheNextStart) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    RenderSettings s;
    s.vsync = false;
    ApplyWindowMemory(s, 0, 0);
    // Depends on starting with no remembered window; with one stored, the fitted size would not be
    // tested.
    ASSERT_TRUE(s.fitToDisplay);
    if (!OpenWindow(s)) GTEST_SKIP() << "no GL window on this display";
    RenderService& rs = Render();
    RunFrames(2);
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    // Derived from the display the test runs on, so no fixed resolution is assumed.
    WindowRect expected = DefaultWindowRect({usable.x, usable.y, usable.w, usable.h});
    EXPECT_EQ(rs.ScreenSize().x, expected.width);
    EXPECT_EQ(rs.ScreenSize().y, expected.height);
    WindowRect r;
    // Starts as true so that the check below proves WindowGeometry wrote to it.
    bool fullscreen = true;
    ASSERT_TRUE(rs.WindowGeometry(r, fullscreen));
    EXPECT_FALSE(fullscreen);
    EXPECT_EQ(r.width, expected.width);
    // Stores the geometry before the restart; the fresh settings below can get these values from
    // nowhere else.
    RememberWindow(rs);

    Restart();
    RenderSettings next;
    ApplyWindowMemory(next, 0, 0);
    EXPECT_FALSE(next.fitToDisplay);
    EXPECT_EQ(next.width, expected.width);
    EXPECT_EQ(next.height, expected.height);
    EXPECT_TRUE(next.hasWindowPosition);
    EXPECT_EQ(next.windowX, r.x);
    EXPECT_EQ(next.windowY, r.y);
}

TEST_F(WindowTest, ALargerWindowSizeKeepsTheWindowOnTheScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    RenderSettings s;
    s.vsync = false;
    ApplyWindowMemory(s, 0, 0);  // the first-start window, centred with a margin
    if (!OpenWindow(s)) GTEST_SKIP() << "no GL window on this display";
    RenderService& rs = Render();
    RunFrames(2);
    SDL_Rect u;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &u), 0);
    const WindowRect usable{u.x, u.y, u.w, u.h};
    // Guards the front() call below, which needs at least one size.
    ASSERT_FALSE(rs.DisplaySizes().empty());
    // The settings page's largest size, straight from full screen and from the window as it is.
    for (bool fromFullscreen : {false, true}) {
        // Goes back to a small window in each pass, so that both really have to grow to the
        // largest size.
        SetWindowSizeSetting(rs, 640, 360);
        if (fromFullscreen) SetWindowFullscreen(rs, true);
        RunFrames(2);
        // The list runs from largest to smallest, so the first entry is the largest.
        WindowSize largest = rs.DisplaySizes().front();
        // In the full-screen pass the size is chosen before full screen ends, and has to be
        // applied on the way out.
        SetWindowSizeSetting(rs, largest.width, largest.height);
        if (fromFullscreen) SetWindowFullscreen(rs, false);
        WindowRect r;
        bool fullscreen = true;
        // The window manager may move and resize the window some frames later, so this polls up to
        // 100 times with 10 ms pauses. Running out of tries is no failure in itself; the checks
        // after the loop decide.
        for (int i = 0; i < 100; ++i) {
            RunFrames(1);
            ASSERT_TRUE(rs.WindowGeometry(r, fullscreen));
            if (r.width == largest.width && usable.Contains(r)) break;
            usleep(10000);
        }
        EXPECT_FALSE(fullscreen);
        EXPECT_EQ(r.width, largest.width);
        EXPECT_TRUE(usable.Contains(r))
            << "from full screen " << fromFullscreen << ": window at " << r.x << "," << r.y << " " << r.width
            << "x" << r.height << " on a usable area of " << u.w << "x" << u.h;
    }
}

}  // namespace

namespace {

TEST(WindowPlacement, OfferedSizesAreTheDisplayModesThatFitEachOnceLargestFirst) {
    const WindowRect usable{0, 0, 1920, 1040};  // a 1080 screen less a task bar
    std::vector<WindowSize> modes = {{1920, 1080}, {1280, 720}, {1600, 900},
                                     {1280, 720},  {800, 600},  {640, 350}};
    // The modes come unsorted, with 1280 x 720 ahead of 1600 x 900, so the result also shows the
    // sorting.
    EXPECT_EQ(WindowSizesFor(modes, usable), (std::vector<WindowSize>{{1600, 900}, {1280, 720}, {800, 600}}))
        << "taller than the usable area, a repeat and one below 640 x 360 are left out";
    // No mode fits (one odd mode larger than the screen): the first-start size is offered.
    EXPECT_EQ(WindowSizesFor({{4000, 3000}}, usable), (std::vector<WindowSize>{{1664, 936}}));
}

TEST_F(WindowTest, FullScreenCoversTheDisplayAndTheDisplayRowsAreKeptForTheNextStart) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    RenderSettings s;
    s.width = 800;
    s.height = 450;
    if (!OpenWindow(s)) GTEST_SKIP() << "no GL window on this display";
    RenderService& rs = Render();
    RunFrames(2);
    SDL_Rect display;
    // The full bounds, not the usable ones, because full screen also covers a task bar.
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    ASSERT_FALSE(rs.DisplaySizes().empty());
    for (const WindowSize& size : rs.DisplaySizes()) {
        EXPECT_LE(size.width, display.w);
        EXPECT_LE(size.height, display.h);
    }

    // A window manager answers in its own time.
    auto settle = [&](auto done) {
        // Returns as soon as done() holds, or after 100 rounds without reporting anything, so each
        // use is followed by its own checks.
        for (int i = 0; i < 100 && !done(); ++i) {
            RunFrames(1);
            usleep(10000);
        }
    };
    // With a window manager or without one (as under a bare Xvfb), full screen fills the display.
    SetWindowFullscreen(rs, true);
    settle([&] { return rs.ScreenSize().x == display.w; });
    EXPECT_TRUE(rs.Fullscreen());
    EXPECT_EQ(rs.ScreenSize().x, display.w);
    EXPECT_EQ(rs.ScreenSize().y, display.h);
    SetWindowSizeSetting(rs, 640, 360);  // chosen while full screen: taken when it ends
    SetWindowFullscreen(rs, false);
    SetWindowVsync(rs, false);
    // Waits for the width alone; the height is checked once the wait is over.
    settle([&] { return rs.ScreenSize().x == 640; });
    EXPECT_FALSE(rs.Fullscreen());
    EXPECT_EQ(rs.ScreenSize().x, 640);
    EXPECT_EQ(rs.ScreenSize().y, 360);
    // Not waited for, because what matters here is that the choice is stored. Nothing calls
    // RememberWindow before the restart, so the size, full-screen and vsync settings have to
    // survive without it.
    SetWindowFullscreen(rs, true);

    Restart();
    RenderSettings next;
    ApplyWindowMemory(next, 0, 0);
    EXPECT_TRUE(next.fullscreen);
    EXPECT_FALSE(next.vsync);
    // The window was full screen at the restart, yet the size kept must be the windowed 640 x 360
    // and not the display's.
    EXPECT_EQ(next.width, 640);
    EXPECT_EQ(next.height, 360);
}

}  // namespace
