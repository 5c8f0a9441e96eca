/*
 * Turns text into a JSON document only after two cheap checks, size first and nesting second, so
 * the parser never sees a text beyond the limits. Each refusal goes through one lambda that
 * discards the output and records the reason.
 */
#include "engine/serial/BoundedJson.h"

#include "engine/core/Log.h"

namespace engine {

// With stopAbove 2, the text "[[[[" returns 3 at its third bracket and the rest is not read.
int JsonNestingDepth(std::string_view text, int stopAbove) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            // Brackets inside strings must not count, so "[\"[[\"]" has depth 1.
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > stopAbove) return deepest;
                }
                break;
            case ']':
            case '}':
                // An unbalanced close makes the text invalid; the parser says so, not this count.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

bool ReadBoundedJson(std::string_view text, Json& out, JsonSource source, JsonLimits limits,
                     JsonRefusal* refusal) {
    // Overwrites out, so a document from an earlier read cannot pass for this one.
    auto refuse = [&](JsonRefusal why) {
        out = Json(Json::value_t::discarded);
        if (refusal) *refusal = why;
        return false;
    };
    if (text.size() > limits.maxBytes) {
        Log::Warning(source.module, "{} refused: {} bytes, more than the {} a reader takes", source.what,
                     text.size(), limits.maxBytes);
        return refuse(JsonRefusal::TooLarge);
    }
    // Any result above the limit means refusal, so the early stop loses nothing.
    if (JsonNestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        Log::Warning(source.module, "{} refused: nested deeper than {} levels", source.what, limits.maxDepth);
        return refuse(JsonRefusal::TooDeep);
    }
    // The false turns parser exceptions off; bad text yields a discarded value instead.
    out = Json::parse(text, nullptr, false);
    if (out.is_discarded()) return refuse(JsonRefusal::NotJson);
    if (refusal) *refusal = JsonRefusal::None;
    return true;
}

}  // namespace engine
