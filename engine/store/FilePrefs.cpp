// Desktop preference store: loads a key=value text file; a writer thread saves it with a
// unique temp file, fsync and rename.
#include "engine/store/FilePrefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/assets/ReadFile.h"
#include "engine/services/Log.h"

namespace engine {
namespace {

// A preference file is a few hundred bytes; anything this large is not ours to parse.
constexpr std::size_t kMaxFileBytes = 8u << 20;
// Room for a few hundred levels' stars in each snapshot buffer, so saves in play allocate
// nothing.
constexpr std::size_t kSnapshotReserve = 8192;
// What editors put before the first line of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The random part of a temp file's name: "<name>.tmp.XXXXXX".
constexpr std::string_view kTempInfix = ".tmp.";
constexpr std::size_t kTempRandomChars = 6;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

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

std::string ParentDir(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

bool MakeDirs(const std::string& dir, std::string& error) {
    // The usual case, a folder that is there, without the allocations of a path walk.
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create directory " + dir + ": " + ec.message();
        return false;
    }
    return true;
}

// A name the writer made, "<target>.tmp.XXXXXX", or the fixed "<target>.tmp" of older builds.
bool IsTempNameOf(std::string_view name, std::string_view target) {
    if (name.substr(0, target.size()) != target) return false;
    const std::string_view rest = name.substr(target.size());
    if (rest == ".tmp") return true;
    if (rest.size() != kTempInfix.size() + kTempRandomChars) return false;
    if (rest.substr(0, kTempInfix.size()) != kTempInfix) return false;
    for (const char c : rest.substr(kTempInfix.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Makes the renames durable. Some file systems refuse fsync on a directory; the rename has
// happened by then, so a failure here only weakens crash safety and is not reported.
void SyncDir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

// The writer thread and what it shares with the frame thread. The frame thread hands over
// a snapshot of the file's bytes by swapping buffers under `mutex`; the writer swaps it out
// and does all its I/O without the lock, so the frame thread never waits on the disk.
struct FilePrefs::Writer {
    enum class Aside { None, CopyBytes, MoveFile };

    explicit Writer(const std::string& path)
        : path(path),
          dir(ParentDir(path)),
          base(std::filesystem::path(path).filename().string()),
          bad(path + ".bad"),
          // Never zero, where xorshift would stay.
          random(
              (static_cast<uint32_t>(::getpid()) * 2654435761u ^
               static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) |
              1u) {
        pending.reserve(kSnapshotReserve);
        writing.reserve(kSnapshotReserve);
        temp.reserve(bad.size() + kTempInfix.size() + kTempRandomChars);
        for (int i = 1; i <= kKeptOlderBad; ++i) olderBad.push_back(bad + "." + std::to_string(i));
    }

    // Takes the store's lock; false only when another game holds it. A folder we cannot
    // create or a file system without locks leaves the store unlocked: the saves will say
    // what is wrong, and a single game is still safe. The lock file is never removed: a game
    // removing it at exit while a second one opens it would let a third lock a new file
    // beside the second's, and two games would own the store.
    bool Lock() {
        std::string ignored;
        MakeDirs(dir, ignored);
        lockFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (lockFd < 0) return true;
        if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
        const bool taken = errno == EWOULDBLOCK;
        ::close(lockFd);
        lockFd = -1;
        return !taken;
    }

    // Temp files of saves that died with their game (only the lock's holder may remove them,
    // a running game's own temp file would be one of them otherwise).
    void RemoveStaleTemps() const {
        DIR* d = ::opendir(dir.c_str());
        if (!d) return;
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            if (IsTempNameOf(name, base) || IsTempNameOf(name, base + ".bad")) {
                (void)::unlinkat(::dirfd(d), e->d_name, 0);  // a folder stays: unlink refuses
            }
        }
        ::closedir(d);
    }

    void Start() {
        // The stop signals go to the frame thread, whose loop they end; the writer's I/O is
        // never cut short by them. Faults stay unblocked, so a crash here is still reported.
        sigset_t stops, old;
        sigemptyset(&stops);
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stops, s);
        pthread_sigmask(SIG_BLOCK, &stops, &old);
        thread = std::thread([this] { Run(); });
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_one();
        thread.join();
        if (lockFd >= 0) ::close(lockFd);  // releases the lock; the file stays (see Lock)
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || taken != requested; });
            if (taken == requested) return;  // stopping, every snapshot written
            writing.swap(pending);
            taken = requested;
            const uint64_t request = taken;
            const uint64_t changes = pendingChanges;
            lock.unlock();
            std::string error;
            const bool ok = Save(writing, error);
            lock.lock();
            done = request;
            doneChanges = changes;
            doneOk = ok;
            doneError = std::move(error);
            idle.notify_all();
        }
    }

