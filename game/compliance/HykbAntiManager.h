#pragma once
// HykbAntiManager: the Hykb store channel's own anti-addiction library, in builds for that
// channel. On start it builds the library's parameters (game id, default password and contact
// from the settings "HykbGameID", "HykbDefaultPassword", "HykbContact"; the orientation from
// the screen) and starts the library with a listener. The library reports through "onFcm":
// 2005 means the player must leave (the game closes), 100 that the player is identified.
// The back key leaves the game through the library's exit.
#include <memory>
#include <string>

#include "engine/android/AndroidJavaObject.h"
#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Crashline {

class HykbAntiManager : public engine::Behaviour {
  public:
    static HykbAntiManager* Instance();

    std::string GameID;  ///< the channel's game id ("HykbGameID" when empty)

    /// Creates the template "HYKBManager" under `parent`.
    static engine::GameObject* CreateSDK(engine::Transform* parent);

    /// The listener's report (also what the library's callback lands in).
    void OnFcm(int code, const std::string& msg);
    /// The user the library reported after code 100 (null before).
    const engine::AndroidJavaObject& User() const { return user_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Leave();
    engine::AndroidJavaObject context_;
    engine::AndroidJavaObject user_;
    std::shared_ptr<engine::AndroidJavaProxy> listener_;
};

}  // namespace Crashline
