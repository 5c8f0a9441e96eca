/*
 * Builds the objects whose Update adds 0.5 to a float each call.
 */
#include "bench/core/BareUpdater.h"

namespace benchcore {

BareUpdater::~BareUpdater() = default;
void BareUpdater::Update() {
    angle += 0.5f;
}
std::unique_ptr<BareUpdater> MakeBareUpdater() {
    return std::make_unique<BareUpdater>();
}

}  // namespace benchcore
