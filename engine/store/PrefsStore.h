// The integer key-value preference store behind the game's stored progress.
// One store is current at a time: an in-memory one until the app installs the
// file-backed store (tests keep the in-memory one or install their own).
#pragma once

#include <string_view>

namespace engine {

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;

    // Called once per frame with the unscaled time since start-up (seconds); a
    // persistent store writes pending changes when they are due.
    virtual void Tick(double realtimeSeconds) { (void)realtimeSeconds; }
    // Writes pending changes now (exit).
    virtual void Flush() {}
    // True when the latest save did not reach storage: its changes are in memory only.
    virtual bool lastSaveFailed() const { return false; }
    // True when another running game owns the stored progress: nothing this game changes
    // is saved, and the player should be told.
    virtual bool heldByAnotherGame() const { return false; }

    static PrefsStore& Current();
    // nullptr restores the built-in in-memory store (emptied).
    static void Install(PrefsStore* store);
};

}  // namespace engine
