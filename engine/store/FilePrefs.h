// The desktop preference store: one text file of sorted key=value lines, replaced atomically.
//
// Format: one "key=value\n" line per key, keys in byte order, values decimal signed 32-bit.
// Keys are printable ASCII without '=' (IsValidKey); a trailing '\r' is accepted on load, and
// so is a leading UTF-8 byte-order mark (editors add one).
//
// The path is only ever a prefs file: something else there (a folder, a device, a FIFO, a
// socket) is refused in one line and never read, moved or written. A symlink to a regular
// file is followed: the store reads and saves its target, in the target's folder, and the
// link stays a link (someone who keeps the file elsewhere on purpose keeps it there).
//
// A damaged file (bad lines, a missing final line end, duplicate keys) keeps its good lines;
// each bad line is logged with its number and the original bytes are written beside it as
// "<path>.bad" before the first save replaces it. A file that cannot be read (too large, no
// permission) is logged, the defaults apply, and the first save moves it aside to
// "<path>.bad" (rename, so the bytes survive even without read permission); if that move
// fails the save fails too, so an original we could not read is never overwritten. An older
// "<path>.bad" is kept as "<path>.bad.1" (and so on, up to kKeptOlderBad of them) rather
// than replaced.
//
// One game at a time owns the store: the store holds an advisory lock on "<path>.lock" for
// its lifetime. A second game on the same store says so in one line and keeps its values in
// memory only (it reads the file as the first game last saved it, and never writes it); so
// does a game whose lock file cannot be one (a folder, a FIFO, a link in its place).
//
// Saving: a change is saved once 0.5 s of Tick time have passed since the first unsaved
// change, and on Flush and destruction. The frame thread only serializes the values and
// hands the bytes to a writer thread, which writes a fresh temp file beside the store,
// fsyncs it, renames it over the store and fsyncs the folder; the frame never waits on the
// disk. A failed save logs one error (from the frame thread, at the next Tick), keeps every
// value in memory and is retried after the next change or Flush, not every frame. The last
// save, at Close, says in one line when it failed: what changed since the last good save is
// lost then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/PrefsStore.h"

namespace engine {

class FilePrefs final : public PrefsStore {
  public:
    // Seconds between the first unsaved change and the save that writes it.
    static constexpr double kSaveDelay = 0.5;
    // Damaged originals kept beside the newest "<path>.bad": "<path>.bad.1" … ".bad.3".
    static constexpr int kKeptOlderBad = 3;

    using Values = std::map<std::string, int, std::less<>>;
    struct BadLine {
        std::size_t number;  // 1-based
        const char* reason;
    };

    // A file of garbage must not flood the log or the memory: this many bad lines are named,
    // the rest only counted.
    static constexpr std::size_t kListedBadLines = 20;

    // The file's rules on its bytes, with no file and no log: the good entries go into
    // `values` (empty on entry). Returns the number of bad lines, a last line cut short
    // (whose value is still kept) included; the first kListedBadLines go into `bad`.
    static std::size_t Parse(std::string_view bytes, Values& values, std::vector<BadLine>& bad);
    // The bytes a save writes, into `text` (replaced; its storage is reused from one save to
    // the next): Parse reads them back as the same values without a bad line.
    static void Serialize(const Values& values, std::string& text);

    // The file the store at `path` reads and saves: `path` itself, or the regular file a
    // symlink there resolves to. Empty when anything else is there (a folder, a device, a
    // FIFO, a socket, a link to one of them or to nothing), with `refusal` set to the line
    // that says so. A path that cannot even be looked at is left to the load and the saves,
    // which say what is wrong.
    static std::string StorePath(const std::string& path, std::string& refusal);

