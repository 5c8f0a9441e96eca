#include "game/compliance/AuthUtils.h"

#include <array>
#include <cctype>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/AuthMgr.h"
#include "game/compliance/Guid.h"
#include "game/compliance/ResponseInfo.h"

namespace Crashline {
namespace {

constexpr std::array<int, 35> kProvinces = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34,
                                            35, 36, 37, 41, 42, 43, 44, 45, 46, 50, 51, 52,
                                            53, 54, 61, 62, 63, 64, 65, 71, 81, 82, 91};
// One weight for each of the first 17 digits, in order from the left.
constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
// Indexed by the weighted sum modulo 11, so it needs exactly 11 characters: remainder 0 gives '1',
// 1 gives '0', 2 gives 'x', 3 gives '9'. The 'x' is lower case because CheckIDCard18 lowers the
// given character before comparing.
constexpr char kCheckChars[] = "10x98765432";

// An empty string is refused, so a true result also means there is something for Number to read.
bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Expects digits only, checked beforehand by the caller, and few enough to fit an int; the callers
// here pass two or four. Leading zeros vanish: "0229" gives 229.
int Number(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

const char* const kPlatform = "Android";

enum class Answer { Ok, ServiceError };

// A transport or HTTP failure, an unreadable body or an error code: the service is unreachable
// or misconfigured, which the player cannot mend by typing again.
Answer ReadAnswer(const engine::WebRequest& req, const char* what, ResponseInfo& info) {
    if (!req.Succeeded()) {
        engine::Log::Warning("compliance", "防沉迷，{}请求失败: {} {}", what,
                             engine::WebResultName(req.GetResult()), req.Error());
        return Answer::ServiceError;
    }
    // The answer is checked before anything walks it to mask the identity for the log.
    std::string why;
    if (!ResponseInfo::Parse(req.Text(), info, &why)) {
        engine::Log::Warning("compliance", "防沉迷，{}响应无法读取: {} ({} bytes)", what, why,
                             req.Text().size());
        return Answer::ServiceError;
    }
    engine::Log::Info("compliance", "验证响应  {}", ResponseInfo::ForLog(req.Text()));
    if (info.errcode != 0) {
        engine::Log::Warning("compliance", "防沉迷，响应数据错误描述:  {}", info.errmsg);
        return Answer::ServiceError;
    }
    return Answer::Ok;
}

void Fail(const AuthUtils::WrongCB& wrongCB, const AuthUtils::ServiceErrorCB& serviceErrorCB) {
    if (serviceErrorCB)
        serviceErrorCB();
    else if (wrongCB)
        wrongCB();
}

bool UsableAddress(const std::string& url, const AuthUtils::WrongCB& wrongCB,
                   const AuthUtils::ServiceErrorCB& serviceErrorCB) {
    std::string why;
    if (AuthUtils::IsSafeServiceUrl(url, &why)) return true;
    engine::Log::Warning("compliance", "the identity is not sent: the anti-addiction address {}", why);
    Fail(wrongCB, serviceErrorCB);
    return false;
}

engine::Routine QueryRoutine(std::string id, std::string ai, std::string pi, AuthUtils::CorrectCB correctCB,
                             AuthUtils::WrongCB wrongCB, AuthUtils::ServiceErrorCB serviceErrorCB) {
    std::string url = AuthUtils::ServiceUrl("/QueryIdCard");
    if (!UsableAddress(url, wrongCB, serviceErrorCB)) co_return;
    std::string key = AuthUtils::GameKey();
    auto req = engine::WebRequest::Post(url, {{"gameKey", key},
                                              {"version", engine::Application::Version()},
                                              {"platform", kPlatform},
                                              {"id", key},
                                              {"ai", ai}});
    req.SendWebRequest();
    co_await req;
    ResponseInfo info;
    if (ReadAnswer(req, "查询", info) != Answer::Ok) {
        Fail(wrongCB, serviceErrorCB);
        co_return;
    }
    if (info.data.status == 0 || info.data.status == 1) {
        if (correctCB) correctCB(id, pi);
        co_return;
    }
    engine::Log::Warning("compliance", "防沉迷，响应数据错误描述:  {}", info.errmsg);
    if (wrongCB) wrongCB();
}

engine::Routine CheckRoutine(std::string id, std::string name, AuthUtils::CorrectCB correctCB,
                             AuthUtils::WrongCB wrongCB, AuthUtils::ServiceErrorCB serviceErrorCB) {
    std::string url = AuthUtils::ServiceUrl("/CheckIdCard");
    if (!UsableAddress(url, wrongCB, serviceErrorCB)) co_return;
    std::string key = AuthUtils::GameKey();
    std::string ai = engine::PlayerPrefs::GetString("PlayerPi", "");
    // The number goes as entered; the form encoding escapes it once, and TLS protects it.
    auto req = engine::WebRequest::Post(url, {{"gameKey", key},
                                              {"version", engine::Application::Version()},
                                              {"platform", kPlatform},
                                              {"id", key},
                                              {"ai", ai},
                                              {"name", name},
                                              {"idNum", id}});
    name.clear();
    req.SendWebRequest();
    co_await req;
    ResponseInfo info;
    if (ReadAnswer(req, "验证", info) != Answer::Ok) {
        Fail(wrongCB, serviceErrorCB);
        co_return;
    }
    if (info.data.status == 0) {
        if (correctCB) correctCB(id, info.data.pi);
    } else if (info.data.status == 1) {
        co_await QueryRoutine(std::move(id), std::move(ai), info.data.pi, std::move(correctCB),
                              std::move(wrongCB), std::move(serviceErrorCB));
    } else {
        engine::Log::Warning("compliance", "认证失败");
        if (wrongCB) wrongCB();
    }
}

}  // namespace

std::string BirthDate::ToString() const {
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

// The length and dash tests come first, so the fixed substrings are in range. Padding is required:
// "2010-1-2" fails on length, and "2010-02-30" passes the digit tests but fails IsDate.
std::optional<BirthDate> BirthDate::Parse(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    std::string_view y = s.substr(0, 4), m = s.substr(5, 2), d = s.substr(8, 2);
    if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d)) return std::nullopt;
    BirthDate b{Number(y), Number(m), Number(d)};
    if (!AuthUtils::IsDate(b.year, b.month, b.day)) return std::nullopt;
    return b;
}

