// critter-link: reads the command line, sets up prefs, log and random generator, and
// drives the windowed or the headless run one frame at a time.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>

#include "app/CommandLine.h"
#include "app/DesktopRun.h"
#include "app/HeadlessRun.h"
#include "engine/assets/ReadAsset.h"
#include "engine/assets/Resources.h"
#include "engine/render/Fonts.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/XdgFolder.h"
#include "engine/store/FilePrefs.h"
#include "engine/store/PrefsStore.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Locale.h"

namespace {

// Ctrl-C, a polite kill or a closed terminal ends the loop between frames, so progress is
// still saved. Atomic: the handler may run on any thread that does not block the signal.
std::atomic<bool> g_signalled{false};

void OnSignal(int) {
    g_signalled = true;
}

// A signal the game was started with ignored (nohup, a background job) stays ignored.
void EndLoopOn(int signal) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

// A log that is appended to on every run is cut short now and then: past this size the
// previous log is kept as ".old" and a new one begins.
constexpr std::uintmax_t kMaxLogBytes = 1 << 20;

void OpenLog(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path log = path;
    const fs::path dir = log.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) {
        engine::Log::Info("no log file: cannot create " + dir.string() + ": " + ec.message());
        return;
    }
    if (fs::file_size(log, ec) > kMaxLogBytes && !ec) {
        fs::rename(log, fs::path(log).concat(".old"), ec);
    }
    const std::string error = engine::Log::SetFile(log.string());
    if (!error.empty()) engine::Log::Info("no log file: cannot open " + error);
}

// A store named on the command line keeps its log beside it, so a run of its own (a test, a
// second profile) leaves the player's log alone.
std::string LogBeside(const std::string& prefsPath) {
    return (std::filesystem::path(prefsPath).parent_path() / "critter-link.log").string();
}

// A command line the game cannot run with, a prefs path that is no file of ours included.
constexpr int kBadCommandLine = 2;
// A missing or broken asset (its error line names it) ends the run with this code.
constexpr int kBrokenAssets = 3;
// The final save failed: the run itself may have gone well, its progress did not last.
constexpr int kProgressLost = 1;
// The fonts every text is drawn with, in the asset folder (its fonts.txt lists them).
constexpr const char* kFontFolder = "font";

bool AssetsBroken() {
    return !engine::Resources::broken().empty();
}

// The scene loads its pictures and sounds while it is built and started, so the check
// runs between frames; the manifest and the fonts are checked before anything else.
bool AssetFolderUsable(const std::string& dir) {
    engine::Resources::SetRoot(dir);
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        engine::Log::Error("no asset folder at " + dir);
        return false;
    }
    return engine::CheckAssetManifest() && engine::Fonts::Require(dir + "/" + kFontFolder);
}

template <typename Run>
int Drive(Run& run) {
    while (!g_signalled && !AssetsBroken() && run.RunOneFrame()) run.WaitForNextFrame();
    if constexpr (std::is_same_v<Run, game::HeadlessRun>) {
        if (g_signalled) run.Interrupt();
    }
    const int code = run.Finish();
    return AssetsBroken() ? kBrokenAssets : code;
}

int RunHeadless(const game::CommandLine::Options& options) {
    game::HeadlessRun run(options);
    return Drive(run);
}

int RunWindow(const game::CommandLine::Options& options,
              std::chrono::steady_clock::time_point started) {
#if CRITTER_HAS_WINDOW
    game::DesktopRun run(options, started);
    if (!run.Start()) return 1;
    return Drive(run);
#else
    (void)options;
    (void)started;
    engine::Log::Error("this build has no window backend; run it with --headless");
    return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();

    const game::CommandLine::Parsed parsed = game::CommandLine::Parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "critter-link: %s\nTry 'critter-link --help' for the options.\n",
                     parsed.error.c_str());
        return kBadCommandLine;
    }
    const game::CommandLine::Options& options = parsed.options;
    if (options.help) {
        std::fputs(game::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", game::CommandLine::VersionLine().c_str());
        return 0;
    }

    // A reader that went away (`| head`, a tee ended by the same Ctrl-C) must not end the game
    // before its final save: writes to it fail instead, and the log drops them.
    std::signal(SIGPIPE, SIG_IGN);
    EndLoopOn(SIGINT);
    EndLoopOn(SIGTERM);
    EndLoopOn(SIGHUP);

    if (options.seed) {
        engine::Random::Seed(*options.seed);
    } else {
        engine::Random::SeedFromSystem();
    }

    const std::string assetDir =
        options.assetDir.empty() ? engine::Resources::root() : options.assetDir;
    std::string prefsPath = options.prefsPath;
    if (prefsPath.empty()) {
        // The log first, so the store's move from where earlier versions kept it is in it.
        OpenLog(engine::XdgFolder::LogFile(assetDir));
        prefsPath = engine::FilePrefs::DefaultPath(assetDir);
        const std::string oldPath = engine::FilePrefs::OldDefaultPath();
        if (!oldPath.empty()) prefsPath = engine::FilePrefs::MoveFromOldPlace(oldPath, prefsPath);
    }
    // Before the log file beside a named store: nothing is made for a refused path.
    std::string refusal;
    if (engine::FilePrefs::StorePath(prefsPath, refusal).empty()) {
        engine::Log::Error(refusal);
        engine::Log::SetFile("");
        return kBadCommandLine;
    }
    if (!options.prefsPath.empty()) OpenLog(LogBeside(prefsPath));
    if (!AssetFolderUsable(assetDir)) {
        engine::Log::SetFile("");
        return kBrokenAssets;
    }
    engine::Catalogue::Load(
        !options.language.empty()
            ? options.language
            : engine::Locale::Choose(engine::Locale::FromEnvironment(std::getenv),
                                     engine::Catalogue::Shipped()));
    engine::Fonts::SetLanguage(engine::Catalogue::language());
    int code = 0;
    {
        engine::FilePrefs prefs(prefsPath);
        engine::PrefsStore::Install(&prefs);
        code = options.headless ? RunHeadless(options) : RunWindow(options, started);
        engine::PrefsStore::Install(nullptr);
        if (!prefs.Close() && code == 0) code = kProgressLost;
    }
    engine::Log::SetFile("");
    return code;
}
