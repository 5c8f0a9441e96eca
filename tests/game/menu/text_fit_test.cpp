// In both languages the labels of the shipped menu pages and the garage show their whole
// text, and the menu's top bar keeps its title, balances and video button apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/math/Rect.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "engine/ui/UiService.h"
#include "game/compliance/AuthMgr.h"
#include "game/compliance/AuthUtils.h"
#include "game/compliance/PopPanel.h"
#include "game/level/GameCanvas.h"
#include "game/level/GamePanel.h"
#include "game/level/GameStartPanel.h"
#include "game/level/LevelManager.h"
#include "game/level/OverPanel.h"
#include "game/menu/CarShowPanel.h"
#include "game/menu/LevelSelectPanels.h"
#include "game/profile/PlayerDataManager.h"
#include "game/ui/PublicCanvas.h"
#include "game/ui/TipPanel.h"
#include "game/vehicle/CarConfig.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;
using engine::GameObject;

namespace {

// Why a visible label does not show its whole text ("" when it does).
std::string CutOff(engine::ui::Text& t) {
    // The layout size and the label's own rect are both in local units, so they can be compared
    // without regard to the canvas scale.
    const engine::ui::TextLayoutResult& layout = t.Layout();
    engine::Rect r = t.GetRectTransform()->GetRect();
    // Height counts only for labels that truncate; with another overflow mode the extra lines are
    // still drawn. Half a unit is allowed for rounding: 40.4 in a rect 40 high passes, 40.6 does
    // not.
    if (t.verticalOverflow == engine::ui::VerticalWrapMode::Truncate && layout.size.y > r.height + 0.5f)
        return "lines cut off below";
    // Checked in any overflow mode, as a line wider than its rect leaves the space the label was
    // given.
    if (layout.size.x > r.width + 0.5f) return "runs past its sides";
    return {};
}

/// What a label draws, in screen pixels: the union of its lines' boxes (empty when hidden).
engine::Rect Ink(engine::ui::Text& t) {
    auto* rt = t.GetRectTransform();
    engine::Rect world = rt->WorldRect();
    engine::Rect local = rt->GetRect();
    const engine::ui::TextLayoutResult& layout = t.Layout();
    // Besides skipping labels with nothing to draw, this keeps the two divisions below from
    // dividing by zero.
    if (layout.lines.empty() || local.width <= 0 || local.height <= 0) return {};
    // Screen pixels per local unit. A rect 200 wide that covers 100 pixels gives 0.5.
    const float sx = world.width / local.width, sy = world.height / local.height;
    // The limits start inside out, so the first line with a width sets all four.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& line : layout.lines) {
        // A blank line draws nothing and must not stretch the box.
        if (line.width <= 0) continue;
        x0 = std::min(x0, line.left);
        x1 = std::max(x1, line.left + line.width);
        // y grows upward. The part of the line height that is not ascender lies below the
        // baseline: with line height 30, ascender 24 and baseline 0 the line reaches from -6 to
        // 24.
        y0 = std::min(y0, line.baseline - (layout.lineHeight - layout.ascender));
        y1 = std::max(y1, line.baseline + layout.ascender);
    }
    // Still inside out, so no line had a width and there is no ink.
    if (x1 < x0) return {};
    // Measures from the corner of the local rect, scales, and adds the corner on screen. With
    // local.x -100, world.x 400 and scale 0.5, ink starting at -60 lands at 400 + 40 * 0.5 = 420.
    return {world.x + (x0 - local.x) * sx, world.y + (y0 - local.y) * sy, (x1 - x0) * sx, (y1 - y0) * sy};
}

/// Whether a label can be seen: active, and no canvas group above it at alpha 0.
bool Seen(engine::ui::Text& t) {
    if (!t.GetGameObject()->ActiveInHierarchy() || t.text().empty()) return false;
    // Starts at the label's own object and climbs to the root, because one faded group hides
    // everything below it. A half-transparent group still counts as visible.
    for (engine::Transform* p = t.GetTransform(); p; p = p->Parent())
        if (auto* g = p->GetGameObject()->GetComponent<engine::ui::CanvasGroup>(); g && g->alpha <= 0.01f)
            return false;
    return true;
}

