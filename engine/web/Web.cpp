/*
 * Builds escaped query strings and decides whether two addresses share an origin. Escaping is left
 * to UrlEscape, while the origin check parses both addresses with libcurl and compares the
 * lowercased parts.
 */
#include "engine/web/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "engine/crypto/UrlEscape.h"

namespace engine {
namespace {

struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

// Parsed by libcurl's own URL parser, so the answer matches what the transfer would connect to.
std::optional<Origin> OriginOf(std::string_view url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<Origin> out;
    // With no flags set, libcurl refuses an address without a scheme, and the result stays empty.
    if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
        auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
            char* text = nullptr;
            // libcurl allocates the text, so it is copied and then released with curl_free.
            if (curl_url_get(u, which, &text, flags) != CURLUE_OK || !text) return std::nullopt;
            std::string v = text;
            curl_free(text);
            std::transform(v.begin(), v.end(), v.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return v;
        };
        auto scheme = part(CURLUPART_SCHEME, 0);
        auto host = part(CURLUPART_HOST, 0);
        // Fills in the scheme's port when none is written, so https without a port yields 443.
        auto port = part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
        if (scheme && host && port) out = Origin{*scheme, *host, *port};
    }
    curl_url_cleanup(u);
    return out;
}

}  // namespace

std::string Web::EscapeURL(std::string_view value) {
    return UrlEscape::Escape(value);
}

std::string Web::UnEscapeURL(std::string_view text) {
    return UrlEscape::Unescape(text);
}

std::string Web::BuildQuery(const WebFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Even an empty key and value append "=", so the separator test holds: an empty pair
        // followed by a=b gives "=&a=b".
        if (!out.empty()) out += '&';
        out += UrlEscape::Escape(key);
        out += '=';
        out += UrlEscape::Escape(value);
    }
    return out;
}

bool Web::SameOrigin(std::string_view from, std::string_view to) {
    auto a = OriginOf(from);
    auto b = OriginOf(to);
    // An address that fails to parse matches nothing, not even itself.
    return a && b && *a == *b;
}

}  // namespace engine
