#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Material;
}

namespace Crashline {

class GameTool {
  public:
    /// How a lit material blends: the four modes of the lit shader.
    enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

    /// "mm:ss.fff": whole minutes (at least two digits, more for an hour or longer), then the
    /// seconds with at least two integer digits and three decimals: 75.5 -> "01:15.500". The
    /// time is rounded to the millisecond first, so 59.9996 reads "01:00.000", never
    /// "00:60.000". Times of 100000 s and more (the "no best time yet" value) and times that
    /// are not numbers read "--:--.---"; negative times read as 0.
    static std::string TimeToString(float time);

    /// Sets the blend factors ("_SrcBlend", "_DstBlend"), depth writing ("_ZWrite"), the alpha
    /// keywords and the render queue of `material` for `mode` (Fade: source-alpha blending,
    /// no depth writes, queue 3000).
    static void SetMaterialRenderingMode(engine::Material& material, RenderingMode mode);

    /// Opens a web address with the system opener; when it cannot be opened (refused, or no
    /// opener on this system) the handler the UI library set says so on screen. Returns whether
    /// it opened. For the libraries below the UI (the adverts); the UI's own links use TipPanel.
    static bool OpenLink(std::string_view url);
    /// The UI's word for a link that could not open (a tip); none = only the log line.
    static void SetLinkFailedHandler(std::function<void()> handler);
};

}  // namespace Crashline
