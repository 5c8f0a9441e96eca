// The localization table reader, the current language and lookups through the resource.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizationTable.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TextAsset.h"
#include "fuzz/localization/FuzzLocalizationCsv.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

namespace {

using engine::Localization;
using engine::LocalizationTable;

// Entry of `key` in column `lang`, or "<none>".
std::string At(const LocalizationTable& t, const std::string& key, const std::string& lang) {
    const std::string* e = t.Entry(key, t.LanguageIndex(lang));
    return e ? *e : "<none>";
}

// The expected values fix the reading rules. A backslash and n in the file become a line break,
// two backslashes become one, and a CRLF inside quotes is read as a single \n. Spaces at the end
// of a cell are kept, so "Continue: " does not lose its last character.
TEST(LocalizationTable, ReadsTheFileFormsTheTableIsWrittenIn) {
    struct Case {
        const char* name;
        std::string csv;
        const char* key;
        const char* english;  // "<none>": no usable entry
    } cases[] = {
        {"plain", "Key,Chinese,English\n开始,开始,Start\n", "开始", "Start"},
        {"quoted comma", "Key,Chinese,English\n\"a, b\",\"a, b\",\"one, two\"\n", "a, b", "one, two"},
        {"doubled quote", "Key,Chinese,English\n说,说,\"He said \"\"hi\"\"\"\n", "说", "He said \"hi\""},
        {"escaped line break", "Key,Chinese,English\n两行,两行,line one\\nline two\n", "两行",
         "line one\nline two"},
        {"escaped backslash", "Key,Chinese,English\n斜杠,斜杠,a\\\\nb\n", "斜杠", "a\\nb"},
        {"quoted raw line break", "Key,Chinese,English\n两行,两行,\"one\r\ntwo\"\n", "两行", "one\ntwo"},
        {"byte-order mark", "\xEF\xBB\xBFKey,Chinese,English\n开始,开始,Start\n", "开始", "Start"},
        {"CRLF", "Key,Chinese,English\r\n开始,开始,Start\r\n暂停,暂停,Paused\r\n", "暂停", "Paused"},
        {"no final line end", "Key,Chinese,English\n开始,开始,Start", "开始", "Start"},
        {"blank lines", "\nKey,Chinese,English\n\n开始,开始,Start\n\n", "开始", "Start"},
        {"empty cell", "Key,Chinese,English\n空,空,\n", "空", "<none>"},
        {"short row", "Key,Chinese,English\n短\n", "短", "<none>"},
        {"spaces kept", "Key,Chinese,English\n继续：,继续：,Continue: \n", "继续：", "Continue: "},
    };
    // All cases share the same header cells, so one expected language list serves for every form.
    // The label streamed into each check tells which form failed.
    for (const Case& c : cases) {
        LocalizationTable t = LocalizationTable::Parse(c.csv);
        // With CRLF input a reader that kept the \r would name the last language "English\r" and
        // fail here. The check is an ASSERT because the lookups below mean nothing once the
        // columns are wrong.
        ASSERT_EQ(t.Languages(), (std::vector<std::string>{"Chinese", "English"})) << c.name;
        EXPECT_NE(t.Find(c.key), nullptr) << c.name;
        EXPECT_EQ(At(t, c.key, "English"), c.english) << c.name;
        EXPECT_TRUE(t.Problems().empty()) << c.name << ": " << (t.Problems().empty() ? "" : t.Problems()[0]);
        EXPECT_TRUE(fuzzing::RoundTripLocalizationCsvOnce(c.csv)) << c.name;
    }
}

TEST(LocalizationTable, KeepsTheFirstOfADuplicateAndReportsWhatItSkips) {
    LocalizationTable t = LocalizationTable::Parse(
        "Key,Chinese,English\n重复,重复,First\n开始,开始,Start\n重复,重复,Second\n,孤儿,orphan\n多,a,b,c\n");
    EXPECT_EQ(At(t, "重复", "English"), "First");
    // Three of the five data rows remain: 重复, 开始 and 多. They keep the file order, which is why
    // index 1 is 开始.
    ASSERT_EQ(t.Rows().size(), 3u);
    EXPECT_EQ(t.Rows()[1].key, "开始");
    // The row has three entries for two languages. The surplus "c" is reported, yet the row stays
    // and "b" is still its English entry.
    EXPECT_EQ(At(t, "多", "English"), "b");
    // Problems are listed in file order, so the indices below match the duplicate, the missing key
    // and the extra entry. The ASSERT protects those index accesses.
    ASSERT_EQ(t.Problems().size(), 3u);
    EXPECT_NE(t.Problems()[0].find("duplicate key \"重复\" (first on line 2)"), std::string::npos)
        << t.Problems()[0];
    EXPECT_NE(t.Problems()[1].find("without a key"), std::string::npos);
    EXPECT_NE(t.Problems()[2].find("more entries"), std::string::npos);

    LocalizationTable open = LocalizationTable::Parse("Key,Chinese,English\n\"open,a,b\nnext,c,d\n");
    ASSERT_EQ(open.Problems().size(), 1u);
    EXPECT_NE(open.Problems()[0].find("not closed"), std::string::npos);
    EXPECT_EQ(open.Rows().size(), 1u) << "the rest of the file is the open field";
}

// Writing has to escape or quote whatever the reader treats specially, or a saved table would
// change on its next load.
TEST(LocalizationTable, ReadsBackWhatItWrites) {
    LocalizationTable t;
    t.SetLanguages({"Chinese", "English"});
    t.AddRow("逗号,引号\"", {"逗号,引号\"", "comma, \"quote\""});
    // The last two characters before the closing quote are a real backslash and an n. Written
    // without escaping, they would come back as a line break.
    t.AddRow("换行", {"一\n二", "one\r\ntwo \\n"});
    t.AddRow("空", {"", ""});
    // A second row with the same key is refused and AddRow returns false, so three rows are
    // expected after reading back.
    EXPECT_FALSE(t.AddRow("空", {"again"}));
    LocalizationTable back = LocalizationTable::Parse(t.Write());
    ASSERT_EQ(back.Rows().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Rows()[i].key, t.Rows()[i].key);
        // The comparison is with what t holds after AddRow, not with the literals above.
        EXPECT_EQ(back.Rows()[i].entries, t.Rows()[i].entries);
    }
}

