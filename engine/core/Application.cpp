/*
 * Answers questions about the running program and its device, mostly by reading the config and
 * state of the current App, where the setters also write. More happens in four places: opening a
 * web address filters it, records it and may start a child process; the data folder is chosen,
 * remembered in the config and created; the content folder is searched for in a fixed order; and
 * the device id is read from the data folder, or made and stored there.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/AppState.h"
#include "engine/core/Log.h"

// POSIX leaves this declaration to the program. It is handed to the spawn call so that the opener
// inherits our environment.
extern char** environ;

namespace engine {
namespace {
App& A() {
    return App::Current();
}

bool AllowedUrl(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!(starts("http://") || starts("https://") || starts("mailto:"))) return false;
    // Refuses control characters such as newline and tab anywhere in the address. Without the
    // cast, a signed char would make UTF-8 bytes negative, and they would be refused too.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}
}  // namespace

void Application::Quit() {
    // Only sets a flag, so control returns to the caller and the code after the call still runs.
    A().State().quitting = true;
}
bool Application::IsQuitting() {
    return A().State().quitting;
}

bool Application::OpenURL(std::string_view url) {
    App& app = A();
    if (!AllowedUrl(url)) {
        Log::Warning("core", "OpenURL refused an address that is not http(s) or mailto");
        return false;
    }
    const std::string& opener = app.Config().urlOpener;
    if (opener.empty()) {
        Log::Warning("core", "OpenURL: this system has no program that opens web addresses");
        return false;
    }
    // Recorded before the opener is started, so the list also holds an address whose start failed,
    // but not one refused by the checks above.
    app.State().openedUrls.emplace_back(url);
    if (app.Config().recordUrls || app.Config().headless) {
        Log::Info("core", "OpenURL {}", url);
        return true;
    }
    // The system opener gets the address as one argument; no shell is involved.
    std::string arg(url);
    // argv needs writable, null-terminated strings, which neither a string_view nor the const
    // config value gives. Both copies must live until the spawn call returns.
    std::string prog = opener;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number instead of setting errno, and searches PATH for the program. Zero
    // means the child was started, not that it managed to open the address.
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("core", "OpenURL: could not start {}", opener);
        return false;
    }
    // Reap it without blocking the frame for long; the opener returns quickly.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

const std::vector<std::string>& Application::OpenedUrls() {
    // This is the App's own list, not a copy, so a later OpenURL can change it under a caller that
    // keeps the reference.
    return A().State().openedUrls;
}

SystemLanguage Application::GetSystemLanguage() {
    return A().Config().language;
}
void Application::SetSystemLanguage(SystemLanguage lang) {
    A().MutableConfig().language = lang;
}
std::string Application::Version() {
    return A().Config().version;
}
std::string Application::Identifier() {
    return A().Config().identifier;
}
std::string Application::ProductName() {
    return A().Config().productName;
}

std::string Application::PersistentDataPath() {
    namespace fs = std::filesystem;
    std::string dir = A().Config().dataDir;
    // A folder set in the config wins over the environment. A variable that is set but empty
    // counts as unset; with only HOME=/home/u the result is /home/u/.local/share/crashline.
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            dir = std::string(xdg) + "/crashline";
        else if (home && *home)
            dir = std::string(home) + "/.local/share/crashline";
        else
            dir = (fs::temp_directory_path() / "crashline").string();
        // Remembering the choice keeps the folder the same for later calls, even if the
        // environment changes.
        A().MutableConfig().dataDir = dir;
    }
    std::error_code ec;
    // Runs on each call, so a folder deleted meanwhile is made again; one that exists is no error.
    // On failure the path is still returned, and callers must expect file operations in it to
    // fail.
    fs::create_directories(dir, ec);
    if (ec) Log::Warning("core", "cannot create the data folder {}: {}", dir, ec.message());
    return dir;
}

namespace {
// An installed program finds its content where the install put it, relative to the program's
// own file, so the installed tree can be moved. Found once: the program does not move while it runs.
const std::string& ContentBesideProgram() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        // On Linux this link names the running program's file, whatever the working directory or
        // the way it was started.
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string();
        // Joins and then folds ".." as text, without following links: /opt/g/bin joined with
        // ../share/c becomes /opt/g/share/c.
        fs::path content = (exe.parent_path() / CRASHLINE_BIN_TO_CONTENT).lexically_normal();
        // An empty result means no installed content was found, and it is cached just like a found
        // path.
        return fs::is_directory(content, ec) ? content.string() : std::string();
    }();
    return dir;
}
}  // namespace

std::string Application::ContentPath() {
    std::string dir = A().Config().contentDir;
    // The config and the environment variable are taken as given, with no check that the folder
    // exists; only the installed folder is tested before use.
    if (!dir.empty()) return dir;
    if (const char* env = std::getenv("CRASHLINE_CONTENT_DIR"); env && *env) return env;
    if (const std::string& installed = ContentBesideProgram(); !installed.empty()) return installed;
        // A program run from its build tree reads the checkout's content.
#ifdef CRASHLINE_SOURCE_DIR
    return std::string(CRASHLINE_SOURCE_DIR) + "/content";
#else
    return "content";
#endif
}

NetworkReachability Application::InternetReachability() {
    return A().Config().reachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
    A().MutableConfig().reachability = r;
}
RuntimePlatform Application::Platform() {
    return A().Config().platform;
}
bool Application::IsMobilePlatform() {
    auto p = Platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
bool Application::IsPlaying() {
    // Uses TryCurrent because having no App is a normal answer here.
    return App::TryCurrent() != nullptr;
}
bool Application::IsHeadless() {
    return A().Config().headless;
}
std::string Application::DeviceModel() {
    return A().Config().deviceModel;
}
std::string Application::DeviceName() {
    return A().Config().deviceName;
}

std::string Application::DeviceUniqueIdentifier() {
    std::string path = PersistentDataPath() + "/device-id";
    {
        std::ifstream in(path);
        std::string id;
        // Only a word of exactly 32 characters is accepted, so a missing, empty or cut-off file
        // leads to a new id.
        if (in >> id && id.size() == 32) return id;
    }
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    // Each hex digit carries 4 random bits, so 32 of them make a 128-bit id.
    for (int i = 0; i < 32; ++i) id.push_back(hex[rd() % 16]);
    // Written beside the target and then renamed over it, so a reader finds the old file or the
    // new one, not a half-written one. The inner block closes the stream, which flushes it before
    // the rename.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << id << '\n';
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    // The id is still returned, but as it was not stored, the next call may make a different one.
    if (ec) Log::Warning("core", "cannot store the device id: {}", ec.message());
    return id;
}

int Application::TargetFrameRate() {
    return A().State().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    A().State().targetFrameRate = fps;
}

const char* SystemLanguageName(SystemLanguage lang) {
    switch (lang) {
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Korean:
            return "Korean";
        default:
            return "Unknown";
    }
}

}  // namespace engine
