// The identity-number rules, the small conversions and the answer and record formats.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/AES.h"
#include "game/compliance/AuthMgr.h"
#include "game/compliance/AuthUtils.h"
#include "game/compliance/Guid.h"
#include "game/compliance/ResponseInfo.h"
#include "tests/support/AppFixture.h"

using namespace Crashline;

namespace {

// One number with its expected verdict; birth is null for the rows that must be rejected.
struct IdCase {
    const char* id;
    bool valid;
    const char* birth;  // stored form when valid
};

TEST(IdentityNumber, EighteenAndFifteenDigitRules) {
    // Worked example for the first row: the weighted sum of the 17 digits is 167, which leaves 2
    // modulo 11, and 2 maps to X. A 15-digit number has no check character and a two-digit year,
    // so 491231 reads as 1949-12-31 and 000229 falls on a day that 1900 did not have.
    const IdCase cases[] = {
        {"11010519491231002X", true, "1949-12-31"},
        {"11010519491231002x", true, "1949-12-31"},  // lower-case check character
        {"110105194912310021", false, nullptr},      // wrong check character
        {"10010519491231002X", false, nullptr},      // 10 is no province
        {"110105194902300029", false, nullptr},      // 30 February
        {"11010519491231002", false, nullptr},       // 17 characters
        {"1101051949123100X2", false, nullptr},      // a letter inside
        {"11010519491231002Y", false, nullptr},      // not a check character
        {"110105200002290013", true, "2000-02-29"},  // a leap day
        {"110101199003071233", true, "1990-03-07"},  // the README's test numbers: an adult
        {"110101201003071233", true, "2010-03-07"},  // and a minor
        {"11010520000229001X", false, nullptr},      // right date, wrong check character
        {"110105491231002", true, "1949-12-31"},     // 15 digits: the 1900s
        {"110105000229002", false, nullptr},         // 1900 had no 29 February
        {"910105491231002", true, "1949-12-31"},     // 91, the last province code
        {"11010549123100", false, nullptr},          // 14 digits
        {"11010549123100a", false, nullptr},
        {"", false, nullptr},
    };
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AuthUtils::CheckIDCard(c.id), c.valid);
        auto birth = AuthUtils::BirthOf(c.id);
        // Both functions must agree on every row: a birth date comes back exactly when the number
        // is valid.
        EXPECT_EQ(birth.has_value(), c.valid);
        // The optional is empty for rejected numbers and must not be dereferenced then.
        if (birth && c.birth) {
            EXPECT_EQ(birth->ToString(), c.birth);
        }
    }
    int provinces = 0;
    // Padding to two digits makes 0 to 9 into 00 to 09, so all hundred codes are tried; each true
    // adds one.
    for (int code = 0; code < 100; ++code) provinces += AuthUtils::IsProvinceCode(fmt::format("{:02}", code));
    EXPECT_EQ(provinces, 35);
}

TEST(IdentityNumber, AgeTurnsOnTheBirthday) {
    BirthDate b{2008, 6, 15};
    EXPECT_EQ(b.AgeOn(2025, 6, 14), 16);
    EXPECT_EQ(b.AgeOn(2025, 6, 15), 17);
    // The day, 30, is past the 15th but the month is not reached yet, so the month has to be
    // compared before the day.
    EXPECT_EQ(b.AgeOn(2025, 5, 30), 16);
    EXPECT_EQ((BirthDate{2008, 2, 29}.AgeOn(2026, 2, 28)), 17) << "a leap-day birthday comes with March";
}

TEST(IdentityNumber, StoredBirthDateReadsOnlyRealDates) {
    // Digits packs the date into one number, year times 10000 plus month times 100 plus day.
    EXPECT_EQ(BirthDate::Parse("1949-12-31")->Digits(), 19491231);
    // The form is strict: four, two and two digits with dashes between them, naming a real day.
    // The last entry has the right length, but its sign would slip through a lenient number
    // reader.
    for (const char* bad :
         {"", "1949-1-31", "1949/12/31", "1949-13-01", "1949-02-30", "abcd-ef-gh", "19491231", "+949-12-31"})
        EXPECT_FALSE(BirthDate::Parse(bad)) << bad;
}

