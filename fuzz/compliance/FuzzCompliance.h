#pragma once
// The compliance layer's readers of outside and stored text, as the fuzzers drive them and
// the tests replay their corpora: identity numbers typed by the player, cipher texts, the
// anti-addiction and holiday services' answers and the stored birth date.
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/compliance/AES.h"
#include "game/compliance/AuthMgr.h"
#include "game/compliance/AuthUtils.h"
#include "game/compliance/ResponseInfo.h"

namespace fuzzing {

/// The key (and IV) the cipher-text seeds were made with.
inline constexpr const char* kFuzzKey = "fuzz-key-of-exactly-32-bytes-ok!";

/// False when the rules contradict themselves (a passing number without a birth date whose
/// stored form reads back the same).
inline bool CheckIdOnce(std::string_view text) {
    using Crashline::AuthUtils;
    bool valid = AuthUtils::CheckIDCard(text);
    auto birth = AuthUtils::BirthOf(text);
    if (valid != birth.has_value()) return false;
    if (!birth) return true;
    auto again = Crashline::BirthDate::Parse(birth->ToString());
    if (!again || again->Digits() != birth->Digits()) return false;
    (void)birth->AgeOn(2026, 12, 26);
    return !AuthUtils::ConvertToCharacter(birth->Digits()).empty();
}

/// Decrypts `text` with a fixed key; anything that decrypts must encrypt back to a text
/// that decrypts the same. False when it does not.
inline bool DecryptOnce(std::string_view text) {
    engine::Log::Capture quiet;
    const std::string key = kFuzzKey;
    std::string plain = Crashline::AES::Decrypt(text, key, key);
    if (plain.empty()) return true;
    return Crashline::AES::Decrypt(Crashline::AES::Encrypt(plain, key, key), key, key) == plain;
}

/// Reads `text` as a service answer, a holiday answer and a stored birth date.
inline bool AnswerOnce(std::string_view text) {
    Crashline::ResponseInfo info;
    bool ok = Crashline::ResponseInfo::Parse(text, info);
    if (!ok && (info.errcode != -1 || info.data.status != -1))
        return false;  // a refused answer leaves nothing behind
    std::string logged = Crashline::ResponseInfo::ForLog(text);
    if (ok && !info.data.pi.empty() && info.data.pi.size() > 8 &&
        logged.find(info.data.pi) != std::string::npos)
        return false;  // a long pi must never reach the log whole
    (void)Crashline::AuthMgr::IsPlayDayAnswer(text);
    (void)Crashline::BirthDate::Parse(text);
    return true;
}

}  // namespace fuzzing
