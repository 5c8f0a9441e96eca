// WeChat login against a loopback OAuth server: the two requests, the stored values, the head
// picture, and the secret kept out of the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Texture.h"
#include "engine/sdk/ChannelDialog.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "game/channels/ChannelDialogs.h"
#include "game/channels/WechatManager.h"
#include "game/channels/WechatRecords.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/services/SDKManager.h"
#include "game/ui/PopUpTwoButtonPanel.h"
#include "game/ui/PublicCanvas.h"
#include "tests/support/AppFixture.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Crashline;

namespace {

// The login runs for real against a local HTTP server with scripted answers, and the tests then
// look at the requests it received, the values left in PlayerPrefs and the captured log. Answers,
// settings and consent have to be in place before the scene loads, because the manager asks for
// the login while the privacy scene starts. The token request goes out after the dialog is
// accepted, the user info follows it, and the head picture comes last. The server belongs to the
// test, so its request records carry on across a Restart. The last test calls the parsers alone,
// without a scene.
constexpr const char* kSecret = "s3cr&t+key word";
// Like the secret, it contains characters with a meaning of their own in a query string.
// Unescaped, an & would cut the value short and a + would be read as a space, so the comparisons
// below would fail.
constexpr const char* kToken = "ACCESS+TOKEN/&=1";

// Read in binary mode so that the PNG's bytes reach the server unchanged. A file that cannot be
// opened gives an empty string, and the tests waiting for a head texture would then time out.
std::string Picture() {
    std::ifstream in(std::filesystem::path(CRASHLINE_SOURCE_DIR) / "content/Sprites/ad_close.png",
                     std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Wechat : public testsupport::AppFixture {
  protected:
    testsupport::TestHttpServer server;
    // Leaves the manager in place. If no head address is stored, the login question is open as
    // well, waiting for the test's answer.
    void StartWechat(int sex) {
        // Three requests go to a real server in turn: frames must not outrun it.
        SetFramePacing(std::chrono::microseconds(500));
        server.Answer("/sns/oauth2/access_token",
                      std::string(R"({"access_token":")") + "ACCESS+TOKEN/&=1" +
                          R"(","openid":"OPENID-7","unionid":"U1"})",
                      200, "application/json");
        // The picture's address points back at this same server, so the third request stays local
        // too.
        server.Answer("/sns/userinfo",
                      R"({"nickname":"小明","headimgurl":")" + server.Url("/head.png") + R"(","sex":)" +
                          std::to_string(sex) + "}",
                      200, "application/json");
        server.Answer("/head.png", Picture(), 200, "image/png");
        BuildSettings::Override("Channel", "Wechat");
        BuildSettings::Override("WechatOAuthHost", server.Url());
        BuildSettings::Override("WechatAppSecret", kSecret);
        PrivacyPopUp::SetHaveAgree(true);
        ASSERT_TRUE(LoadScene("Privacy"));
        RunFrames(3);
        ASSERT_NE(WechatManager::Instance(), nullptr) << "the WeChat build places its manager";
    }
};

// The stored value is not the one received: sex 1 is kept as 1, and 2 becomes 0.
TEST_F(Wechat, ALoginStoresThePlayerAndFetchesTheHeadPicture) {
    struct Case {
        int sex;
        int stored;
    } cases[] = {{1, 1}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sex);
        Restart();
        // A head address left by the previous case would stop the login from being asked.
        engine::PlayerPrefs::DeleteAll();
        engine::Log::Capture log;
        // Taken from the user info requests but used for both counts, since a login makes one of
        // each. The first case expects 0 + 1, the second 1 + 1.
        const size_t before = server.Requests("/sns/userinfo").size();
        StartWechat(c.sex);
        ASSERT_EQ(engine::ChannelDialog::Open().size(), 1u) << "WeChat asks the player";
        engine::ChannelDialog::AnswerOpen(true);
        ASSERT_TRUE(RunUntil([] { return WechatManager::Instance()->GetHeadTexture() != nullptr; }, 10));

        auto token = server.Requests("/sns/oauth2/access_token");
        ASSERT_EQ(token.size(), before + 1) << "one token request per login";
        EXPECT_EQ(token.back().Param("secret"), kSecret) << "escaped in the query, read back whole";
        EXPECT_EQ(token.back().Param("appid"), "wx-app-id-placeholder");
        EXPECT_EQ(token.back().Param("CODE"), "wx-code-1");
        EXPECT_EQ(token.back().Param("grant_type"), "authorization_code");
        auto info = server.Requests("/sns/userinfo");
        ASSERT_EQ(info.size(), before + 1);
        EXPECT_EQ(info.back().Param("access_token"), kToken);
        EXPECT_EQ(info.back().Param("openid"), "OPENID-7");

        EXPECT_EQ(engine::PlayerPrefs::GetString(WechatManager::kUserNameKey), "小明");
        EXPECT_EQ(engine::PlayerPrefs::GetString(WechatManager::kHeadURLKey), server.Url("/head.png"));
        // The default of -1 tells a missing key apart from a stored 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(WechatManager::kUserSexKey, -1), c.stored);
        EXPECT_GT(WechatManager::Instance()->GetHeadTexture()->Width(), 0);
        for (const auto& line : log.Lines()) {
            // This fragment comes before the first character that escaping would change, so it
            // finds the secret in a logged address whether escaped or not.
            EXPECT_EQ(line.text.find("s3cr"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("ACCESS+TOKEN"), std::string::npos) << line.text;
        }
    }
}

// The name and address are stored before the start, as an earlier login would have left them. The
// picture must then arrive although no dialog is answered.
TEST_F(Wechat, AStoredHeadAddressIsFetchedAgainAtStartAndNoLoginIsAsked) {
    engine::PlayerPrefs::SetString(WechatManager::kUserNameKey, "小明");
    engine::PlayerPrefs::SetString(WechatManager::kHeadURLKey, server.Url("/head.png"));
    StartWechat(1);
    EXPECT_TRUE(engine::ChannelDialog::Open().empty());
    EXPECT_TRUE(RunUntil([] { return WechatManager::Instance()->GetHeadTexture() != nullptr; }, 10));
}

TEST_F(Wechat, BadAnswersAreLoggedAndStoreNothing) {
    // The first two answers arrive with status 200 and fail on their content. The third fails by
    // its HTTP status and is logged under a different prefix.
    struct Case {
        const char* tokenBody;
        int status;
        const char* line;
    } cases[] = {{"not json", 200, "ex = "},
                 {R"({"errcode":40029,"errmsg":"invalid code"})", 200, "ex = WeChat error 40029"},
                 {"{}", 500, "www error = "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tokenBody);
        Restart();
        engine::PlayerPrefs::DeleteAll();
        engine::Log::Capture log;
        StartWechat(1);
        // Replaces the good answer that StartWechat registered. It has to happen before the dialog
        // is accepted, which is what sends the token request.
        server.Answer("/sns/oauth2/access_token", c.tokenBody, c.status, "application/json");
        engine::ChannelDialog::AnswerOpen(true);
        ASSERT_TRUE(RunUntil([&] { return log.Contains(c.line); }, 10));
        // Leaves time for a mistaken follow-up request to go out before the server is asked
        // whether it saw one.
        RunFrames(5);
        EXPECT_EQ(server.Hits("/sns/userinfo"), 0);
        EXPECT_EQ(engine::PlayerPrefs::GetString(WechatManager::kUserNameKey), "");
    }
}

TEST_F(Wechat, APlainStartLogsInThroughTheDialogAcrossTheSceneLoads) {
    // The player's part on the desktop panels: agree to the terms, then allow WeChat's login,
    // which is asked in the privacy scene and must outlive the loads of the boot scene and menu.
    InstallInGameChannelDialogs();
    server.Answer("/sns/oauth2/access_token", R"({"access_token":"T","openid":"O","unionid":"U"})", 200,
                  "application/json");
    server.Answer("/sns/userinfo", R"({"nickname":"小明","headimgurl":"","sex":1})", 200, "application/json");
    BuildSettings::Override("Channel", "Wechat");
    BuildSettings::Override("WechatOAuthHost", server.Url());
    SetFramePacing(std::chrono::milliseconds(1));
    engine::Log::Capture log;
    ASSERT_TRUE(LoadScene(BuildSettings::Get("StartScene")));
    RunFrames(2);
    EXPECT_TRUE(engine::ChannelDialog::Open().empty()) << "no login before consent";
    ASSERT_TRUE(engine::ui::Click("SDKManager/TamselSDK/TMSDKCanvas/PrivacyPopUp/Pane/OKButton"));
    // The canvas and its panel can be missing while scenes change, so each step is tested before
    // the next is read. The text is compared as well, because the same panel can hold another
    // question.
    auto asked = [] {
        PublicCanvas* canvas = PublicCanvas::Instance();
        PopUpTwoButtonPanel* panel = canvas ? canvas->popUpTwoButtonPanel.Get() : nullptr;
        return panel && panel->GetGameObject()->ActiveInHierarchy() &&
               panel->showText->text == engine::Localization::Get("允许本游戏使用你的微信账号登录？");
    };
    ASSERT_TRUE(RunUntil(
        [] {
            engine::Scene* s = engine::SceneManager::GetActiveScene();
            return s && s->Name() == "MenuScene";
        },
        40));
    RunFrames(3);
    EXPECT_FALSE(log.Contains("WXLogFail")) << "a panel taken by a scene load is no refusal";
    ASSERT_TRUE(asked()) << "the question is still up once the menu is";
    EXPECT_EQ(engine::ChannelDialog::Open().size(), 1u);
    PublicCanvas::Instance()->popUpTwoButtonPanel->OKButton();
    ASSERT_TRUE(
        RunUntil([] { return !engine::PlayerPrefs::GetString(WechatManager::kUserNameKey).empty(); }, 10));
    EXPECT_EQ(engine::PlayerPrefs::GetString(WechatManager::kUserNameKey), "小明");
    // The question lived through several scene loads, yet a single acceptance must lead to a
    // single token request.
    EXPECT_EQ(server.Hits("/sns/oauth2/access_token"), 1);

    // The player's own "no" is still a refusal.
    Restart();
    InstallInGameChannelDialogs();
    // Clears what the first login stored, so that the question is asked again.
    engine::PlayerPrefs::DeleteAll();
    PrivacyPopUp::SetHaveAgree(true);
    BuildSettings::Override("Channel", "Wechat");
    BuildSettings::Override("WechatOAuthHost", server.Url());
    engine::Log::Capture refused;
    ASSERT_TRUE(LoadScene(BuildSettings::Get("StartScene")));
    ASSERT_TRUE(RunUntil(asked, 10));
    PublicCanvas::Instance()->popUpTwoButtonPanel->CloseButton();
    ASSERT_TRUE(RunUntil([&] { return refused.Contains("WXLogFail -4"); }, 5));
    EXPECT_TRUE(engine::ChannelDialog::Open().empty());
}

// A member of the wrong type does not refuse the answer: the number 5 leaves the nickname empty,
// the string "2" leaves sex at its default of 1, and the well-formed address is still read. The
// token is stricter, and a missing openid or an array at the top level is refused.
TEST(WechatRecords, UserInfoKeepsDefaultsForMembersOfTheWrongType) {
    WXUserInfo info;
    std::string error;
    ASSERT_TRUE(ParseWXUserInfo(R"({"nickname":5,"sex":"2","headimgurl":"http://h"})", info, error));
    EXPECT_EQ(info.nickname, "");
    EXPECT_EQ(info.sex, 1);
    EXPECT_EQ(info.headimgurl, "http://h");
    WXAccessToken token;
    EXPECT_FALSE(ParseWXAccessToken(R"({"access_token":"a"})", token, error)) << "no openid";
    EXPECT_FALSE(ParseWXAccessToken("[1,2]", token, error));
}

}  // namespace
