/*
 * Plays the advert network: it answers loads, runs shows and sends their callbacks through Post.
 * Load and Show each record the request, then take the next script for that network and format, if
 * there is one. Show opens an overlay and keeps the listener in pending_ under a show id; the
 * overlay hands that id back to OverlayEnded, which removes the entry and lets Deliver post the
 * callbacks. Dispose removes entries without delivering. The overlay queries read the same map,
 * and EndOfFrame uses them to pause or resume the application.
 */
#include "engine/sdk/AdSimulation.h"

#include <algorithm>

#include "engine/android/AndroidSimulation.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdOverlay.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Reward:
            return "reward";
        case AdFormat::FullScreenVideo:
            return "fullscreen_video";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Splash:
            return "splash";
        case AdFormat::Feed:
            return "feed";
    }
    return "?";
}

const char* AdShowOutcomeName(AdShowOutcome outcome) {
    switch (outcome) {
        case AdShowOutcome::WatchedToEnd:
            return "watched";
        case AdShowOutcome::ClosedEarly:
            return "closed_early";
        case AdShowOutcome::RewardNotVerified:
            return "reward_not_verified";
        case AdShowOutcome::RewardAfterClose:
            return "reward_after_close";
        case AdShowOutcome::Click:
            return "click";
        case AdShowOutcome::Skip:
            return "skip";
        case AdShowOutcome::ShowFails:
            return "show_fails";
        case AdShowOutcome::SecondClose:
            return "second_close";
    }
    return "?";
}

AdSimulation::AdSimulation(App& app)
    : app_(app), policy_(app.Config().headless ? AdHeadlessPolicy::WatchToEnd : AdHeadlessPolicy::Manual) {}

AdSimulation::~AdSimulation() = default;

AdSimulation& AdSimulation::Current() {
    return App::Current().Get<AdSimulation>();
}

// Each network and format pair has its own queue, for example "Pangle#reward", so scripting one
// format leaves the others alone.
std::string AdSimulation::Key(const std::string& network, AdFormat format) {
    return network + "#" + AdFormatName(format);
}

// A new script goes behind those already queued. The show outcome stored here is filler that Load
// doesn't read.
void AdSimulation::ScriptLoad(const std::string& network, AdFormat format, AdLoadOutcome outcome, int times,
                              int code, std::string message) {
    loadScripts_[Key(network, format)].push_back(
        {times, outcome, AdShowOutcome::WatchedToEnd, code, std::move(message)});
}

void AdSimulation::ScriptShow(const std::string& network, AdFormat format, AdShowOutcome outcome, int times) {
    showScripts_[Key(network, format)].push_back({times, AdLoadOutcome::Loaded, outcome, 0, {}});
}

void AdSimulation::ClearScripts() {
    loadScripts_.clear();
    showScripts_.clear();
}

namespace {
// Takes one use from the front script. With times 2, the first call leaves 1 and the second
// removes the entry. A negative count is never lowered, so that script stays in front and those
// queued behind it are not reached until ClearScripts.
template <class F>
bool TakeScript(std::deque<F>& queue, F& out) {
    while (!queue.empty() && queue.front().times == 0) queue.pop_front();
    if (queue.empty()) return false;
    // Copied before the count drops, since the pop below may destroy the front entry.
    out = queue.front();
    if (queue.front().times > 0 && --queue.front().times == 0) queue.pop_front();
    return true;
}
}  // namespace

int AdSimulation::LoadCount(const std::string& network, AdFormat format) const {
    return static_cast<int>(std::count_if(loads_.begin(), loads_.end(), [&](const AdLoadRecord& r) {
        return r.network == network && r.format == format;
    }));
}

int AdSimulation::ShowCount(const std::string& network, AdFormat format) const {
    return static_cast<int>(std::count_if(shows_.begin(), shows_.end(), [&](const AdShowRecord& r) {
        return r.network == network && r.format == format;
    }));
}

// Clears the history only; scripts, open shows and the id counters carry on.
void AdSimulation::ClearRecords() {
    loads_.clear();
    shows_.clear();
    disposes_.clear();
}

void AdSimulation::Post(std::function<void()> work, int delayMs) {
    AndroidSimulation::Current().RunOnUiThreadDelayed(std::move(work), delayMs);
}

