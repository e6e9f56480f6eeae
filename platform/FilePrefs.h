// The desktop preference store: one text file of sorted key=value lines, replaced atomically.
//
// Format: one "key=value\n" line per key, keys in byte order, values decimal signed 32-bit.
// Keys are printable ASCII without '=' (IsValidKey); a trailing '\r' is accepted on load.
//
// A damaged file (bad lines, a missing final line end, duplicate keys) keeps its good lines;
// each bad line is logged with its number and the original bytes are written beside it as
// "<path>.bad" before the first save replaces it. A file that exists but cannot be read is
// logged, the defaults apply, and the first save moves it aside to "<path>.bad" (rename, so
// the bytes survive even without read permission); if that move fails the save fails too, so
// an original we could not read is never overwritten.
//
// Saving: a change is written once 0.5 s of Tick time have passed since the first unsaved
// change, and on Flush and destruction. A failed save logs one error, keeps every value in
// memory and is retried after the next change or Flush, not every frame.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PrefsStore.h"

namespace engine {

class FilePrefs final : public PrefsStore {
  public:
    // Seconds between the first unsaved change and the save that writes it.
    static constexpr double kSaveDelay = 0.5;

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
    // backwards (a new scene restarts it) restamps pending changes.
    void Tick(double realtimeSeconds) override;
    void Flush() override;

    // $XDG_DATA_HOME/critter-link/prefs, else $HOME/.local/share/critter-link/prefs (each
    // only when absolute), else "critter-link-prefs" in the working directory.
    static std::string DefaultPath();
    static bool IsValidKey(std::string_view key);

    const std::string& path() const { return path_; }
    // True while a change has not reached the file (also after a failed save).
    bool dirty() const { return dirty_; }

  private:
    enum class Aside { None, CopyBytes, MoveFile };

    void Load();
    bool Save();

    std::string path_;
    // Derived from path_ once, so a save in play builds no strings.
    std::string dir_;
    std::filesystem::path dirPath_;
    std::string temp_;
    std::string bad_;
    std::string text_;  // the file's next contents; its storage is reused
    Values values_;

    bool dirty_ = false;
    bool stamped_ = false;           // dirtySince_ holds the Tick time of the first unsaved change
    double dirtySince_ = 0.0;        // s, Tick clock
    bool retryAfterChange_ = false;  // the last save failed: Tick waits for a new change

    // What has to happen to the file found at load before the first save replaces it.
    Aside aside_ = Aside::None;
    std::string originalBytes_;  // Aside::CopyBytes only
};

}  // namespace engine
