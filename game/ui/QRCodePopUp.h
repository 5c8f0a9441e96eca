#pragma once
// QRCodePopUp: a picture (a QR code) downloaded from the address in the remote parameter
// "QRCodeURL", shown in its pane on request. The latest download is kept for the whole process
// (imageTexture), so a later popup shows it at once.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace Crashline {

class QRCodePopUp : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::RawImage> qrCode;
    engine::Ref<engine::GameObject> showPane;

    /// The latest downloaded picture of the process, or none.
    static std::shared_ptr<engine::Texture> imageTexture;

    static void Show() {}
    static void Hide() {}
    void ToShow();
    void ToHide();

  protected:
    void Start() override;

  private:
    static engine::Routine Download(engine::Ref<QRCodePopUp> self, std::string url);
};

}  // namespace Crashline
