// Every text the shipped screens show has a Chinese and an English entry, and in English the
// shipped screens show no Chinese.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizationTable.h"
#include "engine/serial/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHelpers.h"
#include "engine/ui/Utf8.h"
#include "game/level/GameCanvas.h"
#include "game/level/GameStartPanel.h"
#include "game/level/GameText.h"
#include "game/level/JumpObjectives.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelUnit.h"
#include "game/ui/ExitAppPanel.h"
#include "game/ui/ExitGameButton.h"
#include "game/ui/LanguageButton.h"
#include "game/vehicle/CarInfo.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

// Chinese characters and full-width punctuation: what an English screen must not show.
bool HasCjk(const std::string& s) {
    // The text is decoded first because the ranges are code points, not bytes. 第 (U+7B2C) and the
    // full-width colon (U+FF1A) count, é (U+00E9) does not. U+FFFD is left out since it marks
    // bytes that could not be decoded, not a Chinese character.
    for (char32_t c : engine::ui::DecodeUtf8(s))
        if (c >= 0x2E80 && c != 0xFFFD) return true;
    return false;
}

// Without an active scene the list is empty, so callers can loop over it unchecked.
std::vector<engine::GameObject*> Roots() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->GetRootGameObjects() : std::vector<engine::GameObject*>{};
}

// Gathers what the shipped content holds, by walking the template folder and the build's scene
// list, so a new template or scene is covered without touching the tests. VisibleTexts reads what
// is on screen at the moment of the call, and ExpectEnglish judges that; a test therefore has to
// bring up a screen and run its frames first.
class ShippedTexts : public testsupport::AppFixture {
  protected:
    // Resource paths of every template under content/Protos.
    static std::vector<std::string> TemplatePaths() {
        // The templates are listed from the source tree, whose path is set at build time. If the
        // folder is missing the directory iterator throws, and the test fails instead of finding
        // nothing.
        std::filesystem::path content = std::filesystem::path(CRASHLINE_SOURCE_DIR) / "content";
        std::vector<std::string> paths;
        for (const auto& e : std::filesystem::recursive_directory_iterator(content / "Protos"))
            if (e.path().extension() == ".json")
                paths.push_back(
                    std::filesystem::relative(e.path(), content).replace_extension().generic_string());
        // A path is made relative to content and loses its ending, as the loader expects:
        // content/Protos/UI/GameCanvas.json becomes Protos/UI/GameCanvas.
        return paths;
    }
    static std::vector<std::string> ShippedScenes() {
        std::vector<std::string> scenes;
        // A scene may be named in the build list without having a file; such names are passed
        // over.
        for (const std::string& name : engine::SceneManager::BuildScenes())
            if (engine::Resources::Exists("scenes/" + name, ".json")) scenes.push_back(name);
        return scenes;
    }
    // The texts the visible labels of the active scene show.
    static std::vector<std::pair<std::string, std::string>> VisibleTexts() {
        // Each entry pairs the label's object name with its text, so a failure can say which label
        // is wrong. A label under a switched-off parent is left out.
        std::vector<std::pair<std::string, std::string>> out;
        for (engine::GameObject* root : Roots())
            for (engine::ui::Text* t : root->GetComponentsInChildren<engine::ui::Text>(false))
                if (t->GetGameObject()->ActiveInHierarchy())
                    out.emplace_back(t->GetGameObject()->Name(), t->text);
        return out;
    }
    // No visible label shows Chinese; `shown` (if given) is one of the texts on screen.
    void ExpectEnglish(const std::string& where, const std::string& shown = {}) {
        // With no text asked for, the search counts as done from the start and only the check for
        // Chinese remains. Otherwise one label has to show exactly that text, which also guards
        // against a screen that is empty.
        bool found = shown.empty();
        for (const auto& [name, text] : VisibleTexts()) {
            EXPECT_FALSE(HasCjk(text)) << where << ": " << name << " shows \"" << text << "\"";
            if (text == shown) found = true;
        }
        EXPECT_TRUE(found) << where << ": \"" << shown << "\" is not on screen";
    }
};

