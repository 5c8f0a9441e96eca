#pragma once
// Colour and alpha tweens for anything that has a colour or an alpha: the UI's images, texts
// and canvas groups, materials, lights. A target qualifies by shape, not by type:
//   Color()/SetColor(Color)   or a public `Color color` member   (DOColor, DOFade)
//   Alpha()/SetAlpha(float)   or a public `float alpha` member   (DOFade prefers these)
// Targets that are engine Objects become the tween's target (destroyed -> the tween stops
// silently); for any other type the caller keeps the target alive while the tween runs.
#include <concepts>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenState.h"

namespace engine {

template <class T>
concept ColorProperty = requires(T& t, const T& ct, Color c) {
    { ct.Color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <class T>
concept ColorMember = requires(T& t) {
    { t.color } -> std::convertible_to<Color>;
};
template <class T>
concept AlphaProperty = requires(T& t, const T& ct, float a) {
    { ct.Alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};
template <class T>
concept AlphaMember = requires(T& t) {
    { t.alpha } -> std::convertible_to<float>;
};
template <class T>
concept Colored = ColorProperty<T> || ColorMember<T>;
template <class T>
concept Fadable = Colored<T> || AlphaProperty<T> || AlphaMember<T>;

namespace detail {

/// Holds the target: a generation-checked handle for engine Objects, a plain pointer otherwise.
template <class T>
struct FadeHandle {
    T* raw = nullptr;
    Ref<Object> ref;
    bool isObject = false;
    explicit FadeHandle(T* p) : raw(p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            ref = static_cast<Object*>(p);
            isObject = true;
        }
    }
    T* Get() const {
        if constexpr (std::is_base_of_v<Object, T>) return ref ? raw : nullptr;
        return raw;
    }
};

template <Colored T>
Color ReadColor(const T& t) {
    if constexpr (ColorProperty<T>)
        return t.Color();
    else
        return t.color;
}
template <Colored T>
void WriteColor(T& t, const Color& c) {
    if constexpr (ColorProperty<T>)
        t.SetColor(c);
    else
        t.color = c;
}

template <class T>
void TargetIfObject(Tween& tw, T* target) {
    if constexpr (std::is_base_of_v<Object, T>) tw.SetTarget(static_cast<Object*>(target));
}

}  // namespace detail

/// Tweens the colour's red, green, blue and alpha to `end`.
template <Colored T>
Tween DOColor(T* target, Color end, float duration) {
    if (!target) return {};
    detail::FadeHandle<T> h(target);
    Tween tw = detail::MakeValueTween<Color>(
        [h] {
            T* t = h.Get();
            return t ? detail::ReadColor(*t) : Color{};
        },
        [h](Color c) {
            if (T* t = h.Get()) detail::WriteColor(*t, c);
        },
        end, duration);
    detail::TargetIfObject(tw, target);
    return tw;
}

/// Tweens the alpha (of the colour, when the target has no alpha of its own) to `endAlpha`;
/// red, green and blue stay as they are at each step.
template <Fadable T>
Tween DOFade(T* target, float endAlpha, float duration) {
    if (!target) return {};
    detail::FadeHandle<T> h(target);
    std::function<float()> get;
    std::function<void(float)> set;
    if constexpr (AlphaProperty<T>) {
        get = [h] {
            T* t = h.Get();
            return t ? static_cast<float>(t->Alpha()) : 0.0f;
        };
        set = [h](float a) {
            if (T* t = h.Get()) t->SetAlpha(a);
        };
    } else if constexpr (AlphaMember<T>) {
        get = [h] {
            T* t = h.Get();
            return t ? static_cast<float>(t->alpha) : 0.0f;
        };
        set = [h](float a) {
            if (T* t = h.Get()) t->alpha = a;
        };
    } else {
        get = [h] {
            T* t = h.Get();
            return t ? detail::ReadColor(*t).a : 0.0f;
        };
        set = [h](float a) {
            if (T* t = h.Get()) {
                Color c = detail::ReadColor(*t);
                c.a = a;
                detail::WriteColor(*t, c);
            }
        };
    }
    Tween tw = detail::MakeValueTween<float>(std::move(get), std::move(set), endAlpha, duration);
    detail::TargetIfObject(tw, target);
    return tw;
}

}  // namespace engine
