#pragma once
// Whole-file text I/O for the event log. Writes replace the file atomically (a temporary
// file is written, synced and renamed over the old one), so a crash during a save leaves
// either the old log or the new one, never a torn file.
#include <string>

namespace Tamsel::Utils {

class FileUtils {
  public:
    /// Creates or replaces the file with the UTF-8 text. Throws std::runtime_error on I/O errors.
    static void WriteFile(const std::string& path, const std::string& content);
    /// The file's text; a missing file is created empty. Throws std::runtime_error on I/O errors.
    static std::string ReadFile(const std::string& path);
    /// Renames the written and synced file `tmp` over `path`, then syncs the folder so that the
    /// rename survives a power cut too. On failure `tmp` is removed and std::runtime_error thrown.
    static void ReplaceWith(const std::string& tmp, const std::string& path);
};

}  // namespace Tamsel::Utils