TEST_F(ShippedTexts, EveryShippedTextHasAChineseAndAnEnglishEntry) {
    // A set, because many screens share the same label and one check per text is enough.
    std::set<std::string> keys;
    auto addLabels = [&](engine::GameObject* root) {
        // Inactive labels are included, since a panel hidden in the file can be shown later.
        // Labels without Chinese, such as numbers, need no entry and are skipped.
        for (engine::ui::Text* t : root->GetComponentsInChildren<engine::ui::Text>(true))
            if (HasCjk(t->text)) keys.insert(t->text);
    };
    int templates = 0;
    for (const std::string& path : TemplatePaths()) {
        engine::GameObject* root = nullptr;
        {
            engine::Log::Capture quiet;  // files under Protos that are not templates (measured cups)
            root = engine::Resources::LoadTemplate(path);
        }
        if (!root) continue;
        ++templates;
        addLabels(root);
        // Texts the code shows from template data: level names and missions, car names, score formats.
        for (LevelUnit* unit : root->GetComponentsInChildren<LevelUnit>(true)) {
            // Unlike the labels, these texts are taken without asking whether they are Chinese, so
            // a level name in Latin letters needs its entries too.
            if (!unit->levelName.empty()) keys.insert(unit->levelName);
            if (!unit->levelMission.empty()) keys.insert(unit->levelMission);
        }
        for (CarInfo* car : root->GetComponentsInChildren<CarInfo>(true))
            for (const std::string* text : {&car->showName, &car->carAttribute.specialTitle})
                if (!text->empty()) keys.insert(*text);
        for (auto* count : root->GetComponentsInChildren<CheckPointManagerDestroyCount>(true))
            if (!count->scoreString.empty()) keys.insert(count->scoreString);
    }
    // A lower bound, so that a walk that finds few or no templates cannot pass by having nothing
    // to check.
    EXPECT_GT(templates, 40);
    for (const std::string& scene : ShippedScenes()) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene)) << scene;
        // No frame is run after the load, so the labels are read as the scene brings them in.
        for (engine::GameObject* root : Roots()) addLabels(root);
    }
    for (const char* code :
         {GameText::TimeTrialTitle, GameText::CargoTitle, GameText::CheckPoints, GameText::JumpDistance,
          GameText::Diamonds, GameText::Win, GameText::Lost, GameText::ContinueLevel, GameText::FailTimeUp,
          GameText::FailCarDestroyed, GameText::FailCargoLost, GameText::FailObjective,
          GameText::FailTargetUndamaged, GameText::Points, GameText::FinishWithin, GameText::JumpOver,
          GameText::ScorePoints})
        keys.insert(code);

    // Taken from a freshly made object, because a template that leaves the field alone would show
    // this default.
    keys.insert(CheckPointManagerDestroyCount().scoreString);  // the default brick count
    const engine::LocalizationTable& table = engine::Localization::Table();
    // A language that the table does not have gives a negative index, which must not reach the
    // lookups below.
    int chinese = table.LanguageIndex("Chinese"), english = table.LanguageIndex("English");
    ASSERT_GE(chinese, 0);
    ASSERT_GE(english, 0);
    for (const std::string& key : keys) {
        const std::string* zh = table.Entry(key, chinese);
        const std::string* en = table.Entry(key, english);
        // The Chinese text is itself the key, so its entry has to repeat the key exactly. The
        // pointer is tested first, as a missing entry gives null.
        EXPECT_TRUE(zh && *zh == key) << "no Chinese entry for \"" << key << "\"";
        EXPECT_TRUE(en && !HasCjk(*en)) << "no English entry for \"" << key << "\"";
    }
    EXPECT_GT(keys.size(), 80u);
}

TEST_F(ShippedTexts, InEnglishEveryShippedScreenIsEnglish) {
    // An English system: the boot screen's own choice keeps English too.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    // Set before the scenes load, so their labels come up in English from the start.
    engine::Localization::SetLanguage("English");
    for (const std::string& scene : ShippedScenes()) {
        if (scene == "cece") continue;  // below, with its panels
        ASSERT_TRUE(LoadScene(scene)) << scene;
        RunSeconds(1);
        // Two scenes are also asked for a text known to be on them; for the others the empty
        // string leaves only the check for Chinese.
        ExpectEnglish(scene, scene == "MenuScene" ? "Challenge" : scene == "ShowRoom" ? "Hot Hatch" : "");
        if (scene != "MenuScene") continue;
        // The menu's other pages, each on its own.
        for (const char* page :
             {"CareerPanel", "StoryModelPanel", "TimeModelPanel", "TransportationModelPanel", "SetPanel"}) {
            engine::GameObject* p = engine::ui::FindByPath(std::string("MenuCanvas/") + page);
            ASSERT_NE(p, nullptr) << page;
            // The main page has to be off while another page is shown, or its labels would be read
            // along with that page's.
            engine::ui::FindByPath("MenuCanvas/ModelPanel")->SetActive(false);
            p->SetActive(true);
            RunFrames(3);
            ExpectEnglish(page);
            // Switched off again so that the next page is checked alone.
            p->SetActive(false);
        }
    }
    // The game scene: title card, driving panel, pause panel, then a failure and a win.
    for (bool win : {false, true}) {
        // The scene is loaded anew for each outcome, because a run can end only once.
        ASSERT_TRUE(LoadScene("cece"));
        RunSeconds(1);
        ExpectEnglish("title card", "First Drive");
        GameStartPanel* start = GameCanvas::Instance()->gameStartPanel.Get();
        // The start button is ignored until the title intro is over, so the test waits for that
        // state and not for a fixed time.
        ASSERT_TRUE(RunUntil([&] { return start->canStart; }, 10));
        start->StartButton();
        ASSERT_TRUE(RunUntil([] { return GameCanvas::GamePanelActive(); }, 15));
        RunSeconds(0.5f);
        ExpectEnglish("driving");
        engine::GameObject* pause = engine::ui::FindByPath("GameCanvas/GamePanel/PausePanel");
        ASSERT_NE(pause, nullptr);
        // The panel is switched on directly, without going through the pause button.
        pause->SetActive(true);
        RunFrames(2);
        ExpectEnglish("pause panel", "Main Menu");
        pause->SetActive(false);
        LevelManager* lm = LevelManager::Instance();
        if (win)
            lm->GameWin();
        else
            lm->CarDestroy();
        // The results do not appear at once, so several seconds are run before the screen is read.
        RunSeconds(6);
        ExpectEnglish(win ? "results, won" : "results, failed", win ? "Success" : "Car wrecked");
    }
}

