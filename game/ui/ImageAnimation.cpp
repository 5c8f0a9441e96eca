/*
 * Steps an image through a sprite list on a timer. Start settles the delay and shows the first
 * frame without a sound; Update runs down startDelay, then gathers time in currentTime and calls
 * ShowFrame when a step is due. Play and Stop only flip playAwake, so a stopped sequence resumes
 * with its frame and partial time intact.
 */
#include "game/ui/ImageAnimation.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(ImageAnimation) {
    t.Field("spriteList", &ImageAnimation::spriteList)
        .Field("changeTime", &ImageAnimation::changeTime)
        .Field("isLoop", &ImageAnimation::isLoop)
        .Field("playAwake", &ImageAnimation::playAwake)
        .Field("imageID", &ImageAnimation::imageID)
        .Field("currentTime", &ImageAnimation::currentTime)
        .Field("delayTime", &ImageAnimation::delayTime)
        .Field("startDelay", &ImageAnimation::startDelay)
        .Field("audioSourceList", &ImageAnimation::audioSourceList)
        .Method("Play", &ImageAnimation::Play)
        .Method("Stop", &ImageAnimation::Stop);
}

void ImageAnimation::Awake() {
    image_ = GetComponent<engine::ui::Image>();
}

void ImageAnimation::Start() {
    // A delay of a frame or so is scene noise, not a wish to wait.
    if (delayTime > 0.02f) startDelay = delayTime;
    if (engine::ui::Image* img = image_.Get(); img && !spriteList.empty()) {
        // An index outside the list is pulled in: 7 with three sprites becomes 2.
        imageID = std::clamp(imageID, 0, static_cast<int>(spriteList.size()) - 1);
        img->sprite = spriteList[static_cast<size_t>(imageID)];
    }
}

void ImageAnimation::Update() {
    const float dt = engine::Time::DeltaTime();
    // Counts down even while stopped, so the delay can run out before Play is called.
    startDelay -= dt;
    if (startDelay > 0.0f || !playAwake || spriteList.empty()) return;
    currentTime += dt;
    if (currentTime < changeTime) return;
    // The excess is dropped, so an update advances one frame at most: 0.28 + 0.1 passes a
    // changeTime of 0.3 and restarts at 0, not 0.08.
    currentTime = 0.0f;
    const int count = static_cast<int>(spriteList.size());
    ++imageID;
    if (imageID >= count) imageID = isLoop ? 0 : count - 1;
    if (imageID < 0) imageID = 0;
    ShowFrame();
}

void ImageAnimation::ShowFrame() {
    if (engine::ui::Image* img = image_.Get()) img->sprite = spriteList[static_cast<size_t>(imageID)];
    if (audioSourceList.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(audioSourceList.size()));
    if (engine::AudioSource* source = audioSourceList[static_cast<size_t>(pick)].Get()) source->Play();
}

}  // namespace Crashline
