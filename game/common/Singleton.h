#pragma once
// Singleton<T>: a plain object made on first use. Constructing a T by hand while one is
// stored fails with an invalid-operation error; ClearInstance lets the next Instance()
// make a fresh one.
#include <memory>
#include <stdexcept>

#include "engine/core/ProcessState.h"
#include "game/common/TypeName.h"

namespace Orvo::Template {

/// The invalid-operation error of the game's template library.
class InvalidOperationException : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

template <class T>
class Singleton {
  public:
    static T& Instance() {
        (void)resetHook;
        if (!mUniqueInstance) mUniqueInstance = std::unique_ptr<T>(new T());
        return *mUniqueInstance;
    }
    static bool Exists() { return mUniqueInstance != nullptr; }
    static void ClearInstance() { mUniqueInstance.reset(); }

  protected:
    Singleton() {
        if (mUniqueInstance)
            throw InvalidOperationException("Singleton [" + FullTypeName<T>() +
                                            "] cannot be manually instantiated.");
    }
    virtual ~Singleton() = default;

  private:
    static inline std::unique_ptr<T> mUniqueInstance;
    static inline engine::ProcessStateHook resetHook{[] { mUniqueInstance.reset(); }};
};

}  // namespace Orvo::Template