TEST_F(ShippedTexts, TheMenuShowsItsLogoInTheLanguageAndTheHealthAdviceOnlyInChinese) {
    for (const char* language : {"Chinese", "English"}) {
        SCOPED_TRACE(language);
        // The language is chosen before the load, because the logo and the advice are checked as
        // the scene comes up.
        engine::Localization::SetLanguage(language);
        ASSERT_TRUE(LoadScene("MenuScene"));
        RunFrames(2);
        engine::GameObject* logo = engine::ui::FindByPath("MenuCanvas/ModelPanel/Logo");
        engine::GameObject* advice = engine::ui::FindByPath("MenuCanvas/ModelPanel/HealthAdvice");
        ASSERT_TRUE(logo && advice);
        bool chinese = std::string(language) == "Chinese";
        EXPECT_EQ(logo->GetComponent<engine::ui::Image>()->sprite().path,
                  chinese ? "Sprites/logo_cn" : "Sprites/logo_en");
        EXPECT_EQ(advice->ActiveSelf(), chinese);
    }
    // The settings page's quit button (hidden on iOS only) asks with the quit panel, once.
    engine::GameObject* quit = engine::ui::FindByPath("MenuCanvas/SetPanel/QuitButton");
    ASSERT_NE(quit, nullptr);
    // The parent is the settings page; it has to be switched on before the button can count as
    // active in the hierarchy.
    quit->GetTransform()->Parent()->GetGameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(quit->ActiveInHierarchy());
    auto* button = quit->GetComponent<ExitGameButton>();
    button->ShowExitPanel();
    // The second call finds a panel already open and must not add another, hence the count of 1
    // below.
    button->ShowExitPanel();
    RunFrames(1);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<ExitAppPanel>().size(), 1u);

    // The language switch beside it turns the page's labels over at once.
    engine::Localization::SetLanguage("Chinese");
    engine::GameObject* shadow = engine::ui::FindByPath("MenuCanvas/SetPanel/阴影/Label");
    engine::GameObject* language = engine::ui::FindByPath("MenuCanvas/SetPanel/语言/LanguageButton");
    ASSERT_TRUE(shadow && language);
    language->GetComponent<LanguageButton>()->SwitchLanguage();
    EXPECT_EQ(engine::Localization::Language(), "English");
    // No frame runs after the switch, so the call itself has to have rewritten the label.
    EXPECT_EQ(shadow->GetComponent<engine::ui::Text>()->text, engine::Localization::Get("阴影"));
    EXPECT_FALSE(HasCjk(shadow->GetComponent<engine::ui::Text>()->text));
}

TEST_F(ShippedTexts, InEnglishNoShippedTemplateShowsChinese) {
    engine::Localization::SetLanguage("English");
    int shown = 0;
    for (const std::string& path : TemplatePaths()) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test: only templates below these two folders are spawned.
        if (path.rfind("Protos/UI/", 0) != 0 && path.rfind("Protos/SDK/", 0) != 0) continue;  // the screens
        // Each template gets a new scene, or the labels of the one before would be read with it.
        NewScene();
        engine::GameObject* go = nullptr;
        {
            engine::Log::Capture quiet;  // a panel alone misses its scene's managers
            go = Spawn(path);
            RunFrames(3);
        }
        if (!go) continue;
        ++shown;
        // The check stands outside the capture's scope, so only the messages from spawning and the
        // first frames are held back.
        ExpectEnglish(path);
    }
    // Templates that do not spawn are skipped above, so this bound makes sure that some screens
    // were really looked at.
    EXPECT_GT(shown, 5);
}

}  // namespace
