// The bounded JSON reader: what it refuses, what it lets through, and that a refusal is logged.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/serial/BoundedJson.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

namespace {

using engine::JsonRefusal;

// Nested(2) gives [[0]]. With the object pieces, depth 2 gives {"a":{"a":0}}, so the closing text
// needs no key.
std::string Nested(int depth, const char* open = "[", const char* close = "]") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "0";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(BoundedJson, RefusesPastTheLimitsAndReadsUpToThem) {
    // Size first, then depth: 64 bytes and 3 levels. The row with 62 spaces and "{}" is exactly 64
    // and passes, while 63 spaces make 65 and are refused.
    const engine::JsonLimits small{64, 3};
    struct Case {
        const char* what;
        std::string text;
        JsonRefusal expected;
    } cases[] = {
        {"at the depth limit", "[[[1]]]", JsonRefusal::None},
        {"one past the depth limit", "[[[[1]]]]", JsonRefusal::TooDeep},
        {"objects count like arrays", R"({"a":{"b":{"c":{}}}})", JsonRefusal::TooDeep},
        {"brackets inside a string do not count", R"(["[[[[{{{{"])", JsonRefusal::None},
        {"an escaped quote does not end the string", R"(["\"[[[[[", 1])", JsonRefusal::None},
        {"an unclosed deep text is refused for depth", "[[[[[[", JsonRefusal::TooDeep},
        {"stray closes do not hide depth", "]]]][[[[1]]]]", JsonRefusal::TooDeep},
        {"at the size limit", std::string(62, ' ') + "{}", JsonRefusal::None},
        {"past the size limit", std::string(63, ' ') + "{}", JsonRefusal::TooLarge},
        {"not JSON", "{\"a\":", JsonRefusal::NotJson},
        {"invalid UTF-8", "[\"\xff\"]", JsonRefusal::NotJson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row, so the count below covers this text alone.
        engine::Log::Capture log;
        engine::Json j;
        // Starts at a value the passing rows do not expect, so they also prove that the reader
        // writes None on success.
        JsonRefusal refusal = JsonRefusal::NotJson;
        EXPECT_EQ(engine::ReadBoundedJson(c.text, j, {"test", "case"}, small, &refusal),
                  c.expected == JsonRefusal::None);
        EXPECT_EQ(refusal, c.expected);
        // A refused text leaves a discarded value, so the result itself shows the refusal too.
        EXPECT_EQ(j.is_discarded(), c.expected != JsonRefusal::None);
        // Limits are logged by the reader; a text that is not JSON is the caller's to report.
        bool limit = c.expected == JsonRefusal::TooDeep || c.expected == JsonRefusal::TooLarge;
        EXPECT_EQ(log.Count("case refused", engine::LogLevel::Warning), limit ? 1u : 0u);
    }
}

TEST(BoundedJson, AHundredThousandLevelsAreRefusedWithoutBuildingThem) {
    // Arrays and objects both have to count. The object text is 600,001 characters: five for each
    // opening, one digit, and one for each closing.
    for (auto [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
        engine::Log::Capture log;
        engine::Json j;
        // Starts at None, so TooDeep can only come from the reader.
        JsonRefusal refusal = JsonRefusal::None;
        EXPECT_FALSE(engine::ReadBoundedJson(Nested(100000, open, close), j, {"test", "deep answer"},
                                             engine::JsonLimits::Service(), &refusal));
        EXPECT_EQ(refusal, JsonRefusal::TooDeep);
        EXPECT_TRUE(log.Contains("deep answer refused: nested deeper than 512 levels"));
    }
    engine::Json j;
    // Exactly 512 levels, the deepest that the message above lets through. The dump then has to
    // walk every one of them.
    ASSERT_TRUE(engine::ReadBoundedJson(Nested(512), j, {"test", "deep answer"}));
    EXPECT_FALSE(j.dump().empty()) << "what passed can be walked";
}

using BoundedSceneFiles = testsupport::AppFixture;

TEST_F(BoundedSceneFiles, HostileScenesAreRefusedWithALogLine) {
    int seeds = testsupport::ForEachHostileJson([](const std::string& name, const std::string& text) {
        engine::Log::Capture log;
        EXPECT_FALSE(engine::LoadSceneText(text, "hostile.json"));
        EXPECT_EQ(engine::LoadTemplateText(text, "hostile.json"), nullptr);
        // rfind with position 0 matches at the start only, so this is a prefix test on the seed's
        // name.
        if (name.rfind("deep_", 0) == 0) {
            EXPECT_TRUE(log.Contains("hostile.json refused: nested deeper", engine::LogLevel::Warning));
        }
    });
    // With no seeds the callback would never run and the test would pass having checked nothing.
    EXPECT_GT(seeds, 0) << "the build wrote the hostile seeds";
}

}  // namespace
