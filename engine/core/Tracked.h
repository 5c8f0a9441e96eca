#pragma once
// Tracked<T>: a public field of a UI component that tells the UI when it changes.
//
// The UI lays out and redraws only when something it shows changed. Its components keep
// their fields public (game code writes `text->text = ...`, `rt->anchoredPosition = ...`),
// so each such field is a Tracked<T>: an assignment that stores a different value bumps
// detail::g_uiVersion, one that stores the same value costs a compare. Reads are implicit
// (`float a = group->alpha;`) or explicit with a call (`rt->anchoredPosition().x`,
// `text->text().empty()`). There is no mutable access to parts: a whole value is assigned
// (`rt->anchoredPosition = {5, rt->anchoredPosition().y}`), so no change goes unseen.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
/// Bumped whenever something the UI lays out or draws changes: a tracked field, a move of a
/// transform in a UI tree, the glyph atlas. The UI compares it with the value it last laid
/// out at (beside the structure version, Object.h).
extern uint64_t g_uiVersion;
inline void MarkUiChanged() {
    ++g_uiVersion;
}
}  // namespace detail

template <class T>
class Tracked {
  public:
    using value_type = T;

    Tracked() = default;
    Tracked(const T& v) : value_(v) {}
    Tracked(T&& v) : value_(std::move(v)) {}
    template <class U, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                !std::is_same_v<std::decay_t<U>, Tracked> &&
                                                !std::is_same_v<std::decay_t<U>, T>>>
    Tracked(U&& v) : value_(std::forward<U>(v)) {}
    Tracked(const Tracked&) = default;

    Tracked& operator=(const Tracked& o) { return Set(o.value_); }
    Tracked& operator=(const T& v) { return Set(v); }
    Tracked& operator=(T&& v) {
        if (Same(value_, v)) return *this;
        value_ = std::move(v);
        detail::MarkUiChanged();
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                                !std::is_same_v<std::decay_t<U>, Tracked> &&
                                                !std::is_same_v<std::decay_t<U>, T>>>
    Tracked& operator=(U&& v) {
        return *this = T(std::forward<U>(v));
    }

    operator const T&() const { return value_; }
    const T& operator()() const { return value_; }

    template <class U>
    Tracked& operator+=(const U& d) {
        return Set(value_ + d);
    }
    template <class U>
    Tracked& operator-=(const U& d) {
        return Set(value_ - d);
    }
    template <class U>
    Tracked& operator*=(const U& d) {
        return Set(value_ * d);
    }

    template <class U>
        friend bool operator==(const Tracked& a, const U& b) requires(!std::is_same_v<U, Tracked>) &&
        requires {
        a.value_ == b;
    }
    { return a.value_ == b; }
    friend bool operator==(const Tracked& a, const Tracked& b) { return a.value_ == b.value_; }
    template <class Stream>
    friend Stream& operator<<(Stream& os, const Tracked& t) requires requires {
        os << t.value_;
    }
    {
        os << t.value_;
        return os;
    }

  private:
    // Plain values (numbers, vectors, colours; none has padding) compare bit for bit: the
    // approximate == of the math types would let a slow drift go unseen.
    static bool Same(const T& a, const T& b) {
        if constexpr (std::is_trivially_copyable_v<T>)
            return std::memcmp(&a, &b, sizeof(T)) == 0;
        else
            return a == b;
    }
    Tracked& Set(const T& v) {
        if (Same(value_, v)) return *this;
        value_ = v;
        detail::MarkUiChanged();
        return *this;
    }

    T value_{};
};

}  // namespace engine
