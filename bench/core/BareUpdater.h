#pragma once
// The frame loop's baseline: an object with a virtual Update defined in another unit, so the
// call through the array is a real indirect call the compiler cannot see through.
#include <memory>

namespace benchcore {

struct BareUpdater {
    virtual ~BareUpdater();
    virtual void Update();
    float angle = 0;
};

std::unique_ptr<BareUpdater> MakeBareUpdater();

}  // namespace benchcore