// The checks look at the state of the scene at the moment of the call, so a test first sets the
// language, opens the screen and lets some frames pass. The text given as `where` goes into the
// failure message, since one check runs for many screens.
class TextFit : public testsupport::AppFixture {
  protected:
    /// No two labels that can be seen draw over each other: those of `a` against those of `b`
    /// (or among themselves when `b` is none). A 2 px touch is allowed.
    void ExpectInkApart(const std::string& where, GameObject* a, GameObject* b = nullptr) {
        // Brings the rects up to date first, so a change made since the last frame is measured
        // where it will be drawn.
        App().Get<engine::ui::UiService>().LayoutNow();
        // Collects inactive labels as well and leaves the decision to Seen, which also knows about
        // faded groups. Labels without ink are dropped, as they cannot cover anything.
        auto seen = [](GameObject* root) {
            std::vector<engine::ui::Text*> out;
            if (root)
                for (auto* t : root->GetComponentsInChildren<engine::ui::Text>(true))
                    if (Seen(*t) && Ink(*t).width > 0) out.push_back(t);
            return out;
        };
        std::vector<engine::ui::Text*> first = seen(a), second = b ? seen(b) : first;
        // With one root the inner loop starts behind the current label, so each pair is compared
        // once and none with itself. With two roots it starts at 0, and each label of the first
        // meets each of the second.
        for (size_t i = 0; i < first.size(); ++i)
            for (size_t j = b ? 0 : i + 1; j < second.size(); ++j) {
                if (first[i] == second[j]) continue;
                engine::Rect p = Ink(*first[i]), q = Ink(*second[j]);
                // The length shared by both spans, negative when they are apart: 100 to 200
                // against 190 to 260 gives 10. Labels collide only if they share more than 2 px in
                // both directions, so two lines one above the other pass whatever their widths.
                const float dx = std::min(p.xMax(), q.xMax()) - std::max(p.xMin(), q.xMin());
                const float dy = std::min(p.yMax(), q.yMax()) - std::max(p.yMin(), q.yMin());
                EXPECT_FALSE(dx > 2 && dy > 2)
                    << where << ": \"" << first[i]->text << "\" (" << first[i]->GetGameObject()->Name()
                    << ") and \"" << second[j]->text << "\" (" << second[j]->GetGameObject()->Name()
                    << ") draw over each other";
            }
    }
    void ExpectWholeTexts(const std::string& where) {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr);
        // Walks the whole active scene and not just one panel, so whatever else is open at that
        // moment is measured too. Tests therefore close or destroy one screen before they check
        // the next.
        for (GameObject* root : scene->GetRootGameObjects())
            for (engine::ui::Text* t : root->GetComponentsInChildren<engine::ui::Text>(false)) {
                if (!t->GetGameObject()->ActiveInHierarchy() || t->text().empty()) continue;
                std::string why = CutOff(*t);
                // Does not stop at the first label that fails, so one run lists them all.
                EXPECT_EQ(why, "") << where << ": " << t->GetGameObject()->Name() << " \"" << t->text << "\"";
            }
    }
    // A missing object is reported with its path, and an empty rect lets the caller carry on.
    // Whether the object is active is not looked at here.
    static engine::Rect WorldRect(const char* path) {
        GameObject* go = engine::ui::FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        auto* rt = go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
        return rt ? rt->WorldRect() : engine::Rect{};
    }
    // The left and right ends of what a label draws, in screen pixels.
    static std::pair<float, float> InkSpan(const char* path) {
        GameObject* go = engine::ui::FindByPath(path);
        auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        // The expectation above reports a missing label but does not return, so this guard has to.
        if (!t) return {0, 0};
        engine::Rect world = WorldRect(path);
        engine::Rect local = t->GetRectTransform()->GetRect();
        // A rect without width has no ratio, so 1 stands in and avoids the division by zero.
        float scale = local.width > 0 ? world.width / local.width : 1;
        float left = 1e9f, right = -1e9f;
        // Covers all lines: the span runs from the leftmost start to the rightmost end, even when
        // these belong to different lines.
        for (const auto& line : t->Layout().lines) {
            left = std::min(left, line.left);
            right = std::max(right, line.left + line.width);
        }
        // The same mapping to the screen as in Ink, for the horizontal direction alone.
        return {world.x + (left - local.x) * scale, world.x + (right - local.x) * scale};
    }
};

