/*
 * Follows a switch record from its text to the raised event: from the default text, from direct
 * SetInterface calls and from a local HTTP server. The ad percentage acts as a marker, since each
 * source carries a different number and the value that arrives tells which text won. The record
 * key in PlayerPrefs is both the place where approved records are stored and a source to fall back
 * on, so tests set or clear it before the step that reads it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/common/BuildSettings.h"
#include "game/services/InterfaceManager.h"
#include "game/services/ServiceConfig.h"
#include "tests/support/AppFixture.h"
#include "tests/support/http/TestHttpServer.h"

using namespace Crashline;
using engine::PlayerPrefs;

namespace {

class SwitchRecord : public testsupport::AppFixture {
  protected:
    /// An InterfaceManager whose raised records are collected.
    InterfaceManager* Make(const std::string& defaultText, bool autoStart = true) {
        auto* go = engine::GameObject::Create("Interface");
        // The default text and the listener must be in place before the manager wakes, so the
        // object is activated last.
        go->SetActive(false);
        auto* im = go->AddComponent<InterfaceManager>();
        im->defaultConfigAndroid = defaultText;
        im->onInterfaceFinish.Add([this](const TamselInterface& r) { raised.push_back(r); });
        // A disabled manager does not begin its sequence by itself, which lets a test call
        // SetInterface or StartRecordSequence at a moment of its own choosing.
        if (!autoStart) im->SetEnabled(false);
        go->SetActive(true);
        return im;
    }
    std::vector<TamselInterface> raised;
};

const char* kApproved = R"({"market_reviwed_status":1,"ctrl_ad_percent":5,"umeng_code":"abc"})";
const char* kReview = R"({"market_reviwed_status":0})";

}  // namespace

TEST_F(SwitchRecord, ShippedStartRaisesTheDefaultTextOnceAfterHalfASecond) {
    // The stored text says 9 and the default says 5, so the percentage shows which of the two was
    // used.
    PlayerPrefs::SetString("tm_interface_get", R"({"market_reviwed_status":1,"ctrl_ad_percent":9})");
    Make(kApproved);
    // The checks at 0.45 s and 0.55 s bracket the half second: nothing may be raised at the first,
    // and exactly one record at the second.
    RunSeconds(0.45f);
    EXPECT_TRUE(raised.empty());
    RunSeconds(0.1f);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].ctrl_ad_percent, 5) << "the default text wins over the stored one";
    EXPECT_EQ(PlayerPrefs::GetString("tm_interface_get"), kApproved) << "an approved record is stored";
    RunSeconds(2);
    EXPECT_EQ(raised.size(), 1u) << "raised once per run";
    EXPECT_FALSE(InterfaceManager::isUseTMService);
}

TEST_F(SwitchRecord, ReviewModeUntilTheAdFacadeHoldsAnApprovedRecord) {
    auto* im = Make(kApproved);
    RunSeconds(1);
    EXPECT_EQ(im->tmInterface().market_reviwed_status, 1);
    // The manager's own record is approved by now, yet that alone does not end review mode.
    EXPECT_TRUE(InterfaceManager::IsFakeGame()) << "no ad facade record yet";
    TamselInterface adRecord = im->tmInterface();
    // The source hands out a pointer to the local record, so the status change below is seen by
    // the next IsFakeGame call without setting the source again.
    InterfaceManager::SetAdRecordSource([&] { return &adRecord; });
    EXPECT_FALSE(InterfaceManager::IsFakeGame());
    adRecord.market_reviwed_status = 0;
    EXPECT_TRUE(InterfaceManager::IsFakeGame());
}

TEST_F(SwitchRecord, ParsingKeepsDefaultsAndFallsBackOnErrors) {
    BuildSettings::Override("PavoAppID", "pavo-123");
    auto* im = Make(kReview, false);
    engine::Log::Capture quiet;

    im->SetInterface(R"({"market_reviwed_status":0,"ctrl_pop_switch":1})");
    EXPECT_EQ(im->tmInterface().ctrl_pop_switch, 1);
    EXPECT_EQ(im->tmInterface().ctrl_ad_percent, 300) << "members not sent keep their defaults";
    EXPECT_EQ(im->tmInterface().pavoad_code, "pavo-123") << "string defaults come from the build settings";
    EXPECT_FALSE(PlayerPrefs::HasKey("tm_interface_get")) << "only approved records are stored";

    im->SetInterface("{not json");
    // The earlier call set this switch to 1; the 0 shows that the whole record is replaced, not
    // just left as it was.
    EXPECT_EQ(im->tmInterface().ctrl_pop_switch, 0) << "unreadable text gives the default record";
    EXPECT_TRUE(quiet.Contains("ex = "));

    PlayerPrefs::SetString("tm_interface_get", kApproved);
    // The error message decides, even though the status says approved: the percentage becomes the
    // stored 5, not the 1 sent here.
    im->SetInterface(R"({"errMsg":"bad key","market_reviwed_status":1,"ctrl_ad_percent":1})");
    EXPECT_EQ(im->tmInterface().ctrl_ad_percent, 5) << "a rejected record is replaced by the stored one";
    EXPECT_TRUE(im->tmInterface().errMsg.empty());

    // The fall-back itself carrying an error must not loop.
    PlayerPrefs::DeleteKey("tm_interface_get");
    // With the stored key gone, the rejected record falls back to this text, which carries an
    // error too. The chain ends at the built-in record, so the result is 300 and not 7.
    im->defaultConfigAndroid = R"({"errMsg":"again","ctrl_ad_percent":7})";
    im->SetInterface(R"({"errMsg":"bad"})");
    EXPECT_EQ(im->tmInterface().ctrl_ad_percent, 300);
}

// The online branch against a real record server in every fault mode: the record arrives
// once, within the 15 s limit, with the stored or default text as fall-back.
TEST_F(SwitchRecord, OnlineBranchArrivesOnceInEveryFaultMode) {
    enum class Fault { Answer, Error500, Drop, Garbage, Stall, Refused, Huge };
    struct Case {
        Fault fault;
        // Garbage differs from the other faults: a text does arrive but cannot be read, which
        // gives the default record. Where no usable answer arrives, the stored text is taken
        // instead.
        int expectPercent;  // 11 from the server, 22 from the stored text, 300 for the default record
    } cases[] = {
        {Fault::Answer, 11}, {Fault::Error500, 22}, {Fault::Drop, 22}, {Fault::Garbage, 300},
        {Fault::Stall, 22},  {Fault::Refused, 22},  {Fault::Huge, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // Each fault gets a fresh run, so neither the manager nor the preferences of the previous
        // case carry over. The settings below must therefore come after it.
        Restart();
        SetFramePacing(std::chrono::milliseconds(1));
        raised.clear();
        engine::Log::Capture quiet;
        testsupport::TestHttpServer server;
        const std::string path = "/ao2/u3d.php";
        switch (c.fault) {
            case Fault::Answer:
                server.Answer(path, R"({"market_reviwed_status":1,"ctrl_ad_percent":11})");
                break;
            case Fault::Error500:
                server.Error500(path);
                break;
            case Fault::Drop:
                server.Drop(path);
                break;
            case Fault::Garbage:
                server.Garbage(path);
                break;
            case Fault::Stall:
                // A stall of 30 outlasts the 15 s limit, so the fall-back has to come from the
                // manager giving up, not from the server.
                server.Stall(path, 30);
                break;
            case Fault::Refused:
                // Nothing to prepare: the address chosen below points to a port where no server
                // listens.
                break;
            case Fault::Huge:
                // 64u << 20 is 67,108,864 bytes, far more than a record needs; the expected 22
                // means that such an answer counts as a failed request.
                server.Huge(path, 64u << 20);
                break;
        }
        std::string host =
            c.fault == Fault::Refused
                ? "http://127.0.0.1:" + std::to_string(testsupport::TestHttpServer::UnusedPort())
                : server.Url();
        BuildSettings::Override("InterfaceHost", host);
        PlayerPrefs::SetString("tm_interface_get", R"({"market_reviwed_status":1,"ctrl_ad_percent":22})");
        // Selects the online branch, so it must be set before the sequence starts.
        InterfaceManager::isUseTMService = true;
        auto* im = Make(kReview, false);
        im->StartRecordSequence();
        // The wait of 20 s leaves room beyond the 15 s limit, so that a late fall-back is still
        // caught here.
        ASSERT_TRUE(RunUntil([&] { return !raised.empty(); }, 20.0f));
        // One more second gives a second raise the chance to show up before the count is checked.
        RunSeconds(1);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].ctrl_ad_percent, c.expectPercent);
        if (c.fault != Fault::Refused) {
            // One hit even for a failed answer: the request is not repeated before the fall-back
            // is used.
            EXPECT_EQ(server.Hits(path), 1);
            auto reqs = server.Requests(path);
            ASSERT_FALSE(reqs.empty());
            EXPECT_NE(reqs[0].Param("content").find("\"app_bundle_id\""), std::string::npos);
        }
        server.Stop();
    }
}