TEST(LocalizationTable, FuzzCorpusReadsBackAfterWriting) {
    // EXPECT inside the callback is not fatal, so one bad seed does not keep the others from being
    // tried.
    int seeds = testsupport::ForEachSeed("fuzz/localization/corpus", [](const std::string& text) {
        EXPECT_TRUE(fuzzing::RoundTripLocalizationCsvOnce(text));
    });
    // Without this check an empty or misplaced folder would let the test pass with nothing tried.
    EXPECT_GT(seeds, 0) << "no corpus in fuzz/localization/corpus";
}

class LocalizationLookup : public testsupport::AppFixture {
  protected:
    // The text goes in under the resource name "Localization", the same name the shipped table is
    // loaded by. Reload comes after Add so that lookups work on the new text and not on a table
    // read before.
    void UseTable(const std::string& csv) {
        engine::Resources::Add<engine::TextAsset>(
            "Localization", std::make_shared<engine::TextAsset>(engine::TextAsset{csv}));
        Localization::Reload();
    }
};

TEST_F(LocalizationLookup, GetFollowsTheLanguageAndFallsBackToTheKey) {
    UseTable("Key,Chinese,English\n开始,开始,Start\n空,空,\n");
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Language(), "English");
    // SetLanguage also writes the choice to the preferences, which is what lets it survive the
    // Restart further down.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Language"), "English");
    EXPECT_EQ(Localization::Get("开始"), "Start");
    // Get never shows a blank: an empty entry and a missing key both give back the key. Has is
    // what tells a missing key from a present one.
    EXPECT_EQ(Localization::Get("空"), "空") << "an empty entry shows the key";
    EXPECT_EQ(Localization::Get("没有"), "没有") << "a missing key shows itself";
    EXPECT_TRUE(Localization::Has("开始"));
    EXPECT_FALSE(Localization::Has("没有"));

    Localization::SetLanguage("Chinese");
    EXPECT_EQ(Localization::Get("开始"), "开始");
    {
        engine::Log::Capture log;
        // An unknown name is refused with a log message. Neither the current language nor the
        // stored one may change, so both are still "Chinese" afterwards.
        Localization::SetLanguage("Klingon");
        EXPECT_TRUE(log.Contains("unknown language \"Klingon\""));
    }
    EXPECT_EQ(Localization::Language(), "Chinese");
    EXPECT_EQ(engine::PlayerPrefs::GetString("Language"), "Chinese");

    Restart();  // the stored language survives, the table is read again
    EXPECT_EQ(Localization::Language(), "Chinese");
}

