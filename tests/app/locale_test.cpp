// The desktop's system language: the locale variables and the --language option.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/Locale.h"
#include "app/Options.h"

namespace {

using crashline_app::LanguageFromEnvironment;
using crashline_app::LanguageFromLocale;
using engine::SystemLanguage;

// For zh the territory picks the script: CN and SG give simplified, TW and HK traditional, and no
// territory plain Chinese. The codeset after the dot has no influence. Other languages, C, POSIX
// and an empty name give English, and zhx_CN shows that the language code must be exactly zh, not
// merely start with it.
TEST(AppLocale, LocaleNamesMapToSystemLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
                 {"zh_SG", SystemLanguage::ChineseSimplified},
                 {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                 {"zh_HK.Big5", SystemLanguage::ChineseTraditional},
                 {"zh", SystemLanguage::Chinese},
                 {"zh.UTF-8", SystemLanguage::Chinese},
                 {"en_US.UTF-8", SystemLanguage::English},
                 {"de_DE@euro", SystemLanguage::English},
                 {"C", SystemLanguage::English},
                 {"C.UTF-8", SystemLanguage::English},
                 {"POSIX", SystemLanguage::English},
                 {"", SystemLanguage::English},
                 {"zhx_CN", SystemLanguage::English}};
    // The locale is printed on failure to identify the row; EXPECT lets the remaining rows run.
    for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

// The first variable with a non-empty value decides alone. An empty LC_ALL is passed over in
// favour of LC_MESSAGES, but LC_ALL=C is a real value and gives English although LANG is Chinese.
TEST(AppLocale, LcAllThenLcMessagesThenLangDecide) {
    struct Case {
        std::map<std::string, std::string> env;
        SystemLanguage language;
    } cases[] = {{{{"LC_ALL", "zh_TW.UTF-8"}, {"LC_MESSAGES", "en_US"}, {"LANG", "zh_CN"}},
                  SystemLanguage::ChineseTraditional},
                 {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "en_US"}},
                  SystemLanguage::ChineseSimplified},
                 {{{"LANG", "zh_SG.UTF-8"}}, SystemLanguage::ChineseSimplified},
                 {{{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, SystemLanguage::English},
                 {{}, SystemLanguage::English}};
    for (const Case& c : cases) {
        // Replaces the process environment, so the machine's own locale cannot affect the result.
        // As with the real getenv, an unset name gives nullptr and an empty variable gives "".
        auto getenv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(LanguageFromEnvironment(getenv), c.language);
    }
}

TEST(AppLocale, LanguageOptionNamesChineseOrEnglish) {
    EXPECT_EQ(crashline_app::LanguageFromOption("zh"), SystemLanguage::Chinese);
    EXPECT_EQ(crashline_app::LanguageFromOption("Chinese"), SystemLanguage::Chinese);
    EXPECT_EQ(crashline_app::LanguageFromOption("EN"), SystemLanguage::English);
    EXPECT_EQ(crashline_app::LanguageFromOption("English"), SystemLanguage::English);
    // An unknown name yields no language here, unlike an unknown locale, which falls back to
    // English.
    EXPECT_FALSE(crashline_app::LanguageFromOption("fr"));

    const char* good[] = {"crashline", "--language", "en"};
    // The cast only fits the char** parameter; the strings are literals, so the parser must not
    // write to them.
    auto ok = crashline_app::ParseOptions(3, const_cast<char**>(good));
    EXPECT_TRUE(ok.errors.empty());
    EXPECT_EQ(ok.language, "en");
    const char* bad[] = {"crashline", "--language", "Klingon"};
    // Exactly one error: the bad value is not reported a second time as a stray argument.
    EXPECT_EQ(crashline_app::ParseOptions(3, const_cast<char**>(bad)).errors.size(), 1u);
}

}  // namespace