// The year difference counts a birthday that may still lie ahead, so one is taken off until it
// arrives. Born 2008-05-20, the age on 2026-05-19 is 18 - 1 = 17, and on 2026-05-20 it is 18. A
// birthday on 29 February counts from 1 March in common years.
int BirthDate::AgeOn(int y, int m, int d) const {
    int age = y - year;
    if (m < month || (m == month && d < day)) --age;
    return age;
}

bool AuthUtils::IsDate(int year, int month, int day) {
    // The month must be in range before it indexes kDays below.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= last;
}

bool AuthUtils::IsProvinceCode(std::string_view two) {
    if (two.size() != 2 || !AllDigits(two)) return false;
    int code = Number(two);
    for (int p : kProvinces)
        if (p == code) return true;
    return false;
}

bool AuthUtils::CheckIDCard15(std::string_view id) {
    // At least 10^14 with 15 digits: no leading zero.
    if (id.size() != 15 || !AllDigits(id) || id[0] == '0') return false;
    if (!IsProvinceCode(id.substr(0, 2))) return false;
    // The two-digit year is of the 1900s, the century the birth date is stored with, so
    // "000229" (1900 was no leap year) fails here as it would fail once stored.
    return IsDate(1900 + Number(id.substr(6, 2)), Number(id.substr(8, 2)), Number(id.substr(10, 2)));
}

// The first 17 characters must be digits and the last a digit or x. Province and date are read
// from fixed positions (0-1 and 6-13), and the check character is computed last, when every
// character is known to be valid for the arithmetic.
bool AuthUtils::CheckIDCard18(std::string_view id) {
    if (id.size() != 18 || !AllDigits(id.substr(0, 17)) || id[0] == '0') return false;
    char last = id[17];
    if (!((last >= '0' && last <= '9') || last == 'x' || last == 'X')) return false;
    if (!IsProvinceCode(id.substr(0, 2))) return false;
    if (!IsDate(Number(id.substr(6, 4)), Number(id.substr(10, 2)), Number(id.substr(12, 2)))) return false;
    int sum = 0;
    for (size_t i = 0; i < 17; ++i) sum += (id[i] - '0') * kWeights[i];
    // A weighted sum of 189 leaves 189 % 11 = 2, so the last character must be 'x' or 'X'.
    char expected = kCheckChars[sum % 11];
    char given = last == 'X' ? 'x' : last;
    return given == expected;
}

bool AuthUtils::CheckIDCard(std::string_view id) {
    return (id.size() == 15 && CheckIDCard15(id)) || (id.size() == 18 && CheckIDCard18(id));
}

// Runs the full check again, so the substrings are in range and the date is real whatever the
// caller passes. In a 15-digit number "490101" becomes 1949-01-01.
std::optional<BirthDate> AuthUtils::BirthOf(std::string_view id) {
    if (!CheckIDCard(id)) return std::nullopt;
    if (id.size() == 18)
        return BirthDate{Number(id.substr(6, 4)), Number(id.substr(10, 2)), Number(id.substr(12, 2))};
    return BirthDate{1900 + Number(id.substr(6, 2)), Number(id.substr(8, 2)), Number(id.substr(10, 2))};
}

engine::RoutineId AuthUtils::ViriReq(engine::Behaviour* owner, std::string id, std::string name,
                                     CorrectCB correctCB, WrongCB wrongCB, ServiceErrorCB serviceErrorCB) {
    if (!owner) return 0;
    return owner->StartCoroutine(CheckRoutine(std::move(id), std::move(name), std::move(correctCB),
                                              std::move(wrongCB), std::move(serviceErrorCB)));
}

