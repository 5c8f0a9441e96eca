#pragma once
// ListedComponent<T>: every live T in order of creation. All() is the live list itself;
// once its last member is destroyed it is replaced by a new empty list.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ProcessState.h"

namespace Orvo::Template {

template <class T>
class ListedComponent : public engine::Behaviour {
  public:
    static std::vector<T*>& All() {
        (void)resetHook;
        if (!m_all) m_all = std::make_unique<std::vector<T*>>();
        return *m_all;
    }
    static void NewList() { m_all = std::make_unique<std::vector<T*>>(); }

  protected:
    void Awake() override { All().push_back(static_cast<T*>(this)); }
    void OnDestroy() override {
        if (!m_all) return;
        std::erase(*m_all, static_cast<T*>(this));
        if (m_all->empty()) NewList();
    }

  private:
    static inline std::unique_ptr<std::vector<T*>> m_all;
    static inline engine::ProcessStateHook resetHook{[] { m_all = std::make_unique<std::vector<T*>>(); }};
};

}  // namespace Orvo::Template