TEST_F(TextFit, MenuPagesAndGarageShowWholeTextsInBothLanguages) {
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        // Set before the scene is loaded, so its labels come up in this language from the start.
        engine::Localization::SetLanguage(language);
        ASSERT_TRUE(LoadScene("MenuScene"));
        RunFrames(3);
        // The pages are switched directly and not through their buttons, so careers that a fresh
        // profile keeps locked are measured too.
        for (const char* page : {"ModelPanel", "CareerPanel", "StoryModelPanel", "TimeModelPanel",
                                 "TransportationModelPanel", "SetPanel"}) {
            // Turns off all six, the wanted one included, before that one is turned on. Whatever
            // page was open before, exactly one is left.
            for (const char* other : {"ModelPanel", "CareerPanel", "StoryModelPanel", "TimeModelPanel",
                                      "TransportationModelPanel", "SetPanel"})
                engine::ui::FindByPath(std::string("MenuCanvas/") + other)->SetActive(false);
            engine::ui::FindByPath(std::string("MenuCanvas/") + page)->SetActive(true);
            RunFrames(3);
            ExpectWholeTexts(page);
        }
        ASSERT_TRUE(LoadScene("ShowRoom"));
        RunFrames(2);
        CarShowPanel* panel = CarRoomCanvas::Instance()->carShowPanel.Get();
        ASSERT_NE(panel, nullptr);
        // Goes through the catalogue by index, so cars that are locked, for sale or owned are all
        // measured with their own texts and buttons.
        for (size_t i = 0; i < CarConfig::Instance()->carInfoList.size(); ++i) {
            panel->currentShowID = static_cast<int>(i);
            panel->Reflash();
            RunFrames(2);
            ExpectWholeTexts("garage, car " + std::to_string(i));
        }
    }
}

TEST_F(TextFit, TopBarTitleBalancesAndVideoButtonDoNotOverlap) {
    // Large balances and the longest page titles.
    PlayerDataManager::SetCoins(999999);
    // Wide numbers push the balances toward the neighbours on their right, and being stored first
    // they are there when the bar is built.
    PlayerDataManager::SetDiamonds(99999);
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        engine::Localization::SetLanguage(language);
        ASSERT_TRUE(LoadScene("MenuScene"));
        for (const char* page : {"ModelPanel", "StoryModelPanel", "CareerPanel", "TimeModelPanel",
                                 "TransportationModelPanel", "SetPanel"}) {
            SCOPED_TRACE(page);
            for (const char* other : {"ModelPanel", "CareerPanel", "StoryModelPanel", "TimeModelPanel",
                                      "TransportationModelPanel", "SetPanel"})
                engine::ui::FindByPath(std::string("MenuCanvas/") + other)->SetActive(false);
            engine::ui::FindByPath(std::string("MenuCanvas/") + page)->SetActive(true);
            RunFrames(3);
            // Labels are measured by what they draw, since their boxes may be wider than the text.
            // Buttons and icons below are measured by their rects.
            auto title = InkSpan("MenuCanvas/TopPanel/Title");
            auto coins = InkSpan("MenuCanvas/TopPanel/CoinBox/Coins");
            auto diamonds = InkSpan("MenuCanvas/TopPanel/DiamondBox/Diamonds");
            // The back button shows on the inner pages, the garage button on the first one.
            bool first = std::string(page) == "ModelPanel";
            // From left to right the bar holds the back button, title, coin icon, coins, video
            // button, diamond icon, diamonds and garage button. Each check asks that one ends
            // before the next begins.
            engine::Rect back = WorldRect("MenuCanvas/TopPanel/BackButton");
            engine::Rect coinIcon = WorldRect("MenuCanvas/TopPanel/CoinBox/Icon");
            engine::Rect video = WorldRect("MenuCanvas/TopPanel/CoinVideoButton");
            engine::Rect diamondIcon = WorldRect("MenuCanvas/TopPanel/DiamondBox/Icon");
            engine::Rect garage = WorldRect("MenuCanvas/TopPanel/CarRoomButton");
            // The first page has an empty title and no back button, so there is nothing to compare
            // on it.
            if (!first) {
                EXPECT_LE(back.xMax(), title.first);
                EXPECT_LE(title.second, coinIcon.xMin());
            }
            EXPECT_LE(coins.second, video.xMin());
            EXPECT_LE(video.xMax(), diamondIcon.xMin());
            // The garage button shows on the first page, so its distance to the diamonds matters
            // there.
            if (first) {
                EXPECT_LE(diamonds.second, garage.xMin());
            }
        }
    }
}

}  // namespace

