// The shipped scenes keep their UI laid out between changes: the menu left alone walks its
// trees no more once it settled, and a level played headless walks them only on frames where
// something the HUD shows changed — while every such change is still laid out that frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/level/AutoPlayer.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

/// A fingerprint of everything the UI shows, read without laying anything out: which objects
/// are active, their rects and poses, colours, texts, sprites, fills, group alphas.
class UiPrint {
  public:
    uint64_t Of() {
        hash_ = 1469598103934665603ull;
        for (ui::Canvas* c : GameObject::FindObjectsOfType<ui::Canvas>())
            if (c->IsRootCanvas()) Visit(c->GetGameObject());
        return hash_;
    }

  private:
    void Mix(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) hash_ = (hash_ ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Mix(const T& v) {
        Mix(&v, sizeof v);
    }
    void Visit(GameObject* go) {
        if (!go->ActiveSelf()) return;
        Mix(go->InstanceId());
        Transform* t = go->GetTransform();
        Mix(t->LocalToWorldMatrix());
        if (auto* rt = go->GetComponent<ui::RectTransform>()) {
            Mix(rt->anchorMin());
            Mix(rt->anchorMax());
            Mix(rt->pivot());
            Mix(rt->anchoredPosition());
            Mix(rt->sizeDelta());
        }
        for (auto* g : go->GetComponents<ui::Graphic>()) {
            bool on = g->Enabled();
            Mix(on);
            if (!on) continue;
            Mix(g->DrawColor());
            if (auto* text = dynamic_cast<ui::Text*>(g)) {
                Mix(text->text().data(), text->text().size());
                Mix(static_cast<int>(text->caretIndex));
            }
            if (auto* img = dynamic_cast<ui::Image*>(g)) {
                Mix(img->ActiveSprite());
                Mix(static_cast<float>(img->fillAmount));
            }
        }
        for (auto* cg : go->GetComponents<ui::CanvasGroup>()) Mix(static_cast<float>(cg->alpha));
        for (Transform* c : t->Children()) Visit(c->GetGameObject());
    }
    uint64_t hash_ = 0;
};

/// Looks at the UI right after it was laid out each frame (a service added after the UI's, so
/// its layout step runs next): counts frames whose picture changed, frames that walked, and
/// frames that changed the picture without a walk (what a player would see stale).
class LayoutProbe final : public engine::Service {
  public:
    explicit LayoutProbe(engine::App& app) : app_(app) {}
    struct Tally {
        int frames = 0, changed = 0, walked = 0, walkedUnchanged = 0, staleChanges = 0;
    };
    void Start() {
        last_ = print_.Of();
        lastWalks_ = Walks();
        tally = {};
        on_ = true;
    }
    void Layout() override {
        if (!on_) return;
        uint64_t now = print_.Of();
        bool walked = Walks() != lastWalks_, changed = now != last_;
        last_ = now;
        lastWalks_ = Walks();
        ++tally.frames;
        tally.changed += changed;
        tally.walked += walked;
        tally.walkedUnchanged += walked && !changed;
        tally.staleChanges += changed && !walked;
    }
    Tally tally;

  private:
    uint64_t Walks() { return app_.Get<ui::UiService>().LayoutWalks(); }
    engine::App& app_;
    UiPrint print_;
    uint64_t last_ = 0, lastWalks_ = 0;
    bool on_ = false;
};

class UiRetain : public testsupport::AppFixture {
  protected:
    LayoutProbe& Probe() {
        App().Get<ui::UiService>();
        return App().Get<LayoutProbe>();
    }
};

}  // namespace

TEST_F(UiRetain, TheMenuLeftAloneWalksNoMore) {
    ASSERT_TRUE(LoadScene("MenuScene"));
    RunFrames(30);  // the opening animations settle
    LayoutProbe& probe = Probe();
    probe.Start();
    RunSeconds(5);
    EXPECT_EQ(probe.tally.walked, 0) << "of " << probe.tally.frames << " idle frames";
    EXPECT_EQ(probe.tally.staleChanges, 0);
}

TEST_F(UiRetain, AHeadlessLevelWalksOnlyWhereTheHudChanged) {
    Options().level = "Story3";
    Options().autoplay = true;
    LayoutProbe& probe = Probe();
    ASSERT_TRUE(LoadScene("cece"));
    probe.Start();
    RunUntil([] { return AutoPlayer::LastResult().done; }, 400);
    ASSERT_TRUE(AutoPlayer::LastResult().done);
    const LayoutProbe::Tally& t = probe.tally;
    std::printf("frames %d, changed %d, walked %d (%d with no change), changed without a walk %d\n", t.frames,
                t.changed, t.walked, t.walkedUnchanged, t.staleChanges);
    EXPECT_EQ(t.staleChanges, 0) << "a change the HUD showed without laying it out";
    // The HUD's timer and speed change on most frames, but not on all; what walks besides is
    // a change of the scene's shape outside the UI (the run's start, an object spawned).
    EXPECT_LT(t.changed, t.frames);
    EXPECT_LE(t.walkedUnchanged, 5);
}
