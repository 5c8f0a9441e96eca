/*
 * Runs a timer over a list of objects and, at each expiry, moves currentID one step and leaves
 * only that object active. Until the first step the objects keep the active state they already
 * had. Play and Stop only flip playAwake, so the index and the timer survive a pause.
 */
#include "game/ui/NodeAnimation.h"

#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(NodeAnimation) {
    t.Field("nodeList", &NodeAnimation::nodeList)
        .Field("changeTime", &NodeAnimation::changeTime)
        .Field("isLoop", &NodeAnimation::isLoop)
        .Field("playAwake", &NodeAnimation::playAwake)
        .Field("currentID", &NodeAnimation::currentID)
        .Field("currentTime", &NodeAnimation::currentTime)
        .Field("startDelay", &NodeAnimation::startDelay)
        .Method("Play", &NodeAnimation::Play)
        .Method("Stop", &NodeAnimation::Stop);
}

void NodeAnimation::Update() {
    const float dt = engine::Time::DeltaTime();
    // Counts down while stopped too, so a later Play may find the delay already used up.
    startDelay -= dt;
    if (startDelay > 0.0f || !playAwake || nodeList.empty()) return;
    currentTime += dt;
    if (currentTime < changeTime) return;
    // The excess over changeTime is dropped, so even a very long frame advances one step.
    currentTime = 0.0f;
    const int count = static_cast<int>(nodeList.size());
    ++currentID;
    // With 3 nodes, 2 steps to 3, which becomes 0 when looping and 2 otherwise.
    if (currentID >= count) currentID = isLoop ? 0 : count - 1;
    if (currentID < 0) currentID = 0;
    Show(currentID);
}

void NodeAnimation::Show(int id) {
    for (int i = 0; i < static_cast<int>(nodeList.size()); ++i)
        if (engine::GameObject* node = nodeList[static_cast<size_t>(i)].Get()) node->SetActive(i == id);
}

}  // namespace Crashline