TEST_F(LocalizationLookup, ADuplicateKeyIsLoggedOnceWhenTheTableLoads) {
    // Capturing starts before the table is set, so the warning is caught whether it comes at the
    // reload or at the first lookup.
    engine::Log::Capture log;
    UseTable("Key,Chinese,English\n重复,重复,First\n重复,重复,Second\n");
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Get("重复"), "First");
    // The second lookup shows that Get does not repeat the warning; the count below must stay at
    // one.
    EXPECT_EQ(Localization::Get("重复"), "First");
    EXPECT_EQ(log.Count("duplicate key \"重复\"", engine::LogLevel::Warning), 1u);
}

// The three Chinese variants lead to "Chinese", and the other system languages tried here, Unknown
// included, lead to "English".
TEST_F(LocalizationLookup, WithNothingStoredTheSystemLanguageDecides) {
    struct Case {
        engine::SystemLanguage system;
        const char* language;
    } cases[] = {{engine::SystemLanguage::ChineseSimplified, "Chinese"},
                 {engine::SystemLanguage::ChineseTraditional, "Chinese"},
                 {engine::SystemLanguage::Chinese, "Chinese"},
                 {engine::SystemLanguage::English, "English"},
                 {engine::SystemLanguage::Japanese, "English"},
                 {engine::SystemLanguage::Unknown, "English"}};
    for (const Case& c : cases) {
        // The previous round ended by storing a language, which would win over the system
        // language, so it is removed before each case.
        engine::PlayerPrefs::DeleteKey("Language");
        Localization::Reload();  // as a first start reads it
        engine::Application::SetSystemLanguage(c.system);
        EXPECT_EQ(Localization::Language(), c.language) << engine::SystemLanguageName(c.system);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Language")) << "reading does not store";
        // Unlike Language(), this call stores its choice, as the next check shows.
        EXPECT_EQ(Localization::ChooseFromSystemIfUnset(), c.language);
        EXPECT_EQ(engine::PlayerPrefs::GetString("Language"), c.language);
    }
    // A stored choice stays on the next start whatever the system says; the boot's choice follows it.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::ChineseSimplified);
    // The last case left "English" stored, so the call keeps it although the system is now
    // Chinese. ChooseFromSystem ignores the stored value and takes the system language.
    EXPECT_EQ(Localization::ChooseFromSystemIfUnset(), "English");
    EXPECT_EQ(Localization::ChooseFromSystem(), "Chinese");
}

TEST_F(LocalizationLookup, ADamagedStoredLanguageReadsAsEnglish) {
    // The escape ends after 01 because g is not a hex digit, so the value begins with a control
    // character and matches no language.
    engine::PlayerPrefs::SetString("Language", "\x01garbage");
    engine::Log::Capture log;
    EXPECT_EQ(Localization::Language(), "English");
    EXPECT_TRUE(log.Contains("stored language"));
}

TEST_F(LocalizationLookup, TheShippedTableLoadsCleanlyThroughTheResources) {
    engine::Log::Capture log;
    ASSERT_NE(engine::Resources::Load<engine::TextAsset>("Localization"), nullptr)
        << "content/Localization.csv";
    const LocalizationTable& t = Localization::Table();
    EXPECT_EQ(t.Languages(), (std::vector<std::string>{"Chinese", "English"}));
    // A minimum row count keeps the loop below from passing on a table that was read as empty or
    // cut short.
    EXPECT_GT(t.Rows().size(), 50u);
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(t.Problems().empty()) << t.Problems().front();
    // A row whose Chinese text differs from its key fails, and so does a row without an English
    // entry, which players would see as Chinese.
    for (const auto& row : t.Rows()) {
        EXPECT_EQ(At(t, row.key, "Chinese"), row.key) << "the key is the Chinese text";
        EXPECT_NE(At(t, row.key, "English"), "<none>") << row.key;
    }
}

}  // namespace
