// Text layout: where lines break in Chinese, Latin and mixed text, and best fit.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiService.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/AppFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Boots the app for each test and borrows the UI service's default font. Expected widths are
// computed from that font's own advances, so the tests hold no pixel numbers tied to one font
// version.
class UiText : public testsupport::AppFixture {
  protected:
    // The base set-up comes first because App() is used right after it. A fatal failure here makes
    // gtest skip the test body, so the tests can use the font without checking it.
    void SetUp() override {
        AppFixture::SetUp();
        font = App().Get<UiService>().DefaultFont();
        ASSERT_NE(font, nullptr) << "the CJK font is not installed";
    }
    // Adds up the plain advances, with no layout involved. The default size matches the one in
    // Lines, so a width from here can be passed there directly.
    float Width(const char* utf8, int size = 20) {
        float w = 0;
        for (char32_t c : DecodeUtf8(utf8)) w += font->Advance(c, size);
        return w;
    }
    // The rect is 1000 high and vertical overflow is on, so height never drops a line and the
    // result depends on the width alone.
    std::vector<std::string> Lines(const char* text, float width, int size = 20) {
        TextSettings s;
        s.fontSize = size;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        auto cps = DecodeUtf8(text);
        return LineStrings(cps, LayoutText(*font, cps, {0, 0, width, 1000}, s));
    }
    Font* font = nullptr;
};

}  // namespace

TEST_F(UiText, LinesBreakBetweenChineseCharactersAndKeepLatinWordsWhole) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* fitsOneLine;  // the line width is this prefix's width (plus a hair)
        V want;
    };
    // The second string serves purely as a measure and need not begin the text: "Crashline" is as
    // wide as the word in the middle. In the newline case it is wide enough for both halves, so
    // the break can come from nothing but the newline. With room for two characters, "你好，" needs
    // three, so 好 goes down with its comma and leaves 你 alone.
    const Case cases[] = {
        {"中文换行测试一下", "中文换行测", V{"中文换行测", "试一下"}},
        // Closing punctuation never starts a line: the character before it moves down with it.
        {"你好，世界。", "你好", V{"你", "好，", "世", "界。"}},
        {"你好，世界。再见", "你好，", V{"你好，", "世界。", "再见"}},
        {"Crash the car into the wall", "Crash the car", V{"Crash the car", "into the wall"}},
        {"驾驶Crashline冲过终点", "Crashline", V{"驾驶", "Crashline", "冲过终点"}},
        {"第一行\n第二行", "第一行第二行", V{"第一行", "第二行"}},
        // A word longer than the line is the only thing split between letters.
        {"12345678901234567890", "1234567", V{"1234567", "8901234", "567890"}},
    };
    // The extra half pixel keeps float rounding from pushing the last character that fits onto the
    // next line, and is far too small to let another one in.
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, Width(c.fitsOneLine) + 0.5f), c.want) << c.text;
}

TEST_F(UiText, OverflowModesKeepOrDropWhatDoesNotFit) {
    TextSettings s;
    s.fontSize = 20;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    auto cps = DecodeUtf8("一二三四五六七八");
    // The rect has room for two characters, yet all eight must stay on one line and the reported
    // size must be the real width, not the rect's.
    auto one = LayoutText(*font, cps, {0, 0, Width("一二"), 1000}, s);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_GT(one.size.x, Width("一二三四五六七"));

    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    s.verticalOverflow = VerticalWrapMode::Truncate;
    // Eight characters at two per line give four lines. This tall pass also supplies the line
    // height from which the next rect is built.
    auto measured = LayoutText(*font, cps, {0, 0, Width("一二") + 0.5f, 1000}, s);
    // Two and a half line heights hold two whole lines and half of a third.
    auto cut = LayoutText(*font, cps, {0, 0, Width("一二") + 0.5f, measured.lineHeight * 2.5f}, s);
    EXPECT_EQ(measured.lines.size(), 4u);
    EXPECT_EQ(cut.lines.size(), 2u);  // the third line does not fit and is not drawn
}

