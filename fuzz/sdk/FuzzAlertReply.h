#pragma once
// The step the native alert reply fuzzer drives, shared with the test that replays its corpus.
#include <string>
#include <string_view>

#include "engine/sdk/NativeAlert.h"

namespace fuzzing {

/// Reads `text` as a native alert's reply. False when an accepted reply breaks the grammar
/// (anything but digits, one comma and leading minus signs) or does not read back the same
/// from its own "tag,button" form.
inline bool ReadAlertReplyOnce(std::string_view text) {
    auto reply = engine::ParseAlertReply(text);
    if (!reply) return true;
    int commas = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ',')
            ++commas;
        else if (c == '-' && (i == 0 || text[i - 1] == ','))
            continue;
        else if (c < '0' || c > '9')
            return false;
    }
    if (commas != 1) return false;
    auto again = engine::ParseAlertReply(std::to_string(reply->tag) + "," + std::to_string(reply->button));
    return again && *again == *reply;
}

}  // namespace fuzzing
