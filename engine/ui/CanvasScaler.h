#pragma once
// CanvasScaler: how big canvas units are on screen. ScaleWithScreenSize scales a layout made
// for referenceResolution (1920 x 1080, landscape) to the screen: matchWidthOrHeight 0 follows
// the width, 1 the height, in between blends them logarithmically (so 0.5 treats doubling
// the width and halving the height alike).
#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class CanvasScaler final : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    Tracked<ScaleMode> uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Tracked<Vector2> referenceResolution{Vector2{1920, 1080}};
    Tracked<ScreenMatchMode> screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 = width, 1 = height.
    Tracked<float> matchWidthOrHeight = 0.0f;
    /// ConstantPixelSize: the fixed factor.
    Tracked<float> scaleFactor = 1.0f;

    /// Screen pixels per canvas unit for a screen of `screen` pixels.
    float ComputeScale(Vector2 screen) const;
};

}  // namespace engine::ui
