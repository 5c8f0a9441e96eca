/*
 * Registers the raw image's two data fields and builds its mesh: one tinted quad over the rect, or
 * nothing without a RectTransform.
 */
#include "engine/ui/RawImage.h"

#include "engine/serial/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_COMPONENT(RawImage) {
    t.Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

void RawImage::PopulateMesh(UiMesh& mesh) const {
    if (RectTransform* rt = GetRectTransform()) mesh.AddQuad(rt->GetRect(), uvRect, DrawColor());
}

}  // namespace engine::ui
