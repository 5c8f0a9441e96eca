#pragma once
// Simulated classes as tables. Most methods of the libraries we simulate only keep what they
// were handed and answer something plain: a builder's setter keeps its argument and answers
// the builder, a getter answers a field, an activity's entry point counts its calls. Such a
// method is one row, saying what it records and what it answers:
//
//   AddMethods(c, {
//       {"setGameId", Keeps("gameId"), AnswersSelf()},
//       {"getNick", RecordsNothing(), AnswersField("nick")},
//       {"Login", Counts("logins"), AnswersNull()},
//   });
//
// Instance rows record into the object's fields, static rows (AddStatics) into the class's
// static fields. Methods that behave differently (loads, shows, dialogs) stay written out
// beside their class's table. Every call is recorded by the simulation either way.
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "engine/android/AndroidSimulation.h"

namespace engine {

/// What a plain method keeps of its call.
struct Records {
    enum class Kind { Nothing, Argument, Count, Value };
    Kind kind = Kind::Nothing;
    const char* field = nullptr;
    size_t arg = 0;
    JavaValue value;
};
inline Records RecordsNothing() {
    return {};
}
/// The field becomes argument `arg` as given.
inline Records Keeps(const char* field, size_t arg = 0) {
    return {Records::Kind::Argument, field, arg, {}};
}
/// The field counts the calls (1 after the first).
inline Records Counts(const char* field) {
    return {Records::Kind::Count, field, 0, {}};
}
/// The field becomes `value` (a flag such as "finished").
inline Records Sets(const char* field, JavaValue value) {
    return {Records::Kind::Value, field, 0, std::move(value)};
}

/// What a plain method answers.
struct Answers {
    enum class Kind { Null, Self, Field, Value, Singleton };
    Kind kind = Kind::Null;
    const char* field = nullptr;
    JavaValue value;
};
inline Answers AnswersNull() {
    return {};
}
/// The object itself, for chained builder calls.
inline Answers AnswersSelf() {
    return {Answers::Kind::Self, nullptr, {}};
}
/// The field's value now (null when never set).
inline Answers AnswersField(const char* field) {
    return {Answers::Kind::Field, field, {}};
}
inline Answers AnswersValue(JavaValue value) {
    return {Answers::Kind::Value, nullptr, std::move(value)};
}
/// The class's one instance, kept in the static field (made, without its constructor, on the
/// first call): the libraries' getInstance().
inline Answers AnswersSingleton(const char* staticField) {
    return {Answers::Kind::Singleton, staticField, {}};
}

struct SimulatedMethodRow {
    const char* method;
    Records records;
    Answers answers;
};

/// Adds each row as an instance method of `c`.
SimulatedClass& AddMethods(SimulatedClass& c, std::initializer_list<SimulatedMethodRow> rows);
/// Adds each row as a static method of `c`; its fields are the class's static fields.
SimulatedClass& AddStatics(SimulatedClass& c, std::initializer_list<SimulatedMethodRow> rows);

}  // namespace engine
