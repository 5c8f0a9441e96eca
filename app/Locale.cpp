/*
 * Maps locale names, environment variables and option values to one of the engine's system
 * languages. All texts are lower-cased before they are compared, so case never matters. The
 * environment lookup merely picks which variable decides and hands its value to the locale parser,
 * which always yields a language, while an option value must match a whole word and can be
 * refused.
 */
#include "app/Locale.h"

#include <cctype>
#include <string>

namespace crashline_app {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, so bytes above 127 go through unsigned char
    // first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

engine::SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string name = Lower(locale.substr(0, locale.find_first_of(".@")));
    for (char& c : name)
        if (c == '-') c = '_';
    std::string language = name.substr(0, name.find('_'));
    if (language != "zh") return engine::SystemLanguage::English;
    // Skips "zh_": "zh_cn" gives "cn", while a bare "zh" gives an empty territory and ends as
    // plain Chinese.
    std::string territory = name.size() > 3 ? name.substr(3) : std::string();
    if (territory == "cn" || territory == "sg" || territory == "hans")
        return engine::SystemLanguage::ChineseSimplified;
    if (territory == "tw" || territory == "hk" || territory == "mo" || territory == "hant")
        return engine::SystemLanguage::ChineseTraditional;
    return engine::SystemLanguage::Chinese;
}

engine::SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(var);
        if (value && *value) return LanguageFromLocale(value);
    }
    return engine::SystemLanguage::English;
}

std::optional<engine::SystemLanguage> LanguageFromOption(std::string_view value) {
    std::string v = Lower(value);
    if (v == "zh" || v == "chinese") return engine::SystemLanguage::Chinese;
    if (v == "en" || v == "english") return engine::SystemLanguage::English;
    return std::nullopt;
}

}  // namespace crashline_app
