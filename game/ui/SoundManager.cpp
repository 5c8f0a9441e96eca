/*
 * Plays music and one-shot clips through the scene's manager and keeps the music, sound and shake
 * switches in PlayerPrefs. The one-shot helpers end in PlayOneShot, which holds the checks for the
 * sound switch, the source and the clip. The setters only store a value: PlayBGM reads its switch
 * when called, so music that is already running goes on until StopBGM.
 */
#include "game/ui/SoundManager.h"

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(SoundManager) {
    t.Field("audioSource", &SoundManager::audioSource)
        .Field("BGM", &SoundManager::BGM)
        .Field("Button", &SoundManager::Button)
        .Field("unlockCar", &SoundManager::unlockCar)
        .Field("cupBar", &SoundManager::cupBar)
        .Field("cupFinal", &SoundManager::cupFinal)
        .Field("checkPoint", &SoundManager::checkPoint);
}

namespace {
// Stored as 1 or 0 because the getters test for non-zero; saved at once, so a change does not wait
// for a later save.
void Store(const char* key, bool v) {
    engine::PlayerPrefs::SetInt(key, v ? 1 : 0);
    engine::PlayerPrefs::Save();
}
}  // namespace

bool SoundManager::MusicOpen() {
    return engine::PlayerPrefs::GetInt("MusicOpen", 1) != 0;
}
void SoundManager::SetMusicOpen(bool v) {
    Store("MusicOpen", v);
}
bool SoundManager::SoundOpen() {
    return engine::PlayerPrefs::GetInt("SoundOpen", 1) != 0;
}
void SoundManager::SetSoundOpen(bool v) {
    Store("SoundOpen", v);
}
bool SoundManager::ShakeOpen() {
    // Off until a value is stored, unlike music and sound, which default to on.
    return engine::PlayerPrefs::GetInt("ShakeOpen", 0) != 0;
}
void SoundManager::SetShakeOpen(bool v) {
    Store("ShakeOpen", v);
}

void SoundManager::PlayBGM() {
    SoundManager* m = Instance();
    if (!m || !MusicOpen() || !m->BGM) return;
    // A track that is already running is left alone instead of being played again.
    if (!m->BGM->IsPlaying()) m->BGM->Play();
}

void SoundManager::StopBGM() {
    SoundManager* m = Instance();
    if (m && m->BGM) m->BGM->Stop();
}

void SoundManager::PlayOneShot(const engine::Asset<engine::AudioClip>& clip) {
    SoundManager* m = Instance();
    if (!m || !SoundOpen() || !m->audioSource || !clip) return;
    m->audioSource->PlayOneShot(clip);
}

void SoundManager::PlayOneShotRandom(const std::vector<engine::Asset<engine::AudioClip>>& clips) {
    if (clips.empty()) return;
    // Three clips need an index from 0 to 2, so this relies on the integer Range leaving out its
    // upper bound.
    PlayOneShot(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void SoundManager::ButtonSound() {
    if (SoundManager* m = Instance()) PlayOneShot(m->Button);
}

void SoundManager::PlayCheckPoint() {
    if (SoundManager* m = Instance()) PlayOneShot(m->checkPoint);
}

}  // namespace Crashline
