/*
 * Forwards static preference calls to the PrefsStore of the current App and keeps no state of its
 * own. Keys, values and defaults pass through unchanged, so type checks, fallback to the default
 * and durability are decided by the store.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/PrefsStore.h"

namespace engine {

namespace {
// Looked up again on each call instead of being kept in a static, so this code holds no reference
// that could outlive the App it came from.
PrefsStore& Store() {
    return App::Current().Get<PrefsStore>();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
int64_t PlayerPrefs::GetInt64(std::string_view key, int64_t defaultValue) {
    return Store().GetInt64(key, defaultValue);
}
void PlayerPrefs::SetInt64(std::string_view key, int64_t value) {
    Store().SetInt64(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Save();
}

}  // namespace engine
