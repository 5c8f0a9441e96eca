#pragma once
// A queue of reusable text builders for the event log's string work, shared by the game
// thread and the log's writer thread.
#include <deque>
#include <memory>
#include <string>

namespace Tamsel::Utils {

class StringBuilderPool {
  public:
    static constexpr int kInitalCapacity = 10;
    static constexpr size_t kBuilderCapacity = 1024;

    /// A cleared builder; a fresh one of capacity 1024 when the queue is empty.
    static std::unique_ptr<std::string> GetPooled();
    /// Clears the builder to length 0 and puts it back. The queue has no upper bound.
    static void Discard(std::unique_ptr<std::string> builder);
    static size_t PooledCount();
};

}  // namespace Tamsel::Utils
