/*
 * Turns localization CSV text into a table and back. Parse splits the text into raw records, takes
 * the first non-blank one as the header, then unescapes each later row and hands it to AddRow,
 * which keeps the key index in step with the row list that Find and Entry read. Write runs the
 * other way through Escape and CsvField. Trouble in the input becomes a message with a line number
 * and parsing goes on.
 */
#include "engine/localization/LocalizationTable.h"

#include <fmt/format.h>

namespace engine {
namespace {

// One CSV record: its fields as read (quotes removed, escapes still in place).
struct Record {
    // Holds at least one field once SplitRecords has stored the record, so Parse can read
    // fields[0] unchecked.
    std::vector<std::string> fields;
    // Line on which the record starts; a quoted field may carry it over later lines.
    int line = 0;
};

// Splits the text into records. Line ends are \n or \r\n; a lone \r is an ordinary character.
std::vector<Record> SplitRecords(std::string_view s, std::vector<std::string>& problems) {
    std::vector<Record> records;
    size_t i = 0;
    int line = 1;
    const size_t n = s.size();
    auto atLineEnd = [&](size_t at) {
        return at < n && (s[at] == '\n' || (s[at] == '\r' && at + 1 < n && s[at + 1] == '\n'));
    };
    // Call only where atLineEnd is true: it steps over one or two characters and keeps the line
    // count right.
    auto skipLineEnd = [&](size_t& at) {
        if (s[at] == '\r') ++at;
        ++at;
        ++line;
    };
    while (i < n) {
        Record rec;
        rec.line = line;
        bool endOfRecord = false;
        while (!endOfRecord) {
            std::string field;
            // A quote opens a quoted field only as its first character; in a"b it is ordinary
            // text.
            if (i < n && s[i] == '"') {
                int opened = line;
                ++i;
                bool closed = false;
                while (i < n) {
                    char c = s[i];
                    if (c == '"') {
                        // The doubled quote has to be tested before the closing one, or "a""b"
                        // would end after a.
                        if (i + 1 < n && s[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    // CRLF inside quotes is stored as \n, so both line-end styles give the same
                    // key or entry.
                    if (atLineEnd(i)) {
                        skipLineEnd(i);
                        field += '\n';
                        continue;
                    }
                    field += c;
                    ++i;
                }
                // The unclosed field has swallowed the rest of the text by now; it is kept, and
                // the message names the line where it opened.
                if (!closed) problems.push_back(fmt::format("line {}: a quoted field is not closed", opened));
            }
            // Unquoted text, or whatever follows a closing quote up to the separator.
            while (i < n && s[i] != ',' && !atLineEnd(i)) field += s[i++];
            rec.fields.push_back(std::move(field));
            if (i >= n) {
                endOfRecord = true;
            } else if (s[i] == ',') {
                // The loop goes on after a comma even at the end of the text, so "a," yields two
                // fields, the second empty.
                ++i;
            } else {
                skipLineEnd(i);
                endOfRecord = true;
            }
        }
        records.push_back(std::move(rec));
    }
    return records;
}

// Works in one pass from the left, so an escaped backslash followed by n gives a backslash and an
// n, not a line break.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// Escaping first removes line breaks, so a written row stays on one line. A \r forces quotes
// because, bare at the end of a row, it would merge with the following \n into a line end.
// Example: a"b becomes "a""b".
std::string CsvField(std::string_view raw) {
    std::string escaped = Escape(raw);
    if (escaped.find_first_of(",\"\r") == std::string::npos) return escaped;
    std::string out = "\"";
    for (char c : escaped) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// A line of nothing but commas counts as blank too.
bool Blank(const Record& r) {
    for (const std::string& f : r.fields)
        if (!f.empty()) return false;
    return true;
}

}  // namespace

LocalizationTable LocalizationTable::Parse(std::string_view csv) {
    LocalizationTable table;
    // Left in place, the mark would become part of the first header cell and "Key" would not
    // match.
    if (csv.substr(0, 3) == "\xEF\xBB\xBF") csv.remove_prefix(3);
    std::vector<Record> records = SplitRecords(csv, table.problems_);
    bool header = true;
    for (Record& rec : records) {
        if (Blank(rec)) continue;
        if (header) {
            header = false;
            // A wrong first cell is only reported; the record still serves as the header.
            if (rec.fields[0] != "Key")
                table.problems_.push_back(fmt::format("line {}: the header starts with \"{}\", not \"Key\"",
                                                      rec.line, rec.fields[0]));
            for (size_t c = 1; c < rec.fields.size(); ++c)
                table.languages_.push_back(Unescape(rec.fields[c]));
            continue;
        }
        std::string key = Unescape(rec.fields[0]);
        if (key.empty()) {
            table.problems_.push_back(fmt::format("line {}: a row without a key is skipped", rec.line));
            continue;
        }
        if (rec.fields.size() > table.languages_.size() + 1)
            table.problems_.push_back(
                fmt::format("line {}: \"{}\" has more entries than languages", rec.line, key));
        std::vector<std::string> entries;
        // Entries beyond the last language are dropped here.
        for (size_t c = 1; c < rec.fields.size() && c <= table.languages_.size(); ++c)
            entries.push_back(Unescape(rec.fields[c]));
        if (const Row* first = table.Find(key)) {
            table.problems_.push_back(
                fmt::format("line {}: duplicate key \"{}\" (first on line {}); the first is kept", rec.line,
                            key, first->line));
            continue;
        }
        table.AddRow(std::move(key), std::move(entries), rec.line);
    }
    return table;
}

std::string LocalizationTable::Write() const {
    std::string out = "Key";
    for (const std::string& lang : languages_) out += "," + CsvField(lang);
    out += '\n';
    for (const Row& row : rows_) {
        out += CsvField(row.key);
        for (const std::string& e : row.entries) out += "," + CsvField(e);
        out += '\n';
    }
    return out;
}

int LocalizationTable::LanguageIndex(std::string_view language) const {
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i] == language) return static_cast<int>(i);
    return -1;
}

// The pointer is good only until the next AddRow, which may move the rows.
const LocalizationTable::Row* LocalizationTable::Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &rows_[it->second];
}

// A languageIndex of -1 from LanguageIndex can be passed straight in and gives nullptr.
const std::string* LocalizationTable::Entry(std::string_view key, int languageIndex) const {
    const Row* row = Find(key);
    if (!row || languageIndex < 0 || static_cast<size_t>(languageIndex) >= row->entries.size())
        return nullptr;
    const std::string& e = row->entries[static_cast<size_t>(languageIndex)];
    return e.empty() ? nullptr : &e;
}

bool LocalizationTable::AddRow(std::string key, std::vector<std::string> entries, int line) {
    if (key.empty() || index_.count(key)) return false;
    // Must come before the push: the current size is the new row's position, and key is moved away
    // on the next line.
    index_.emplace(key, rows_.size());
    rows_.push_back(Row{std::move(key), std::move(entries), line});
    return true;
}

}  // namespace engine
