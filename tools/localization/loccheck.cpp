// loccheck: reads the localization table and reports what a player would notice: rows the
// reader skips (duplicate keys, rows without a key, unclosed quotes), entries missing for a
// language, English entries with Chinese left in them, and Chinese entries that differ from
// their key. With --write the table is written back in its one canonical form (quotes only
// where needed, line breaks as \n), so hand edits and merges stay tidy.
//
//   loccheck [--write] [content/Localization.csv]     exit status 1 when anything is reported
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/localization/LocalizationTable.h"

namespace {

// Chinese characters and full-width punctuation: the three-byte UTF-8 forms from U+2E80 to U+FFFF.
bool HasCjk(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0xE2 || c > 0xEF) continue;
        if (c > 0xE2) return true;
        if (i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xBA) return true;  // U+2E80..U+2FFF
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    bool write = false;
    std::string path = CRASHLINE_SOURCE_DIR "/content/Localization.csv";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--write")
            write = true;
        else if (a == "--help" || a == "-h") {
            std::puts("usage: loccheck [--write] [table.csv]");
            return 0;
        } else
            path = a;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "loccheck: cannot read %s\n", path.c_str());
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string original = ss.str();
    engine::LocalizationTable table = engine::LocalizationTable::Parse(original);

    int problems = 0;
    auto report = [&](const std::string& line) {
        std::printf("%s: %s\n", path.c_str(), line.c_str());
        ++problems;
    };
    for (const std::string& p : table.Problems()) report(p);
    const int zh = table.LanguageIndex("Chinese");
    const int en = table.LanguageIndex("English");
    if (zh < 0 || en < 0) report("the header does not name both Chinese and English");
    for (const auto& row : table.Rows()) {
        auto entry = [&](int column) -> std::string {
            return column >= 0 && static_cast<size_t>(column) < row.entries.size() ? row.entries[column] : "";
        };
        std::string where = "line " + std::to_string(row.line) + ": \"" + row.key + "\"";
        if (zh >= 0 && entry(zh) != row.key) report(where + " has a Chinese entry that is not its key");
        if (en >= 0 && entry(en).empty())
            report(where + " has no English entry");
        else if (en >= 0 && HasCjk(entry(en)))
            report(where + " has Chinese in its English entry");
    }

    if (write) {
        std::string canonical = table.Write();
        if (canonical != original) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << canonical;
            if (!out) {
                std::fprintf(stderr, "loccheck: cannot write %s\n", path.c_str());
                return 2;
            }
            std::printf("%s: rewritten\n", path.c_str());
        }
    }
    std::printf("%s: %zu texts, %d problem(s)\n", path.c_str(), table.Rows().size(), problems);
    return problems ? 1 : 0;
}
