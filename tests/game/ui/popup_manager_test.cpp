// The native prompts: when the rate and update alerts are due, and what each pressed button
// (reported back as "tag,button") does. The desktop alert shows a dialog a person can answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/DesktopNativeAlert.h"
#include "engine/sdk/NativeAlert.h"
#include "engine/ui/UiHelpers.h"
#include "game/services/TMOnlineConfig.h"
#include "game/ui/PopupManager.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::NativeAlert;
using engine::PlayerPrefs;

namespace {

class Prompts : public testsupport::AppFixture {
  protected:
    // The record is handed straight to the handler, in place of a fetched one, and before the
    // first frame, so the manager starts with its settings in place.
    PopupManager* Make(TamselInterface record) {
        auto* go = engine::GameObject::Create("PopupManager");
        auto* p = go->AddComponent<PopupManager>();
        p->HandleonInterfaceFinish(record);
        RunFrames(1);  // started: it gets the application messages
        return p;
    }
    static TamselInterface RateRecord() {
        TamselInterface r;
        r.comment_ctrl_switch = 1;
        r.comment_content = "喜欢吗？";
        r.comment_btnok = "去评价";
        r.comment_btncancel = "以后再说";
        r.comment_download_link = "https://store.example/app";
        return r;
    }
    // Both variants are switched on and have the same texts and link. Only itunes_is_forced
    // differs, so a difference in behaviour comes from that field.
    static TamselInterface UpdateRecord(bool forced) {
        TamselInterface r;
        r.itunes_update_ctrl_switch = 1;
        r.itunes_is_forced = forced ? 1 : 0;
        r.itunes_update_content = "新版本";
        r.itunes_update_btnok = "更新";
        r.itunes_update_btncancel = "取消";
        r.itunes_updated_url = "https://store.example/update";
        return r;
    }
    // This is a running count per tag. An alert that is asked again adds one, even if the earlier
    // one has been answered.
    static int Shown(int tag) { return NativeAlert::Current().ShownCount(tag); }
    // An unset key reads as 0, the same as a flag that was not raised.
    static int Flag(const char* key) { return PlayerPrefs::GetInt(key, 0); }
};

}  // namespace

TEST_F(Prompts, EveryThirdRateOccasionRaisesTheRateAlertOncePerInstallation) {
    PopupManager::ToShowRate();  // no manager yet: nothing is counted
    EXPECT_EQ(PopupManager::CurrentRateTime(), 0);
    Make(RateRecord());
    // The counter goes 1, 2 and, on the third call, back to 0 while the alert is raised and
    // kHaveShowGameRate is set.
    PopupManager::ToShowRate();
    PopupManager::ToShowRate();
    EXPECT_EQ(Shown(PopupManager::kRateTag), 0);
    EXPECT_EQ(PopupManager::CurrentRateTime(), 2);
    PopupManager::ToShowRate();
    ASSERT_EQ(Shown(PopupManager::kRateTag), 1) << "the third occasion";
    EXPECT_TRUE(NativeAlert::Current().Shown().back().fiveStars);
    EXPECT_EQ(NativeAlert::Current().Shown().back().message, "喜欢吗？");
    EXPECT_EQ(PopupManager::CurrentRateTime(), 0);
    EXPECT_EQ(Flag(PopupManager::kHaveShowGameRate), 1);
    // Three more occasions would be enough for a second alert by the count alone. The stored flag
    // is what holds it back.
    for (int i = 0; i < 3; ++i) PopupManager::ToShowRate();
    EXPECT_EQ(Shown(PopupManager::kRateTag), 1) << "raised automatically once per installation";
}

TEST_F(Prompts, RateAlertIsPlainWhenTheParameterSaysSoAndANonNumberKeepsTheFiveStars) {
    for (const char* value : {"1", "yes"}) {
        SCOPED_TRACE(value);
        // The pieces join to {"UnUseFiveStart":"1"} and {"UnUseFiveStart":"yes"}. The first turns
        // the five stars off. The second cannot be read as a number, so the stars stay.
        TMOnlineConfig::LoadFromText(std::string(R"({"UnUseFiveStart":")") + value + "\"}");
        // Clears the mark an earlier showing may have left, so both turns begin like a new
        // installation.
        PlayerPrefs::DeleteKey(PopupManager::kHaveShowGameRate);
        Make(RateRecord())->ShowRate();
        EXPECT_EQ(NativeAlert::Current().Shown().back().fiveStars, std::string(value) != "1");
    }
}