    // A new file "<target>.tmp.XXXXXX" beside `target`, named in `temp`, never following or
    // reusing what is there (a planted symlink, another save's temp file); -1 with `error`
    // set otherwise.
    int CreateTemp(const std::string& target, std::string& error) {
        static constexpr char kChars[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            temp.assign(target);  // within its reserve: saves in play allocate nothing
            temp += kTempInfix;
            for (std::size_t i = 0; i < kTempRandomChars; ++i) {
                random ^= random << 13;
                random ^= random >> 17;
                random ^= random << 5;
                temp += kChars[random % (sizeof kChars - 1)];
            }
            const int fd =
                ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (fd >= 0) return fd;
            if (errno != EEXIST) {
                error = "cannot create " + temp + ": " + ErrnoText(errno);
                return -1;
            }
        }
        error = "cannot create a temp file beside " + target + ": every name tried is taken";
        return -1;
    }

    // Writes and fsyncs a whole new file beside `target`, named in `temp`; on failure
    // nothing is left of it.
    bool WriteTemp(const std::string& target, std::string_view bytes, std::string& error) {
        const int fd = CreateTemp(target, error);
        if (fd < 0) return false;
        bool ok = true;
        std::size_t written = 0;
        while (ok && written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error = "cannot write " + temp + ": " + ErrnoText(n < 0 ? errno : EIO);
                ok = false;
            } else {
                written += static_cast<std::size_t>(n);
            }
        }
        if (ok && ::fsync(fd) != 0) {
            error = "cannot sync " + temp + ": " + ErrnoText(errno);
            ok = false;
        }
        // close can report a delayed write error (NFS); the data is not safe then.
        if (::close(fd) != 0 && ok) {
            error = "cannot close " + temp + ": " + ErrnoText(errno);
            ok = false;
        }
        if (!ok) ::unlink(temp.c_str());
        return ok;
    }

    bool RenameTemp(const std::string& target, std::string& error) {
        if (::rename(temp.c_str(), target.c_str()) == 0) return true;
        error = "cannot rename " + temp + " to " + target + ": " + ErrnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }

    // Frees "<path>.bad" for a new original: the one there moves to ".bad.1", that one to
    // ".bad.2" and so on up to the first free number; past kKeptOlderBad the oldest goes.
    bool KeepOlderBad(std::string& error) const {
        if (!Exists(bad)) return true;
        std::size_t free = 0;
        while (free + 1 < olderBad.size() && Exists(olderBad[free])) ++free;
        for (std::size_t i = free; i > 0; --i) {
            if (::rename(olderBad[i - 1].c_str(), olderBad[i].c_str()) != 0) {
                error = "cannot move " + olderBad[i - 1] + " to " + olderBad[i] + ": " +
                        ErrnoText(errno);
                return false;
            }
        }
        if (::rename(bad.c_str(), olderBad[0].c_str()) != 0) {
            error = "cannot move " + bad + " to " + olderBad[0] + ": " + ErrnoText(errno);
            return false;
        }
        return true;
    }

    bool Save(std::string_view bytes, std::string& error) {
        bool ok = MakeDirs(dir, error);
        if (ok && aside == Aside::CopyBytes) {
            // The copy is atomic too: a crash here must not leave half a .bad beside a good file.
            ok = KeepOlderBad(error) && WriteTemp(bad, originalBytes, error) &&
                 RenameTemp(bad, error);
            if (ok) {
                aside = Aside::None;
                std::string().swap(originalBytes);
            }
        }
        ok = ok && WriteTemp(path, bytes, error);
        if (ok && aside == Aside::MoveFile) {
            // Only now, with the new file complete: the gap without a prefs file is one rename.
            ok = KeepOlderBad(error);
            if (ok && ::rename(path.c_str(), bad.c_str()) != 0 && errno != ENOENT) {
                error = "cannot move the unreadable " + path + " aside: " + ErrnoText(errno);
                ok = false;
            }
            if (ok) {
                aside = Aside::None;
            } else {
                ::unlink(temp.c_str());
            }
        }
        ok = ok && RenameTemp(path, error);
        if (ok) SyncDir(dir);
        return ok;
    }

    const std::string path;
    const std::string dir;
    const std::string base;  // the file's name within dir
    const std::string bad;
    std::vector<std::string> olderBad;  // "<path>.bad.1" …
    uint32_t random;                    // xorshift state for temp names
    int lockFd = -1;

    // The writer's own: what has to happen to the file found at load before the first save
    // replaces it.
    Aside aside = Aside::None;
    std::string originalBytes;  // Aside::CopyBytes only
    std::string writing;        // the snapshot being written
    std::string temp;           // the temp file being written

    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;  // a snapshot or the stop is there
    std::condition_variable idle;  // a save is done
    // Under mutex:
    std::string pending;  // the latest snapshot handed over
    uint64_t pendingChanges = 0;
    uint64_t requested = 0;  // snapshots handed over
    uint64_t taken = 0;      // snapshots the writer has swapped out
    uint64_t done = 0;       // snapshots written or failed
    uint64_t doneChanges = 0;
    bool doneOk = true;
    std::string doneError;
    bool stop = false;
};

