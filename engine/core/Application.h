#pragma once
// Application services of the current App: quitting, opening web addresses, system
// language, version and identifiers, the persistent data folder, reachability and the
// device. Values come from the App's config, so tests can set any of them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SystemLanguage {
    ChineseSimplified,
    ChineseTraditional,
    Chinese,
    English,
    Japanese,
    Korean,
    Unknown
};
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

class Application {
  public:
    /// Asks the App to stop after the current frame; OnApplicationQuit goes to every behaviour.
    static void Quit();
    static bool IsQuitting();
    /// Opens a web address with the system opener (xdg-open, no shell), or records it when
    /// the App is set to record (tests). Addresses that are not http(s) or mailto are refused.
    /// False when the address is refused or no opener could be started, so the caller can say so.
    static bool OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();

    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(SystemLanguage lang);
    static std::string Version();
    static std::string Identifier();
    static std::string ProductName();
    /// The player's data folder (XDG data home / crashline, or --data-dir). Created on demand.
    static std::string PersistentDataPath();
    /// The content folder (scenes, templates, settings, sprites, sounds): --content-dir, else
    /// CRASHLINE_CONTENT_DIR, else share/crashline/content beside an installed program's bin/,
    /// else the source tree's content/ (a program run from its build tree).
    static std::string ContentPath();
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability r);
    static RuntimePlatform Platform();
    static bool IsMobilePlatform();
    static bool IsPlaying();
    static bool IsHeadless();
    static std::string DeviceModel();
    static std::string DeviceName();
    /// Stable per installation: made once and kept in the data folder.
    static std::string DeviceUniqueIdentifier();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

const char* SystemLanguageName(SystemLanguage lang);

}  // namespace engine
