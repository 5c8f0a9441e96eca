#pragma once
// The one door through which text from outside the program becomes a JSON document: service
// answers, stored copies of them, settings and content files, texts handed over by the Android
// side. A document is built only when the text is within a size limit and nests no deeper than
// a depth limit, so nothing that walks, copies, masks or dumps a document later (all recursive)
// can be driven into a stack overflow or an out-of-memory by a hostile or damaged text.
//
//   engine::Json j;
//   if (!engine::ReadBoundedJson(body, j, {"compliance", "real-name answer"})) return fallback;
//
// A refusal for size or depth logs one warning line naming the reader; a text that is simply
// not JSON is left to the caller to report (the document is then discarded, as
// nlohmann::json::parse(text, nullptr, false) leaves it).
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

struct JsonLimits {
    /// Largest text accepted, in bytes (1 MiB for a service answer).
    size_t maxBytes = size_t{1} << 20;
    /// Deepest nesting of arrays and objects accepted (a scene's object tree needs about 260).
    int maxDepth = 512;

    /// Answers of remote services and what is stored of them.
    static constexpr JsonLimits Service() { return {}; }
    /// Content and settings files shipped with the game or written by the player's tools.
    static constexpr JsonLimits File() { return {size_t{64} << 20, 512}; }
};

/// Who reads the text, for the log line of a refusal: the module prefix and what the text is.
struct JsonSource {
    std::string_view module;
    std::string_view what;
};

/// Why a text was not turned into a document.
enum class JsonRefusal { None, TooLarge, TooDeep, NotJson };

/// Parses `text` into `out` when it fits `limits`. Returns false and leaves `out` discarded
/// when the text is too large, too deep (both logged once, with `source`) or not JSON; `refusal`,
/// when given, tells which.
bool ReadBoundedJson(std::string_view text, Json& out, JsonSource source,
                     JsonLimits limits = JsonLimits::Service(), JsonRefusal* refusal = nullptr);

/// The deepest nesting of arrays and objects in `text`, counted without building anything and
/// stopping early once it passes `stopAbove` (strings and their escapes are skipped).
int JsonNestingDepth(std::string_view text, int stopAbove);

}  // namespace engine
