// Every scene and template the game ships survives a round trip through the scene writer: read,
// written, read again and written again gives the same text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "fuzz/serial/FuzzScene.h"
#include "tests/support/AppFixture.h"
#include "engine/serial/Reflect.h"

namespace {

using ContentRoundTrip = testsupport::AppFixture;

TEST_F(ContentRoundTrip, ShippedScenesAndTemplatesReadBackTheSame) {
    std::filesystem::path content = std::filesystem::path(CRASHLINE_SOURCE_DIR) / "content";
    int files = 0;
    std::vector<std::string> unread;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        std::string where = std::filesystem::relative(entry.path(), content).string();
        if (where.rfind("Tests/", 0) == 0 || where.rfind("scenes/Tests/", 0) == 0) continue;  // test stages
        engine::Json doc = engine::Json::parse(text, nullptr, false);
        bool scene = doc.is_object() && doc.contains("objects");
        bool templ = doc.is_object() && doc.contains("root");
        if (!scene && !templ) continue;  // settings, catalogues, tables, materials
        std::string first, second;
        bool read = false, readAgain = false;
        {
            engine::Log::Capture quiet;
            read = fuzzing::WriteBackScene(text, templ, &first);
            readAgain = read && fuzzing::WriteBackScene(first, templ, &second);
        }
        if (!read) {
            unread.push_back(entry.path().string());
            continue;
        }
        EXPECT_TRUE(readAgain) << entry.path();
        EXPECT_EQ(first, second) << where;
        ++files;
    }
    EXPECT_GT(files, 20);
    for (const auto& f : unread) ADD_FAILURE() << "does not read: " << f;
}

}  // namespace
