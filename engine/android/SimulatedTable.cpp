/*
 * Turns table rows into callable methods of a simulated class. AddMethods and AddStatics pass each
 * row to PlainMethod, which returns a lambda that first records something about the call in a
 * field and then works out the answer. Both kinds share that lambda; a flag decides whether fields
 * are looked up on the object or on the class.
 */
#include "engine/android/SimulatedTable.h"

#include <string>

namespace engine {
namespace {

// One row as a method: `isStatic` picks the class's static fields over the object's.
JavaMethod PlainMethod(const SimulatedMethodRow& row, bool isStatic) {
    // The row is copied into the lambda because the initializer list is gone when a call arrives.
    // Field names are copied only as pointers, so they must outlive the lambda, as string literals
    // do.
    return [records = row.records, answers = row.answers, isStatic](JavaCall& call) -> JavaValue {
        std::string cls(call.className);
        auto read = [&](const char* field) {
            return isStatic ? call.sim.StaticField(cls, field) : call.self->fields[field];
        };
        auto write = [&](const char* field, JavaValue v) {
            if (isStatic)
                call.sim.SetStatic(cls, field, std::move(v));
            else
                call.self->fields[field] = std::move(v);
        };
        // Recording comes before answering, so a row that counts into a field and answers that
        // same field returns 1 on its first call.
        switch (records.kind) {
            case Records::Kind::Nothing:
                break;
            case Records::Kind::Argument:
                write(records.field, call.Arg(records.arg));
                break;
            case Records::Kind::Count:
                write(records.field, JavaValue(read(records.field).AsInt().value_or(0) + 1));
                break;
            case Records::Kind::Value:
                write(records.field, records.value);
                break;
        }
        switch (answers.kind) {
            case Answers::Kind::Null:
                return {};
            case Answers::Kind::Self:
                return JavaValue(call.self);
            case Answers::Kind::Field:
                return read(answers.field);
            case Answers::Kind::Value:
                return answers.value;
            case Answers::Kind::Singleton: {
                JavaValue one = call.sim.StaticField(cls, answers.field);
                // Null means not made yet; storing the new object lets later calls answer the same
                // one.
                if (one.IsNull()) {
                    one = JavaValue(call.sim.MakeObject(cls));
                    call.sim.SetStatic(cls, answers.field, one);
                }
                return one;
            }
        }
        return {};
    };
}

}  // namespace

SimulatedClass& AddMethods(SimulatedClass& c, std::initializer_list<SimulatedMethodRow> rows) {
    for (const SimulatedMethodRow& row : rows) c.Method(row.method, PlainMethod(row, false));
    return c;
}

SimulatedClass& AddStatics(SimulatedClass& c, std::initializer_list<SimulatedMethodRow> rows) {
    for (const SimulatedMethodRow& row : rows) c.Static(row.method, PlainMethod(row, true));
    return c;
}

}  // namespace engine
