/*
 * Turns the service's answers into records, renders them for the log and writes the play records
 * of a report. Parse and ForLog both read the raw text through the same bounded reader, but
 * independently: Parse checks the shape by hand before the generic record conversion, while ForLog
 * accepts JSON of other shapes and masks it.
 */
#include "game/compliance/ResponseInfo.h"

#include <nlohmann/json.hpp>

#include "engine/serial/BoundedJson.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_RECORD(ResponseData) {
    t.Field("status", &ResponseData::status).Field("pi", &ResponseData::pi);
}
ENGINE_RECORD(ResponseInfo) {
    t.Field("errcode", &ResponseInfo::errcode)
        .Field("errmsg", &ResponseInfo::errmsg)
        .Field("data", &ResponseInfo::data);
}

namespace {

bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

// Walks the whole tree, so a "pi" is masked at whatever depth it sits; one that is not a string is
// searched like other values. Recursion stays shallow because the text has already passed the
// depth limit.
void MaskInPlace(nlohmann::json& j) {
    if (j.is_object()) {
        for (auto& [k, v] : j.items()) {
            if (k == "pi" && v.is_string())
                v = MaskPi(v.get<std::string>());
            else
                MaskInPlace(v);
        }
    } else if (j.is_array()) {
        for (auto& v : j) MaskInPlace(v);
    }
}

}  // namespace

bool ResponseInfo::Parse(std::string_view text, ResponseInfo& out, std::string* why) {
    // Resetting first means a refused answer leaves the defaults (errcode -1, status -1), not
    // values from an earlier call.
    out = ResponseInfo();
    nlohmann::json j;
    engine::JsonRefusal refusal = engine::JsonRefusal::None;
    if (!engine::ReadBoundedJson(text, j, {"compliance", "real-name answer"}, engine::JsonLimits::Service(),
                                 &refusal))
        return Fail(why, refusal == engine::JsonRefusal::NotJson ? "the answer is not JSON"
                                                                 : "the answer is too large or too deep");
    if (!j.is_object()) return Fail(why, "the answer is not a JSON object");
    auto code = j.find("errcode");
    if (code == j.end() || !code->is_number_integer()) return Fail(why, "the answer has no integer errcode");
    if (auto msg = j.find("errmsg"); msg != j.end() && !msg->is_string() && !msg->is_null())
        return Fail(why, "the answer's errmsg is not text");
    if (code->get<int64_t>() == 0) {
        auto data = j.find("data");
        if (data == j.end() || !data->is_object()) return Fail(why, "the answer has no data object");
        auto status = data->find("status");
        if (status == data->end() || !status->is_number_integer())
            return Fail(why, "the answer has no integer status");
        // A missing or null "pi" is accepted, since status alone decides whether the answer is
        // usable.
        if (auto pi = data->find("pi"); pi != data->end() && !pi->is_string() && !pi->is_null())
            return Fail(why, "the answer's pi is not text");
    } else if (auto data = j.find("data"); data != j.end() && !data->is_object()) {
        // For example, a nonzero errcode with "data":"" still parses and keeps status -1.
        j.erase("data");  // an error answer needs no data; a strange one is dropped, not fatal
    }
    std::string error;
    // Error text counts as failure even when the conversion returns true; out may be partly filled
    // by then, so it is reset again.
    if (!engine::RecordFromJson(j, out, &error) || !error.empty()) {
        out = ResponseInfo();
        return Fail(why, "the answer does not fit the record");
    }
    return true;
}

std::string ResponseInfo::ForLog(std::string_view text) {
    nlohmann::json j;
    engine::JsonRefusal refusal = engine::JsonRefusal::None;
    if (!engine::ReadBoundedJson(text, j, {"compliance", "real-name answer for the log"},
                                 engine::JsonLimits::Service(), &refusal))
        return "(" + std::to_string(text.size()) +
               (refusal == engine::JsonRefusal::NotJson ? " bytes, not JSON)"
                                                        : " bytes, too large or too deep)");
    MaskInPlace(j);
    // The default error handler throws on invalid UTF-8; replace substitutes such bytes, so
    // logging a bad answer cannot fail here.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CollectionsInfo::ToJson(const std::vector<CollectionsInfo>& records) {
    // The service expects the keys in this order; nlohmann::json (the engine's JSON) would
    // sort them.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const CollectionsInfo& r : records) {
        nlohmann::ordered_json o;
        o["no"] = r.no;
        o["si"] = r.si;
        o["bt"] = r.bt;
        o["ot"] = r.ot;
        o["ct"] = r.ct;
        o["di"] = r.di;
        o["pi"] = r.pi;
        list.push_back(std::move(o));
    }
    // No records give "[]".
    return list.dump();
}

std::string MaskPi(std::string_view pi) {
    // Up to four characters, the first two and last two would reveal the whole code, so "abcd"
    // becomes "****". Longer codes get three stars whatever their length, which hides how long
    // they are.
    if (pi.size() <= 4) return std::string(pi.size(), '*');
    return std::string(pi.substr(0, 2)) + "***" + std::string(pi.substr(pi.size() - 2));
}

}  // namespace Crashline
