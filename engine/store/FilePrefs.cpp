// Desktop preference store: loads a key=value text file, keeps the values and hands each
// save's bytes to its writer thread (FilePrefsWriter).
#include "engine/store/FilePrefs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/assets/ReadFile.h"
#include "engine/services/Log.h"
#include "engine/services/XdgFolder.h"
#include "engine/store/FilePrefsWriter.h"

namespace engine {
namespace {

// A preference file is a few hundred bytes; anything this large is not ours to parse.
constexpr std::size_t kMaxFileBytes = 8u << 20;
// What editors put before the first line of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Keys go into log lines; a refused key may hold anything, so show it tamed.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMaxShown = 64;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > kMaxShown) out += "...";
    return out;
}

// Returns why the line is bad, or nullptr with key and value filled in.
const char* ParseLine(std::string_view line, std::string_view& key, int& value) {
    if (line.find('\0') != std::string_view::npos) return "contains a NUL byte";
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "no '=' between key and value";
    key = line.substr(0, eq);
    if (key.empty()) return "empty key";
    if (!FilePrefs::IsValidKey(key)) return "key holds spaces or control characters";
    const std::string_view digits = line.substr(eq + 1);
    if (digits.empty()) return "missing value";
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (ec == std::errc::result_out_of_range) return "value outside the 32-bit range";
    if (ec != std::errc() || ptr != end) return "value is not a decimal integer";
    return nullptr;
}

// What a file type is called in the refusal line.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// How long a store on the move is waited for: a move is a few renames.
constexpr int kMoveLockTries = 20;
constexpr std::chrono::milliseconds kMoveLockWait{10};

constexpr const char* kInMemoryOnly =
    "; this game keeps its progress in memory and does not save it";

}  // namespace

std::string FilePrefs::StorePath(const std::string& path, std::string& refusal) {
    const auto refuse = [&](const std::string& what) {
        refusal = "prefs: refusing " + path + ": " + what +
                  ", not a prefs file; nothing is read or written there (--prefs names a file)";
        return std::string();
    };
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return path;
    if (!S_ISLNK(st.st_mode)) return refuse(std::string("it is ") + KindOf(st.st_mode));
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) {
        return refuse(std::string("it is a symlink that leads nowhere (") + std::strerror(errno) +
                      ")");
    }
    std::string target = resolved;
    std::free(resolved);
    if (::stat(target.c_str(), &st) != 0) {
        return refuse("it is a symlink to " + target + " (" + std::strerror(errno) + ")");
    }
    if (!S_ISREG(st.st_mode)) {
        return refuse("it is a symlink to " + target + ", " + KindOf(st.st_mode));
    }
    return target;
}

FilePrefs::FilePrefs(std::string path) : path_(std::move(path)) {
    text_.reserve(Writer::kSnapshotReserve);
    std::string refusal;
    std::string store = StorePath(path_, refusal);
    if (store.empty()) {
        Log::Error(refusal);
        refused_ = true;
        return;
    }
    path_ = std::move(store);
    auto writer = std::make_unique<Writer>(path_);
    std::string lockError;
    const Writer::LockState lock = writer->Lock(lockError);
    Load(*writer);
    switch (lock) {
        case Writer::LockState::InUse:
            heldByAnotherGame_ = true;
            Log::Error("prefs: " + path_ + " is in use by another running game" + kInMemoryOnly);
            return;
        case Writer::LockState::Unusable:
            Log::Error("prefs: cannot lock " + path_ + ": " + lockError +
                       ", so another game could be using it" + kInMemoryOnly);
            return;
        case Writer::LockState::Held:
        case Writer::LockState::Unlocked:
            break;
    }
    writer->RemoveStaleTemps();
    writer->Start();
    writer_ = std::move(writer);
}

FilePrefs::~FilePrefs() {
    try {
        Close();
    } catch (...) {
        // Out of memory while saving at exit: the values are lost either way, never crash.
    }
    if (writer_) writer_->Stop();
}

bool FilePrefs::IsValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f || c == '=') return false;
    }
    return true;
}

std::string FilePrefs::DefaultPath(const std::string& assets) {
    const std::string dir =
        XdgFolder::GameFolder("XDG_DATA_HOME", ".local/share", assets, "progress");
    return dir.empty() ? "critter-link-prefs" : dir + "/prefs";
}

