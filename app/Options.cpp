/*
 * Turns argv into an Options value, collecting problems as messages instead of stopping at the
 * first. ParseOptions looks each argument up in three tables (flags, texts, ranged numbers) and
 * handles by hand the options whose values need their own parsing. Rows point at the Options
 * member they fill, so a plain option needs just a row, plus a line in the hand-written usage
 * text. A field may already hold a rejected value, so callers must check that errors is empty
 * before using the rest, as main does.
 */
#include "app/Options.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/Locale.h"

namespace crashline_app {
namespace {
// Only finite numbers: stod also reads "nan", "inf" and "infinity", which no option means.
bool ToDouble(const std::string& s, double& out) {
    // stod throws both when there is no number to read ("" or "abc") and when the value overflows
    // a double; either way out stays untouched.
    try {
        size_t used = 0;
        double d = std::stod(s, &used);
        // stod stops at the first character it cannot use: "1.5s" gives used = 3 against a size of
        // 4 and is refused.
        if (used != s.size() || !std::isfinite(d)) return false;
        out = d;
        return true;
    } catch (...) {
        return false;
    }
}
bool ToLong(const std::string& s, long& out) {
    // from_chars accepts no leading space or plus sign. For "12x" it stores 12 in out and stops at
    // the x, so out can change even when the result is false.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
bool ParseSize(const std::string& s, int& w, int& h) {
    // "1280x720" splits at index 4 into "1280" and "720". A missing side leaves an empty string,
    // which ToLong refuses, and so does a second x, as in "1x2x3".
    size_t x = s.find_first_of("xX");
    long lw = 0, lh = 0;
    if (x == std::string::npos || !ToLong(s.substr(0, x), lw) || !ToLong(s.substr(x + 1), lh)) return false;
    if (lw < 160 || lh < 160 || lw > 16384 || lh > 16384) return false;
    // Both sides are written only after both have passed, so a bad size leaves w and h as they
    // were; the range check also makes the casts lossless.
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

// The options of one form each: present or absent; a value kept as written; a number that must
// lie in a range (and what the message asks for when it does not).
struct FlagOption {
    const char* name;
    // A pointer to member names the field without an object; ParseOptions applies it to the
    // Options it is filling.
    bool Options::*field;
};
const FlagOption kFlags[] = {
    {"--headless", &Options::headless}, {"--help", &Options::help},         {"-h", &Options::help},
    {"--version", &Options::version},   {"--autoplay", &Options::autoplay}, {"--show-fps", &Options::showFps},
};

struct TextOption {
    const char* name;
    std::string Options::*field;
};
const TextOption kTexts[] = {
    {"--scene", &Options::scene},
    {"--level", &Options::level},
    {"--data-dir", &Options::dataDir},
    {"--content-dir", &Options::contentDir},
    {"--screenshot", &Options::screenshot},
    {"--channel", &Options::channel},
    {"--autoplay-params", &Options::autoplayParams},
    {"--record-inputs", &Options::recordInputs},
    {"--replay", &Options::replay},
    {"--write-ghost", &Options::writeGhost},
};

struct NumberOption {
    const char* name;
    double Options::*field;
    bool (*inRange)(double);
    const char* wanted;
};
const NumberOption kNumbers[] = {
    {"--seconds", &Options::seconds, [](double d) { return d >= 0; }, "a number >= 0"},
    {"--fixed-dt", &Options::fixedDt, [](double d) { return d > 0 && d <= 1; }, "a number in (0, 1]"},
    {"--autoplay-speed", &Options::autoplaySpeed, [](double d) { return d > 0 && d <= 2; },
     "a number in (0, 2]"},
    {"--screenshot-at", &Options::screenshotAt, [](double d) { return d >= 0; }, "a number >= 0"},
};

// Serves all three tables, as each row type has a name; the array reference lets N be deduced. The
// result points into the table, or is null when no row has that exact, case-sensitive name.
template <class Row, size_t N>
const Row* Find(const Row (&rows)[N], const std::string& name) {
    for (const Row& r : rows)
        if (name == r.name) return &r;
    return nullptr;
}
}  // namespace

const char* UsageText() {
    return "usage: crashline [options]   (a value follows its option, or comes after '=': --level=Story1)\n"
           "  --headless            run without a window, with null render and audio backends\n"
           "  --scene NAME|INDEX    start in this scene instead of the first of the build list\n"
           "  --level KEY           start the game scene on this level (Story1, Time3, Transportation2, "
           "Free1)\n"
           "  --car N               drive car N of the catalogue (kept as the player's car only if owned)\n"
           "  --autoplay            let the automatic driver play the level and print the result as JSON\n"
           "  --autoplay-speed F    the automatic driver drives at F times its usual speed (0 < F <= 2)\n"
           "  --autoplay-params P   the automatic driver's parameters, e.g. cruise=1.1,corner=0.9,off2=1.5\n"
           "  --record-inputs FILE  write the drive's inputs (every physics step, every press) to FILE\n"
           "  --replay FILE         drive the level from inputs recorded with --record-inputs\n"
           "  --write-ghost FILE    write a time trial's run as a ghost (car, path, lost pieces) when it "
           "ends\n"
           "  --seconds S           stop after S seconds of game time (real seconds in a window)\n"
           "  --frames N            stop after N frames\n"
           "  --fixed-dt S          advance exactly S seconds per frame (deterministic runs)\n"
           "  --screenshot FILE     render offscreen and write a PNG at the end (or at --screenshot-at)\n"
           "  --screenshot-at S     when to take the screenshot, in seconds\n"
           "  --window WxH          open the window at this size (default: the largest 16:9 size that fits "
           "the\n"
           "                        screen, or the size it had last time)\n"
           "  --show-fps            show the frame rate in the bottom-left corner (F3 toggles it too)\n"
           "  --click PATH@S        press the UI element PATH (Canvas/Panel/Button) after S seconds; "
           "repeatable\n"
           "  --data-dir DIR        the player's data folder (default: $XDG_DATA_HOME/crashline)\n"
           "  --content-dir DIR     the content folder (default: share/crashline/content beside an "
           "installed\n"
           "                        program, else the source tree's content/)\n"
           "  --language NAME       zh or en: show the game in Chinese or English, not the locale's "
           "language\n"
           "  --channel NAME        run a store channel's build: Xiaomi, Oppo, Vivo, Huawei, JiuYou, Juhe, "
           "Momoyu, Wechat, 4399, Hykb (default TapTap)\n"
           "  --version             print the version and exit\n"
           "  --help                print this text\n"
           "\n"
           "controls (keys by position: ZQSD on an AZERTY keyboard; rebind them under Settings > Controls):\n"
           "  W or Up, S or Down     accelerate, brake and reverse    pad: right trigger, left trigger\n"
           "  A or Left, D or Right  steer                            pad: left stick or d-pad\n"
           "  Esc                    pause, resume                    pad: Start (B resumes)\n"
           "  K                      replace a wrecked car            pad: Y\n"
           "  V                      follow camera or cockpit view\n"
           "  F11 or Alt+Enter       full screen;  F3  frame rate;  T / Y  a tenth of the speed, and back\n"
           "  arrows or Tab, Return  move between a screen's buttons, press one   pad: d-pad, A\n"
           "  Esc                    back, close a popup              pad: B\n";
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // GNU style: --level=Story1 is --level Story1.
        std::optional<std::string> inlineValue;
        // Splits at the first '=' only, so --autoplay-params=cruise=1.1 keeps "cruise=1.1" as its
        // value. "--level=" gives an empty value, which still counts as given.
        if (size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            inlineValue = a.substr(eq + 1);
            a.resize(eq);
        }
        bool valueTaken = false;
        // Fetches the option's value from after '=' or from the next argument, advancing i so the
        // loop does not read it as an option. That argument is taken whatever it looks like, so
        // "--car -1" reaches the range check. On false the error is already recorded.
        auto value = [&](std::string& out) {
            valueTaken = true;
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                o.errors.push_back(a + " needs a value");
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (const FlagOption* flag = Find(kFlags, a)) {
            o.*flag->field = true;
        } else if (const TextOption* text = Find(kTexts, a)) {
            // The result can be ignored: there is nothing to validate, and value reports a missing
            // argument itself.
            value(o.*text->field);
        } else if (const NumberOption* number = Find(kNumbers, a)) {
            double& field = o.*number->field;
            // The && keeps a missing value from earning a second message about its range.
            if (value(v) && (!ToDouble(v, field) || !number->inRange(field)))
                o.errors.push_back(std::string(number->name) + " needs " + number->wanted);
        } else if (a == "--language") {
            // The text is kept as written; main converts it again with LanguageFromOption.
            if (value(o.language) && !LanguageFromOption(o.language))
                o.errors.push_back("--language needs zh, Chinese, en or English");
        } else if (a == "--car") {
            long n = 0;
            // A long may be wider than an int, so the upper bound must hold before the cast below.
            if (value(v) && (!ToLong(v, n) || n < 0 || n > INT_MAX))
                o.errors.push_back("--car needs a catalogue index (0, 1, 2 ...)");
            else
                o.car = static_cast<int>(n);
        } else if (a == "--frames") {
            if (value(v) && (!ToLong(v, o.frames) || o.frames < 0))
                o.errors.push_back("--frames needs a number >= 0");
        } else if (a == "--click") {
            if (value(v)) {
                size_t at = v.rfind('@');
                Options::Click c;
                // The npos test must come first: npos + 1 wraps to 0, and a bare "5" would then
                // parse as a time.
                if (at == std::string::npos || at == 0 || !ToDouble(v.substr(at + 1), c.at) || c.at < 0) {
                    o.errors.push_back("--click needs PATH@SECONDS, e.g. MenuCanvas/TopPanel/SetButton@1.5");
                } else {
                    c.path = v.substr(0, at);
                    // Clicks add up in command-line order, whereas repeating another valued option
                    // replaces its earlier value. main sorts them by time.
                    o.clicks.push_back(c);
                }
            }
        } else if (a == "--window") {
            if (value(v) && !ParseSize(v, o.windowWidth, o.windowHeight))
                o.errors.push_back("--window needs a size such as 1280x720 (each side 160 to 16384)");
        } else {
            o.errors.push_back("unknown option " + a);
            // Skips the check below, so "--foo=1" is reported once, as unknown.
            continue;
        }
        // Catches flags given a value: they never call value, so "--headless=1" ends here with
        // valueTaken still false.
        if (inlineValue && !valueTaken) o.errors.push_back(a + " takes no value");
    }
    return o;
}

}  // namespace crashline_app
