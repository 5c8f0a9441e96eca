#include "game/channels/WechatManager.h"

#include "engine/android/AndroidJavaObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/serial/Reflect.h"
#include "engine/web/Web.h"
#include "engine/web/WebRequest.h"
#include "game/channels/ChannelDialogs.h"
#include "game/channels/ChannelText.h"
#include "game/common/BuildSettings.h"
#include "game/services/ConsentGate.h"
#include "game/services/TMUtils.h"

namespace Crashline {
namespace {

engine::Ref<WechatManager> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });

// The host comes from the build settings, with the second argument as the fallback, so both OAuth
// requests go to the same configurable server.
std::string Host() {
    return BuildSettings::Get("WechatOAuthHost", "https://api.wechat.example");
}
void Say(const std::string& line) {
    engine::Log::Info("channel", "{}", line);
}

}  // namespace

ENGINE_COMPONENT(WechatManager) {
    t.Method("Login", &WechatManager::Login);
}

WechatManager* WechatManager::Instance() {
    return g_instance.Get();
}

void WechatManager::Awake() {
    UseInGameChannelDialogs();
    g_instance = this;
    // The Android side knows the app's id and secret from the build; the desktop sends them here.
    WXSendAppID(BuildSettings::Get("WechatAppID"));
    WXSendSercret(BuildSettings::Get("WechatAppSecret"));
    // The simulated activity reports the login's outcome to this receiver.
    auto receiver = std::make_shared<engine::AndroidJavaProxy>("com.unity3d.player.WXReceiver");
    engine::Ref<WechatManager> self = this;
    // Turns a member function into a Java callback that passes on the first argument as text. It
    // captures the Ref, so a result that arrives after the component is destroyed is dropped.
    auto route = [self](void (WechatManager::*fn)(const std::string&)) {
        return [self, fn](const engine::JavaArgs& a) {
            if (WechatManager* m = self.Get()) (m->*fn)(ArgText(a, 0));
        };
    };
    receiver->On("WXLogSuccess", route(&WechatManager::WXLogSuccess));
    receiver->On("WXLogFail", route(&WechatManager::WXLogFail));
    receiver->On("WXShareResult", route(&WechatManager::WXShareResult));
    TMUtils::GetActivity().Call("SetWXReceiver", receiver);
}

void WechatManager::Start() {
    // The address saved by an earlier login is enough to fetch the picture again, so a returning
    // player gets it without a new login.
    std::string head = engine::PlayerPrefs::GetString(kHeadURLKey);
    if (!head.empty()) StartCoroutine(DownloadHead(this, head));
}

void WechatManager::Update() {
    // A player who never logged in is asked once consent is there.
    if (loginAsked_ || !ConsentGate::IsOpen()) return;
    loginAsked_ = true;
    if (engine::PlayerPrefs::GetString(kUserNameKey).empty()) Login();
}

void WechatManager::OnDestroy() {
    if (g_instance.Get() == this) g_instance = nullptr;
}

void WechatManager::WXSendAppID(const std::string& appID) {
    appID_ = appID;
}
void WechatManager::WXSendSercret(const std::string& sercret) {
    secret_ = sercret;
}

void WechatManager::Login() {
    if (!ConsentGate::IsOpen()) {
        Say("WeChat login waits for privacy consent");
        return;
    }
    TMUtils::GetActivity().Call("WXLogin", appID_);
}

void WechatManager::WXLogSuccess(const std::string& c) {
    code = c;
    StartCoroutine(RequestToken(this, c));
}

void WechatManager::WXLogFail(const std::string& c) {
    Say("WXLogFail " + c);
}
void WechatManager::WXShareResult(const std::string& c) {
    Say("WXShareResult " + c);
}

// The code is taken by value because the coroutine's frame outlives the call that started it, and
// a reference could dangle after the first co_await.
engine::Routine WechatManager::RequestToken(engine::Ref<WechatManager> self, std::string code) {
    using engine::Web;
    WechatManager* m = self.Get();
    if (!m) co_return;
    // Every value is escaped; the address (with the secret in it) is never logged.
    std::string url = Host() + "/sns/oauth2/access_token?" + "appid=" + Web::EscapeURL(m->appID_) +
                      "&secret=" + Web::EscapeURL(m->secret_) + "&CODE=" + Web::EscapeURL(code) +
                      "&grant_type=authorization_code";
    auto req = engine::WebRequest::Get(std::move(url));
    req.SendWebRequest();
    co_await req;
    if (!(m = self.Get())) co_return;
    if (!req.Succeeded()) {
        Say("www error = " + req.Error());
        co_return;
    }
    WXAccessToken token;
    std::string error;
    // The answer is parsed into a local first, so a failed exchange leaves the previous
    // accessToken untouched.
    if (!ParseWXAccessToken(req.Text(), token, error)) {
        Say("ex = " + error);
        co_return;
    }
    m->accessToken = token;

    // The second request needs both the token and the openid, which is why the parser rejects an
    // answer that lacks either.
    auto info = engine::WebRequest::Get(Host() + "/sns/userinfo?" +
                                        "access_token=" + Web::EscapeURL(token.access_token) +
                                        "&openid=" + Web::EscapeURL(token.openid));
    info.SendWebRequest();
    co_await info;
    if (!(m = self.Get())) co_return;
    if (!info.Succeeded()) {
        Say("www error = " + info.Error());
        co_return;
    }
    WXUserInfo user;
    if (!ParseWXUserInfo(info.Text(), user, error)) {
        Say("ex = " + error);
        co_return;
    }
    m->userInfo = user;
    engine::PlayerPrefs::SetString(kUserNameKey, user.nickname);
    engine::PlayerPrefs::SetString(kHeadURLKey, user.headimgurl);
    // The parser lets through only 0, 1 or 2. Here 2 becomes 0 while 0 and 1 stay, so the stored
    // value is 0 or 1.
    engine::PlayerPrefs::SetInt(kUserSexKey, user.sex == 2 ? 0 : user.sex);
    engine::PlayerPrefs::Save();
    if (!user.headimgurl.empty()) m->StartCoroutine(DownloadHead(self, user.headimgurl));
}

engine::Routine WechatManager::DownloadHead(engine::Ref<WechatManager> self, std::string url) {
    auto req = engine::WebRequest::GetTexture(std::move(url));
    req.SendWebRequest();
    co_await req;
    WechatManager* m = self.Get();
    if (!m) co_return;
    // The image is read only after a successful request. A failed or empty download returns before
    // the assignment below, so an earlier picture is kept.
    const engine::WebImage* image = req.Succeeded() ? req.Image() : nullptr;
    if (!image || image->Empty()) {
        Say("www error = " + (req.Error().empty() ? std::string("no picture") : req.Error()));
        co_return;
    }
    m->headTexture_ = engine::Texture::FromRGBA(image->width, image->height, image->pixels);
}

}  // namespace Crashline