TEST_F(TextFit, LockedCareerTilesShowTheirNumberBesideThePadlock) {
    ASSERT_TRUE(LoadScene("MenuScene"));
    // Closes the page the menu opens on, leaving the career page as the one in view.
    engine::ui::FindByPath("MenuCanvas/ModelPanel")->SetActive(false);
    for (const char* page : {"MenuCanvas/TimeModelPanel", "MenuCanvas/TransportationModelPanel"}) {
        SCOPED_TRACE(page);
        GameObject* p = engine::ui::FindByPath(page);
        ASSERT_NE(p, nullptr);
        p->SetActive(true);
        RunFrames(3);
        // Both pages are read through this type, so the transport page has to carry a component
        // that is, or derives from, TimeModelPanel.
        TimeModelPanel* panel = p->GetComponent<TimeModelPanel>();
        ASSERT_NE(panel, nullptr);
        int locked = 0;
        for (const auto& tile : panel->unitList) {
            if (!tile || !tile->isLock) continue;
            // Counted because open tiles are skipped: on a page without a locked tile the checks
            // below would never run.
            ++locked;
            // The locked tile picture draws its padlock at x 22-68 of its 320 (top-left corner).
            engine::Rect back = tile->GetGameObject()->GetComponent<engine::ui::RectTransform>()->WorldRect();
            // Takes the number's whole box, not just its ink, so the left edge of the box already
            // has to clear the padlock.
            engine::Rect number = tile->levelText->GetRectTransform()->WorldRect();
            EXPECT_FALSE(tile->levelText->text().empty());
            // Scales the padlock's right edge to the tile's size on screen: 68 / 320 is 0.2125 of
            // the width, so on a tile 160 pixels wide the number must start at least 34 pixels in.
            EXPECT_GE(number.xMin(), back.xMin() + back.width * 68.0f / 320.0f);
        }
        EXPECT_GT(locked, 0);
        p->SetActive(false);
    }
}

TEST_F(TextFit, GameScreensShowWholeTextsInBothLanguages) {
    for (const char* language : {"Chinese", "English"}) {
        // Winning and failing lead to different results, and a run can end just once, so the level
        // is loaded anew for each of the four combinations.
        for (bool win : {false, true}) {
            SCOPED_TRACE(std::string(language) + (win ? ", win" : ", failure"));
            engine::Localization::SetLanguage(language);
            ASSERT_TRUE(LoadScene("cece"));
            RunSeconds(1);
            GameStartPanel* start = GameCanvas::Instance()->gameStartPanel.Get();
            // The title card accepts the start button only once it is ready, so the press has to
            // wait for canStart.
            ASSERT_TRUE(RunUntil([&] { return start->canStart; }, 10));
            ExpectWholeTexts("title card");
            start->StartButton();
            // The driving display does not appear with the press itself, so the test waits until
            // the game panel is active.
            ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 15));
            RunSeconds(1.5f);
            ExpectWholeTexts("driving");
            GameObject* pause = engine::ui::FindByPath("GameCanvas/GamePanel/PausePanel");
            ASSERT_NE(pause, nullptr);
            // Shown and hidden directly, without the steps of the pause button, and hidden again
            // before the run is ended so that it is not measured with the results.
            pause->SetActive(true);
            RunFrames(2);
            ExpectWholeTexts("pause panel");
            pause->SetActive(false);
            if (win)
                LevelManager::Instance()->GameWin();
            else
                LevelManager::Instance()->CarDestroy();
            // Leaves the results time to come up before they are measured.
            RunSeconds(6);
            ExpectWholeTexts("results");
        }
    }
}

