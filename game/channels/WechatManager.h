#pragma once
// WechatManager: login through WeChat. The Android side sends the build's WeChat app id and
// secret, then the authorisation code once the player agreed in WeChat; the manager trades
// the code for a token, reads the player's name, sex and head picture, stores them
// ("WXUserName", "WXHeadURL", "WXUserSex") and downloads the picture. The secret and the
// token go into the query escaped and never into a log line.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "game/channels/WechatRecords.h"

namespace engine {
class Texture;
}

namespace Crashline {

class WechatManager : public engine::Behaviour {
  public:
    static constexpr const char* kUserNameKey = "WXUserName";
    static constexpr const char* kHeadURLKey = "WXHeadURL";
    static constexpr const char* kUserSexKey = "WXUserSex";
    static WechatManager* Instance();

    // --- from the Android side ---
    void WXSendAppID(const std::string& appID);
    void WXSendSercret(const std::string& sercret);
    void WXLogSuccess(const std::string& code);
    void WXLogFail(const std::string& code);
    void WXShareResult(const std::string& code);

    /// Asks WeChat for a login (the activity's "WXLogin").
    void Login();
    /// The head picture once downloaded, else nullptr.
    std::shared_ptr<engine::Texture> GetHeadTexture() const { return headTexture_; }
    WXAccessToken accessToken;
    WXUserInfo userInfo;
    std::string code;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static engine::Routine RequestToken(engine::Ref<WechatManager> self, std::string code);
    static engine::Routine DownloadHead(engine::Ref<WechatManager> self, std::string url);
    std::string appID_, secret_;
    std::shared_ptr<engine::Texture> headTexture_;
    bool loginAsked_ = false;
};

}  // namespace Crashline
