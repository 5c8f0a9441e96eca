#pragma once
// A plain text asset: content/<path>.txt, or content/<path>.json when there is no .txt.
// Settings and tables are read through it: Resources::Load<TextAsset>("settings/channel").
#include <string>

namespace engine {

struct TextAsset {
    std::string text;
};

}  // namespace engine
