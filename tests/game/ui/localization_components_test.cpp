// Labels, images and objects that follow the language.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TextAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/AutoLocalization.h"
#include "game/ui/AutoLocalizationImage.h"
#include "game/ui/EnglishHide.h"
#include "game/ui/FakeHide.h"
#include "game/ui/LanguageButton.h"
#include "game/ui/SystemHide.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace Crashline;

namespace {

class LocalizedUi : public testsupport::AppFixture {
  protected:
    void SetUp() override {
        // The base fixture comes first, since the steps below use the services it sets up. The
        // table must be registered before Reload for its two entries to be found.
        AppFixture::SetUp();
        Resources::Add<TextAsset>("Localization",
                                  std::make_shared<TextAsset>(
                                      TextAsset{"Key,Chinese,English\n开始,开始,Start\n暂停,暂停,Paused\n"}));
        Localization::Reload();
        Localization::SetLanguage("Chinese");
    }
    // A label with `text` and an AutoLocalization, awake and started after one frame.
    AutoLocalization* Label(const char* text, bool isUpdate = false) {
        GameObject* go = GameObject::Create("Label");
        // The text must be set before the component wakes, because AutoLocalization takes the
        // label's Chinese text as its key.
        go->SetActive(false);
        go->AddComponent<ui::RectTransform>();
        go->AddComponent<ui::Text>()->text = text;
        auto* loc = go->AddComponent<AutoLocalization>();
        loc->isUpdate = isUpdate;
        go->SetActive(true);
        RunFrames(1);
        return loc;
    }
    static std::string Shown(AutoLocalization* a) { return a->GetComponent<ui::Text>()->text; }
};

TEST_F(LocalizedUi, LabelsFollowALanguageChangeByThemselvesOrOnReflashAll) {
    // Three kinds of label: one that refreshes itself, one that waits for ReflashAll, and one
    // whose text has no entry in the table.
    AutoLocalization* updating = Label("开始", true);
    AutoLocalization* fixed = Label("开始");
    AutoLocalization* unknown = Label("没有这个");
    EXPECT_EQ(updating->key, "开始");
    EXPECT_EQ(Shown(fixed), "开始");

    Localization::SetLanguage("English");
    // Slightly more than one refresh interval, so the updating label has had its turn while the
    // fixed one still shows the old language.
    RunSeconds(0.55f);
    EXPECT_EQ(Shown(updating), "Start") << "isUpdate labels refresh every 0.5 s";
    EXPECT_EQ(Shown(fixed), "开始") << "others wait for ReflashAll";
    AutoLocalization::ReflashAll();
    EXPECT_EQ(Shown(fixed), "Start");
    EXPECT_EQ(Shown(unknown), "没有这个") << "a text without an entry keeps its Chinese";

    // Changing the key also redraws the label: "Paused" appears without a frame or a ReflashAll.
    AutoLocalization::ResetKey(fixed->GetComponent<ui::Text>(), "暂停");
    EXPECT_EQ(Shown(fixed), "Paused");
    // Going back to Chinese shows that the new key was kept, since the label now resolves to the
    // second entry and not to its first text.
    Localization::SetLanguage("Chinese");
    AutoLocalization::ReflashAll();
    EXPECT_EQ(Shown(fixed), "暂停");
    // All three labels are registered, including the one without a translation.
    EXPECT_EQ(AutoLocalization::All().size(), 3u);
}

TEST_F(LocalizedUi, ATextSetInTheFirstFrameIsReplacedTooAndALabellessOneGoes) {
    // The language is set before the label exists, so its first translation comes from its own
    // start and not from a language change.
    Localization::SetLanguage("English");
    GameObject* go = GameObject::Create("Label");
    go->SetActive(false);
    go->AddComponent<ui::RectTransform>();
    auto* text = go->AddComponent<ui::Text>();
    text->text = "开始";
    go->AddComponent<AutoLocalization>();
    go->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(text->text, "Start");
    text->text = "开始";  // another component writes its Chinese text late in the first frame
    // The label is not an isUpdate one, so this short wait relies on a second translation soon
    // after the start, well before 0.5 s.
    RunSeconds(0.05f);
    EXPECT_EQ(text->text, "Start");

    // An object without a Text gives the component nothing to translate; it removes itself, and
    // the object stays.
    GameObject* bare = GameObject::Create("NoLabel");
    bare->AddComponent<ui::RectTransform>();
    bare->AddComponent<AutoLocalization>();
    RunFrames(2);
    EXPECT_EQ(bare->GetComponent<AutoLocalization>(), nullptr);
    // The one left is the label from the first half, so the removed component has also left the
    // list.
    EXPECT_EQ(AutoLocalization::All().size(), 1u);
}

TEST_F(LocalizedUi, HidersAndImagesDecideByLanguagePlatformAndReviewMode) {
    auto sprite = [] {
        return Asset<Sprite>("", Sprite::Create(Texture::FromRGBA(1, 1, {255, 255, 255, 255})));
    };
    // Two separate sprites with the same pixel: the checks compare pointers, so the images need
    // not look different.
    Asset<Sprite> cn = sprite(), en = sprite();
    for (const char* language : {"Chinese", "English"}) {
        Localization::SetLanguage(language);
        GameObject* notice = GameObject::Create("ChineseOnly");
        notice->AddComponent<EnglishHide>();
        GameObject* img = GameObject::Create("Logo");
        // Both sprites must be assigned before the component wakes and picks one of them.
        img->SetActive(false);
        img->AddComponent<ui::RectTransform>();
        auto* image = img->AddComponent<ui::Image>();
        auto* li = img->AddComponent<AutoLocalizationImage>();
        li->cnSprite = cn;
        li->enSprite = en;
        img->SetActive(true);
        RunFrames(1);
        bool chinese = std::string(language) == "Chinese";
        EXPECT_EQ(notice->ActiveSelf(), chinese) << language;
        EXPECT_EQ(image->sprite().Get(), chinese ? cn.Get() : en.Get()) << language;
    }

    // The simulated device is Android; with no switch record the build counts as a fake game.
    GameObject* androidOnly = GameObject::Create("A");
    // The hide flags are set while the objects are inactive, since SystemHide reads them when it
    // starts; activating first would decide on unset flags.
    androidOnly->SetActive(false);
    androidOnly->AddComponent<SystemHide>()->androidHide = true;
    GameObject* iosOnly = GameObject::Create("I");
    iosOnly->SetActive(false);
    iosOnly->AddComponent<SystemHide>()->iosHide = true;
    GameObject* review = GameObject::Create("F");
    // FakeHide has no flag to set here, so its object can stay active from the beginning.
    review->AddComponent<FakeHide>();
    androidOnly->SetActive(true);
    iosOnly->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(androidOnly->ActiveSelf());
    EXPECT_TRUE(iosOnly->ActiveSelf());
    EXPECT_FALSE(review->ActiveSelf());
}

TEST_F(LocalizedUi, TheLanguageButtonSwapsTheLanguageForEveryLabelAndKeepsIt) {
    // Not an isUpdate label, and no frame runs after the button is pressed, so the new text below
    // must come from SwitchLanguage refreshing the labels itself.
    AutoLocalization* label = Label("开始");
    GameObject* go = GameObject::Create("LanguageButton");
    go->SetActive(false);
    go->AddComponent<ui::RectTransform>();
    auto* value = go->AddComponent<ui::Text>();
    auto* button = go->AddComponent<LanguageButton>();
    button->valueText = value;
    go->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(value->text, "中文");

    button->SwitchLanguage();
    EXPECT_EQ(Shown(label), "Start");
    EXPECT_EQ(value->text, "English");
    // The choice is written at once, so it is there for a later start to read.
    EXPECT_EQ(PlayerPrefs::GetString("Language"), "English");
    // A second press leads back to Chinese, for the label as well as for the button's own text.
    button->SwitchLanguage();
    EXPECT_EQ(Shown(label), "开始");
    EXPECT_EQ(value->text, "中文");
}

}  // namespace