std::string FilePrefs::OldDefaultPath() {
    const std::string dir = XdgFolder::GameFolder("XDG_DATA_HOME", ".local/share", "", "progress");
    return dir.empty() ? std::string() : dir + "/prefs";
}

std::string FilePrefs::MoveFromOldPlace(const std::string& from, const std::string& to) {
    struct stat st {};
    if (from == to || ::lstat(to.c_str(), &st) == 0 || ::lstat(from.c_str(), &st) != 0) return to;
    if (!S_ISREG(st.st_mode)) {
        Log::Info("prefs: " + from + " is not a plain file, so it stays where it is");
        return from;
    }
    Writer old(from);
    std::string error;
    // A game starting at the same moment may be moving it: that takes a few milliseconds.
    Writer::LockState lock = old.Lock(error);
    for (int i = 0; i < kMoveLockTries && lock == Writer::LockState::InUse; ++i) {
        std::this_thread::sleep_for(kMoveLockWait);
        lock = old.Lock(error);
    }
    // The writer thread never starts here, so the lock is let go by hand.
    struct Release {
        int& fd;
        ~Release() {
            if (fd >= 0) ::close(fd);
        }
    } release{old.lockFd};
    const std::string oldLock = from + ".lock";
    if (::lstat(from.c_str(), &st) != 0) {
        // Another game moved it while this one waited; the lock file waiting made goes too.
        if (old.lockFd >= 0) ::unlink(oldLock.c_str());
        return to;
    }
    if (lock == Writer::LockState::InUse || lock == Writer::LockState::Unusable) {
        Log::Info("prefs: " + from + " cannot move to " + to + " while another game holds it");
        return from;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(to).parent_path(), ec);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        Log::Error("prefs: cannot move " + from + " to " + to + ": " + std::strerror(errno) +
                   "; this game goes on with it where it is");
        return from;
    }
    Writer moved(to);
    int bad = 0;
    const auto moveBad = [&](const std::string& a, const std::string& b) {
        if (::lstat(a.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::lstat(b.c_str(), &st) == 0) {
            return;
        }
        if (::rename(a.c_str(), b.c_str()) == 0) ++bad;
    };
    moveBad(old.bad, moved.bad);
    for (std::size_t i = 0; i < old.olderBad.size(); ++i) {
        moveBad(old.olderBad[i], moved.olderBad[i]);
    }
    // Held, so no game locks it now; one waiting for it finds the store gone.
    if (old.lockFd >= 0) ::unlink(oldLock.c_str());
    Log::Info("prefs: moved " + from + " to " + to +
              (bad ? " with its " + std::to_string(bad) + " damaged original(s)" : std::string()) +
              ", clear of the game's asset folder");
    return to;
}

bool FilePrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int FilePrefs::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it != values_.end() ? it->second : fallback;
}

void FilePrefs::SetInt(std::string_view key, int value) {
    if (!IsValidKey(key)) {
        Log::Error("prefs: refused key \"" + Printable(key) +
                   "\": keys are printable ASCII without '=' or spaces");
        return;
    }
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    ++changes_;
}

void FilePrefs::Tick(double realtimeSeconds) {
    if (!writer_) return;
    if (collected_ != requests_) Collect(false);
    // After a failed save nothing new is handed over until the next change.
    if (changes_ == handedOver_) return;
    if (!stamped_ || realtimeSeconds < dirtySince_) {
        dirtySince_ = realtimeSeconds;
        stamped_ = true;
    }
    if (realtimeSeconds - dirtySince_ >= kSaveDelay) HandOver(false);
}

void FilePrefs::Flush() {
    if (!writer_) return;
    Collect(true);
    if (changes_ == saved_) return;
    HandOver(true);
    Collect(true);
}

void FilePrefs::WaitForWrites() {
    if (writer_) Collect(true);
}

bool FilePrefs::Close() {
    if (!writer_) return true;
    if (closed_) return changes_ == saved_;
    closed_ = true;
    Collect(true);
    // A save of these very changes failing again a moment later says nothing new.
    if (changes_ != saved_ && !(lastSaveFailed_ && handedOver_ == changes_)) {
        HandOver(true);
        Collect(true);
    }
    if (changes_ == saved_) return true;
    Log::Error(
        "prefs: the final save failed: progress since the last good save is lost; it was "
        "to go to " +
        path_);
    return false;
}

