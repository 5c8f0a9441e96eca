#pragma once
// A plain text asset: content/<path> when the path carries its extension, else
// content/<path>.txt, content/<path>.json, or content/<path>.<any other extension>.
// Settings and tables are read through it: Resources::Load<TextAsset>("settings/channel"),
// Resources::Load<TextAsset>("Localization") (content/Localization.csv).
#include <string>

namespace engine {

struct TextAsset {
    std::string text;
};

}  // namespace engine
