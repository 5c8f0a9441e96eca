// Field reflection: type names, value codecs, records strict and lenient.
#include <gtest/gtest.h>

#include <functional>

#include "engine/serial/Reflect.h"
#include "tests/engine/serial/TestComponents.h"

namespace {
using engine::Json;
using serialtest::Course;
using serialtest::FieldZoo;
using serialtest::Mood;

// Resolves no id and no template, so a reference to id 9 has nothing to point to and is reported
// as dangling. It keeps the first error only.
struct ProbeContext : engine::LoadContext {
    std::string error;
    engine::Object* ResolveId(int64_t) override { return nullptr; }
    engine::GameObject* ResolveTemplate(const std::string&) override { return nullptr; }
    void Error(const std::string& m) override {
        // Later errors are dropped, so a row is judged by the first field that failed.
        if (error.empty()) error = m;
    }
    bool Failed() const override { return !error.empty(); }
};

// Angles go through a quaternion and back, so they return with small rounding errors.
bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-4f;
}

TEST(SerialReflect, ShortTypeNameDropsNamespacesAndTemplateArguments) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The "::" inside angle brackets does not split the name: a::Outer<std::vector<int>>::Inner
    // still ends in Inner. Surrounding spaces are removed as well.
    for (const Case& c :
         {Case{"LevelUnit", "LevelUnit"}, Case{"Crashline::LevelUnit", "LevelUnit"},
          Case{"Orvo::Template::SingletonComponent<Crashline::AdManager>", "SingletonComponent"},
          Case{"a::Outer<std::vector<int>>::Inner", "Inner"}, Case{" ::Spaced ", "Spaced"}})
        EXPECT_EQ(engine::detail::ShortTypeName(c.in), c.out) << c.in;
}

TEST(SerialReflect, RegistryFindsTypesByNameTypeAndLiveInstance) {
    // Lookup by name and by typeid must give the same TypeInfo object, since the pointers are
    // compared and not their contents.
    const engine::TypeInfo* byName = engine::TypeRegistry::Find("FieldZoo");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, engine::TypeRegistry::Find(typeid(FieldZoo)));
    EXPECT_TRUE(byName->isComponent);
    FieldZoo zoo;
    EXPECT_EQ(engine::TypeRegistry::Of(&zoo), byName);
    serialtest::Unregistered stranger;
    // A type that was not registered gives null, even though its base is a component.
    EXPECT_EQ(engine::TypeRegistry::Of(&stranger), nullptr);
    EXPECT_EQ(engine::EnumToString(Mood::Sleepy), "Sleepy");

    // A registered subclass: its own type, its base's fields first.
    const engine::TypeInfo* tuned = engine::TypeRegistry::Find("TunedZoo");
    ASSERT_NE(tuned, nullptr);
    serialtest::TunedZoo tz;
    // The object's own type must win; finding only the base entry would lose the extra field.
    EXPECT_EQ(engine::TypeRegistry::Of(&tz), tuned);
    auto fields = engine::TypeRegistry::AllFields(*tuned);
    // TunedZoo adds one field, hence the one more. Stopping on a mismatch also protects front()
    // and back() below.
    ASSERT_EQ(fields.size(), engine::TypeRegistry::AllFields(*byName).size() + 1);
    EXPECT_EQ(fields.front()->name, "flag");
    EXPECT_EQ(fields.back()->name, "extra");
}