void FilePrefs::HandOver(bool wait) {
    Serialize(values_, text_);
    std::unique_lock<std::mutex> lock(writer_->mutex, std::defer_lock);
    if (wait) {
        lock.lock();
    } else if (!lock.try_lock()) {
        return;
    }
    text_.swap(writer_->pending);
    writer_->pendingChanges = changes_;
    writer_->requested = ++requests_;
    lock.unlock();
    writer_->wake.notify_one();
    handedOver_ = changes_;
    stamped_ = false;
}

void FilePrefs::Collect(bool wait) {
    std::unique_lock<std::mutex> lock(writer_->mutex, std::defer_lock);
    if (wait) {
        lock.lock();
        writer_->idle.wait(lock, [this] { return writer_->done == requests_; });
    } else if (!lock.try_lock()) {
        return;
    }
    if (writer_->done == collected_) return;
    collected_ = writer_->done;
    lastSaveFailed_ = !writer_->doneOk;
    if (writer_->doneOk) {
        saved_ = writer_->doneChanges;
        return;
    }
    const std::string error = writer_->doneError;
    lock.unlock();
    Log::Error("prefs: cannot save " + path_ + ": " + error +
               "; progress since the last good save is in memory only until a save succeeds");
}

void FilePrefs::Load(Writer& writer) {
    FileBytes file = ReadFile(path_, kMaxFileBytes);
    switch (file.status) {
        case FileBytes::Status::Missing:
            Log::Info("prefs: no file at " + path_ + " yet, starting with defaults");
            return;
        case FileBytes::Status::Failed:
            // Only a regular file gets here (StorePath refused anything else), so moving it
            // aside moves nothing but a prefs file we could not read.
            Log::Error("prefs: cannot read " + file.error + "; using defaults, the file will be " +
                       "moved to " + writer.bad + " before the next save");
            writer.aside = Writer::Aside::MoveFile;
            return;
        case FileBytes::Status::Ok:
            break;
    }

    std::vector<BadLine> bad;
    const std::size_t badCount = Parse(file.text(), values_, bad);
    if (badCount == 0) return;
    for (const BadLine& line : bad) {
        Log::Error("prefs: " + path_ + " line " + std::to_string(line.number) + ": " + line.reason);
    }
    if (badCount > bad.size()) {
        Log::Error("prefs: " + path_ + ": " + std::to_string(badCount - bad.size()) +
                   " more bad lines not listed");
    }
    Log::Error("prefs: " + path_ + " is damaged, " + std::to_string(values_.size()) +
               " good entries kept; the original will be kept as " + writer.bad);
    writer.aside = Writer::Aside::CopyBytes;
    writer.originalBytes.assign(file.text());
}

std::size_t FilePrefs::Parse(std::string_view bytes, Values& values, std::vector<BadLine>& bad) {
    std::size_t badCount = 0;
    const auto report = [&](std::size_t number, const char* reason) {
        if (++badCount <= kListedBadLines) bad.push_back({number, reason});
    };
    std::size_t lineNumber = 0;
    // The mark is no part of the first key.
    std::size_t pos =
        bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    while (pos < bytes.size()) {
        ++lineNumber;
        const std::size_t newline = bytes.find('\n', pos);
        const bool terminated = newline != std::string_view::npos;
        const std::size_t end = terminated ? newline : bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = terminated ? newline + 1 : bytes.size();
        // Files edited on Windows are fine line by line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;  // a blank line holds nothing to lose

        std::string_view key;
        int value = 0;
        if (const char* reason = ParseLine(line, key, value)) {
            report(lineNumber, reason);
        } else if (values.find(key) != values.end()) {
            report(lineNumber, "key repeated, the first value is kept");
        } else {
            values.emplace(std::string(key), value);
            // Every line we write ends in '\n'; a last line without one was cut short, maybe
            // mid-number. Its value is still the best guess, but keep the original aside.
            if (!terminated) report(lineNumber, "no line end (file cut short?), value kept");
        }
    }
    return badCount;
}

void FilePrefs::Serialize(const Values& values, std::string& text) {
    text.clear();
    text.reserve(values.size() * 16);
    char number[16];
    for (const auto& [key, value] : values) {
        text += key;
        text += '=';
        const auto res = std::to_chars(number, number + sizeof number, value);
        text.append(number, res.ptr);
        text += '\n';
    }
}

}  // namespace engine
