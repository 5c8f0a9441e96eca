/*
 * Passes login and exit requests to callbacks that other code installs in static members, and
 * counts those requests. The callbacks, counters and certification flag are shared by the whole
 * process, so a state hook puts them back to their starting values.
 */
#include "game/services/TMChannelManager.h"

#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"

namespace Crashline {
namespace {
int g_exitCalls = 0;
int g_loginCalls = 0;
}  // namespace

bool TMChannelManager::haveCertification = false;
std::function<void()> TMChannelManager::channelLogin;
std::function<void()> TMChannelManager::channelExit;
std::function<void()> TMChannelManager::gameExit;
static engine::ProcessStateHook g_reset([] {
    TMChannelManager::haveCertification = false;
    TMChannelManager::channelLogin = nullptr;
    TMChannelManager::channelExit = nullptr;
    TMChannelManager::gameExit = nullptr;
    g_exitCalls = 0;
    g_loginCalls = 0;
});

ENGINE_COMPONENT(TMChannelManager) {}

void TMChannelManager::Login() {
    // Counted before the callback is looked at, so a login with no callback installed still
    // counts; Exit does the same.
    ++g_loginCalls;
    if (channelLogin) channelLogin();
}
void TMChannelManager::Privacy() {}
void TMChannelManager::Jump() {}
void TMChannelManager::Exit() {
    ++g_exitCalls;
    // The back key always leads to an exit: the channel's own, else the game's quit panel.
    if (channelExit)
        channelExit();
    else if (gameExit)
        gameExit();
}
void TMChannelManager::Certification() {}
int TMChannelManager::ExitCalls() {
    return g_exitCalls;
}
int TMChannelManager::LoginCalls() {
    return g_loginCalls;
}

void TMChannelManager::CertificationOneTime() {
    // The flag is raised by the first call, so later calls return here until the reset hook lowers
    // it.
    if (haveCertification) return;
    Certification();
    haveCertification = true;
}

}  // namespace Crashline
