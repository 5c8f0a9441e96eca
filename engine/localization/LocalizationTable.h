#pragma once
// LocalizationTable: the rows of the localization CSV, one per key, one column per language.
//
// The file is UTF-8 with a header row "Key,<language>,<language>..." (the game's is
// "Key,Chinese,English"), then one row per key. Fields may be quoted ("a, b"), with "" for a
// quote inside quotes; a quoted field may run over several lines. Inside any field the escape
// \n stands for a line break and \\ for a backslash; other backslashes are kept as written.
// A leading byte-order mark and CRLF line ends are accepted. Blank lines are skipped, as are
// rows with an empty key; the first row of a key that appears twice wins and the later one is
// reported. Short rows leave the missing entries empty; an empty entry means "show the key".
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class LocalizationTable {
  public:
    struct Row {
        std::string key;
        std::vector<std::string> entries;  // one per language, possibly fewer (missing = empty)
        int line = 0;                      // 1-based line of the row in the file it came from
    };

    /// Reads a CSV text. Never fails: what cannot be used is listed in Problems().
    static LocalizationTable Parse(std::string_view csv);
    /// The table as CSV text that Parse reads back to the same languages and rows.
    std::string Write() const;

    const std::vector<std::string>& Languages() const { return languages_; }
    const std::vector<Row>& Rows() const { return rows_; }
    /// One line per thing Parse skipped or distrusted (duplicate key, unclosed quote ...).
    const std::vector<std::string>& Problems() const { return problems_; }

    /// Column of a language by name, or -1.
    int LanguageIndex(std::string_view language) const;
    /// The row of a key, or nullptr.
    const Row* Find(std::string_view key) const;
    /// The entry of a key in a language column; nullptr when the key or entry is missing or empty.
    const std::string* Entry(std::string_view key, int languageIndex) const;

    void SetLanguages(std::vector<std::string> languages) { languages_ = std::move(languages); }
    /// Appends a row; false (and nothing added) when the key is empty or already present.
    bool AddRow(std::string key, std::vector<std::string> entries, int line = 0);

  private:
    std::vector<std::string> languages_;
    std::vector<Row> rows_;
    std::unordered_map<std::string, size_t> index_;
    std::vector<std::string> problems_;
};

}  // namespace engine
