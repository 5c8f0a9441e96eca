// The compliance fuzzers' seed corpora, replayed through the fuzzers' own steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/compliance/FuzzCompliance.h"
#include "tests/support/AppFixture.h"
#include "tests/support/SeedCorpus.h"

namespace {

using ComplianceFuzzCorpus = testsupport::AppFixture;

// Hands each seed's text to step and returns ForEachSeed's result. EXPECT_TRUE records a false
// step without stopping, so the remaining seeds still run. Callers check that the result is above
// 0, because a corpus with no seeds would otherwise pass without testing anything.
template <class F>
int ReplayEach(const std::string& corpus, F&& step) {
    return testsupport::ForEachSeed("fuzz/compliance/corpus/" + corpus,
                                    [&](const std::string& text) { EXPECT_TRUE(step(text)); });
}

}  // namespace

TEST_F(ComplianceFuzzCorpus, IdentityNumberSeeds) {
    EXPECT_GT(ReplayEach("id_card", fuzzing::CheckIdOnce), 0);
}
TEST_F(ComplianceFuzzCorpus, CipherTextSeeds) {
    EXPECT_GT(ReplayEach("decrypt", fuzzing::DecryptOnce), 0);
    // The replay above asks only that the step returns true. This pins the plain text of one known
    // seed as well.
    std::ifstream in(std::filesystem::path(CRASHLINE_SOURCE_DIR) / "fuzz/compliance/corpus/decrypt/valid_id");
    std::string sealed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Crashline::AES::Decrypt(sealed, fuzzing::kFuzzKey, fuzzing::kFuzzKey), "11010519491231002X")
        << "the seed made with libmcrypt decrypts";
}
TEST_F(ComplianceFuzzCorpus, AnswerSeeds) {
    EXPECT_GT(ReplayEach("answer", fuzzing::AnswerOnce), 0);
}
TEST_F(ComplianceFuzzCorpus, HostileAnswersAreRefusedBeforeTheyAreMaskedOrLogged) {
    int seeds = testsupport::ForEachHostileJson([](const std::string& name, const std::string& text) {
        // A new capture for each seed, so a warning logged for an earlier one cannot satisfy the
        // check below.
        engine::Log::Capture log;
        EXPECT_TRUE(fuzzing::AnswerOnce(text));
        // A seed that some reader may accept stops here, after the AnswerOnce step alone.
        if (!testsupport::RefusedByEveryServiceReader(name)) return;
        Crashline::ResponseInfo info;
        std::string why;
        EXPECT_FALSE(Crashline::ResponseInfo::Parse(text, info, &why));
        EXPECT_EQ(why, "the answer is too large or too deep");
        // The log form carries the size instead of the text: a refused answer of 70000 bytes
        // becomes "(70000 bytes, too large or too deep)".
        EXPECT_EQ(Crashline::ResponseInfo::ForLog(text),
                  "(" + std::to_string(text.size()) + " bytes, too large or too deep)");
        EXPECT_TRUE(log.Contains("real-name answer refused", engine::LogLevel::Warning));
    });
    EXPECT_GT(seeds, 0) << "the build wrote the hostile seeds";
}