TEST_F(Prompts, AForcedUpdateIsAskedAgainOnAnEarlyReturnAndCountsAsDoneAfterTheAwayTime) {
    // The clock is pinned, so the time spent away is exactly what Advance adds.
    engine::WallClock::SetLocal(2026, 3, 5, 14, 0, 0);
    PopupManager* p = Make(UpdateRecord(true));
    p->ShowUpdate();
    ASSERT_EQ(Shown(PopupManager::kUpdateTag), 1);
    EXPECT_TRUE(p->IsForceUpdate());

    NativeAlert::Current().Reply("250,1");  // accept: off to the store
    EXPECT_EQ(engine::Application::OpenedUrls().back(), "https://store.example/update");
    EXPECT_TRUE(p->toUpdateURL);
    // The clock moves before focus is lost, and focus returns at once. The away time is therefore
    // counted from before the focus loss: the 45 s further down would be 0 s if measured between
    // the two focus messages.
    engine::WallClock::Advance(10);
    App().SendApplicationFocus(false);
    App().SendApplicationFocus(true);  // back after 10 s
    EXPECT_EQ(Shown(PopupManager::kUpdateTag), 2) << "back too soon: asked again";
    EXPECT_FALSE(p->toUpdateURL);

    NativeAlert::Current().Reply("250,0");  // a forced update cannot be declined
    EXPECT_EQ(Shown(PopupManager::kUpdateTag), 3);
    NativeAlert::Current().Reply("250,1");
    // The test fixes 10 s as too short and 45 s as long enough. It leaves open where between them
    // the limit lies.
    engine::WallClock::Advance(45);
    App().SendApplicationFocus(false);
    App().SendApplicationFocus(true);
    EXPECT_EQ(Flag(PopupManager::kHasFinishUpdate), 1) << "away long enough";
    // Once kHasFinishUpdate is stored the update no longer counts as forced, although the record
    // still says so. ShowUpdate then leaves the count at 3.
    EXPECT_FALSE(p->IsForceUpdate());
    p->ShowUpdate();
    EXPECT_EQ(Shown(PopupManager::kUpdateTag), 3) << "a finished forced update is not asked again";
}

