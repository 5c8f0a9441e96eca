#pragma once
// Helpers for tests and autoplay: reach a UI element by path and press it the way a
// finger would. Press/Release/Click deliver the pointer events at once (between frames),
// to the element and its ancestors exactly as a press at its centre would, but without
// hit testing; they refuse elements that are inactive or under a canvas group that lets
// the pointer through (logged), so a hidden panel's button cannot be pressed by mistake.
// For a true routed press (what is on top wins), script the mouse at ScreenPointOf(go).
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

/// "Canvas/Panel/Button" from a scene root; inactive objects below the root are found too.
GameObject* FindByPath(std::string_view path);
/// Pointer down on the element. True when something handled it.
bool Press(GameObject* go);
/// Pointer up (and click, when it is still the pressed element) after Press.
bool Release(GameObject* go);
/// Press then Release.
bool Click(GameObject* go);
bool Click(std::string_view path);
/// The centre of the element's rect on screen (pixels, origin bottom-left).
Vector2 ScreenPointOf(GameObject* go);

}  // namespace engine::ui
