/*
 * Forwards the static volume and pause calls to the current App's AudioService, which holds both
 * values, so the component has no state of its own and needs a running App.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioService.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_COMPONENT(AudioListener) {}

float AudioListener::Volume() {
    return App::Current().Get<AudioService>().ListenerVolume();
}
void AudioListener::SetVolume(float volume) {
    App::Current().Get<AudioService>().SetListenerVolume(volume);
}
bool AudioListener::Paused() {
    return App::Current().Get<AudioService>().ListenerPaused();
}
void AudioListener::SetPaused(bool paused) {
    App::Current().Get<AudioService>().SetListenerPaused(paused);
}

}  // namespace engine
