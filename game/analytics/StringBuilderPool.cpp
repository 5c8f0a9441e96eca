#include "game/analytics/StringBuilderPool.h"

#include <mutex>

#include "engine/core/ProcessState.h"

namespace Tamsel::Utils {
namespace {
// The event log's writer thread builds record texts too.
std::mutex g_poolMutex;

struct Pool {
    bool filled = false;
    std::deque<std::unique_ptr<std::string>> queue;
};
Pool& ThePool() {
    static Pool p;
    static engine::ProcessStateHook hook([] {
        std::lock_guard lock(g_poolMutex);
        p = Pool{};
    });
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
    std::lock_guard lock(g_poolMutex);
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
    std::lock_guard lock(g_poolMutex);
    ThePool().queue.push_back(std::move(builder));
}

size_t StringBuilderPool::PooledCount() {
    std::lock_guard lock(g_poolMutex);
    return ThePool().queue.size();
}

}  // namespace Tamsel::Utils