FilePrefs::FilePrefs(std::string path) : path_(std::move(path)) {
    auto writer = std::make_unique<Writer>(path_);
    const bool owner = writer->Lock();
    Load(*writer);
    text_.reserve(kSnapshotReserve);
    if (!owner) {
        Log::Error("prefs: " + path_ +
                   " is in use by another running game; this one keeps its progress in memory "
                   "and does not save it");
        return;
    }
    writer->RemoveStaleTemps();
    writer->Start();
    writer_ = std::move(writer);
}

FilePrefs::~FilePrefs() {
    try {
        Flush();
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

std::string FilePrefs::DefaultPath() {
    const auto base = [](const char* name, const char* suffix) -> std::string {
        const char* value = std::getenv(name);
        if (!value || value[0] != '/') return {};
        std::string dir = value;
        while (!dir.empty() && dir.back() == '/') dir.pop_back();
        return dir + suffix;
    };
    std::string path = base("XDG_DATA_HOME", "/critter-link/prefs");
    if (path.empty()) path = base("HOME", "/.local/share/critter-link/prefs");
    if (path.empty()) path = "critter-link-prefs";
    return path;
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
    if (writer_->doneOk) {
        saved_ = writer_->doneChanges;
        return;
    }
    const std::string error = writer_->doneError;
    lock.unlock();
    Log::Error("prefs: cannot save " + path_ + ": " + error +
               "; the values stay in memory until the next change");
}

void FilePrefs::Load(Writer& writer) {
    FileBytes file = ReadFile(path_, kMaxFileBytes);
    switch (file.status) {
        case FileBytes::Status::Missing:
            Log::Info("prefs: no file at " + path_ + " yet, starting with defaults");
            return;
        case FileBytes::Status::Failed:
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