uint64_t AdSimulation::Load(const std::string& network, AdFormat format, const AdSlot& slot,
                            std::function<void(const AdLoadResult&)> done) {
    uint64_t ad = nextAd_++;
    // Recorded before the outcome is chosen, so LoadCount includes loads that fail or never
    // answer.
    loads_.push_back({network, format, slot, ad});
    Script script{};
    AdLoadOutcome outcome = AdLoadOutcome::Loaded;
    // An unscripted key yields an empty queue here, which leaves the outcome at Loaded.
    if (TakeScript(loadScripts_[Key(network, format)], script)) outcome = script.load;
    AdLoadResult result;
    switch (outcome) {
        case AdLoadOutcome::Loaded:
            result = {true, 0, {}, ad};
            break;
        case AdLoadOutcome::Error:
            // A failed load reports ad 0 in its result, although Load still returns the id it
            // drew.
            result = {false, script.code, script.message, 0};
            break;
        case AdLoadOutcome::NoFill:
            result = {false, 20001, "no fill", 0};
            break;
        case AdLoadOutcome::NeverAnswers:
            return ad;
    }
    // The delay is read now, so a later SetLoadDelayMs does not move an answer already posted.
    if (done) Post([done = std::move(done), result] { done(result); }, loadDelayMs_);
    return ad;
}

void AdSimulation::Show(const std::string& network, AdFormat format, const std::string& placementId,
                        uint64_t ad, AdShowListener listener) {
    shows_.push_back({network, format, placementId, ad});
    Pending p{network, format, ad, std::move(listener)};
    Script script{};
    if (TakeScript(showScripts_[Key(network, format)], script)) {
        p.scripted = true;
        p.outcome = script.show;
    }
    // A failing show opens no overlay, draws no show id and never sends onShow, but it is already
    // in the show record.
    if (p.scripted && p.outcome == AdShowOutcome::ShowFails) {
        Deliver(std::move(p), AdShowOutcome::ShowFails);
        return;
    }
    uint64_t showId = nextShow_++;
    AdOverlayView::Ending ending = AdOverlayView::Ending::Manual;
    // A script outranks the policy: the overlay closes on its first Update, and the scripted
    // outcome decides the callbacks.
    if (p.scripted)
        ending = AdOverlayView::Ending::Now;
    else if (policy_ == AdHeadlessPolicy::WatchToEnd)
        ending = AdOverlayView::Ending::WatchToEnd;
    else if (policy_ == AdHeadlessPolicy::CloseEarly)
        ending = AdOverlayView::Ending::CloseEarly;
    // Banners and feeds take the interstitial length. For a banner it only decides whether a close
    // counts as watched, because its countdown doesn't close it.
    float seconds = format == AdFormat::Reward || format == AdFormat::FullScreenVideo ? videoSeconds
                    : format == AdFormat::Splash                                      ? splashSeconds
                                                                                      : interstitialSeconds;
    if (GameObject* go = AdOverlayView::Open(showId, network, format, seconds, ending)) p.overlay = go;
    // The network reports the show once its view is on screen.
    if (p.listener.onShow) Post(p.listener.onShow);
    // The entry must be stored before the overlay's first Update, since OverlayEnded ignores an id
    // it can't find.
    pending_[showId] = std::move(p);
}

