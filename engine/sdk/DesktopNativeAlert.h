#pragma once
// The desktop stand-in for the native alert: an in-game dialog on its own top canvas, kept
// across scene loads, that blocks the screen behind it. Its buttons answer as the platform
// would ("tag,1" for accept, "tag,0" for the other). Several open alerts stack, newest on top.
#include <map>

#include "engine/core/Object.h"
#include "engine/sdk/NativeAlert.h"

namespace engine {

class GameObject;

class DesktopNativeAlert : public NativeAlert {
  public:
    /// The canvas order of the first dialog; each further open dialog draws one above. A
    /// platform alert is a window above the whole game: above the advert banner strips
    /// (28000, 29000), below the full-screen advert overlay (30000), which is an activity of
    /// its own on a phone.
    static constexpr int kSortingOrder = 29500;

    /// The dialog object of the oldest open alert with this tag (nullptr if none). Its
    /// buttons are the children "Panel/OK" and "Panel/Cancel".
    GameObject* Dialog(int tag) const;

  protected:
    void Present(const AlertRequest& request) override;
    void Dismiss(const AlertRequest& request) override;

  private:
    std::multimap<int, Ref<GameObject>> dialogs_;
};

}  // namespace engine