TEST_F(TextFit, CompliancePanelsShowWholeTextsInBothLanguages) {
    // Every view of the identity form, every message of the real-name rules, the consent popup
    // and the quit and login prompts of the channels.
    const char* messages[] = {AuthMgr::kPlayTimeMessage,
                              "您未满8岁，不能消费",
                              "您未满16岁，单次消费金额不能超过50元",
                              "您未满16岁，本月累计消费不能超过200元",
                              "您未满18岁，单次消费金额不能超过100元",
                              "您未满18岁，本月累计消费不能超过400元"};
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        engine::Localization::SetLanguage(language);
        // The panels are loaded into a scene made anew for each language, away from the menu and
        // the level with their own labels.
        NewScene("Compliance");
        GameObject* form = AuthUtils::LoadPanel("Tour_ForceAuthPanel");
        ASSERT_NE(form, nullptr);
        for (const char* view : {"AuthGroup", "ErrorGroup", "ServiceErrorGroup"}) {
            for (const char* other : {"AuthGroup", "ErrorGroup", "ServiceErrorGroup"})
                engine::ui::FindByPath(std::string("Tour_ForceAuthPanel/") + other)->SetActive(other == view);
            RunFrames(2);
            ExpectWholeTexts(view);
        }
        // Destroyed at once rather than at the end of the frame: the check covers the whole scene
        // and would otherwise find this form again beside the next popup.
        engine::Object::DestroyImmediate(form);
        for (const char* message : messages) {
            // The empty callback is enough, as the popup is measured and never answered.
            PopPanel* pop = PopPanel::Show(message, [] {});
            ASSERT_NE(pop, nullptr);
            RunFrames(2);
            ExpectWholeTexts(message);
            engine::Object::DestroyImmediate(pop->GetGameObject());
        }
        for (const char* prompt :
             {"Protos/UI/ExitPanel", "Protos/SDK/OppoLoginPopUp", "Protos/SDK/TamselSDK"}) {
            GameObject* go = engine::Instantiate(std::string(prompt));
            ASSERT_NE(go, nullptr) << prompt;
            // The consent popup belongs to the last of the three prompts and is switched on here
            // so that its text is measured. For the others the path finds nothing and the step is
            // passed over.
            if (GameObject* consent = engine::ui::FindByPath("TamselSDK/TMSDKCanvas/PrivacyPopUp"))
                consent->SetActive(true);
            RunFrames(2);
            ExpectWholeTexts(prompt);
            engine::Object::DestroyImmediate(go);
        }
    }
}

TEST_F(TextFit, TheHealthAdviceShowsAboveTheBannerStripAndBelowTheModes) {
    // The advice is meant for Chinese players and is hidden in English, so this language is needed
    // for it to show.
    engine::Localization::SetLanguage("Chinese");
    ASSERT_TRUE(LoadScene("MenuScene"));
    engine::GameObject* proto = engine::Resources::LoadTemplate("Protos/SDK/AdBanner");
    ASSERT_TRUE(proto);
    engine::Instantiate(proto);
    RunFrames(3);
    // The rects are in screen space with y growing upward, so above the strip means that the lower
    // edge of the advice is not below the strip's upper edge.
    engine::Rect advice = WorldRect("MenuCanvas/ModelPanel/HealthAdvice");
    engine::Rect strip = WorldRect("AdBanner/Strip");
    // A rect can be measured for a hidden object too, so the comparisons prove something only if
    // the advice is really on.
    ASSERT_TRUE(engine::ui::FindByPath("MenuCanvas/ModelPanel/HealthAdvice")->ActiveInHierarchy());
    EXPECT_GE(advice.yMin(), strip.yMax()) << "the banner covers the advice";
    for (const char* card : {"MenuCanvas/ModelPanel/StoryButton", "MenuCanvas/ModelPanel/FreeButton",
                             "MenuCanvas/ModelPanel/CareerButton"})
        EXPECT_LE(advice.yMax(), WorldRect(card).yMin()) << card;
}

