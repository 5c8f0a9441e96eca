// Simulated classes declared as rows: each kind of record and answer, on objects and on classes.
#include <gtest/gtest.h>

#include "engine/android/AndroidJavaObject.h"
#include "engine/android/AndroidSimulation.h"
#include "engine/android/SimulatedTable.h"
#include "tests/support/AppFixture.h"

namespace {

using engine::JavaValue;

constexpr const char* kRows = "com.test.Rows";

// Each row gives a method name, what to record and what to answer. The recorder runs before the
// answer is read, so the first login raises its counter to 1 and then answers 1.
engine::SimulatedClassRegistration rowsClass(kRows, [](engine::SimulatedClass& c) {
    engine::AddMethods(c, {
                              {"setName", engine::Keeps("name"), engine::AnswersSelf()},
                              {"setSecond", engine::Keeps("second", 1), engine::AnswersNull()},
                              {"login", engine::Counts("logins"), engine::AnswersField("logins")},
                              {"finish", engine::Sets("finished", true), engine::AnswersNull()},
                              {"getName", engine::RecordsNothing(), engine::AnswersField("name")},
                              {"getECPM", engine::RecordsNothing(), engine::AnswersValue(120)},
                          });
    // The same kinds of row, but what they record goes to the static fields of the class.
    engine::AddStatics(c,
                       {
                           {"init", engine::Keeps("appId", 1), engine::AnswersNull()},
                           {"ping", engine::Counts("pings"), engine::AnswersNull()},
                           {"getInstance", engine::RecordsNothing(), engine::AnswersSingleton("sInstance")},
                       });
});

using SimulatedTable = testsupport::AppFixture;

TEST_F(SimulatedTable, RowsRecordOnTheObjectOrTheClassAndAnswerAsDeclared) {
    auto& sim = engine::AndroidSimulation::Current();
    engine::AndroidJavaObject obj(kRows);
    engine::JavaResult self = obj.CallResult("setName", {"Ada"});
    // Keeps without an index takes argument 0, here "Ada".
    ASSERT_TRUE(self.Ok());
    EXPECT_EQ(self.value.AsObject(), obj.Raw()) << "a setter answers the object, for chains";
    // Index 1 selects the second argument, so "kept" is stored and "first" is ignored.
    EXPECT_TRUE(obj.CallResult("setSecond", {"first", "kept"}).value.IsNull());
    EXPECT_EQ(obj.CallResult("getName", {}).value, JavaValue("Ada"));
    // Read from the raw object because no row exposes this field through a getter.
    EXPECT_EQ(obj.Raw()->fields["second"], JavaValue("kept"));
    EXPECT_EQ(obj.CallResult("login", {}).value, JavaValue(1));
    EXPECT_EQ(obj.CallResult("login", {}).value, JavaValue(2));
    obj.CallResult("finish", {});
    EXPECT_EQ(obj.Raw()->fields["finished"], JavaValue(true));
    // A fixed answer that depends on neither the fields nor the arguments.
    EXPECT_EQ(obj.CallResult("getECPM", {}).value, JavaValue(120));

    engine::AndroidJavaClass cls(kRows);
    // The null fills position 0, since the init row keeps argument 1 as appId.
    cls.CallStaticResult("init", {JavaValue{}, "app-7"});
    cls.CallStaticResult("ping", {});
    cls.CallStaticResult("ping", {});
    EXPECT_EQ(sim.StaticField(kRows, "appId"), JavaValue("app-7"));
    EXPECT_EQ(sim.StaticField(kRows, "pings"), JavaValue(2));
    // Uses count because indexing the map with a missing key would create the entry.
    EXPECT_FALSE(obj.Raw()->fields.count("appId")) << "static rows leave the objects alone";
    JavaValue one = cls.CallStaticResult("getInstance", {}).value;
    // Checked for null first, as two null answers would also compare equal below.
    ASSERT_NE(one.AsObject(), nullptr);
    EXPECT_EQ(cls.CallStaticResult("getInstance", {}).value, one) << "the same instance every time";
    EXPECT_EQ(sim.CallCount(kRows, "ping"), 2) << "plain rows are recorded like every call";
}

}  // namespace