TEST_F(UiText, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        Vector2 rect;
        int minSize, maxSize;
    };
    const Case cases[] = {
        {"比赛结束！你获得了三个奖杯和一百金币。", {400, 120}, 10, 80},
        {"OK", {400, 60}, 10, 200},
        {"Keep Latin words whole when shrinking", {200, 200}, 8, 120},
        {"很长很长的一段文字放不进这么小的框里面", {40, 20}, 14, 40},  // never fits: the minimum
    };
    for (const Case& c : cases) {
        auto cps = DecodeUtf8(c.text);
        Rect r{0, 0, c.rect.x, c.rect.y};
        TextSettings s;
        s.bestFit = true;
        s.minSize = c.minSize;
        s.maxSize = c.maxSize;
        auto fit = LayoutText(*font, cps, r, s);
        // Checks the chosen size independently by laying the text out at a fixed size. Vertical
        // overflow keeps all lines, so size.y is the full height needed; truncated text would seem
        // to fit at any size. The small tolerance absorbs float rounding.
        auto fits = [&](int size) {
            TextSettings t;
            t.fontSize = size;
            t.verticalOverflow = VerticalWrapMode::Overflow;
            auto l = LayoutText(*font, cps, r, t);
            return l.size.y <= r.height + 1e-3f && l.size.x <= r.width + 1e-3f;
        };
        ASSERT_GE(fit.fontSize, c.minSize) << c.text;
        ASSERT_LE(fit.fontSize, c.maxSize) << c.text;
        // The minimum is used even when the text does not fit at it, so a result equal to minSize
        // proves nothing about fitting.
        if (fit.fontSize > c.minSize) {
            EXPECT_TRUE(fits(fit.fontSize)) << c.text << " at " << fit.fontSize;
        }
        // Strictly between the limits, one size larger must fail, or the choice was not the
        // largest. At maxSize there is no larger size to try.
        if (fit.fontSize < c.maxSize && fit.fontSize > c.minSize) {
            EXPECT_FALSE(fits(fit.fontSize + 1)) << c.text;
        }
    }
    // The Latin case must not reach its size by splitting a word.
    auto cps = DecodeUtf8("Keep Latin words whole when shrinking");
    TextSettings s;
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 120;
    auto fit = LayoutText(*font, cps, {0, 0, 200, 200}, s);
    std::string joined;
    // A space is added after each line, so a word split over two lines would show up with a space
    // inside it. The last line's space is why the expected string ends in one.
    for (auto& line : LineStrings(cps, fit)) joined += line + " ";
    EXPECT_EQ(joined, "Keep Latin words whole when shrinking ");
}

TEST_F(UiText, AlignmentPlacesTheBlockInTheRect) {
    NewScene();
    GameObject* canvas = uitest::MakeCanvas();
    GameObject* go = uitest::MakeRect("Label", canvas, {}, {400, 200});
    auto* text = go->AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 30;
    struct Case {
        TextAnchor anchor;
        float wantLeft;    // of the line, local
        bool top, bottom;  // the line touches the top / bottom of the rect
    };
    float w = Width("Hi", 30);
    // The rect is 400 by 200 around its centre, so local x runs from -200 to 200 and y from -100
    // to 100, upwards. A right-aligned line therefore starts its own width before 200.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -200, true, false},
        {TextAnchor::MiddleCenter, -w / 2, false, false},
        {TextAnchor::LowerRight, 200 - w, false, true},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        const auto& l = text->Layout();
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_NEAR(l.lines[0].left, c.wantLeft, 0.01f);
        // Baseline plus ascender is the line's top edge. Lying within half a line height of the
        // rect's edge counts as touching it, which leaves room for font metrics but still tells
        // the three anchors apart.
        EXPECT_EQ(std::abs(100 - (l.lines[0].baseline + l.ascender)) < l.lineHeight * 0.5f, c.top)
            << static_cast<int>(c.anchor);
        // One line height below the top edge is the line's bottom, compared with the rect's lower
        // edge at -100.
        EXPECT_EQ(std::abs(-100 - (l.lines[0].baseline + l.ascender - l.lineHeight)) < l.lineHeight * 0.5f,
                  c.bottom)
            << static_cast<int>(c.anchor);
    }
    // Glyphs come from the atlas and draw as quads.
    UiMesh mesh;
    text->BuildMesh(mesh);
    // Two letters at four vertices each.
    EXPECT_EQ(mesh.vertices.size(), 8u);
    EXPECT_GT(font->GlyphCount(), 0u);
}

TEST_F(UiText, TheAtlasGrowsInPlaceWithoutLosingGlyphs) {
    auto f = Font::LoadDefault();
    ASSERT_NE(f, nullptr);
    // Sums the alpha over the glyph's box in the atlas. The atlas is looked up again on each call,
    // so the same function works before and after it has grown.
    auto coverage = [&](const GlyphInfo& g) {
        long sum = 0;
        for (int y = g.atlasY; y < g.atlasY + g.height; ++y)
            for (int x = g.atlasX; x < g.atlasX + g.width; ++x)
                sum += std::lround(f->Atlas()->GetPixel(x, y).a * 255);
        return sum;
    };
    GlyphInfo first = f->Glyph(U'撞', 200);
    long before = coverage(first);
    ASSERT_GT(before, 0);
    int startHeight = f->Atlas()->Height();
    // Kept for comparing addresses and never read through.
    const uint8_t* storage = f->Atlas()->Pixels().data();
    // Sixty different characters at 200 pixels are enough to force the atlas to grow.
    for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c) f->Glyph(c, 200);
    EXPECT_GT(f->Atlas()->Height(), startHeight);
    EXPECT_EQ(f->Atlas()->Pixels().data(), storage) << "grown in place, not copied";
    EXPECT_EQ(coverage(f->Glyph(U'撞', 200)), before);  // same place, same pixels
    // UVs are fractions of the atlas size, so they have to be worked out again after growth: a
    // glyph 200 pixels high covers about 0.195 of a 1024 atlas but 0.098 of a 2048 one.
    Rect uv = f->GlyphUv(f->Glyph(U'撞', 200));
    EXPECT_NEAR(uv.height, first.height / static_cast<float>(f->Atlas()->Height()), 1e-6f);
    EXPECT_NEAR(uv.width, first.width / static_cast<float>(f->Atlas()->Width()), 1e-6f);
}

