/*
 * Keeps a drive as a list of input changes and turns it to and from text. Record appends an entry
 * when the values differ from the last one, and At plays the list back by finding the latest entry
 * at or before a step. Write and Read are a pair: the header comes first, the end record last, and
 * numbers carry enough digits to return unchanged. At relies on entries in rising step order,
 * which Read enforces and a recording caller must supply.
 */
#include "game/level/InputTape.h"

#include <fmt/format.h>
#include <cstdio>

#include "game/level/TextFields.h"

namespace Crashline {

namespace {

// For example, 0.1f is written as 0.100000001, while a plain 0.1f stays short when fewer digits
// are exact, as with 0.25.
std::string Num(float v) {
    // Nine significant digits read back to the same float.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// The upper limit is fixed at 1; lo is 0 for pedals and -1 for steering. The range is tested on
// the double, before narrowing, and out is left alone on failure.
bool ParseUnit(std::string_view s, float lo, float& out) {
    double d = 0;
    if (!ParseWhole(s, d) || d < lo || d > 1.0) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

void InputTape::Record(const InputStep& step) {
    if (!steps.empty()) {
        // The copy takes on the new step number so that the comparison sees the input values
        // alone. With accel 1 kept at step 60, the same values at step 61 add nothing.
        InputStep last = steps.back();
        last.step = step.step;
        if (last == step) return;
    } else if (step == InputStep{step.step}) {
        return;  // still at rest
    }
    steps.push_back(step);
}

InputStep InputTape::At(int step) const {
    // cursor_ counts the entries already reached, so forward replay resumes where it stopped. It
    // restarts at 0 when the list is used up or the caller went back. With entries at 60 and 90,
    // At(75) leaves it at 1; At(30) then resets it and returns rest.
    if (cursor_ >= steps.size() || (cursor_ > 0 && steps[cursor_ - 1].step > step)) cursor_ = 0;
    while (cursor_ < steps.size() && steps[cursor_].step <= step) ++cursor_;
    if (cursor_ == 0) return InputStep{step};
    InputStep s = steps[cursor_ - 1];
    s.step = step;
    return s;
}

bool InputTape::operator==(const InputTape& o) const {
    return level == o.level && car == o.car && fixedDt == o.fixedDt && presses == o.presses &&
           steps == o.steps && endStep == o.endStep;
}

std::string InputTape::Write() const {
    std::string out = fmt::format("crashline-inputs {}\nlevel {}\ncar {}\n", kVersion, level, car);
    char dt[32];
    // fixedDt is a double, so it needs seventeen digits where a float needs nine.
    std::snprintf(dt, sizeof dt, "%.17g", fixedDt);
    out += fmt::format("fixed-dt {}\n", dt);
    for (const InputPress& p : presses) out += fmt::format("press {} {}\n", p.frame, p.name);
    for (const InputStep& s : steps)
        out += fmt::format("s {} {} {} {} {}\n", s.step, Num(s.accel), Num(s.brake), Num(s.steer),
                           s.handbrake ? 1 : 0);
    out += fmt::format("end {}\n", endStep);
    return out;
}

std::optional<InputTape> InputTape::Read(std::string_view text, std::string* error) {
    InputTape tape;
    int lineNo = 0;
    bool header = false, ended = false;
    auto fail = [&](std::string_view why) -> std::optional<InputTape> {
        if (error) *error = fmt::format("line {}: {}", lineNo, why);
        return std::nullopt;
    };
    for (std::string_view line : SplitAt(text, '\n')) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Blank lines are skipped after being counted, so error messages keep the true line
        // number.
        if (line.empty()) continue;
        if (line.size() > 256) return fail("line too long");
        if (ended) return fail("text after the end");
        std::vector<std::string_view> f = SplitAt(line, ' ');
        if (!header) {
            int version = 0;
            if (f.size() != 2 || f[0] != "crashline-inputs" || !ParseWhole(f[1], version))
                return fail("not a recorded drive (no \"crashline-inputs\" header)");
            if (version != kVersion)
                return fail(fmt::format("version {} (this game reads {})", version, kVersion));
            header = true;
            continue;
        }
        const std::string_view kind = f[0];
        // The field count is part of each match: a known word with too many or too few fields ends
        // up as an unknown record.
        if (kind == "level" && f.size() == 2) {
            tape.level = std::string(f[1]);
        } else if (kind == "car" && f.size() == 2) {
            if (!ParseWhole(f[1], tape.car) || tape.car < -1) return fail("car is not a catalogue index");
        } else if (kind == "fixed-dt" && f.size() == 2) {
            if (!ParseWhole(f[1], tape.fixedDt) || tape.fixedDt < 0 || tape.fixedDt > 1)
                return fail("fixed-dt is not a frame delta");
        } else if (kind == "press" && f.size() == 3) {
            InputPress p;
            if (!ParseWhole(f[1], p.frame) || p.frame < 0) return fail("press frame");
            if (f[2] != "start" && f[2] != "repair") return fail("press of an unknown button");
            // Equal frames pass, so two presses may share one.
            if (!tape.presses.empty() && tape.presses.back().frame > p.frame)
                return fail("presses out of order");
            p.name = std::string(f[2]);
            tape.presses.push_back(std::move(p));
        } else if (kind == "s" && f.size() == 6) {
            InputStep s;
            int hb = 0;
            if (!ParseWhole(f[1], s.step) || s.step < 0 || s.step > kMaxSteps) return fail("step number");
            // Equal steps are refused too, since At needs one entry per step.
            if (!tape.steps.empty() && tape.steps.back().step >= s.step) return fail("steps out of order");
            if (!ParseUnit(f[2], 0, s.accel) || !ParseUnit(f[3], 0, s.brake) || !ParseUnit(f[4], -1, s.steer))
                return fail("an input outside its range");
            if (!ParseWhole(f[5], hb) || (hb != 0 && hb != 1)) return fail("handbrake is 0 or 1");
            s.handbrake = hb == 1;
            tape.steps.push_back(s);
        } else if (kind == "end" && f.size() == 2) {
            if (!ParseWhole(f[1], tape.endStep) || tape.endStep < 0 || tape.endStep > kMaxSteps)
                return fail("end step");
            // Steps rise strictly, so checking the last one covers them all.
            if (!tape.steps.empty() && tape.steps.back().step > tape.endStep)
                return fail("steps past the end");
            ended = true;
        } else {
            return fail(fmt::format("unknown record \"{}\"", kind.substr(0, 32)));
        }
    }
    if (!header) return fail("empty");
    if (!ended) return fail("no end (the recording was cut short)");
    return tape;
}

}  // namespace Crashline