// One field per row, read the way a scene file reads a component: strictly.
TEST(SerialReflect, FieldValuesReadOrNameTheFieldThatFailed) {
    struct Case {
        const char* json;
        const char* error;  // fragment of the error, "" when it must read
        // Null when only the error matters. Where it is set on a failing row, it checks what the
        // failed read left behind.
        std::function<bool(const FieldZoo&)> check;
    };
    // Some numbers sit on an edge. 0.7071068 is the sine and cosine of 45 degrees, half of the 90
    // degree turn about y. The 80 in "#FF000080" is 128, giving an alpha of 128/255.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass through
    // one. The largest float is about 3.4028e38, so 3.4e38 reads and -3.5e38 does not. A bad
    // element leaves numbers empty, not half filled.
    const Case cases[] = {
        {R"({"rot": [0, 90, 0]})", "", [](auto& z) { return z.rot == engine::Quaternion::Euler(0, 90, 0); }},
        {R"({"rot": [0, 0.7071068, 0, 0.7071068]})", "",
         [](auto& z) { return z.rot == engine::Quaternion::Euler(0, 90, 0); }},
        {R"({"rot": [0, 0, 0, 0]})", "rot: a rotation of length zero", nullptr},
        {R"({"rot": [1, 2]})", "rot: expected Euler angles", nullptr},
        {R"({"tint": "#FF000080"})", "",
         [](auto& z) { return z.tint == engine::Color(1, 0, 0, 128 / 255.0f); }},
        {R"({"tint": "#336699"})", "", [](auto& z) { return z.tint == engine::Color::FromHex(0x336699); }},
        {R"({"tint": [0.5, 0.25, 1]})", "",
         [](auto& z) { return z.tint == engine::Color(0.5f, 0.25f, 1, 1); }},
        {R"({"tint": [0.5, 0.25, 1, 0.5]})", "",
         [](auto& z) { return z.tint == engine::Color(0.5f, 0.25f, 1, 0.5f); }},
        {R"({"tint": "#12345G"})", "tint: expected a colour", nullptr},
        {R"({"tint": "red"})", "tint: expected a colour", nullptr},
        {R"({"count": 3.0})", "", [](auto& z) { return z.count == 3; }},
        {R"({"count": 3.5})", "count: expected an integer", nullptr},
        {R"({"count": "3"})", "count: expected an integer", nullptr},
        {R"({"big": 9007199254740993})", "", [](auto& z) { return z.big == 9007199254740993LL; }},
        {R"({"mood": "Sleepy"})", "", [](auto& z) { return z.mood == Mood::Sleepy; }},
        {R"({"mood": 1})", "", [](auto& z) { return z.mood == Mood::Angry; }},
        {R"({"mood": "Furious"})", "mood: unknown name \"Furious\"", nullptr},
        {R"({"triple": [7]})", "", [](auto& z) { return z.triple[0] == 7 && z.triple[1] == 0; }},
        {R"({"triple": [1, 2, 3, 4]})", "triple: expected a list of at most 3", nullptr},
        {R"({"numbers": [1, "x"]})", "numbers: expected an integer",
         [](auto& z) { return z.numbers.empty(); }},
        {R"({"v3": [1, 2, "3"]})", "v3: expected a list of 3 numbers", nullptr},
        // Past the float range a number turns infinite, and one infinity spreads everywhere.
        {R"({"v3": [0, 1e308, 0]})", "v3: 1e+308 is not a finite float", nullptr},
        {R"({"speed": -3.5e38})", "speed: -3.5e+38 is not a finite float", nullptr},
        {R"({"speed": 3.4e38})", "", [](auto& z) { return z.speed == 3.4e38f; }},
        {R"({"rot": [0, 1e39, 0]})", "rot: 1e+39 is not a finite float", nullptr},
        {R"({"tint": [0.5, 1e300, 1]})", "tint: 1e+300 is not a finite float", nullptr},
        {R"({"area": [1, 2, 3, 4]})", "", [](auto& z) { return z.area == engine::Rect(1, 2, 3, 4); }},
        {R"({"course": {"cups": [{"score": 1}, {"score": "high"}]}})",
         "course.cups.score: expected an integer", nullptr},
        {R"({"course": {"title": "Hill", "laps": 3}})", "course.laps: unknown field", nullptr},
        {R"({"nope": 1})", "nope: unknown field", nullptr},
        {R"({"target": {"ref": 9}})", "target: dangling reference 9", nullptr},
        {R"({"target": {"ref": "9"}})", "target: expected {\"ref\": id}", nullptr},
        {R"({"target": 9})", "target: expected {\"ref\": id}", nullptr},
        {R"({"target": null})", "", [](auto& z) { return !z.target; }},
    };
    const engine::TypeInfo& info = *engine::TypeRegistry::Find(typeid(FieldZoo));
    for (const Case& c : cases) {
        // A new object for each row, so fields the JSON leaves out still hold their defaults, as
        // the "triple": [7] row relies on.
        FieldZoo zoo;
        ProbeContext ctx;
        engine::detail::ReadRecord(info, &zoo, Json::parse(c.json), ctx);
        // An empty string means the row must read without error. Otherwise the text is looked for
        // inside the message, so the path to the field is pinned but not all of the wording.
        if (*c.error) {
            EXPECT_NE(ctx.error.find(c.error), std::string::npos) << c.json << " gave: " << ctx.error;
        } else {
            EXPECT_EQ(ctx.error, "") << c.json;
        }
        // Runs on failing rows too, which is how the numbers row proves that nothing was stored.
        if (c.check) {
            EXPECT_TRUE(c.check(zoo)) << c.json;
        }
    }
}

TEST(SerialReflect, WritersGiveShortNumbersAndEulerAngles) {
    // The values written here hold no references, so the id given for an object does not matter.
    struct NoIds : engine::SaveContext {
        int64_t IdOf(const engine::Object*) override { return -1; }
    } ctx;
    // 0.1f widened to a double would print as 0.10000000149011612, so the writer has to shorten
    // it. Whole numbers keep their ".0".
    EXPECT_EQ(engine::Codec<engine::Vector3>::Write({0.1f, -2.5f, 0}, ctx).dump(), "[0.1,-2.5,0.0]");
    // The 270 must come back as 270, not as the equal turn of -90.
    Json e = engine::Codec<engine::Quaternion>::Write(engine::Quaternion::Euler(10, 270, 0), ctx);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_TRUE(Near(e[0].get<float>(), 10) && Near(e[1].get<float>(), 270) && Near(e[2].get<float>(), 0))
        << e;
    // Alpha is written even when it is 1, although the reader also accepts three components.
    EXPECT_EQ(engine::Codec<engine::Color>::Write(engine::Color(1, 0.5f, 0, 1), ctx).dump(),
              "[1.0,0.5,0.0,1.0]");
}

TEST(SerialReflect, PlainRecordsRoundTrip) {
    Course c;
    c.title = "Hill";
    c.cups = {{1, 10}, {2, 20}};
    c.offset = {0, 1.5f, 0};
    Json j = engine::RecordToJson(c);
    Course back;
    std::string error;
    ASSERT_TRUE(engine::RecordFromJson(j, back, &error)) << error;
    EXPECT_EQ(back.title, "Hill");
    // Checked before indexing, since a short list would make cups[1] invalid.
    ASSERT_EQ(back.cups.size(), 2u);
    EXPECT_EQ(back.cups[1].coin, 20);
    EXPECT_EQ(back.offset, c.offset);
}

// Outside data (web answers, stored copies): keep what reads, report what does not.
TEST(SerialReflect, LenientRecordsSkipUnknownAndKeepDefaultsOfBadMembers) {
    Course c;
    c.title = "kept";
    std::string error;
    // Mixes a wrong type at the top, an unknown member at both levels and a wrong type inside a
    // list, with a good offset after them.
    Json j = Json::parse(R"({"title": 5, "cups": [{"score": 1, "extra": true}, {"coin": "x"}],
                             "offset": [1, 2, 3], "unknown": {"a": 1}})");
    // One bad member makes the result false, but the good members are still stored, so the caller
    // may use the record after a failure.
    EXPECT_FALSE(engine::RecordFromJson(j, c, &error));
    EXPECT_EQ(c.title, "kept");
    EXPECT_EQ(c.offset, engine::Vector3(1, 2, 3));
    // The cup with the bad coin is not dropped: it stays in the list with coin at its default of
    // 0.
    ASSERT_EQ(c.cups.size(), 2u);
    EXPECT_EQ(c.cups[0].score, 1);
    EXPECT_EQ(c.cups[1].coin, 0);
    EXPECT_NE(error.find("title: expected a string"), std::string::npos) << error;
    EXPECT_NE(error.find("cups.coin: expected an integer"), std::string::npos) << error;
    // Unknown members are passed over in silence. The strict reader's message contains "unknown
    // field", so this search would catch a report on "extra" as well as on "unknown".
    EXPECT_EQ(error.find("unknown"), std::string::npos) << error;

    // Valid JSON whose top level is not an object: nothing can be read, and the record must stay
    // as it was.
    for (const char* bad : {"[1, 2]", "\"text\"", "null", "7"}) {
        Course d;
        d.title = "same";
        EXPECT_FALSE(engine::RecordFromJson(Json::parse(bad), d, &error)) << bad;
        EXPECT_EQ(d.title, "same");
    }
    Course ok;
    EXPECT_TRUE(engine::RecordFromJson(Json::parse(R"({"title": "x", "more": 1})"), ok, &error));
    // The string still held text from the earlier failures, so a successful read has to clear it.
    EXPECT_EQ(error, "");
}

}  // namespace
