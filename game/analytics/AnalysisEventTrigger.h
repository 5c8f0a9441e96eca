#pragma once
// AnalysisEventTrigger: the scene binding of the event log. When it starts it records each
// of its event ids, in order, with the live AnalysisManager (for example the boot scene's
// "BootStart"). Without a manager it logs once and records nothing.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Tamsel::Analysis {

class AnalysisEventTrigger : public engine::Behaviour {
  public:
    std::vector<std::string> eventIDs;

  protected:
    void Start() override;
};

}  // namespace Tamsel::Analysis
