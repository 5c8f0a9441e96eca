#pragma once
// InterfaceManager: obtains the online switch record once per run and raises
// onInterfaceFinish with it. In this game the record always comes from the build's default
// text about 0.5 s after start (the online fetch is switched off when it starts); the online
// branch is kept for builds that turn it on.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/services/TamselInterface.h"

namespace Crashline {

class InterfaceManager : public engine::Behaviour {
  public:
    static InterfaceManager* Instance();
    /// Fetch the record from the record service; true when the class is first used and
    /// cleared by StartInterface.
    static bool isUseTMService;
    /// Record service address (setting + "/ao2/u3d.php").
    static std::string hostUrl();
    /// Seconds the online branch waits for the record service.
    static constexpr float kRecordWaitSeconds = 15.0f;

    engine::Event<const TamselInterface&> onInterfaceFinish;
    std::string checkOnLineKey = "CheckAppHaveOnLine";
    std::string defaultConfigIOS;
    std::string defaultConfigAndroid;
    float onLineReadTime = 0;
    float readTime = 0;

    const TamselInterface& tmInterface() const { return _tmInterface; }
    const std::string& defaultConfig() const { return defaultConfigAndroid; }
    /// Clears isUseTMService and starts the record sequence; run when the component starts.
    void StartInterface();
    /// Starts the record sequence with isUseTMService as it stands (online or offline branch).
    void StartRecordSequence();
    /// Parses a record text into the current record (with the errMsg fall-back) and stores
    /// approved records under "tm_interface_get".
    void SetInterface(const std::string& text);
    /// True once onInterfaceFinish has been raised in this run.
    bool Finished() const { return finished_; }

    /// Review mode: true unless the ad facade holds a record whose market_reviwed_status is 1.
    static bool IsFakeGame();
    /// The ad facade registers how to read its record (nullptr while it holds none).
    static void SetAdRecordSource(std::function<const TamselInterface*()> source);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static engine::Routine IntefaceGet(engine::Ref<InterfaceManager> self);
    void ReadLast();
    void Finish();
    bool ParseInto(const std::string& text, TamselInterface& out);

    TamselInterface _tmInterface;
    bool finished_ = false;
};

}  // namespace Crashline