TEST(Conversions, ConvertToCharacterIsBase26) {
    // The digits run from 0 to 9 and then a to p, so 25 is p, 26 is 10 and 676, which is 26 times
    // 26, is 100. Zero and negative numbers give an empty text, not 0.
    const std::pair<int64_t, const char*> cases[] = {
        {26, "10"}, {25, "p"}, {0, ""}, {-3, ""}, {1, "1"}, {676, "100"}, {19491231, "1ggp4j"}};
    for (auto [n, text] : cases) EXPECT_EQ(AuthUtils::ConvertToCharacter(n), text) << n;
}

TEST(Conversions, GuidsAreRandomHex) {
    std::string a = Guid::NewHex(), b = Guid::NewHex();
    EXPECT_EQ(a.size(), 32u);
    // Upper-case letters and dashes would fail here too; the reported ids are matched against the
    // same lower-case form elsewhere.
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
    EXPECT_NE(a, b);
}

TEST(Answers, HolidayAnswerCountsOnlyAWholeNumberOtherThanZero) {
    // Whitespace around the number is ignored, and any whole number but zero grants the day, even
    // -1. Whatever does not read cleanly, such as 00, two numbers, a fraction or a value too large
    // for an integer, grants nothing.
    const std::pair<const char*, bool> cases[] = {{"0", false},
                                                  {" 0\n", false},
                                                  {"1", true},
                                                  {"2\r\n", true},
                                                  {"-1", true},
                                                  {"", false},
                                                  {"1.5", false},
                                                  {"<html>500</html>", false},
                                                  {"00", false},
                                                  {"1 2", false},
                                                  {"99999999999999999999", false}};
    for (auto [body, granted] : cases)
        EXPECT_EQ(AuthMgr::IsPlayDayAnswer(body), granted) << "'" << body << "'";
}

