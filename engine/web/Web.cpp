/*
 * Thin layer over UrlEscape that also joins escaped keys and values into a query.
 */
#include "engine/web/Web.h"

#include "engine/crypto/UrlEscape.h"

namespace engine {

std::string Web::EscapeURL(std::string_view value) { return UrlEscape::Escape(value); }

std::string Web::UnEscapeURL(std::string_view text) { return UrlEscape::Unescape(text); }

std::string Web::BuildQuery(const WebFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Each pair adds at least '=', so even an empty first pair is followed by a separator.
        if (!out.empty()) out += '&';
        out += UrlEscape::Escape(key);
        out += '=';
        out += UrlEscape::Escape(value);
    }
    return out;
}

}  // namespace engine
