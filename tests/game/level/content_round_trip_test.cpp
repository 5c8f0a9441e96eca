// Every scene and template the game ships survives a round trip through the scene writer: read,
// written, read again and written again gives the same text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"
#include "fuzz/serial/FuzzScene.h"
#include "tests/support/AppFixture.h"

namespace {

using ContentRoundTrip = testsupport::AppFixture;

// The shipped file is never compared directly: its own layout may differ from the writer's. What
// must match is the first write and the second, so anything that changes when the written text is
// read back fails.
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
        // With exceptions off, malformed text gives a discarded value that is not an object,
        // instead of throwing out of the walk.
        engine::Json doc = engine::Json::parse(text, nullptr, false);
        bool scene = doc.is_object() && doc.contains("objects");
        bool templ = doc.is_object() && doc.contains("root");
        if (!scene && !templ) continue;  // settings, catalogues, tables, materials
        std::string first, second;
        bool read = false, readAgain = false;
        {
            engine::Log::Capture quiet;
            read = fuzzing::WriteBackScene(text, templ, &first);
            // The second pass runs only if the first read worked, since it takes the first pass's
            // output as its input.
            readAgain = read && fuzzing::WriteBackScene(first, templ, &second);
        }
        // Unreadable files are gathered and reported after the walk, so one of them does not stop
        // the rest from being checked.
        if (!read) {
            unread.push_back(entry.path().string());
            continue;
        }
        EXPECT_TRUE(readAgain) << entry.path();
        EXPECT_EQ(first, second) << where;
        ++files;
    }
    // A walk that finds nothing would otherwise pass; only files that were read count.
    EXPECT_GT(files, 20);
    for (const auto& f : unread) ADD_FAILURE() << "does not read: " << f;
}

// A hand edit of a generated file is lost at the generator's next run, so every generated file says
// which command writes it ("generatedBy"), and that command's script is in the tree. The few files
// written by hand are listed here; a new one belongs in this list, a new generated one carries the key.
TEST(ContentMarkers, EveryGeneratedFileNamesTheCommandThatWritesIt) {
    const std::filesystem::path root = CRASHLINE_SOURCE_DIR;
    const std::filesystem::path content = root / "content";
    const std::set<std::string> handWritten = {
        "Protos/Car/Hulls/Cube.json", "Protos/Car/Hulls/Wedge.json", "Protos/SDK/HYKBManager.json",
        "Protos/UI/GameCanvas.json",  "scenes/TestScene.json",       "scenes/UITest.json",
        "settings/build.json",
    };
    const std::string handWrittenFolders[] = {"Android/", "Tests/", "scenes/Tests/"};
    int marked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        std::string where = std::filesystem::relative(entry.path(), content).string();
        bool byHand = handWritten.contains(where);
        for (const auto& folder : handWrittenFolders) byHand = byHand || where.starts_with(folder);
        std::ifstream in(entry.path(), std::ios::binary);
        engine::Json doc = engine::Json::parse(in, nullptr, false);
        auto by = doc.is_object() ? doc.find("generatedBy") : doc.end();
        if (by == doc.end() || !by->is_string()) {
            EXPECT_TRUE(byHand) << where << ": no \"generatedBy\" naming the command that writes it";
            continue;
        }
        ++marked;
        // "python3 content/Protos/Level/build_levels.py [args]" or "tools/author/author.py regenerate":
        // the script, from the tree's root, comes first or after its interpreter.
        std::istringstream words(by->get<std::string>());
        std::string script;
        words >> script;
        if (script == "python3") words >> script;
        EXPECT_TRUE(std::filesystem::is_regular_file(root / script)) << where << ": no script " << script;
    }
    EXPECT_GT(marked, 100);
}

}  // namespace
