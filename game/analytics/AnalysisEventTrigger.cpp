/*
 * Hands the scene's ids to the manager once, at Start; each id then meets the consent check in
 * AnalysisManager::Event, and one refused there is dropped, not kept for later.
 */
#include "game/analytics/AnalysisEventTrigger.h"

#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"
#include "game/analytics/AnalysisManager.h"

namespace Tamsel::Analysis {

ENGINE_COMPONENT(AnalysisEventTrigger) {
    t.Field("eventIDs", &AnalysisEventTrigger::eventIDs);
}

void AnalysisEventTrigger::Start() {
    AnalysisManager* m = AnalysisManager::instance();
    if (!m) {
        if (!eventIDs.empty())
            engine::Log::Warning("analysis", "no event log in this run; scene events not recorded");
        return;
    }
    for (const std::string& id : eventIDs) m->Event(id);
}

}  // namespace Tamsel::Analysis
