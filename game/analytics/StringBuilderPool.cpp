/*
 * Lends out string buffers with storage already reserved and takes them back for reuse, first in,
 * first out. Ownership moves with the pointer, so a builder that is not handed to Discard is
 * simply freed.
 */
#include "game/analytics/StringBuilderPool.h"

#include "engine/core/ProcessState.h"

namespace Tamsel::Utils {
namespace {
struct Pool {
    bool filled = false;
    std::deque<std::unique_ptr<std::string>> queue;
};
Pool& ThePool() {
    static Pool p;
    static engine::ProcessStateHook hook([] { ThePool() = Pool{}; });
    // The flag, not an empty queue, decides the filling: a drained pool stays drained, while a
    // process-state reset clears the flag and the next use fills it again.
    if (!p.filled) {
        p.filled = true;
        for (int i = 0; i < StringBuilderPool::kInitalCapacity; ++i) {
            auto s = std::make_unique<std::string>();
            s->reserve(StringBuilderPool::kBuilderCapacity);
            p.queue.push_back(std::move(s));
        }
    }
    return p;
}
}  // namespace

std::unique_ptr<std::string> StringBuilderPool::GetPooled() {
    Pool& p = ThePool();
    if (p.queue.empty()) {
        auto s = std::make_unique<std::string>();
        s->reserve(kBuilderCapacity);
        return s;
    }
    auto s = std::move(p.queue.front());
    p.queue.pop_front();
    return s;
}

void StringBuilderPool::Discard(std::unique_ptr<std::string> builder) {
    if (!builder) return;
    builder->clear();
    ThePool().queue.push_back(std::move(builder));
}

size_t StringBuilderPool::PooledCount() { return ThePool().queue.size(); }

}  // namespace Tamsel::Utils