TEST_F(UiText, DamagedInputFallsBackInsteadOfFailing) {
    Log::Capture quiet;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttc"), nullptr);
    EXPECT_EQ(Font::Load(std::string(CRASHLINE_SOURCE_DIR) + "/content/scenes/UITest.json"), nullptr);
    EXPECT_TRUE(quiet.Contains("cannot open font", LogLevel::Error));
    struct Case {
        std::string bytes;
        std::u32string want;
    };
    // A bad byte becomes one replacement character by itself, so a sequence cut after two bytes
    // gives two. Decoding resumes at the next byte, which is how the "a" after a lone lead byte
    // survives. The literals are split because a hex escape would otherwise swallow the letter
    // that follows.
    const Case cases[] = {
        {"ok", U"ok"},
        {"\xE4\xB8\xAD", U"中"},
        {"\xE4\xB8", U"\uFFFD\uFFFD"},  // cut short
        {"a\xFF"
         "b",
         U"a\uFFFDb"},  // never valid
        {"\xE4"
         "a\xAD",
         U"\uFFFDa\uFFFD"},  // lead byte without its continuation
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.want);
    // Text made of replacement characters still lays out.
    auto cps = DecodeUtf8("\xFF\xFE\xFD");
    TextSettings s;
    // Three bad bytes give three replacement characters, and none may be dropped for lack of a
    // glyph.
    EXPECT_EQ(LayoutText(*font, cps, {0, 0, 100, 100}, s).glyphs.size(), 3u);
}

namespace {

// Fontconfig pointed at a folder of our choosing: what the game finds on a machine with only
// those fonts installed.
class FontLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() / ("crashline-fonts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "fonts");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Fontconfig is pointed at it.
        std::ofstream(dir_ / "fonts.conf")
            << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << (dir_ / "fonts").string()
            << "</dir>\n  <cachedir>" << (dir_ / "cache").string() << "</cachedir>\n</fontconfig>\n";
        // Both variables must be saved before the calls below change them, or TearDown would
        // restore the test's own values.
        Keep("FONTCONFIG_FILE");
        Keep("CRASHLINE_FONT");
        ::setenv("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str(), 1);
        ::unsetenv("CRASHLINE_FONT");
    }
    void TearDown() override {
        // A variable that was not set before is removed again, not left behind as an empty string.
        for (auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        std::filesystem::remove_all(dir_);
    }
    void Keep(const std::string& name) {
        const char* v = std::getenv(name.c_str());
        // The value is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional means unset, which differs from set but empty.
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    // copy_file throws if the target exists, so a font can be installed once per test.
    void Install(const std::filesystem::path& font) {
        std::filesystem::copy_file(font, dir_ / "fonts" / font.filename());
    }
    std::filesystem::path dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The steps build on one another in the same folder: no fonts, then a Latin face, then the Chinese
// one.
TEST_F(FontLookup, FindsTheChineseSansFaceOrSaysWhatToInstall) {
    const std::filesystem::path wqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    const std::filesystem::path latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(wqy)) << "fonts-wqy-microhei is not installed";
    {
        // A capture per step makes sure the message comes from this lookup and not from an earlier
        // one.
        Log::Capture log;
        EXPECT_FALSE(Font::FindDefault()) << "no fonts at all";
        EXPECT_TRUE(log.Contains("fonts-wqy-microhei", LogLevel::Error));
        EXPECT_EQ(Font::LoadDefault(), nullptr);
    }
    // The Latin font is optional on the machine, so this step is skipped without it; the Chinese
    // font is required above.
    if (std::filesystem::exists(latin)) {
        Install(latin);
        Log::Capture log;
        EXPECT_FALSE(Font::FindDefault()) << "a Latin-only face cannot show the Chinese texts";
        EXPECT_TRUE(log.Contains("fonts-wqy-microhei", LogLevel::Error));
    }
    Install(wqy);
    auto found = Font::FindDefault();
    ASSERT_TRUE(found);
    EXPECT_EQ(std::filesystem::path(found->path).filename(), "wqy-microhei.ttc");
    // A .ttc file is a collection of faces, so the index found by the lookup has to go along with
    // the path.
    auto font = Font::Load(found->path, found->faceIndex);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasGlyph(U'撞') && font->HasGlyph(U'Q'));

    // A font named by hand wins over the lookup.
    ::setenv("CRASHLINE_FONT", "/elsewhere/own.ttf", 1);
    // The path comes back as given, although no such font was installed in the test's folder.
    // TearDown puts the variable back.
    EXPECT_EQ(Font::FindDefault()->path, "/elsewhere/own.ttf");
}

}  // namespace
