#pragma once
// AuthUtils: the identity-number rules, the anti-addiction service's requests, the play-period
// report and the panel loader.
//
// Identity numbers: 18 characters (province, birth date YYYYMMDD, sequence, check character of
// ISO 7064 MOD 11-2, "x" or "X" for 10) or the older 15 digits (province, birth date YYMMDD of
// the 1900s, sequence). Only the 35 province codes count.
//
// Requests (form POSTs, fields in this order, to the "AntiAddictionHost" setting):
//   /CheckIdCard     gameKey, version, platform=Android, id=gameKey, ai=PlayerPi, name, idNum
//   /QueryIdCard     gameKey, version, platform=Android, id=gameKey, ai=PlayerPi
//   /ReportLogInOut  gameKey, version, platform=Android, id=gameKey, collections=<records JSON>
// "idNum" carries the number encrypted with AES, never the number itself.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/web/WebRequest.h"

namespace engine {
class Behaviour;
class GameObject;
class Transform;
}  // namespace engine

namespace Crashline {

/// A calendar date as the identity rules read it.
struct BirthDate {
    int year = 0;
    int month = 0;
    int day = 0;
    /// "yyyy-MM-dd", the stored form.
    std::string ToString() const;
    /// yyyyMMdd as one number (19491231).
    int64_t Digits() const { return int64_t{year} * 10000 + month * 100 + day; }
    /// Reads "yyyy-MM-dd" (the stored "PlayerBir"); none unless it is a real date.
    static std::optional<BirthDate> Parse(std::string_view stored);
    /// Whole years on this date.
    int AgeOn(int year, int month, int day) const;
};

class AuthUtils {
  public:
    using CorrectCB = std::function<void(const std::string& id, const std::string& pi)>;
    using WrongCB = std::function<void()>;
    /// The service could not be asked or did not answer usefully (unreachable, an HTTP error,
    /// an unreadable body, an error code, an address that is not verified TLS): not the
    /// player's mistake, so the panel shows its service error view instead.
    using ServiceErrorCB = std::function<void()>;

    static bool CheckIDCard15(std::string_view id);
    static bool CheckIDCard18(std::string_view id);
    /// Either rule, by length.
    static bool CheckIDCard(std::string_view id);
    static bool IsProvinceCode(std::string_view twoDigits);
    /// True when the digits form a real calendar date.
    static bool IsDate(int year, int month, int day);
    /// The birth date in a number that passed CheckIDCard (15 digits: in the 1900s).
    static std::optional<BirthDate> BirthOf(std::string_view id);

    /// The identity check at the service, as a routine of `owner`; exactly one callback runs
    /// when it ends: correctCB, wrongCB (the service refused the identity) or serviceErrorCB
    /// (wrongCB when empty). The number is sent as entered, in the form body over verified TLS.
    static engine::RoutineId ViriReq(engine::Behaviour* owner, std::string id, std::string name,
                                     CorrectCB correctCB, WrongCB wrongCB,
                                     ServiceErrorCB serviceErrorCB = {});
    /// The follow-up query while the service is still checking; `id` is handed on to correctCB.
    static engine::RoutineId QueryReq(engine::Behaviour* owner, std::string id, std::string ai,
                                      std::string pi, CorrectCB correctCB, WrongCB wrongCB,
                                      ServiceErrorCB serviceErrorCB = {});
    /// Whether the identity may be sent to this address: https (verified), or plain http to a
    /// loopback address (a local test service). `why` says what is wrong otherwise.
    static bool IsSafeServiceUrl(std::string_view url, std::string* why = nullptr);
    /// Sends the play period (start of the application to now) to the service. Quitting waits
    /// a bounded time for it. Returns the request (empty when there is nothing to send).
    static engine::WebRequest BehaviorReport();

    /// Unix seconds (UTC) of the wall clock.
    static int64_t CurrentTimeStamp();
    /// n in base 26 with the digits 0-9a-p, most significant first; "" for n <= 0. 26 -> "10".
    static std::string ConvertToCharacter(int64_t n);
    /// Every object of the hierarchy by name, depth first, root first (the first of a name wins).
    static std::map<std::string, engine::GameObject*> GetAllChild(engine::GameObject* root);
    /// A copy of the panel template `name` under `parent` (none: the top level of the scene).
    static engine::GameObject* LoadPanel(const std::string& name, engine::Transform* parent = nullptr);
    /// Where panel templates live: "Protos/Panels/<name>".
    static std::string PanelPath(const std::string& name);

    /// The service's address for a path ("" when no address is set).
    static std::string ServiceUrl(std::string_view path);
    static std::string GameKey();
};

}  // namespace Crashline