void AdSimulation::Dispose(const std::string& network, AdFormat format, uint64_t ad) {
    disposes_.push_back({network, format, ad});
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Matching is by advert id alone, and every show of that advert goes. Id 0 matches
        // nothing, as real ids start at 1.
        if (it->second.ad == ad && ad != 0) {
            // Destroying the object directly bypasses the view's End, so no closing callbacks
            // follow. Callbacks posted earlier are not withdrawn.
            if (GameObject* go = it->second.overlay.Get()) Object::Destroy(go);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void AdSimulation::EndOfFrame() {
    const bool covering = OverlayOpen();
    // Only a change between frame ends is sent. If one video closes and another opens within the
    // same frame, the application stays paused with no resume in between.
    if (covering == covering_) return;
    covering_ = covering;
    if (App* app = App::TryCurrent()) app->SendApplicationPause(covering);
}

void AdSimulation::OverlayEnded(uint64_t showId, bool watched, bool clicked) {
    auto it = pending_.find(showId);
    // The show is no longer pending, for example because Dispose removed it.
    if (it == pending_.end()) return;
    Pending p = std::move(it->second);
    pending_.erase(it);
    AdShowOutcome outcome = p.outcome;
    // For a scripted show the watched and clicked flags are ignored. Otherwise a video tapped and
    // then closed with 9 s left sends onClick, then onSkip and onClose; tapped and run to the end,
    // it becomes Click.
    if (!p.scripted) {
        // A tap never turns an early close into a watched video.
        if (!watched && clicked && p.listener.onClick) Post(p.listener.onClick);
        outcome = !watched  ? AdShowOutcome::ClosedEarly
                  : clicked ? AdShowOutcome::Click
                            : AdShowOutcome::WatchedToEnd;
    }
    Deliver(std::move(p), outcome);
}

// Posts the callbacks in the order the outcome calls for. Each posted job holds its own copy of
// the function, because p is destroyed when this method returns, before the jobs run.
void AdSimulation::Deliver(Pending p, AdShowOutcome outcome) {
    const AdShowListener& l = p.listener;
    Log::Info("ads", "{} {} ends: {}", p.network, AdFormatName(p.format), AdShowOutcomeName(outcome));
    auto post = [this](const std::function<void()>& fn, int delayMs = 0) {
        if (fn) Post(fn, delayMs);
    };
    auto verify = [this, &l](bool v, int delayMs = 0) {
        if (l.onRewardVerify) Post([fn = l.onRewardVerify, v] { fn(v); }, delayMs);
    };
    bool reward = p.format == AdFormat::Reward;
    switch (outcome) {
        case AdShowOutcome::ShowFails:
            if (l.onShowFailed) Post([fn = l.onShowFailed] { fn("simulated show failure"); });
            return;
        case AdShowOutcome::WatchedToEnd:
        case AdShowOutcome::SecondClose:
            post(l.onVideoComplete);
            if (reward) verify(true);
            post(l.onClose);
            // The 50 ms delay sets the repeated close apart from the first, which has no delay.
            if (outcome == AdShowOutcome::SecondClose) post(l.onClose, 50);
            return;
        case AdShowOutcome::Click:
            post(l.onClick);
            post(l.onVideoComplete);
            if (reward) verify(true);
            post(l.onClose);
            return;
        case AdShowOutcome::ClosedEarly:
        case AdShowOutcome::Skip:
            post(l.onSkip);
            post(l.onClose);
            return;
        case AdShowOutcome::RewardNotVerified:
            post(l.onVideoComplete);
            verify(false);
            post(l.onClose);
            return;
        case AdShowOutcome::RewardAfterClose:
            post(l.onVideoComplete);
            post(l.onClose);
            // Posted with 100 ms against none for onClose, so the reward arrives after the close.
            verify(true, 100);
            return;
    }
}

bool AdSimulation::OverlayOpen() const {
    for (auto& [id, p] : pending_)
        if (p.format != AdFormat::Banner && p.overlay) return true;
    return false;
}

// With several overlays open, the lowest show id, meaning the earliest show, is the one named.
std::string AdSimulation::OverlayNetwork() const {
    for (auto& [id, p] : pending_)
        if (p.format != AdFormat::Banner && p.overlay) return p.network;
    return {};
}

AdFormat AdSimulation::OverlayFormat() const {
    for (auto& [id, p] : pending_)
        if (p.format != AdFormat::Banner && p.overlay) return p.format;
    // Also the answer when nothing is open; OverlayOpen tells the two cases apart.
    return AdFormat::Interstitial;
}

bool AdSimulation::BannerShowing() const {
    for (auto& [id, p] : pending_)
        if (p.format == AdFormat::Banner && p.overlay) return true;
    return false;
}

bool AdSimulation::CloseOverlay() {
    for (auto& [id, p] : pending_)
        if (p.format != AdFormat::Banner && p.overlay)
            if (auto* view = p.overlay->GetComponent<AdOverlayView>()) {
                // Close leads back into OverlayEnded, which erases this entry from pending_. The
                // loop must therefore return at once, as its iterator is no longer valid.
                view->Close();
                return true;
            }
    return false;
}

bool AdSimulation::CloseBanner() {
    for (auto& [id, p] : pending_)
        if (p.format == AdFormat::Banner && p.overlay)
            if (auto* view = p.overlay->GetComponent<AdOverlayView>()) {
                // Erases the entry as in CloseOverlay, so the loop has to stop here too.
                view->Close();
                return true;
            }
    return false;
}

}  // namespace engine
