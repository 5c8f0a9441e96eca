#pragma once
// Channel operations of the store channel. TapTap needs none of them: login, privacy, jump,
// exit and certification are empty. A store channel's bridge fills in its own login and exit
// (channelLogin, channelExit) while it lives.
#include <functional>

#include "engine/core/Behaviour.h"

namespace Crashline {

class TMChannelManager : public engine::Behaviour {
  public:
    static bool haveCertification;
    /// The running channel bridge's login and exit (empty for TapTap).
    static std::function<void()> channelLogin, channelExit;
    /// The game's own quit prompt, for builds whose channel has no exit of its own.
    static std::function<void()> gameExit;
    static void Login();
    static void Privacy();
    static void Jump();
    static void Exit();
    static void Certification();
    /// Certification the first time only.
    static void CertificationOneTime();
    /// Times Exit was called (the back key); read by tests and the demo panel.
    static int ExitCalls();
    /// Times Login was called (once per run, by SDKManager).
    static int LoginCalls();
};

}  // namespace Crashline
