#pragma once
// Helpers for building web addresses. Every value placed in a URL query goes through
// EscapeURL (or BuildQuery, which escapes keys and values), so a value can never end a
// parameter early or add one of its own.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using WebFields = std::vector<std::pair<std::string, std::string>>;

class Web {
  public:
    /// Percent-encodes every byte except letters, digits and "-_.~"; a space becomes "+".
    /// EscapeURL("a b&c") == "a+b%26c".
    static std::string EscapeURL(std::string_view value);
    /// Reverses EscapeURL; malformed "%" sequences stay as they are.
    static std::string UnEscapeURL(std::string_view text);
    /// "k1=v1&k2=v2" with keys and values escaped, in the given order (no leading "?").
    static std::string BuildQuery(const WebFields& fields);

    /// The most redirects one request follows.
    static constexpr int kMaxRedirects = 3;
    /// Whether a redirect from `from` to `to` (both absolute) may be followed: only to the same
    /// scheme, host and port, so a form is never carried to another host and https never falls
    /// back to http. Letter case of scheme and host does not matter; a missing port is the
    /// scheme's default. SameOrigin("https://a.b/x", "https://A.B:443/y") is true.
    static bool SameOrigin(std::string_view from, std::string_view to);
};

}  // namespace engine
