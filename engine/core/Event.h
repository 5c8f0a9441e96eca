#pragma once
// Multicast event. Handlers may be added or removed while the event is being raised;
// removal by owner lets a component drop every handler it added in one call.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; `owner` (usually `this`) groups handlers for RemoveOwner. Returns an id.
    uint64_t Add(Handler fn, const void* owner = nullptr) {
        uint64_t id = ++nextId_;
        entries_->push_back({id, owner, std::move(fn), false});
        return id;
    }
    void Remove(uint64_t id) {
        for (auto& e : *entries_)
            if (e.id == id) e.removed = true;
        Compact();
    }
    void RemoveOwner(const void* owner) {
        for (auto& e : *entries_)
            if (e.owner == owner) e.removed = true;
        Compact();
    }
    void Clear() {
        for (auto& e : *entries_) e.removed = true;
        Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : *entries_) n += e.removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    /// Calls every live handler in order of addition. Handlers added during the call
    /// wait for the next one; handlers removed during the call are skipped.
    void Invoke(Args... args) {
        auto keep = entries_;  // survives a Clear or the owner's destruction mid-call
        ++raising_;
        size_t n = keep->size();
        for (size_t i = 0; i < n && i < keep->size(); ++i) {
            if ((*keep)[i].removed) continue;
            auto fn = (*keep)[i].fn;
            fn(args...);
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

  private:
    struct Entry {
        uint64_t id;
        const void* owner;
        Handler fn;
        bool removed;
    };
    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(*entries_, [](const Entry& e) { return e.removed; });
    }
    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    uint64_t nextId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
