/*
 * Exercises small engine services on the shared application fixture: event handler lists, the URL
 * opener, the data folder and device id, seeded random numbers and the reset of static state. The
 * random checks depend on call order, since re-seeding must replay the same draws in the same
 * sequence.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "tests/support/AppFixture.h"

using namespace engine;

using Services = testsupport::AppFixture;

TEST_F(Services, EventHandlersRemovedByOwnerAndDuringDispatch) {
    Event<int> e;
    int a = 0, b = 0, c = 0;
    int ownerA = 0, ownerB = 0;
    e.Add([&](int v) { a += v; }, &ownerA);
    // Declared before Add because the handler captures it by reference; it holds the real id by
    // the time Invoke runs the handler. The handler after it must still be called in that same
    // dispatch, hence c == 2 while b stops at 1.
    uint64_t idB = 0;
    idB = e.Add(
        [&](int v) {
            b += v;
            e.Remove(idB);  // removes itself while the event is being raised
        },
        &ownerB);
    e.Add([&](int v) { c += v; }, &ownerA);
    e.Invoke(1);
    e.Invoke(1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    e.RemoveOwner(&ownerA);
    EXPECT_TRUE(e.Empty());
}

TEST_F(Services, OpenUrlRecordsWebAddressesAndRefusesOthers) {
    Log::Capture quiet;
    Application::OpenURL("https://example.com/privacy?a=1");
    Application::OpenURL("file:///etc/passwd");
    Application::OpenURL("javascript:alert(1)");
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], "https://example.com/privacy?a=1");
    EXPECT_TRUE(quiet.Contains("refused", LogLevel::Warning));
}

TEST_F(Services, DataFolderDeviceIdAndSeededRandom) {
    EXPECT_EQ(Application::PersistentDataPath(), DataDir());
    std::string id = Application::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id);
    Restart();
    EXPECT_EQ(Application::DeviceUniqueIdentifier(), id) << "kept across runs";

    Random::InitState(7);
    float x = Random::Value();
    int n = Random::Range(3, 9);
    Random::InitState(7);
    EXPECT_EQ(Random::Value(), x);
    EXPECT_EQ(Random::Range(3, 9), n);
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(0, 3);
        EXPECT_TRUE(v >= 0 && v < 3);
    }
    // An empty range yields its bound, although the upper bound is otherwise excluded.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(Services, ProcessStateResetsClassWideState) {
    static int counter = 0;
    // The counter is static, so this captureless lambda can reach it.
    static ProcessStateHook hook([] { counter = 0; });
    counter = 5;
    ProcessState::ResetAll();
    EXPECT_EQ(counter, 0);
}
