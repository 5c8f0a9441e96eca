/*
 * Fetches an advert's picture in a coroutine and turns it into a texture. LoadImage starts
 * Download, which waits for the request and assigns the texture only after a successful, non-empty
 * reply.
 */
#include "game/ads/TMScreenADUnit.h"

#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"
#include "engine/web/WebRequest.h"

namespace Crashline {

ENGINE_COMPONENT(TMScreenADUnit) {
    t.Field("imageUrl", &TMScreenADUnit::imageUrl)
        .Field("linkUrl", &TMScreenADUnit::linkUrl)
        .Field("ID", &TMScreenADUnit::ID);
}

void TMScreenADUnit::LoadImage() {
    StartCoroutine(Download(this, imageUrl));
}

engine::Routine TMScreenADUnit::Download(engine::Ref<TMScreenADUnit> self, std::string url) {
    auto req = engine::WebRequest::GetTexture(url);
    req.SendWebRequest();
    co_await req;
    // The reference is resolved after the wait because the unit may have been destroyed meanwhile.
    TMScreenADUnit* unit = self.Get();
    if (!unit) co_return;
    const engine::WebImage* image = req.Succeeded() ? req.Image() : nullptr;
    // A successful request can still bring no usable picture.
    if (!image || image->Empty()) {
        engine::Log::Warning("ads", "screen advert {}: picture not downloaded: {}", unit->ID,
                             req.Error().empty() ? "no picture" : req.Error());
        co_return;
    }
    unit->texture = engine::Texture::FromRGBA(image->width, image->height, image->pixels);
}

}  // namespace Crashline
