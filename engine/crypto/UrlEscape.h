#pragma once
// URL escaping of values, as form encoders and the services' query strings use it:
// letters, digits and "-_.~" stay, a space becomes "+", every other byte (including
// "+", "&", "=", "%", "/", "?", "#" and every byte of a multi-byte UTF-8 character)
// becomes "%XX" with upper-case hex. Web::EscapeURL forwards here.
#include <string>
#include <string_view>

namespace engine {

class UrlEscape {
  public:
    /// "a b&c" -> "a+b%26c"; "中" -> "%E4%B8%AD".
    static std::string Escape(std::string_view value);
    /// Reverses Escape: "+" -> space, "%XX" -> the byte. A "%" not followed by two hex
    /// digits is kept as it is (lenient, like the browsers), so no input fails.
    static std::string Unescape(std::string_view text);
};

}  // namespace engine
