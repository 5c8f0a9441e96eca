#pragma once
// The menu scene's canvas: its pages (first page, career page, the three level pages and the
// settings page), the top bar and the cup sprites of the level tiles. Exactly one page is
// meant to be active at a time; the top bar stays up until a level is chosen.
//
// LastPageName is class-wide: the object name of the level page to reopen when the menu
// loads again (set when a level is chosen, cleared by the results' home button). It is
// kept with the profile (MenuMemory) so the level scenes can clear it without the menu's code.
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "game/common/SingletonComponent.h"
#include "game/profile/MenuMemory.h"

namespace Crashline {

class ModelPanel;
class CareerPanel;
class StoryModelPanel;
class TimeModelPanel;
class SetPanel;
class TopPanel;

class MenuCanvas : public Orvo::Template::SingletonComponent<MenuCanvas> {
  public:
    engine::Ref<ModelPanel> modelPanel;
    engine::Ref<CareerPanel> careerPanel;
    engine::Ref<StoryModelPanel> storyModelPanel;
    engine::Ref<TimeModelPanel> timeModelPanel;
    engine::Ref<TimeModelPanel> transportationModelPanel;
    engine::Ref<SetPanel> setPanel;
    engine::Ref<TopPanel> topPanel;
    /// Indexed by a level's best cup count, 0..3.
    std::vector<engine::Asset<engine::Sprite>> cupSprites;

    static std::string& LastPageName;

    /// Deactivates every page (not the top bar).
    void HideAll();
    /// Remembers the active level page's object name in LastPageName (unchanged if none is active).
    void CheckLastPage();
    /// Remembers the page, hides the menu and opens the garage, from which the level starts.
    void EnterGameScene();
    /// The cup sprite for a best cup count (clamped to 0..3); empty without sprites.
    engine::Asset<engine::Sprite> CupSprite(int cups) const;

  protected:
    void OnEnable() override;

  private:
    bool opened_ = false;
};

}  // namespace Crashline
