#pragma once
// TankEvent: the game start and level results in a fixed form — to the outside analytics
// service in the domestic build, and as small JSON GET requests to the overseas endpoint in
// the overseas build. It talks to the service directly and does not obey "UMClose".
#include <string>

#include "engine/core/Behaviour.h"

namespace Crashline {

class TankEvent : public engine::Behaviour {
  public:
    static TankEvent* Instance();
    /// True until the first start event has been sent in this process.
    static bool firstGame;

    std::string hostUrl;  // empty: the "OverseasEventHost" setting

    void StartEvent(const std::string& pos_type, const std::string& pos_num, const std::string& status);
    void EventStartLevel(int level);
    void EventLevelEnd(int level, bool isWin);
    /// The request address for an event (also logged as "url = ").
    std::string EventUrl(const std::string& pos_type, const std::string& pos_num,
                         const std::string& status) const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine SendStartGame();
    static engine::Routine Send(engine::Ref<TankEvent> self, std::string pos_type, std::string pos_num,
                                std::string status);
};

}  // namespace Crashline
