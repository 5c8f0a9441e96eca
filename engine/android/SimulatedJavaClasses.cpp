// Plain Java and Android classes the bridge's users walk through: class objects
// (Class.forName, isInstance), hash maps with their entry sets, and views inside view
// groups. Maps keep insertion order, which Java's HashMap does not promise; callers
// must not depend on either order.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/android/AndroidSimulation.h"

namespace engine {
namespace {

// Thrown by the ViewGroup methods that change the tree when they are called off the UI thread.
constexpr const char* kWrongThread = "android.view.ViewRootImpl$CalledFromWrongThreadException";
constexpr const char* kWrongThreadText =
    "Only the original thread that created a view hierarchy can touch its views.";

using Entries = std::vector<std::pair<JavaValue, JavaValue>>;

// Creates the list on first use, so a HashMap needs no constructor and an untouched one reads as
// empty. The cast from native is unchecked: pass only objects whose native is unset or already
// holds Entries. The reference points into the map object and must not outlive it.
Entries& MapEntries(const JavaObjectPtr& self) {
    if (!self->native) self->native = std::make_shared<Entries>();
    return *std::static_pointer_cast<Entries>(self->native);
}

// Linear search with JavaValue equality, which compares the held kind before the content. Int 1
// and long 1 are therefore different keys, objects match by identity, and null is a key like any
// other.
Entries::iterator FindKey(Entries& entries, const JavaValue& key) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
}

SimulatedClassRegistration classClass("java.lang.Class", [](SimulatedClass& c) {
    c.Static("forName",
             [](JavaCall& call) {
                 auto name = call.Arg(0).AsString().value_or("");
                 if (!call.sim.HasClass(name)) return call.Throw("java.lang.ClassNotFoundException", name);
                 JavaObjectPtr cls = call.sim.MakeObject("java.lang.Class");
                 // The name is all the state a class object has; getName and isInstance both read
                 // this field.
                 cls->fields["name"] = JavaValue(name);
                 return JavaValue(cls);
             })
        .Method("getName", [](JavaCall& call) { return call.self->fields["name"]; })
        .Method("isInstance", [](JavaCall& call) {
            auto name = call.self->fields["name"].AsString().value_or("");
            // A null argument, or one that is not a JavaObject, reaches IsInstanceOf as a null
            // pointer.
            return JavaValue(call.sim.IsInstanceOf(call.Arg(0).AsObject(), name));
        });
});

SimulatedClassRegistration hashMapClass("java.util.HashMap", [](SimulatedClass& c) {
    c.Method("put",
             [](JavaCall& call) {
                 auto& entries = MapEntries(call.self);
                 auto it = FindKey(entries, call.Arg(0));
                 if (it == entries.end()) {
                     entries.emplace_back(call.Arg(0), call.Arg(1));
                     return JavaValue{};
                 }
                 // Stores the new value and returns the old one, as Java's put does: put("a", 1)
                 // gives null, then put("a", 2) gives 1. The entry keeps its place in the order.
                 return std::exchange(it->second, call.Arg(1));
             })
        .Method("get",
                [](JavaCall& call) {
                    auto& entries = MapEntries(call.self);
                    auto it = FindKey(entries, call.Arg(0));
                    // A missing key and a key stored with null both answer null; containsKey tells
                    // them apart.
                    return it == entries.end() ? JavaValue{} : it->second;
                })
        .Method("containsKey",
                [](JavaCall& call) {
                    auto& entries = MapEntries(call.self);
                    return JavaValue(FindKey(entries, call.Arg(0)) != entries.end());
                })
        .Method("size",
                [](JavaCall& call) { return JavaValue(static_cast<int>(MapEntries(call.self).size())); })
        .Method("isEmpty", [](JavaCall& call) { return JavaValue(MapEntries(call.self).empty()); })
        .Method("entrySet", [](JavaCall& call) {
            JavaObjectPtr set = call.sim.MakeObject("java.util.HashMap$EntrySet");
            // The set refers to the map instead of copying it, so its size follows later puts. The
            // copy is made when an iterator is asked for.
            set->fields["map"] = JavaValue(call.self);
            return JavaValue(set);
        });
});

SimulatedClassRegistration entrySetClass("java.util.HashMap$EntrySet", [](SimulatedClass& c) {
    c.Method("size", [](JavaCall& call) {
         return JavaValue(static_cast<int>(MapEntries(call.self->fields["map"].AsObject()).size()));
     }).Method("iterator", [](JavaCall& call) {
        // The iterator takes a copy: no concurrent-modification rules to simulate.
        auto entries = MapEntries(call.self->fields["map"].AsObject());
        JavaObjectPtr it = call.sim.MakeObject("java.util.HashMap$EntryIterator");
        // One node per entry is built up front, in the map's order. Nodes hold their own key and
        // value, so a later put on the map does not show in them.
        auto nodes = std::make_shared<std::vector<JavaValue>>();
        for (auto& [k, v] : entries) {
            JavaObjectPtr node = call.sim.MakeObject("java.util.HashMap$Node");
            node->fields["key"] = k;
            node->fields["value"] = v;
            nodes->push_back(JavaValue(node));
        }
        // The EntryIterator class casts native back to this exact vector type without a check, so
        // change the type in both places together.
        it->native = nodes;
        // Index of the node that next() will return, not of the last one returned.
        it->fields["next"] = JavaValue(0);
        return JavaValue(it);
    });
});

SimulatedClassRegistration entryIteratorClass("java.util.HashMap$EntryIterator", [](SimulatedClass& c) {
    auto nodes = [](JavaCall& call) -> std::vector<JavaValue>& {
        return *std::static_pointer_cast<std::vector<JavaValue>>(call.self->native);
    };
    c.Method("hasNext", [nodes](JavaCall& call) {
         return JavaValue(call.self->fields["next"].AsInt().value_or(0) <
                          static_cast<int>(nodes(call).size()));
     }).Method("next", [nodes](JavaCall& call) {
        int i = call.self->fields["next"].AsInt().value_or(0);
        // With two entries, the calls return nodes 0 and 1 and leave the index at 2; hasNext is
        // then false and a further next throws.
        if (i >= static_cast<int>(nodes(call).size()))
            return call.Throw("java.util.NoSuchElementException", "");
        call.self->fields["next"] = JavaValue(i + 1);
        return nodes(call)[static_cast<size_t>(i)];
    });
});

SimulatedClassRegistration nodeClass("java.util.HashMap$Node", [](SimulatedClass& c) {
    c.Method("getKey", [](JavaCall& call) {
         return call.self->fields["key"];
     }).Method("getValue", [](JavaCall& call) { return call.self->fields["value"]; });
});

SimulatedClassRegistration viewClass("android.view.View", [](SimulatedClass& c) {
    c.Method("getParent", [](JavaCall& call) {
        // Uses find so that asking does not add the field. A view that was never attached and one
        // that was removed both answer null.
        auto it = call.self->fields.find("mParent");
        return it == call.self->fields.end() ? JavaValue{} : it->second;
    });
});

// A child holds its parent; the group holds its children weakly, so the two never keep
// each other alive (whoever made a view keeps it).
using ChildList = std::vector<std::weak_ptr<JavaObject>>;

// Drops views that have died before returning the list, so counts and searches see live children
// only. That erasing can shift elements: do not keep iterators or element references from one call
// across another on the same group. The group's native slot is taken by this list and cannot hold
// other state.
ChildList& Children(const JavaObjectPtr& group) {
    if (!group->native) group->native = std::make_shared<ChildList>();
    auto& kids = *std::static_pointer_cast<ChildList>(group->native);
    std::erase_if(kids, [](const auto& w) { return w.expired(); });
    return kids;
}

SimulatedClassRegistration viewGroupClass("android.view.ViewGroup", [](SimulatedClass& c) {
    c.Extends("android.view.View")
        .Method("addView",
                [](JavaCall& call) {
                    // The thread is checked before the argument, so a null child passed from the
                    // wrong thread reports the thread error.
                    if (!call.sim.OnUiThread()) return call.Throw(kWrongThread, kWrongThreadText);
                    JavaObjectPtr child = call.Arg(0).AsObject();
                    if (!child) return call.Throw("java.lang.NullPointerException", "addView(null)");
                    // The count test comes first because operator[] would insert the field. A null
                    // mParent, as removal leaves it, counts as free, so a view can move to another
                    // group after removeView.
                    if (child->fields.count("mParent") && !child->fields["mParent"].IsNull())
                        return call.Throw("java.lang.IllegalStateException",
                                          "The specified child already has a parent.");
                    // The parent link and the list entry must change together: getParent and the
                    // check above read the link, while removal and getChildCount use the list.
                    child->fields["mParent"] = JavaValue(call.self);
                    Children(call.self).push_back(child);
                    return JavaValue{};
                })
        .Method("removeView",
                [](JavaCall& call) {
                    if (!call.sim.OnUiThread()) return call.Throw(kWrongThread, kWrongThreadText);
                    JavaObjectPtr child = call.Arg(0).AsObject();
                    auto& kids = Children(call.self);
                    // Children has just dropped the expired entries, so a null child matches
                    // nothing and is not dereferenced below. Removing a view that is not in this
                    // group does nothing and throws nothing.
                    auto it = std::find_if(kids.begin(), kids.end(),
                                           [&](const auto& w) { return w.lock() == child; });
                    if (it != kids.end()) {
                        child->fields["mParent"] = JavaValue{};
                        kids.erase(it);
                    }
                    return JavaValue{};
                })
        .Method("removeAllViews",
                [](JavaCall& call) {
                    if (!call.sim.OnUiThread()) return call.Throw(kWrongThread, kWrongThreadText);
                    // Clears the parent links while the list can still reach the views; with the
                    // list emptied first, they would keep their old parent and addView would
                    // refuse them.
                    for (auto& w : Children(call.self))
                        if (auto kid = w.lock()) kid->fields["mParent"] = JavaValue{};
                    Children(call.self).clear();
                    return JavaValue{};
                })
        .Method("getChildCount",
                [](JavaCall& call) { return JavaValue(static_cast<int>(Children(call.self).size())); });
});

}  // namespace
}  // namespace engine
