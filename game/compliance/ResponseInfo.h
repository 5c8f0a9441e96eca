#pragma once
// The anti-addiction service's answers and the play-behaviour records of a report.
//
//   answer:  {"errcode":0,"errmsg":"","data":{"status":0,"pi":"1fffbjzos82bs9cnyj1dna7d6d29zg4esnh99u"}}
//   record:  {"no":0,"si":"<32 hex>","bt":1,"ot":1766750400,"ct":0,"di":"<32 hex>","pi":"<code>"}
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Crashline {

struct ResponseData {
    int status = -1;  ///< 0 identified, 1 check in progress, 2 failed
    std::string pi;   ///< the player's identity code at the service
};

struct ResponseInfo {
    int errcode = -1;  ///< 0 is success
    std::string errmsg;
    ResponseData data;

    /// Reads an answer. False (with `why`) for anything but a JSON object with an integer
    /// "errcode", and, when that is 0, a "data" object with an integer "status".
    static bool Parse(std::string_view text, ResponseInfo& out, std::string* why = nullptr);
    /// The answer for the log: "pi" values masked, anything that is not JSON replaced by its size.
    static std::string ForLog(std::string_view text);
};

/// One play-behaviour record of a report.
struct CollectionsInfo {
    int no = 0;
    std::string si;
    int bt = 0;  ///< 1 start of play, 0 end of play
    int64_t ot = 0;
    int ct = 0;
    std::string di;
    std::string pi;

    /// The records as a JSON array, every object's keys in the order no, si, bt, ot, ct, di, pi.
    static std::string ToJson(const std::vector<CollectionsInfo>& records);
};

/// "1fff…zg4" -> "1f***g4": enough to tell two codes apart in a log, not enough to use one.
std::string MaskPi(std::string_view pi);

}  // namespace Crashline
