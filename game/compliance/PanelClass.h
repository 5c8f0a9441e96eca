#pragma once
// PanelClass: the base of the compliance panels built from templates. OnInit maps every
// object of the panel by name (depth first, root first), lets the panel fill its button map,
// attaches each callback to the click of the button of that name and then hands the panel its
// arguments. Names inside one panel are unique.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

using PanelArgs = std::vector<std::any>;

class PanelClass : public engine::Behaviour {
  public:
    std::map<std::string, engine::Ref<engine::GameObject>> dic;
    std::map<std::string, std::function<void()>> buttonFunc;

    /// Builds the panel and passes it `args` (what they are depends on the panel).
    void OnInit(const PanelArgs& args);
    /// The panel's object of that name, or nullptr.
    engine::GameObject* Find(const std::string& name) const;

  protected:
    /// Takes the arguments; false (logged by OnInit) when they are not what the panel takes.
    virtual bool OnInitFunc(const PanelArgs& args) { return true; }
    /// Fills the button map.
    virtual void Register(std::map<std::string, std::function<void()>>& buttons) {}
};

}  // namespace Crashline
