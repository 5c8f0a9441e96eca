/*
 * Keeps one rewarded video in stock per App and hands it out once. Initialize starts LoadNext,
 * whose callback either stores the advert's id in the App's VideoAdState or posts another LoadNext
 * for later. Show takes that id out of the state, gives AdSimulation a set of listeners, and the
 * close or failure listener starts the next load. Until Initialize has run, nothing is loaded and
 * Show answers Failed.
 */
#include "engine/sdk/VideoAdService.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/sdk/AdSimulation.h"

namespace engine {
namespace {

struct VideoAdState : Service {
    explicit VideoAdState(App&) {}
    std::string appId;
    bool initialized = false;
    bool loading = false;
    uint64_t ready = 0;  // the loaded video, 0 when none
    int retryMs = 0;
    // Cleared when the App goes, so late callbacks of a finished App do nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    // Callbacks hold weak pointers and test expired(), so what stops them is the release of this
    // shared_ptr along with the state, not the value stored here.
    ~VideoAdState() override { *alive = false; }
};

VideoAdState& State() {
    return App::Current().Get<VideoAdState>();
}

constexpr int kFirstRetryMs = 5000;
constexpr int kMaxRetryMs = 300000;

void LoadNext() {
    VideoAdState& st = State();
    // At most one request runs and at most one video is held, so repeated calls from Initialize or
    // the listeners are harmless.
    if (st.loading || st.ready) return;
    st.loading = true;
    AdSlot slot;
    slot.placementId = VideoAdService::kDefaultPlacement;
    std::weak_ptr<bool> alive = st.alive;
    AdSimulation::Current().Load(
        VideoAdService::kNetwork, AdFormat::Reward, slot, [alive](const AdLoadResult& r) {
            // Must come before State(), which goes through the current App.
            if (alive.expired()) return;
            VideoAdState& s = State();
            s.loading = false;
            if (r.ok) {
                s.ready = r.ad;
                s.retryMs = 0;
                return;
            }
            // Successive failures wait 5, 10, 20, 40, 80 and 160 s; the next doubling gives 320 s
            // and is cut to 300 s.
            s.retryMs = s.retryMs == 0 ? kFirstRetryMs : std::min(kMaxRetryMs, s.retryMs * 2);
            Log::Warning("ads", "video advert load failed ({}: {}); retry in {} s", r.code, r.message,
                         s.retryMs / 1000);
            AdSimulation::Current().Post(
                [alive] {
                    if (!alive.expired()) LoadNext();
                },
                s.retryMs);
        });
}

}  // namespace

void VideoAdService::Initialize(const std::string& appId) {
    VideoAdState& st = State();
    st.appId = appId;
    st.initialized = true;
    LoadNext();
}

bool VideoAdService::IsInitialized() {
    return State().initialized;
}

bool VideoAdService::IsReady() {
    return State().initialized && State().ready != 0;
}

void VideoAdService::Show(std::function<void(ShowResult)> done) {
    VideoAdState& st = State();
    if (!IsReady()) {
        // Posted rather than called, so done does not run inside Show.
        if (done) AdSimulation::Current().Post([done] { done(ShowResult::Failed); });
        return;
    }
    // Emptying the slot first makes IsReady false at once and lets LoadNext pass its guard when
    // the show ends.
    uint64_t ad = std::exchange(st.ready, 0);
    // One result per show, whatever the network sends after it.
    auto answered = std::make_shared<bool>(false);
    auto result = [done, answered](ShowResult r) {
        if (*answered) return;
        *answered = true;
        if (done) done(r);
    };
    auto verified = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = st.alive;
    AdShowListener l;
    l.onRewardVerify = [verified](bool v) { *verified = v; };
    l.onSkip = [result] { result(ShowResult::Skipped); };
    // The reward must be verified before the close to count as Finished. After an earlier skip the
    // result here is ignored, but the next load still starts.
    l.onClose = [result, verified, alive] {
        result(*verified ? ShowResult::Finished : ShowResult::Skipped);
        if (!alive.expired()) LoadNext();
    };
    l.onShowFailed = [result, alive](const std::string&) {
        result(ShowResult::Failed);
        if (!alive.expired()) LoadNext();
    };
    AdSimulation::Current().Show(kNetwork, AdFormat::Reward, kDefaultPlacement, ad, std::move(l));
}

const char* VideoAdService::ResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            return "Finished";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Failed:
            return "Failed";
    }
    return "?";
}

}  // namespace engine