    // A refused path (see StorePath) logs its line and leaves a store that never touches the
    // file: refused() is true, the values stay in memory.
    explicit FilePrefs(std::string path);
    ~FilePrefs() override;
    FilePrefs(const FilePrefs&) = delete;
    FilePrefs& operator=(const FilePrefs&) = delete;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    // An invalid key is refused with an error line; setting the stored value again is a no-op.
    void SetInt(std::string_view key, int value) override;
    // realtimeSeconds: unscaled seconds since start-up. The first Tick after a change stamps
    // it (the scene ticks at the end of the frame that made the change); a clock that moved
    // backwards (a new scene restarts it) restamps pending changes. Never waits: the save it
    // starts runs on the writer thread, and its outcome is taken up by a later Tick.
    void Tick(double realtimeSeconds) override;
    // Saves what has changed (or retries a failed save) and waits until it is on disk.
    void Flush() override;
    // Waits until the writer has finished every save handed to it, and takes up the outcome
    // (an error line for a failed save), without starting a save.
    void WaitForWrites();
    // The last save, at exit: saves what has changed unless a save of those very changes has
    // just failed. False, after a line saying the progress since the last good save is lost
    // and where it was to go, when the file does not hold every value. A store that never
    // owned the file has said so at start and returns true. Later calls, and the
    // destructor, save and say nothing more.
    bool Close();
    bool lastSaveFailed() const override { return lastSaveFailed_; }
    // A save has been handed to the writer and its outcome not yet taken up. A Tick that is
    // due hands over only if the writer is not holding its slot at that moment (the frame
    // never waits for it); otherwise the next Tick does.
    bool saveInFlight() const { return requests_ != collected_; }
    // Only a lock another game holds: a lock file that cannot be one is no other game.
    bool heldByAnotherGame() const override { return heldByAnotherGame_; }

    // "prefs" in the game's data folder, kept clear of the asset folder `assets`
    // (XdgFolder::GameFolder: $XDG_DATA_HOME/critter-link, else ~/.local/share/critter-link,
    // or a folder beside or below it), else "critter-link-prefs" in the working directory.
    static std::string DefaultPath(const std::string& assets);
    // Where earlier versions kept the store whatever the asset folder: "prefs" in
    // <data>/critter-link; empty when there is no data folder.
    static std::string OldDefaultPath();
    // Moves the store at `from` (the old place) to `to` once, and returns the path this run
    // uses. Only our own files move: the store and its ".bad" originals, each only a regular
    // file and only to a free name; the old lock file goes (the store at `to` makes its own).
    // Nothing moves, and `to` is returned, when `to` is there already (it moved before) or
    // `from` is not; `from` is returned, with a line, when the store there cannot move now:
    // another game holds it, it is a link (kept where its owner put it), or a rename fails.
    static std::string MoveFromOldPlace(const std::string& from, const std::string& to);
    static bool IsValidKey(std::string_view key);

    const std::string& path() const { return path_; }
    // True while a change has not reached the file (also after a failed save, and always in
    // a store that another game owns).
    bool dirty() const { return changes_ != saved_; }
    // False when another game held the store's lock at start, when the lock file could not
    // be one, or when the path was refused: nothing is ever written.
    bool ownsStore() const { return writer_ != nullptr; }
    bool refused() const { return refused_; }

  private:
    struct Writer;

    void Load(Writer& writer);
    // Serializes the values and hands them to the writer; with `wait` false, gives up (to
    // try again next frame) rather than wait for the writer's lock.
    void HandOver(bool wait);
    // Takes up the writer's latest outcome; with `wait`, first waits until it is idle.
    void Collect(bool wait);

    std::string path_;
    Values values_;
    std::string text_;  // the next snapshot handed over; its storage is reused
    std::unique_ptr<Writer> writer_;

    // Changes are counted: a save is of the count it was handed over at.
    uint64_t changes_ = 0;
    uint64_t handedOver_ = 0;  // changes_ at the last snapshot handed to the writer
    uint64_t saved_ = 0;       // changes_ of the last snapshot known to be on disk
    uint64_t requests_ = 0;    // snapshots handed over
    uint64_t collected_ = 0;   // snapshots whose outcome has been taken up
    bool stamped_ = false;     // dirtySince_ holds the Tick time of the first unsaved change
    bool lastSaveFailed_ = false;
    bool refused_ = false;
    bool heldByAnotherGame_ = false;
    bool closed_ = false;
    double dirtySince_ = 0.0;  // s, Tick clock
};

}  // namespace engine
