/*
 * Steps the UI motion components through counted frames and checks what reaches the image, the
 * sprite, the sound source or the rect. Most tests build an object inactive, set the component's
 * fields, then activate it, because the fields have to be in place before the component wakes.
 * Time then moves only through RunFrames, so each expectation belongs to a known frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/FadeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ImageAnimation.h"
#include "game/ui/MotionFade.h"
#include "game/ui/MotionFadeShake.h"
#include "game/ui/UGUIPositionPer.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace Crashline;

namespace {

// The UI types the game fades keep the shape the fade tweens look for.
static_assert(Colored<ui::Image> && Colored<ui::Text> && Colored<ui::RawImage>);
static_assert(AlphaMember<ui::CanvasGroup>);

class UiComponents : public testsupport::AppFixture {
  protected:
    // Turns seconds into whole frames at 60 per second. Adding 0.5 before the cast rounds to
    // nearest: 0.25 s gives 15 frames, and 0.15 s gives 9 even if the float product lands just
    // below 9.
    void Seconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    // An inactive object with an image, to add a component and set its fields before it wakes.
    GameObject* ImageObject(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<ui::RectTransform>();
        go->AddComponent<ui::Image>();
        return go;
    }
    // Builds a new sprite on each call, so the pointer comparisons in the animation test can tell
    // one list entry from another.
    static Asset<Sprite> MakeSprite() {
        return Asset<Sprite>("", Sprite::Create(Texture::FromRGBA(1, 1, {255, 255, 255, 255})));
    }
};

}  // namespace

TEST_F(UiComponents, FadeWithFiniteLoopsAndEndHideHidesAfterTheLastPass) {
    GameObject* go = ImageObject("Hint");
    auto* fade = go->AddComponent<MotionFade>();
    // One pass lasts 0.5 s and there are three: out by 0.5 s, back in by 1.0 s, out again by 1.5
    // s, which are the sample times below.
    fade->times = 0.5f;
    fade->loopTimes = 3;
    fade->endHide = true;
    fade->ease = Ease::Linear;
    go->SetActive(true);
    auto* img = go->GetComponent<ui::Image>();
    const float expected[] = {0.0f, 1.0f, 0.0f};  // faded, visible, faded
    for (float a : expected) {
        Seconds(0.5f);
        EXPECT_NEAR(img->color().a, a, 1e-3f);
    }
    // The hide is looked for one frame after the last alpha sample, on frame 91.
    RunFrames(1);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(UiComponents, FadeForEverNeverCompletesNorHides) {
    GameObject* go = ImageObject("Glow");
    auto* fade = go->AddComponent<MotionFade>();
    // loopTimes keeps its default here, which this test relies on to mean endless; endHide then
    // has no last pass to act on.
    fade->endHide = true;
    go->SetActive(true);
    Seconds(5.0f);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_TRUE(fade->tweener.IsPlaying());
    // No image anywhere: nothing runs.
    GameObject* bare = GameObject::Create("Bare");
    auto* none = bare->AddComponent<MotionFade>();
    RunFrames(2);
    EXPECT_FALSE(none->tweener.IsActive());
}

TEST_F(UiComponents, FadeShakeRepeatsItsBurstAfterTheDelay) {
    GameObject* go = ImageObject("Alarm");
    auto* shake = go->AddComponent<MotionFadeShake>();
    // Two passes of 0.25 s make a 0.5 s burst. With 0.5 s of delay before each, bursts run from
    // 0.5 to 1.0 s and from 1.5 to 2.0 s, with their lowest alpha at 0.75 and 1.75 s.
    shake->times = 0.25f;
    shake->loopTimes = 2;
    shake->delayTime = 0.5f;
    shake->ease = Ease::Linear;
    go->SetActive(true);
    auto* img = go->GetComponent<ui::Image>();
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(img->color().a, 1.0f);  // waiting out the first delay
    // The burst starts on the frame its invoke falls due, so extremes are checked to a frame.
    Seconds(0.5f);  // 0.75 s: mid-burst, at the bottom of the fade
    // One frame of a linear 0.25 s fade moves alpha by 1/15, about 0.067, so 0.1 allows a start
    // one frame late.
    EXPECT_NEAR(img->color().a, 0.0f, 0.1f);
    Seconds(0.5f);  // 1.25 s: burst over, resting until 1.5 s
    EXPECT_NEAR(img->color().a, 1.0f, 1e-3f);
    Seconds(0.15f);
    EXPECT_NEAR(img->color().a, 1.0f, 1e-3f);
    Seconds(0.35f);  // 1.75 s: the second burst at its bottom
    EXPECT_NEAR(img->color().a, 0.0f, 0.1f);
}

TEST_F(UiComponents, ImageAnimationWithoutLoopStaysOnItsLastFrameAndKeepsSounding) {
    GameObject* go = ImageObject("Firework");
    auto* anim = go->AddComponent<ImageAnimation>();
    anim->spriteList = {MakeSprite(), MakeSprite(), MakeSprite(), MakeSprite()};
    anim->changeTime = 0.25f;
    anim->isLoop = false;
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    // The clip is far shorter than the 0.25 s change time, so a source found playing was started
    // by the latest change.
    source->SetClip(AudioClip::Silent("pop", 0.05f));
    anim->audioSourceList = {Ref<AudioSource>(source)};
    go->SetActive(true);
    auto* img = go->GetComponent<ui::Image>();
    RunFrames(1);
    EXPECT_EQ(img->sprite().Get(), anim->spriteList[0].Get());
    for (int expected : {1, 2, 3, 3, 3}) {
        source->Stop();
        Seconds(0.25f);
        EXPECT_EQ(anim->imageID, expected);
        EXPECT_EQ(img->sprite().Get(), anim->spriteList[static_cast<size_t>(expected)].Get());
        EXPECT_TRUE(source->IsPlaying());
        anim->currentTime = 0.0f;  // realign on the change so each step is one change
    }
}

TEST_F(UiComponents, ImageAnimationWaitsItsDelayOnlyAboveTwoHundredths) {
    struct Case {
        float delayTime;
        int framesAfterHalfSecond;
    };
    // At 0.01 s the delay is skipped: the first change comes at 0.3 s and the second at 0.6 s, so
    // half a second shows index 1. At 0.4 s the first change waits until 0.7 s, so the index is
    // still 0.
    for (Case c : {Case{0.01f, 1}, Case{0.4f, 0}}) {
        SCOPED_TRACE(c.delayTime);
        GameObject* go = ImageObject("Spinner");
        auto* anim = go->AddComponent<ImageAnimation>();
        anim->spriteList = {MakeSprite(), MakeSprite(), MakeSprite()};
        anim->changeTime = 0.3f;
        anim->delayTime = c.delayTime;
        go->SetActive(true);
        Seconds(0.5f);
        EXPECT_EQ(anim->imageID, c.framesAfterHalfSecond);
        Object::Destroy(go);
        RunFrames(1);
    }
}

TEST_F(UiComponents, PositionPerPlacesTheElementAtAFractionOfItsParent) {
    GameObject* parent = GameObject::Create("Bar");
    parent->AddComponent<ui::RectTransform>()->sizeDelta = {200, 100};
    GameObject* child = GameObject::Create("Mark");
    child->SetActive(false);
    child->GetTransform()->SetParent(parent->GetTransform());
    auto* rect = child->AddComponent<ui::RectTransform>();
    child->AddComponent<UGUIPositionPer>()->posPer = {1, 0};
    child->SetActive(true);
    RunFrames(1);
    // The fraction is measured from the parent's lower left corner and the result from its centre:
    // (1 - 0.5) * 200 = 100 and (0 - 0.5) * 100 = -50.
    EXPECT_EQ(rect->anchoredPosition, Vector2(100, -50));
}
