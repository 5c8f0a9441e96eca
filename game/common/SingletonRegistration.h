#pragma once
// The class-wide registration the singleton component bases share: one registered T and the
// Exists flag, cleared with the process state and by the registered component's destruction.
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"

namespace Orvo::Template::detail {

template <class T>
struct Registration {
    static inline engine::Ref<T> uniqueInstance;
    static inline bool exists = false;

    static void Set(T* t, bool markExists) {
        (void)resetHook;
        uniqueInstance = t;
        if (markExists) exists = true;
    }
    /// The destruction step: only the registered component clears the registration.
    static void Clear(const T* t) {
        if (uniqueInstance.Get() != t) return;
        exists = false;
        uniqueInstance = nullptr;
    }

  private:
    static inline engine::ProcessStateHook resetHook{[] {
        uniqueInstance = nullptr;
        exists = false;
    }};
};

}  // namespace Orvo::Template::detail