namespace {

TEST_F(TextFit, NoLabelsDrawOverEachOtherOnTilesTipsTheGarageAndThePausePanel) {
    PlayerDataManager::SetStoryLevelPassed(15);  // every tile open, with its name
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        engine::Localization::SetLanguage(language);
        ASSERT_TRUE(LoadScene("MenuScene"));
        // The first page would otherwise stay open behind the tile pages.
        engine::ui::FindByPath("MenuCanvas/ModelPanel")->SetActive(false);
        for (const char* page : {"StoryModelPanel", "TimeModelPanel", "TransportationModelPanel"}) {
            GameObject* p = engine::ui::FindByPath(std::string("MenuCanvas/") + page);
            p->SetActive(true);
            RunFrames(3);
            GameObject* grid = engine::ui::FindByPath(std::string("MenuCanvas/") + page + "/Viewport/Grid");
            ASSERT_NE(grid, nullptr);
            // Each tile is checked by itself, label against label, and the message counts tiles
            // from 1 as the player sees them.
            for (int i = 0; i < grid->GetTransform()->ChildCount(); ++i)
                ExpectInkApart(std::string(page) + " tile " + std::to_string(i + 1),
                               grid->GetTransform()->GetChild(i)->GetGameObject());
            // Closed before the next page opens, so one tile page at a time is laid out and shown.
            p->SetActive(false);
        }

        ASSERT_TRUE(LoadScene("ShowRoom"));
        RunFrames(2);
        CarShowPanel* panel = CarRoomCanvas::Instance()->carShowPanel.Get();
        GameObject* page = engine::ui::FindByPath("Canvas/Page");
        ASSERT_TRUE(panel && page);
        for (size_t i = 0; i < CarConfig::Instance()->carInfoList.size(); ++i) {
            panel->currentShowID = static_cast<int>(i);
            panel->Reflash();
            RunFrames(2);
            // Compares the labels of the page among themselves for this car, since prices, lock
            // texts and video counts change from car to car.
            ExpectInkApart("garage, car " + std::to_string(i), page);
        }
        TipPanel::Show("恭喜获得新车");
        RunSeconds(0.6f);
        GameObject* tip = engine::ui::FindByPath("PublicCanvas/TipPanel");
        // A tip that is hidden or gone has no visible labels, and the comparison below would pass
        // without testing anything.
        ASSERT_TRUE(tip && tip->ActiveInHierarchy());
        // Sets the tip's labels against those of the page beneath; labels within the tip are not
        // compared with each other.
        ExpectInkApart("garage tip", tip, page);

        Options().level = "Story12";  // the longest name and a checkpoint counter
        ASSERT_TRUE(LoadScene("cece"));
        // The start button has to wait for canStart here as well; the game panel follows some time
        // after the press.
        ASSERT_TRUE(RunUntil([] { return GameCanvas::Instance()->gameStartPanel->canStart; }, 10));
        GameCanvas::Instance()->gameStartPanel->StartButton();
        ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 15));
        RunSeconds(1);
        GamePanel* game = GameCanvas::Instance()->gamePanel.Get();
        game->PauseButton();
        RunFrames(10);
        // The pause panel sits below the game panel, so taking the latter as root compares the
        // pause texts with the driving display behind them too.
        ExpectInkApart("pause panel", engine::ui::FindByPath("GameCanvas/GamePanel"));
        // Closed through the panel's own method, the counterpart of the pause button, before the
        // level is won.
        game->pausePanel->Close();
        RunFrames(2);
        LevelManager::Instance()->GameWin();
        RunSeconds(6);
        GameObject* over = engine::ui::FindByPath("GameCanvas/OverPanel");
        // First the results among themselves, then below a tip against them, as a tip can appear
        // over this screen too.
        ExpectInkApart("results", over);
        TipPanel::Show("恭喜获得新车");
        RunSeconds(0.6f);
        ExpectInkApart("results tip", engine::ui::FindByPath("PublicCanvas/TipPanel"), over);
        // Puts the options back to their defaults, so the next language starts its menu and garage
        // without the level chosen here.
        Options() = {};
    }
}

}  // namespace
