// Banner markers: the banner shows while any marked screen is active, survives one screen
// replacing another within 0.1 s, goes at once with the last marker destroyed, and follows
// the screens on unscaled time while the game is paused.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/TMADBannerShow.h"
#include "game/ads/TMADManager.h"
#include "tests/support/AppFixture.h"
#include "tests/support/Consent.h"

using namespace Crashline;

namespace {

class BannerMarker : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        testsupport::GiveConsent();  // the player agreed: the networks may load
        NewScene("Banner");
        engine::GameObject::Create("Ads")->AddComponent<TMADManager>();
        a = Screen("ScreenA");
        b = Screen("ScreenB");
        RunFrames(1);
    }
    engine::GameObject* Screen(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<TMADBannerShow>();
        return go;
    }
    engine::GameObject *a = nullptr, *b = nullptr;
};

TEST_F(BannerMarker, OneScreenOrSceneReplacingAnotherKeepsTheBannerAndTheLastOneGoneHidesIt) {
    engine::Log::Capture log;
    a->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(TMADManager::bannerIsShow) << "the show check waits 0.1 s";
    RunSeconds(0.15f);
    EXPECT_TRUE(TMADManager::bannerIsShow);

    struct Case {
        const char* what;
        float gap;  // seconds between hiding A and showing B
    } cases[] = {{"same frame", 0}, {"0.05 s apart", 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* from = a->ActiveSelf() ? a : b;
        engine::GameObject* to = from == a ? b : a;
        from->SetActive(false);
        if (c.gap > 0) RunSeconds(c.gap);
        to->SetActive(true);
        RunSeconds(0.3f);
        EXPECT_TRUE(TMADManager::bannerIsShow);
    }
    EXPECT_EQ(log.Count("***************HideBanner"), 0u);
    EXPECT_EQ(TMADBannerShow::showList.size(), 1u);

    // A scene change: the old screen's marker is destroyed and the next one comes up at once.
    engine::GameObject* old = a->ActiveSelf() ? a : b;
    engine::GameObject* next = old == a ? b : a;
    engine::Object::Destroy(old);
    RunFrames(1);  // the destroy happens at the frame's end
    next->SetActive(true);
    RunSeconds(0.3f);
    EXPECT_TRUE(TMADManager::bannerIsShow);
    EXPECT_EQ(log.Count("***************HideBanner"), 0u);

    engine::Object::Destroy(next);
    RunFrames(1);
    EXPECT_TRUE(TMADManager::bannerIsShow) << "the last destroyed marker waits 0.1 s like a disable";
    RunSeconds(0.15f);
    EXPECT_FALSE(TMADManager::bannerIsShow);
    EXPECT_TRUE(TMADBannerShow::showList.empty());
}

TEST_F(BannerMarker, APausedGameStillHidesAndShowsTheBanner) {
    engine::Time::SetTimeScale(0.00001f);
    a->SetActive(true);
    RunSeconds(0.2f);
    EXPECT_TRUE(TMADManager::bannerIsShow);
    a->SetActive(false);
    RunSeconds(0.2f);
    EXPECT_FALSE(TMADManager::bannerIsShow);
    engine::Time::SetTimeScale(1);
}

}  // namespace