TEST(Answers, ServiceAnswerNeedsItsShape) {
    struct Case {
        const char* text;
        bool ok;
        int errcode, status;
    };
    // With errcode 0 the data object and a numeric status are required; pi may be absent but must
    // be text when present, and unknown keys are ignored. With any other errcode the answer is
    // accepted without usable data, and status stays at -1.
    const Case cases[] = {
        {R"({"errcode":0,"errmsg":"","data":{"status":0,"pi":"1fffbjzos82b"}})", true, 0, 0},
        {R"({"errcode":0,"data":{"status":1}})", true, 0, 1},
        {R"({"errcode":0,"data":{"status":0,"pi":"p","extra":[1]},"trace":"x"})", true, 0, 0},
        {R"({"errcode":1001,"errmsg":"bad key"})", true, 1001, -1},
        {R"({"errcode":1001,"errmsg":"bad key","data":"none"})", true, 1001, -1},
        {R"({})", false, -1, -1},
        {R"({"errcode":"0","data":{"status":0}})", false, -1, -1},
        {R"({"errcode":0})", false, -1, -1},
        {R"({"errcode":0,"data":{"status":"0"}})", false, -1, -1},
        {R"({"errcode":0,"data":{"status":0,"pi":5}})", false, -1, -1},
        {R"([0])", false, -1, -1},
        {"<html>busy</html>", false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResponseInfo info;
        EXPECT_EQ(ResponseInfo::Parse(c.text, info), c.ok);
        // Checked for rejected answers too: both fields must read -1, so a half-read answer cannot
        // pass for status 0, which means accepted.
        EXPECT_EQ(info.errcode, c.errcode);
        EXPECT_EQ(info.data.status, c.status);
    }
}

TEST(Answers, LoggedAnswersMaskTheirPi) {
    std::string logged = ResponseInfo::ForLog(
        R"({"errcode":0,"data":{"status":0,"pi":"1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u"}})");
    EXPECT_EQ(logged.find("1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u"), std::string::npos) << logged;
    // The first two and last two characters remain, enough to tell answers apart in a log.
    EXPECT_NE(logged.find("1f***9u"), std::string::npos) << logged;
    // Text that is not JSON cannot be masked field by field, so its length is logged in place of
    // its content.
    EXPECT_EQ(ResponseInfo::ForLog("110105 not json"), "(15 bytes, not JSON)");
}

TEST(Answers, ReportRecordsKeepTheirKeyOrder) {
    // The values are given in member order: no, si, bt, ot, ct, di, pi. The second record lies
    // 3600 seconds after the first.
    std::vector<CollectionsInfo> records = {{0, "s1", 1, 1766750400, 0, "d1", "p1"},
                                            {1, "s1", 0, 1766754000, 0, "d1", "p1"}};
    // Compared as text, not as parsed JSON, because the order of the keys is part of the format.
    EXPECT_EQ(CollectionsInfo::ToJson(records),
              R"([{"no":0,"si":"s1","bt":1,"ot":1766750400,"ct":0,"di":"d1","pi":"p1"},)"
              R"({"no":1,"si":"s1","bt":0,"ot":1766754000,"ct":0,"di":"d1","pi":"p1"}])");
}

using Cipher = testsupport::AppFixture;

TEST_F(Cipher, RoundTripsAndRefusesWhatItCannotDo) {
    const std::string key = "k3y-of-32-bytes-for-the-service!";
    // The key's text is also used as the IV below, so its length has to suit both.
    ASSERT_EQ(key.size(), 32u);
    engine::Log::Capture log;
    // Missing settings give an empty text and a log entry instead of an exception, so a caller has
    // to treat an empty result as a failure.
    EXPECT_EQ(AES::encrypt("11010519491231002X"), "") << "no cipher settings in this build";
    EXPECT_TRUE(log.Contains("cipher key or IV not set"));

    BuildSettings::Override("CipherKey", key);  // no IV: the key's text serves as both
    std::string sealed = AES::encrypt("11010519491231002X 张三");
    // The short form must match the explicit call with the key passed twice. This comparison holds
    // because the same input, key and IV give the same output.
    EXPECT_EQ(sealed, AES::Encrypt("11010519491231002X 张三", key, key));
    // These three Base64 characters have a meaning of their own in URLs and forms, so none may
    // remain unescaped.
    EXPECT_EQ(sealed.find_first_of("+/="), std::string::npos) << "URL-escaped: " << sealed;
    EXPECT_EQ(AES::decrypt(sealed), "11010519491231002X 张三");
    EXPECT_EQ(AES::decrypt(""), "");
    // Unreadable input gives the same empty text as empty input, so the result alone does not tell
    // the two apart.
    EXPECT_EQ(AES::decrypt("not%20base64!"), "");
    EXPECT_EQ(AES::Decrypt(sealed, key, std::string(32, 'v')), "")
        << "a wrong IV breaks the padding or the text";
    EXPECT_EQ(AES::Encrypt("x", "short", "short"), "");
    EXPECT_TRUE(log.Contains("must be 32 bytes"));
}

}  // namespace

TEST(AuthUtilsAddress, TheIdentityGoesOnlyOverHttpsOrToThisMachine) {
    // An address and whether an identity may be sent to it. The host is compared whole:
    // 127.0.0.1.evil.example merely starts like the loopback address and is refused. The scheme is
    // read without regard to case, and https with no host is refused as well.
    struct Case {
        const char* url;
        bool safe;
    } cases[] = {{"https://auth.example.com:8443/CheckIdCard", true},
                 {"HTTPS://auth.example.com/CheckIdCard", true},
                 {"http://127.0.0.1:8080/CheckIdCard", true},
                 {"http://localhost:9/CheckIdCard", true},
                 {"http://[::1]:9/CheckIdCard", true},
                 {"http://auth.example.com/CheckIdCard", false},
                 {"http://127.0.0.1.evil.example/CheckIdCard", false},
                 {"http://localhost.evil.example/CheckIdCard", false},
                 {"ftp://auth.example.com/CheckIdCard", false},
                 {"https://", false},
                 {"", false}};
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Crashline::AuthUtils::IsSafeServiceUrl(c.url, &why), c.safe) << c.url;
        // A reason is filled in exactly when the address is refused, so the caller can log it.
        EXPECT_EQ(why.empty(), c.safe) << c.url;
    }
}
