#pragma once
// UTF-8 <-> code points. Malformed bytes decode as U+FFFD, one per bad byte, so a damaged
// string still shows (and counts) predictably instead of stopping the text.
#include <string>
#include <string_view>

namespace engine::ui {

std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine::ui
