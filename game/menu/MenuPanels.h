#pragma once
// The menu's first page (three mode buttons), the career page (racer and cargo careers), the
// lock badges on mode buttons, the top bar with the balance labels, and the settings page.
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/UnlockShowConfig.h"

namespace Crashline {

/// The first page: challenge, free and career modes.
class ModelPanel : public engine::Behaviour {
  public:
    /// Shown while a career is newly unlocked.
    engine::Ref<engine::GameObject> careerNewMark;

    void StoryModelButton();
    void FreeModelButton();
    void CareerModelButton();
    void GoShowRoom();

  protected:
    void Update() override;
};

/// The career page: racer (0), cargo (1), taxi (2) and police (3), the last two never open.
class CareerPanel : public engine::Behaviour {
  public:
    void SelectMode(int modeID);
    // The career buttons, bound in the scene (a bound call takes no argument).
    void SelectRacer() { SelectMode(0); }
    void SelectCargo() { SelectMode(1); }
    void SelectTaxi() { SelectMode(2); }
    void SelectPolice() { SelectMode(3); }
};

/// A lock badge on a mode button: the lock while closed, the new badge while new.
class ModelLockPane : public engine::Behaviour {
  public:
    UnlockShowConfig::UnlockType unlockType = UnlockShowConfig::UnlockType::FreeModelNeedLevelPassed;
    engine::Ref<engine::ui::Image> lockMark;
    engine::Ref<engine::ui::Image> newMark;

  protected:
    void Update() override;
};

/// The bar across the top: title, back, garage and settings buttons.
class TopPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::GameObject> carRoomButton;
    engine::Ref<engine::GameObject> setButton;
    engine::Ref<engine::ui::Text> topText;
    engine::Ref<engine::ui::Image> topBack;

    void BackButton();
    void CarRoomButton();
    void SetButton();

  protected:
    void Update() override;
};

/// The coin balance on its own label.
class CoinText : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> text;

  protected:
    void OnEnable() override;
    void Update() override;
};

/// The diamond balance on its own label.
class DiamondText : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> text;

  protected:
    void OnEnable() override;
    void Update() override;
};

class SetPanel : public engine::Behaviour {};

/// One settings row: a switch with its on/off mark and captions.
class SetUnit : public engine::Behaviour {
  public:
    /// Shadow and CameraEffect are the graphics switches; Music and Sound the sound switches;
    /// FullScreen and VSync the window's.
    enum class SetType { Shadow = 0, CameraEffect = 1, Music = 2, Sound = 3, FullScreen = 4, VSync = 5 };

    engine::Ref<engine::ui::Image> mark;
    /// 0 off, 1 on.
    std::vector<engine::Asset<engine::Sprite>> markSprites = std::vector<engine::Asset<engine::Sprite>>(2);
    /// 0 shown when off, 1 shown when on.
    std::vector<engine::Ref<engine::ui::Text>> openTexts = std::vector<engine::Ref<engine::ui::Text>>(2);
    SetType setType = SetType::Shadow;

    void SetButton();
    /// Whether this row's setting is on.
    bool IsOn() const;
    void Reflash();

  protected:
    void OnEnable() override;
    /// The full-screen row follows F11 and Alt+Enter too.
    void Update() override;

  private:
    bool shown_ = false;
};

}  // namespace Crashline