TEST_F(Prompts, RepliesAreReadStrictlyAndEachTagDoesItsOwnThing) {
    struct Case {
        const char* reply;
        int privacyAlerts, updateAlerts;  // alerts raised by the reply
        // Of these, the first two are stored flags, urls is the number of links opened, and the
        // last two count the callbacks run. Tag 300 is the privacy alert, 250 the update and 200
        // the rating. For example "200,1" stores the rate flag, opens one link and runs onRateSure
        // once.
        int havePrivacy, haveRate, urls, updateSure, rateSure;
    };
    const std::vector<Case> cases = {
        {"300,1", 0, 0, 1, 0, 0, 0, 0},
        {"300,0", 1, 0, 0, 0, 1, 0, 0},  // the privacy page, then the alert again
        {"300,2", 0, 0, 0, 0, 0, 0, 0},
        {"250,0", 0, 0, 0, 0, 0, 0, 0},  // an unforced update declined is not asked again
        {"250,1", 0, 0, 0, 0, 1, 1, 0},
        {"200,1", 0, 0, 0, 1, 1, 0, 1},
        {"200,0", 0, 0, 0, 0, 0, 0, 0},
        {"999,1", 0, 0, 0, 0, 0, 0, 0},
        // Malformed reports from the native side do nothing.
        {"300", 0, 0, 0, 0, 0, 0, 0},
        {"a,1", 0, 0, 0, 0, 0, 0, 0},
        {"300,1,2", 0, 0, 0, 0, 0, 0, 0},
        {" 300,1", 0, 0, 0, 0, 0, 0, 0},
        {"300,", 0, 0, 0, 0, 0, 0, 0},
        {"", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Restart();
        // The expected numbers are absolute, so a flag stored by the case before must not carry
        // over.
        PlayerPrefs::DeleteAll();
        TamselInterface record = RateRecord();
        TamselInterface update = UpdateRecord(false);
        // One record serves all the rows, so it needs the rate link and the update link together.
        // itunes_is_forced is not copied, which is why the "250,0" row expects no second alert.
        record.itunes_update_ctrl_switch = update.itunes_update_ctrl_switch;
        record.itunes_updated_url = update.itunes_updated_url;
        PopupManager* p = Make(record);
        int updateSure = 0, rateSure = 0;
        p->onUpdateSure.Add([&] { ++updateSure; });
        p->onRateSure.Add([&] { ++rateSure; });
        // No alert was shown beforehand. The manager acts on the reply text alone, and the alerts
        // counted below were raised by the reply itself.
        NativeAlert::Current().Reply(c.reply);
        EXPECT_EQ(Shown(PopupManager::kPrivacyTag), c.privacyAlerts);
        EXPECT_EQ(Shown(PopupManager::kUpdateTag), c.updateAlerts);
        EXPECT_EQ(Flag(PopupManager::kHavePrivacy), c.havePrivacy);
        EXPECT_EQ(Flag(PopupManager::kHaveRate), c.haveRate);
        EXPECT_EQ(static_cast<int>(engine::Application::OpenedUrls().size()), c.urls);
        EXPECT_EQ(updateSure, c.updateSure);
        EXPECT_EQ(rateSure, c.rateSure);
    }
}

TEST_F(Prompts, ParseAlertReplyTakesExactlyTwoIntegers) {
    using engine::AlertReply;
    using engine::ParseAlertReply;
    EXPECT_EQ(ParseAlertReply("300,1"), (AlertReply{300, 1}));
    // A minus sign is part of an integer and is accepted. The tag need not be one the game knows.
    EXPECT_EQ(ParseAlertReply("-1,0"), (AlertReply{-1, 0}));
    // Missing, extra or empty parts, letters, spaces on either side and a leading plus are
    // refused. 99999999999 has only digits but does not fit a 32-bit int. The result is an empty
    // optional and not a partly filled reply.
    for (const char* bad :
         {"300", "a,1", "300,1,2", "300,x", ",1", "300 ,1", "300,1 ", "+300,1", "99999999999,1"})
        EXPECT_FALSE(ParseAlertReply(bad).has_value()) << bad;
}

TEST_F(Prompts, DesktopAlertIsADialogAPersonAnswersWithTheMouse) {
    NewScene();
    // An empty record is enough, since the privacy alert does not depend on the rate or update
    // switches.
    PopupManager* p = Make({});
    p->ShowPrivacy();
    ASSERT_EQ(NativeAlert::Current().Open().size(), 1u);
    EXPECT_EQ(NativeAlert::Current().Open().front().title, "隐私政策") << "the system speaks Chinese";
    // Dialog() is reached through the desktop class, so the test first makes sure that this is the
    // implementation in use.
    auto* desktop = dynamic_cast<engine::DesktopNativeAlert*>(&NativeAlert::Current());
    ASSERT_NE(desktop, nullptr);
    engine::GameObject* dialog = desktop->Dialog(PopupManager::kPrivacyTag);
    ASSERT_NE(dialog, nullptr);
    RunFrames(1);
    // The dialog's object is named after its tag, 300. Its OK button sends the same answer as
    // "300,1", so the privacy flag is stored.
    ASSERT_TRUE(engine::ui::Click(engine::ui::FindByPath("NativeAlert300/Panel/OK")));
    EXPECT_EQ(Flag(PopupManager::kHavePrivacy), 1);
    EXPECT_TRUE(NativeAlert::Current().Open().empty());
    // The Ref is taken while the answered dialog still exists and turns false when the object is
    // destroyed. The raw pointer could not show that.
    engine::Ref<engine::GameObject> gone(dialog);
    RunFrames(1);
    EXPECT_FALSE(gone) << "an answered dialog goes away";
    p->ShowPrivacy();
    EXPECT_EQ(Shown(PopupManager::kPrivacyTag), 1) << "accepted: not asked again";
}

namespace {
/// Counts the Escape presses a game behaviour still sees (the quit prompt listens so).
struct EscapeProbe : engine::Behaviour {
    int seen = 0;
    void Update() override {
        // GetKeyDown holds only in the frame the key goes down, so a key held for several frames
        // counts once.
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ++seen;
    }
};
}  // namespace

TEST_F(Prompts, TheBackKeyAnswersADesktopAlertWithItsSecondButtonAndGoesNoFurther) {
    struct Case {
        const char* what;
        TamselInterface record;
        int tag;
        // True where the second button is no way out: the alert closes and is raised again at
        // once.
        bool askedAgain;
    };
    const Case cases[] = {
        {"rate: later", RateRecord(), PopupManager::kRateTag, false},
        {"forced update: cannot be declined", UpdateRecord(true), PopupManager::kUpdateTag, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewScene();
        auto* probe = engine::GameObject::Create("Probe")->AddComponent<EscapeProbe>();
        PopupManager* p = Make(c.record);
        if (c.tag == PopupManager::kRateTag)
            p->ShowRate();
        else
            p->ShowUpdate();
        RunFrames(1);
        ASSERT_EQ(NativeAlert::Current().Open().size(), 1u);
        // The count is taken before the key press, so the check below measures only what Escape
        // caused.
        int shown = Shown(c.tag);
        engine::Input::Script().PressKey(engine::KeyCode::Escape);
        RunFrames(1);
        // The release has its own frame, so the later press is seen as a new one.
        engine::Input::Script().ReleaseKey(engine::KeyCode::Escape);
        RunFrames(1);
        EXPECT_EQ(probe->seen, 0) << "the key went no further than the alert";
        EXPECT_EQ(Shown(c.tag), shown + (c.askedAgain ? 1 : 0));
        EXPECT_EQ(Flag(PopupManager::kHaveRate), 0);
        // The forced update is open again at this point and would return after each ",0", so it is
        // closed with ",1". In the rate case nothing is open and the loop does not run.
        while (!NativeAlert::Current().Open().empty())
            NativeAlert::Current().Reply(std::to_string(NativeAlert::Current().Open().front().tag) + ",1");
        engine::Input::Script().PressKey(engine::KeyCode::Escape);
        RunFrames(1);
        engine::Input::Script().ReleaseKey(engine::KeyCode::Escape);
        EXPECT_EQ(probe->seen, 1) << "with no alert the game hears it";
        // Flags stored by this case would otherwise change which alerts the next one gets.
        PlayerPrefs::DeleteAll();
    }
}
