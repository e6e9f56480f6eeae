// The prefs file's writer thread: the store's lock, stale temp files, and saves that replace
// the file whole or not at all.
#include "engine/store/FilePrefsWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/services/Log.h"

namespace engine {
namespace {

// The random part of a temp file's name: "<name>.tmp.XXXXXX", from kTempChars.
constexpr std::string_view kTempInfix = ".tmp.";
constexpr std::size_t kTempRandomChars = 6;
constexpr std::string_view kTempChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string ErrnoText(int err) {
    return std::strerror(err);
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

// A name the writer makes, "<target>.tmp.XXXXXX"; a user's "<target>.tmp" is not one.
bool IsTempNameOf(std::string_view name, std::string_view target) {
    if (name.substr(0, target.size()) != target) return false;
    const std::string_view rest = name.substr(target.size());
    if (rest.size() != kTempInfix.size() + kTempRandomChars) return false;
    if (rest.substr(0, kTempInfix.size()) != kTempInfix) return false;
    return rest.substr(kTempInfix.size()).find_first_not_of(kTempChars) == std::string_view::npos;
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

// The store's file may be replaced or moved aside only while it is a regular file or
// nothing: what was checked at start can have become a folder or a device since.
bool OursToReplace(const std::string& path, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
    error = path + " is no longer a regular file; nothing was written there";
    return false;
}

}  // namespace

FilePrefs::Writer::Writer(const std::string& path)
    : path(path),
      dir(ParentDir(path)),
      base(std::filesystem::path(path).filename().string()),
      bad(path + ".bad"),
      // Never zero, where xorshift would stay.
      random((static_cast<uint32_t>(::getpid()) * 2654435761u ^
              static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) |
             1u) {
    pending.reserve(kSnapshotReserve);
    writing.reserve(kSnapshotReserve);
    temp.reserve(bad.size() + kTempInfix.size() + kTempRandomChars);
    for (int i = 1; i <= kKeptOlderBad; ++i) olderBad.push_back(bad + "." + std::to_string(i));
}

FilePrefs::Writer::LockState FilePrefs::Writer::Lock(std::string& error) {
    std::string ignored;
    MakeDirs(dir, ignored);
    const std::string name = path + ".lock";
    // Looked at before it is opened: opening a device can do things of its own.
    struct stat st {};
    if (::lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = name + (S_ISLNK(st.st_mode) ? " is a symlink" : " is not a regular file");
        return LockState::Unusable;
    }
    // Read-only is enough for flock, so a lock file we may not write still locks.
    lockFd = ::open(name.c_str(),
                    O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (lockFd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return LockState::Unlocked;
        error = name + ": " + ErrnoText(errno);
        return LockState::Unusable;
    }
    if (::fstat(lockFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = name + " is not a regular file";
    } else if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
        return LockState::Held;
    } else if (errno != EWOULDBLOCK) {
        ::close(lockFd);
        lockFd = -1;
        return LockState::Unlocked;
    }
    ::close(lockFd);
    lockFd = -1;
    return error.empty() ? LockState::InUse : LockState::Unusable;
}

void FilePrefs::Writer::RemoveStaleTemps() const {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string badBase = base + ".bad";
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (!IsTempNameOf(name, base) && !IsTempNameOf(name, badBase)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode)) {
            continue;  // a save only ever leaves a regular file
        }
        if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) {
            Log::Info("prefs: removed " + path.substr(0, path.size() - base.size()) + e->d_name +
                      ", left by a save that did not finish");
        }
    }
    ::closedir(d);
}

void FilePrefs::Writer::Start() {
    // The stop signals go to the frame thread, whose loop they end; the writer's I/O is
    // never cut short by them. Faults stay unblocked, so a crash here is still reported.
    sigset_t stops, old;
    sigemptyset(&stops);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&stops, s);
    pthread_sigmask(SIG_BLOCK, &stops, &old);
    thread = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

void FilePrefs::Writer::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
    wake.notify_one();
    thread.join();
    if (lockFd >= 0) ::close(lockFd);  // releases the lock; the file stays (see Lock)
}

void FilePrefs::Writer::Run() {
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

int FilePrefs::Writer::CreateTemp(const std::string& target, std::string& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp.assign(target);  // within its reserve: saves in play allocate nothing
        temp += kTempInfix;
        for (std::size_t i = 0; i < kTempRandomChars; ++i) {
            random ^= random << 13;
            random ^= random >> 17;
            random ^= random << 5;
            temp += kTempChars[random % kTempChars.size()];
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

bool FilePrefs::Writer::WriteTemp(const std::string& target, std::string_view bytes,
                                  std::string& error) {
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

bool FilePrefs::Writer::RenameTemp(const std::string& target, std::string& error) {
    if (::rename(temp.c_str(), target.c_str()) == 0) return true;
    error = "cannot rename " + temp + " to " + target + ": " + ErrnoText(errno);
    ::unlink(temp.c_str());
    return false;
}

bool FilePrefs::Writer::KeepOlderBad(std::string& error) const {
    if (!Exists(bad)) return true;
    std::size_t free = 0;
    while (free + 1 < olderBad.size() && Exists(olderBad[free])) ++free;
    for (std::size_t i = free; i > 0; --i) {
        if (::rename(olderBad[i - 1].c_str(), olderBad[i].c_str()) != 0) {
            error =
                "cannot move " + olderBad[i - 1] + " to " + olderBad[i] + ": " + ErrnoText(errno);
            return false;
        }
    }
    if (::rename(bad.c_str(), olderBad[0].c_str()) != 0) {
        error = "cannot move " + bad + " to " + olderBad[0] + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool FilePrefs::Writer::Save(std::string_view bytes, std::string& error) {
    bool ok = MakeDirs(dir, error);
    if (ok && aside == Aside::CopyBytes) {
        // The copy is atomic too: a crash here must not leave half a .bad beside a good file.
        ok = KeepOlderBad(error) && WriteTemp(bad, originalBytes, error) && RenameTemp(bad, error);
        if (ok) {
            aside = Aside::None;
            std::string().swap(originalBytes);
        }
    }
    ok = ok && WriteTemp(path, bytes, error);
    if (ok && !OursToReplace(path, error)) {
        ::unlink(temp.c_str());
        ok = false;
    }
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

}  // namespace engine
