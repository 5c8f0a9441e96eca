#pragma once
// TMScreenADUnit: one of the publisher's own full-screen picture adverts. It holds the
// picture and link addresses from the online parameters and downloads its picture once;
// until the picture has arrived (or when the download failed) the unit is never shown.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

namespace Crashline {

class TMScreenADUnit : public engine::Behaviour {
  public:
    std::string imageUrl;
    std::string linkUrl;
    int ID = 0;
    /// The downloaded picture (bottom row first); none until loaded.
    std::shared_ptr<engine::Texture> texture;

    /// Starts the picture download (a GET of imageUrl); a failure is logged and leaves no picture.
    void LoadImage();
    bool Loaded() const { return texture != nullptr; }

  private:
    static engine::Routine Download(engine::Ref<TMScreenADUnit> self, std::string url);
};

}  // namespace Crashline
