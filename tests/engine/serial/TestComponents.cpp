/*
 * Registers the test components and records with the serializer and implements the parts of
 * CallRecorder that need more than a line. The names given here are the keys for the fields in
 * serialized data, so renaming one means changing the test data too. CallRecorder appends its
 * lifecycle calls to one shared list, which tests compare in order.
 */
#include "tests/engine/serial/TestComponents.h"

#include "engine/core/ProcessState.h"
#include "engine/serial/Instantiate.h"

namespace serialtest {

ENGINE_ENUM(Mood, Mood, {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}, {Mood::Sleepy, "Sleepy"}});
ENGINE_RECORD(Cup) {
    t.Field("score", &Cup::score).Field("coin", &Cup::coin);
}
ENGINE_RECORD(Course) {
    t.Field("title", &Course::title).Field("cups", &Course::cups).Field("offset", &Course::offset);
}

ENGINE_COMPONENT(FieldZoo) {
    t.Field("flag", &FieldZoo::flag)
        .Field("count", &FieldZoo::count)
        .Field("big", &FieldZoo::big)
        .Field("speed", &FieldZoo::speed)
        .Field("precise", &FieldZoo::precise)
        .Field("label", &FieldZoo::label)
        .Field("mood", &FieldZoo::mood)
        .Field("v2", &FieldZoo::v2)
        .Field("v3", &FieldZoo::v3)
        .Field("v4", &FieldZoo::v4)
        .Field("rot", &FieldZoo::rot)
        .Field("tint", &FieldZoo::tint)
        .Field("area", &FieldZoo::area)
        .Field("numbers", &FieldZoo::numbers)
        .Field("triple", &FieldZoo::triple)
        .Field("course", &FieldZoo::course)
        .Field("target", &FieldZoo::target)
        .Field("peer", &FieldZoo::peer)
        .Field("prefab", &FieldZoo::prefab)
        .Field("anchor", &FieldZoo::anchor)
        .Field("prefabZoo", &FieldZoo::prefabZoo)
        .Field("note", &FieldZoo::note);
}

ENGINE_COMPONENT(TunedZoo) {
    // Takes over the fields registered for FieldZoo, so they are not listed a second time.
    t.Base<FieldZoo>().Field("extra", &TunedZoo::extra);
}

ENGINE_COMPONENT(CallRecorder) {
    t.Field("label", &CallRecorder::label)
        .Field("peer", &CallRecorder::peer)
        .Field("spawn", &CallRecorder::spawn);
}

std::vector<std::string>& CallRecorder::Calls() {
    // Created on first use, so it is ready even for code that runs during static initialisation.
    static std::vector<std::string> calls;
    return calls;
}
// Empties the shared list when process state is reset, so calls from one test do not show up in
// the next.
static const engine::ProcessStateHook resetCalls([] { CallRecorder::Calls().clear(); });

void CallRecorder::Awake() {
    // The peer's label shows that fields and references were read (and remapped) before
    // anything woke.
    CallRecorder* p = peer.Get();
    // The suffix tells whether the reference still points into the template instead of the copy.
    // An unset peer adds nothing.
    std::string where = p && p->GetGameObject()->IsTemplate() ? " (in a template)" : "";
    Calls().push_back("Awake " + label + (p ? " peer=" + p->label + where : ""));
    // Comes after the entry above, so this object's Awake is listed before those of whatever it
    // spawns.
    if (!spawn.empty()) engine::Instantiate(spawn);
}

}  // namespace serialtest
