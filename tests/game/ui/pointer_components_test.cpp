/*
 * Checks the pointer-driven image components: a raycast filter that reads texture alpha, a drag
 * source that shows an icon on the canvas, and a drop slot that highlights and takes the dragged
 * sprite. The earlier tests call the component handlers directly, with a PointerEventData filled
 * in by the test, so they fix what a handler does with a given event. The last two place elements
 * under a canvas and go through scripted mouse input or UiService::Raycast, so hit order and event
 * routing are covered as well. Both drag paths look the icon up by pointer id, which has to match
 * the id the drag began with.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "game/ui/DragImage.h"
#include "game/ui/DropImage.h"
#include "game/ui/ImageAlphaRaycastFilter.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace Crashline;

namespace {

class PointerComponents : public testsupport::AppFixture {
  protected:
    // A 100 x 100 element centred on the screen point (0, 0), outside any canvas.
    GameObject* Element(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<ui::RectTransform>()->sizeDelta = {100, 100};
        return go;
    }
    static std::shared_ptr<Sprite> MakeSprite(int w, int h) {
        // The buffer holds four bytes per pixel, all 255, so the sprite is opaque white. Only its
        // size and its identity matter to the tests.
        return Sprite::Create(
            Texture::FromRGBA(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255)));
    }
};

}  // namespace

TEST_F(PointerComponents, AlphaFilterHitsOnlyWhereTheTextureIsOpaqueEnough) {
    GameObject* go = Element("Wheel");
    auto* raw = go->AddComponent<ui::RawImage>();
    // Left pixel alpha 0.4, right pixel opaque; clamped, so the edges hold their pixel.
    auto tex = Texture::FromRGBA(2, 1, {255, 255, 255, 102, 255, 255, 255, 255});
    // At x = -40 the sample lies at u = 0.1, left of the first pixel's centre at 0.25. Clamped, it
    // reads that pixel's 102 / 255 = 0.4. A repeating texture would blend in 30% of the opaque
    // right pixel and give about 0.58, which would pass the 0.5 threshold of the first case.
    tex->SetWrap(TextureWrapMode::Clamp);
    raw->runtimeTexture = tex;
    auto* filter = go->AddComponent<ImageAlphaRaycastFilter>();
    RunFrames(1);
    struct Case {
        float threshold;
        float screenX;
        bool hit;
    };
    // The 100-wide element maps x to u = (x + 50) / 100, so -40, 0 and 40 sample at 0.1, 0.5 and
    // 0.9. The alphas there are 0.4, (0.4 + 1) / 2 = 0.7 and 1.
    const Case cases[] = {
        {0.5f, -40.0f, false},                                             // over the 0.4 pixel
        {0.3f, -40.0f, true},  {0.5f, 0.0f, true},                         // half way between: 0.7
        {0.8f, 0.0f, false},   {0.5f, 40.0f, true}, {0.0f, -40.0f, true},  // no threshold: every hit counts
        {1.5f, 40.0f, false},                                              // above 1: none does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threshold << " at " << c.screenX);
        filter->alphaHitTestMinimumThreshold = c.threshold;
        EXPECT_EQ(filter->IsRaycastLocationValid({c.screenX, 0.0f}), c.hit);
    }
    // A raw image with no texture cannot be read: logged once, and the hit counts.
    raw->runtimeTexture = nullptr;
    // The last case left 1.5 behind, at which no hit counts. A value between 0 and 1 makes the
    // answer depend on the texture again.
    filter->alphaHitTestMinimumThreshold = 0.5f;
    // The capture starts after the loop, so it counts just the messages of the two calls below.
    // The second call is there to show that the warning is not repeated.
    Log::Capture capture;
    EXPECT_TRUE(filter->IsRaycastLocationValid({0, 0}));
    EXPECT_TRUE(filter->IsRaycastLocationValid({0, 0}));
    EXPECT_EQ(
        capture.Count("Using alphaHitTestMinimumThreshold greater than 0 on Graphic whose sprite texture "
                      "cannot be read."),
        1u);
}

TEST_F(PointerComponents, DragShowsAnIconOnTheCanvasUntilTheDragEnds) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<ui::RectTransform>();
    canvasObject->AddComponent<ui::Canvas>();
    GameObject* item = Element("Item");
    item->GetTransform()->SetParent(canvasObject->GetTransform(), false);
    auto sprite = MakeSprite(40, 20);
    item->AddComponent<ui::Image>()->sprite = Asset<Sprite>("", sprite);
    auto* drag = item->AddComponent<DragImage>();
    GameObject* surface = Element("Tilted");
    surface->GetTransform()->SetParent(canvasObject->GetTransform(), false);
    // The item itself is not rotated, so an icon angle of 30 further down can only come from this
    // surface.
    surface->GetTransform()->SetLocalEulerAngles({0, 0, 30});
    RunFrames(1);

    ui::PointerEventData e;
    // The icon is kept per pointer id, so the lookups below must ask for 3 as well.
    e.pointerId = 3;
    e.position = {10, 20};
    e.pointerDrag = item;
    drag->OnBeginDrag(e);
    GameObject* icon = drag->DraggingIcon(3);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Name(), "icon");
    EXPECT_EQ(icon->GetTransform()->Parent(), canvasObject->GetTransform());
    // The icon has to be the last sibling to be drawn over the others. Here the canvas holds Item,
    // Tilted and the icon, so its index is 2.
    EXPECT_EQ(icon->GetTransform()->GetSiblingIndex(), canvasObject->GetTransform()->ChildCount() - 1);
    auto* iconImage = icon->GetComponent<ui::Image>();
    EXPECT_EQ(iconImage->sprite().Get(), sprite.get());
    // The icon lies under the pointer. If it took raycasts it would be hit in place of the drop
    // target beneath it.
    EXPECT_FALSE(iconImage->raycastTarget);
    // The size comes from the 40 x 20 sprite and not from the item's 100 x 100 rectangle.
    EXPECT_EQ(icon->GetComponent<ui::RectTransform>()->sizeDelta, Vector2(40, 20));

    // Over another rectangle the icon lies on it and takes its orientation.
    e.pointerEnter = surface;
    e.position = {5, 5};
    drag->OnDrag(e);
    EXPECT_NEAR(icon->GetTransform()->EulerAngles().z, 30.0f, 0.01f);

    drag->OnEndDrag(e);
    EXPECT_EQ(drag->DraggingIcon(3), nullptr);
    // The icon is forgotten as soon as the drag ends, but a destroyed object leaves the hierarchy
    // only when the frame is finished, so Find is asked after one.
    RunFrames(1);
    EXPECT_EQ(canvasObject->GetTransform()->Find("icon"), nullptr);

    // Without a canvas above there is no drag.
    GameObject* loose = Element("Loose");
    auto* looseDrag = loose->AddComponent<DragImage>();
    // The event still has the pointer id of the earlier drag. Loose has no canvas among its
    // parents, so no icon is made for it.
    looseDrag->OnBeginDrag(e);
    EXPECT_EQ(looseDrag->DraggingIcon(3), nullptr);
}

TEST_F(PointerComponents, DropHighlightsForADraggedSpriteAndTakesItOnDrop) {
    GameObject* slot = Element("Slot");
    auto* container = slot->AddComponent<ui::Image>();
    container->color = Color(0.2f, 0.3f, 0.4f, 1);
    GameObject* receiverObject = Element("Receiver");
    auto* receiver = receiverObject->AddComponent<ui::Image>();
    // The slot is switched off while DropImage is added and wired. Activating it afterwards lets
    // the component find containerImage already set and take that image's colour as normalColor.
    // Added to an active slot, it would wake with no image to read.
    slot->SetActive(false);
    auto* drop = slot->AddComponent<DropImage>();
    drop->containerImage = container;
    drop->receivingImage = receiver;
    slot->SetActive(true);
    EXPECT_EQ(drop->normalColor, Color(0.2f, 0.3f, 0.4f, 1));

    GameObject* dragged = Element("Dragged");
    auto sprite = MakeSprite(8, 8);
    dragged->AddComponent<ui::Image>()->sprite = Asset<Sprite>("", sprite);
    GameObject* plain = Element("Plain");  // an image but no DragImage
    plain->AddComponent<ui::Image>()->sprite = Asset<Sprite>("", sprite);

    ui::PointerEventData e;
    // Plain carries a sprite but no DragImage, so neither hovering nor dropping has an effect. The
    // sprite alone does not make an object draggable.
    e.pointerDrag = plain;
    drop->OnPointerEnter(e);
    EXPECT_EQ(container->color, Color(0.2f, 0.3f, 0.4f, 1));
    drop->OnDrop(e);
    EXPECT_EQ(receiver->overrideSprite, nullptr);

    dragged->AddComponent<DragImage>();
    e.pointerDrag = dragged;
    drop->OnPointerEnter(e);
    EXPECT_EQ(container->color, Color::Yellow());
    drop->OnPointerExit(e);
    EXPECT_EQ(container->color, drop->normalColor);
    // The exit has put the normal colour back, so the pointer enters again to give the drop a
    // highlight to clear.
    drop->OnPointerEnter(e);
    drop->OnDrop(e);
    EXPECT_EQ(container->color, drop->normalColor);
    // The drop fills overrideSprite with the very same sprite object, hence the comparison by
    // pointer.
    EXPECT_EQ(receiver->overrideSprite().get(), sprite.get());
}

namespace {

constexpr Vector2 kCentre{960, 540};  // of the fixture's 1920 x 1080 screen

// Builders for a routed test: a canvas at scale 1 and centred elements under it.
GameObject* MakeCanvas() {
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<ui::RectTransform>();
    go->AddComponent<ui::Canvas>();
    return go;
}
GameObject* MakeImage(const char* name, GameObject* parent, Vector2 pos,
                      std::shared_ptr<Sprite> sprite = {}) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = {100, 100};
    // Parented with false, the rectangle keeps the local values set above, so pos stays an offset
    // from the canvas centre.
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    // An Image is added in both cases: a slot without a sprite still needs one to be hit and to be
    // coloured.
    if (sprite)
        go->AddComponent<ui::Image>()->sprite = Asset<Sprite>("", std::move(sprite));
    else
        go->AddComponent<ui::Image>();
    return go;
}

}  // namespace

TEST_F(PointerComponents, RoutedDragCarriesTheSpriteOntoTheDropSlot) {
    GameObject* canvas = MakeCanvas();
    auto sprite = MakeSprite(16, 16);
    GameObject* item = MakeImage("Item", canvas, {-300, 0}, sprite);
    auto* drag = item->AddComponent<DragImage>();
    GameObject* slot = MakeImage("Slot", canvas, {300, 0});
    GameObject* shown = MakeImage("Shown", canvas, {0, 300});
    slot->SetActive(false);
    auto* drop = slot->AddComponent<DropImage>();
    drop->containerImage = slot->GetComponent<ui::Image>();
    drop->receivingImage = shown->GetComponent<ui::Image>();
    slot->SetActive(true);
    RunFrames(1);

    // The item sits at -300 from the centre, so the press lands on it at 960 - 300 = 660, 540. It
    // gets a frame of its own before the pointer moves.
    Input::Script().MoveMouse(kCentre + Vector2{-300, 0}).PressMouse();
    RunFrames(1);
    for (int i = 1; i <= 4; ++i) {
        // The offsets run -150, 0, 150, 300. The item spans -350 to -250 and the slot 250 to 350,
        // so the first step has left the item and only the last is over the slot.
        Input::Script().MoveMouse(kCentre + Vector2{-300.0f + 150.0f * static_cast<float>(i), 0});
        RunFrames(1);
    }
    // Over the slot: the icon follows (without taking the hit) and the slot lights up.
    ASSERT_NE(drag->DraggingIcon(-1), nullptr);
    EXPECT_EQ(slot->GetComponent<ui::Image>()->color, Color::Yellow());
    Input::Script().ReleaseMouse();
    RunFrames(2);
    EXPECT_EQ(shown->GetComponent<ui::Image>()->overrideSprite().get(), sprite.get());
    // White is the colour the slot's image had when the slot was activated, so it is the normal
    // colour the drop goes back to.
    EXPECT_EQ(slot->GetComponent<ui::Image>()->color, Color::White());
    // A drag with the mouse button runs under pointer id -1, unlike the made-up id 3 of the direct
    // test.
    EXPECT_EQ(drag->DraggingIcon(-1), nullptr);
    EXPECT_EQ(canvas->GetTransform()->Find("icon"), nullptr);
}

TEST_F(PointerComponents, RoutedPressPassesThroughTransparentPixelsOfAFilteredImage) {
    GameObject* canvas = MakeCanvas();
    GameObject* below = MakeImage("Below", canvas, {0, 0});
    GameObject* wheel = GameObject::Create("Wheel");
    auto* rt = wheel->AddComponent<ui::RectTransform>();
    rt->sizeDelta = {100, 100};
    // Wheel is added after Below and covers the same square, so it comes first in the hit order
    // and Below is reached only when the filter turns the point down.
    wheel->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto* raw = wheel->AddComponent<ui::RawImage>();
    // Left half clear, right half opaque.
    auto tex = Texture::FromRGBA(2, 1, {255, 255, 255, 0, 255, 255, 255, 255});
    tex->SetWrap(TextureWrapMode::Clamp);
    raw->runtimeTexture = tex;
    wheel->AddComponent<ImageAlphaRaycastFilter>()->alphaHitTestMinimumThreshold = 0.5f;
    RunFrames(1);
    auto& service = App().Get<ui::UiService>();
    // At -40 the sample is u = 0.1 with alpha 0, under the 0.5 threshold, so the ray goes on to
    // Below. At 40 it is u = 0.9 with alpha 1 and Wheel keeps the hit.
    EXPECT_EQ(service.Raycast(kCentre + Vector2{-40, 0}), below);
    EXPECT_EQ(service.Raycast(kCentre + Vector2{40, 0}), wheel);
}
