#pragma once
// PublicCanvas: the scene's message surfaces on one canvas. Any screen shows a message through
// the panels' static operations without holding a reference:
//
//   Crashline::PopUpPanel::Show("金币不足");                              // one button, "确定"
//   Crashline::PopUpPanel::Show("购买成功", [] { ... }, "好的");           // callback after closing
//   Crashline::PopUpTwoButtonPanel::Show("确定购买吗？", [] { Buy(); }, "购买", "取消");
//   Crashline::TipPanel::Show("已保存", 2.0f);                           // slides in, stays 2 s, leaves
//   Crashline::LightShakePopup::Show();                                  // a short white flash
//
// The texts are table keys (the Chinese text); the panels look them up for the current language.
// A scene without a public canvas gets one on the first message: Ensure() makes it from the
// template "Protos/UI/PublicCanvas". The canvas lives and dies with its scene.
#include "engine/core/Object.h"
#include "game/common/SingletonComponent.h"

namespace Crashline {

class PopUpPanel;
class PopUpTwoButtonPanel;
class RoundPopup;
class TipPanel;
class LightShakePopup;

class PublicCanvas : public Orvo::Template::SingletonComponent<PublicCanvas> {
  public:
    static constexpr const char* kTemplatePath = "Protos/UI/PublicCanvas";

    engine::Ref<PopUpPanel> popUpPanel;
    engine::Ref<PopUpTwoButtonPanel> popUpTwoButtonPanel;
    engine::Ref<RoundPopup> roundPopup;
    engine::Ref<TipPanel> tipPanel;
    engine::Ref<LightShakePopup> lightShakePopup;

    /// The scene's public canvas, made from the template when the scene has none (nullptr only
    /// when the template cannot be loaded, which is logged).
    static PublicCanvas* Ensure();
};

}  // namespace Crashline
