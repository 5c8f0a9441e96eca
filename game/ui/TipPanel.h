#pragma once
// TipPanel: a banner that slides in (0.3 s), stays for a while and slides out by itself, on
// scaled time. A second Show while one runs restarts the slide from the hidden height; the
// earlier scheduled slide-out still runs.
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Crashline {

class TipPanel : public engine::Behaviour {
  public:
    static constexpr float kSlideSeconds = 0.3f;

    engine::Ref<engine::ui::Text> showText;
    engine::Ref<engine::Transform> pane;
    engine::Ref<engine::Transform> hidePoint;  // its local Y is the hidden height of the pane
    engine::Ref<engine::Transform> showPoint;  // its local Y is the shown height

    /// Slides `content` (a table key) in, keeps it `stayTime` seconds (typically 2-3), slides
    /// it out. Makes the public canvas if the scene has none.
    static void Show(const std::string& content, float stayTime = 2.0f);
    /// Opens a web address; when it cannot be opened (no browser opener on this system) a tip
    /// says so instead of nothing happening. Returns whether it opened.
    static bool OpenLink(std::string_view url);
    static constexpr const char* kLinkFailedKey = "无法打开链接，请检查系统的浏览器";

    void ToShow(const std::string& content, float backDelay);
    void ToBack();
};

}  // namespace Crashline
