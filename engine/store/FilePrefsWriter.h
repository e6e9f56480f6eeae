// The prefs file's writer thread: holds the store's lock and saves each snapshot the frame
// thread hands it through a fresh temp file, fsync and rename, damaged originals kept aside.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/store/FilePrefs.h"

namespace engine {

// The writer thread and what it shares with the frame thread. The frame thread hands over
// a snapshot of the file's bytes by swapping buffers under `mutex`; the writer swaps it out
// and does all its I/O without the lock, so the frame thread never waits on the disk.
struct FilePrefs::Writer {
    enum class Aside { None, CopyBytes, MoveFile };
    enum class LockState {
        Held,
        // No folder for the lock file, or a file system without locks: the saves will say
        // what is wrong, and a single game is still safe.
        Unlocked,
        InUse,     // another game holds it
        Unusable,  // something that cannot be a lock file is in its place
    };

    // Room for a few hundred levels' stars in each snapshot buffer, so saves in play allocate
    // nothing.
    static constexpr std::size_t kSnapshotReserve = 8192;

    explicit Writer(const std::string& path);

    // Takes the store's lock; `error` says why for Unusable. The lock file is never removed:
    // a game removing it at exit while a second one opens it would let a third lock a new
    // file beside the second's, and two games would own the store.
    LockState Lock(std::string& error);

    // Temp files of saves that died with their game, each removal logged (only the lock's
    // holder may remove them, a running game's own temp file would be one of them
    // otherwise). Only regular files named exactly as CreateTemp names them go.
    void RemoveStaleTemps() const;
    void Start();
    void Stop();
    void Run();

    // A new file "<target>.tmp.XXXXXX" beside `target`, named in `temp`, never following or
    // reusing what is there (a planted symlink, another save's temp file); -1 with `error`
    // set otherwise.
    int CreateTemp(const std::string& target, std::string& error);

    // Writes and fsyncs a whole new file beside `target`, named in `temp`; on failure
    // nothing is left of it.
    bool WriteTemp(const std::string& target, std::string_view bytes, std::string& error);
    bool RenameTemp(const std::string& target, std::string& error);

    // Frees "<path>.bad" for a new original: the one there moves to ".bad.1", that one to
    // ".bad.2" and so on up to the first free number; past kKeptOlderBad the oldest goes.
    bool KeepOlderBad(std::string& error) const;
    bool Save(std::string_view bytes, std::string& error);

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

}  // namespace engine