engine::RoutineId AuthUtils::QueryReq(engine::Behaviour* owner, std::string id, std::string ai,
                                      std::string pi, CorrectCB correctCB, WrongCB wrongCB,
                                      ServiceErrorCB serviceErrorCB) {
    if (!owner) return 0;
    return owner->StartCoroutine(QueryRoutine(std::move(id), std::move(ai), std::move(pi),
                                              std::move(correctCB), std::move(wrongCB),
                                              std::move(serviceErrorCB)));
}

bool AuthUtils::IsSafeServiceUrl(std::string_view url, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    if (url.empty()) return fail("is not set");
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    std::string u = lower(url);
    if (u.starts_with("https://")) return u.size() > 8 ? true : fail("has no host");
    if (!u.starts_with("http://")) return fail("is not an https address");
    std::string_view rest = std::string_view(u).substr(7);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    if (host.starts_with("[")) {
        host = host.substr(0, host.find(']') + 1);
    } else if (size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    bool ipv4Loopback =
        host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos;
    if (host == "localhost" || host == "[::1]" || ipv4Loopback) return true;
    return fail("is plain http to a host other than this machine (only https may carry an identity)");
}

engine::WebRequest AuthUtils::BehaviorReport() {
    auto birth = BirthDate::Parse(engine::PlayerPrefs::GetString("PlayerBir", ""));
    if (!birth) return {};
    int64_t now = CurrentTimeStamp();
    // The elapsed time loses its fraction: 90.7 s before 1000 gives a start of 910.
    int64_t start = now - static_cast<int64_t>(engine::Time::RealtimeSinceStartup());
    std::string si = Guid::NewHex();
    std::string di = Guid::NewHex();
    // A birth date of 2010-01-02 becomes 20100102, which is "1hpfmm" in base 26, followed by the
    // stored "PlayerPi".
    std::string pi = ConvertToCharacter(birth->Digits()) + engine::PlayerPrefs::GetString("PlayerPi", "");
    // The pair shares si, di and pi; the first record carries 1 with the start time, the second 0
    // with the present time.
    std::vector<CollectionsInfo> records = {{0, si, 1, start, 0, di, pi}, {1, si, 0, now, 0, di, pi}};
    std::string key = GameKey();
    auto req = engine::WebRequest::Post(ServiceUrl("/ReportLogInOut"),
                                        {{"gameKey", key},
                                         {"version", engine::Application::Version()},
                                         {"platform", kPlatform},
                                         {"id", key},
                                         {"collections", CollectionsInfo::ToJson(records)}});
    // Set before sending, since the report goes out while the game is quitting.
    req.SetFinishOnQuit(true);
    req.SendWebRequest();
    engine::Log::Info("compliance", "play period reported: {} s", now - start);
    return req;
}

int64_t AuthUtils::CurrentTimeStamp() {
    return static_cast<int64_t>(std::llround(engine::WallClock::UnixTime()));
}

// Takes the lowest digit first and inserts it at the front. For 700: 700 % 26 = 24 gives 'o', 26 %
// 26 = 0 gives '0', then 1 gives '1', so the result is "10o".
std::string AuthUtils::ConvertToCharacter(int64_t n) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnop";
    if (n <= 0) return {};
    std::string out;
    while (n > 0) {
        out.insert(out.begin(), kDigits[n % 26]);
        n /= 26;
    }
    return out;
}

std::map<std::string, engine::GameObject*> AuthUtils::GetAllChild(engine::GameObject* root) {
    std::map<std::string, engine::GameObject*> found;
    if (!root) return found;
    std::vector<engine::GameObject*> stack{root};
    while (!stack.empty()) {
        engine::GameObject* g = stack.back();
        stack.pop_back();
        found.emplace(g->Name(), g);  // keeps the first of a name, depth first
        const auto& children = g->GetTransform()->Children();
        // Pushed in reverse so that the first child is popped first and its whole subtree is
        // visited before its next sibling. This order decides which object keeps a name that
        // occurs twice.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back((*it)->GetGameObject());
    }
    return found;
}

std::string AuthUtils::PanelPath(const std::string& name) {
    return "Protos/Panels/" + name;
}

engine::GameObject* AuthUtils::LoadPanel(const std::string& name, engine::Transform* parent) {
    engine::GameObject* proto = engine::Resources::LoadTemplate(PanelPath(name));
    if (!proto) {
        engine::Log::Error("compliance", "panel template \"{}\" is missing", name);
        return nullptr;
    }
    engine::GameObject* panel = engine::Instantiate(proto, parent, false);
    if (panel) panel->SetName(name);
    return panel;
}

// Paths begin with a slash, so trailing ones are removed from the host to leave a single slash at
// the join.
std::string AuthUtils::ServiceUrl(std::string_view path) {
    std::string host = BuildSettings::Get("AntiAddictionHost");
    if (host.empty()) return {};
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + std::string(path);
}

// While an AuthMgr exists its own key is used; the setting is read only when there is none.
std::string AuthUtils::GameKey() {
    if (AuthMgr* m = AuthMgr::ins()) return m->GameKey;
    return BuildSettings::Get("AntiAddictionGameKey");
}

}  // namespace Crashline
