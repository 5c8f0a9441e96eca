/*
 * Downloads a picture once per popup start and keeps it in a static texture that all popups of the
 * process share. Start launches the coroutine if an address is configured, Download fills the
 * cache, and ToShow copies the cached picture to the image before opening the pane.
 */
#include "game/ui/QRCodePopUp.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"
#include "engine/web/WebRequest.h"
#include "game/analytics/TMAnalyst.h"

namespace Crashline {

std::shared_ptr<engine::Texture> QRCodePopUp::imageTexture;
static engine::ProcessStateHook g_reset([] { QRCodePopUp::imageTexture = nullptr; });

ENGINE_COMPONENT(QRCodePopUp) {
    t.Field("qrCode", &QRCodePopUp::qrCode)
        .Field("showPane", &QRCodePopUp::showPane)
        .Method("ToShow", &QRCodePopUp::ToShow)
        .Method("ToHide", &QRCodePopUp::ToHide);
}

void QRCodePopUp::Start() {
    std::string url = TMAnalyst::GetStringValue("QRCodeURL", "");
    if (url.empty()) {
        engine::Log::Info("ui", "no QR code address in the online parameters; nothing downloaded");
        return;
    }
    StartCoroutine(Download(this, std::move(url)));
}

// Both parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first co_await.
engine::Routine QRCodePopUp::Download(engine::Ref<QRCodePopUp> self, std::string url) {
    auto req = engine::WebRequest::GetTexture(url);
    req.SendWebRequest();
    co_await req;
    // The popup may have been destroyed during the wait, so it is looked up only now.
    QRCodePopUp* p = self.Get();
    if (!p) co_return;
    const engine::WebImage* image = req.Succeeded() ? req.Image() : nullptr;
    if (!image || image->Empty()) {
        engine::Log::Warning("ui", "QR code not downloaded: {}",
                             req.Error().empty() ? "no picture" : req.Error());
        co_return;
    }
    auto texture = engine::Texture::FromRGBA(image->width, image->height, image->pixels);
    // Only a download that finds the cache empty goes straight to the image; a later one replaces
    // the cache and appears at the next ToShow.
    if (!imageTexture && p->qrCode) p->qrCode->runtimeTexture = texture;
    imageTexture = texture;
}

void QRCodePopUp::ToShow() {
    if (imageTexture && qrCode) qrCode->runtimeTexture = imageTexture;
    if (engine::GameObject* pane = showPane.Get()) pane->SetActive(true);
}

void QRCodePopUp::ToHide() {
    if (engine::GameObject* pane = showPane.Get()) pane->SetActive(false);
}

}  // namespace Crashline
