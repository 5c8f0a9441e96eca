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

// Runs each stored fuzz seed through the same step function its fuzzer uses, so a seed that once
// passed keeps passing in the ordinary test run.
template <class F>
int ReplayEach(const std::string& corpus, F&& step) {
    return testsupport::ForEachSeed("fuzz/compliance/corpus/" + corpus,
                                    [&](const std::string& text) { EXPECT_TRUE(step(text)); });
}

}  // namespace

TEST_F(ComplianceFuzzCorpus, IdentityNumberSeeds) {
    // The result must be above zero, so a corpus without seeds fails here and does not pass
    // unnoticed.
    EXPECT_GT(ReplayEach("id_card", fuzzing::CheckIdOnce), 0);
}
TEST_F(ComplianceFuzzCorpus, CipherTextSeeds) {
    EXPECT_GT(ReplayEach("decrypt", fuzzing::DecryptOnce), 0);
    std::ifstream in(std::filesystem::path(CRASHLINE_SOURCE_DIR) / "fuzz/compliance/corpus/decrypt/valid_id");
    // Stream-buffer iterators copy the file byte for byte, blanks and line ends included.
    std::string sealed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Crashline::AES::Decrypt(sealed, fuzzing::kFuzzKey, fuzzing::kFuzzKey), "11010519491231002X")
        << "the seed made with libmcrypt decrypts";
}
TEST_F(ComplianceFuzzCorpus, AnswerSeeds) {
    EXPECT_GT(ReplayEach("answer", fuzzing::AnswerOnce), 0);
}
