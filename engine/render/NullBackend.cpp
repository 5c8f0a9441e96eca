#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

// Headless runs: keeps the configured size for layout and draws nothing. No GL header is
// included here, so nothing in this file can touch a GL context by accident.
class NullBackend final : public RenderBackend {
  public:
    explicit NullBackend(const RenderSettings& s) : width_(s.width), height_(s.height) {}
    RenderBackendKind Kind() const override { return RenderBackendKind::Null; }
    bool Start(const RenderSettings&, std::string&) override { return true; }
    Vector2 Size() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    void Resize(int w, int h) override {
        width_ = w;
        height_ = h;
    }
    void Draw(const FrameData&, RenderStats&) override {}

  private:
    int width_, height_;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend(const RenderSettings& settings) {
    return std::make_unique<NullBackend>(settings);
}

}  // namespace engine
