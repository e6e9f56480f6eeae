// The preference store over a storage of named items, read whole once and written through
// one item at a time (the browser's localStorage): one item per key holding the value in
// decimal, the same keys and values as the desktop file's key=value lines.
//
// Every change is written at once: a page can be closed at any moment and has no exit step
// to flush in. Items that are not ours to read (a key the desktop file would refuse, a value
// that is not a decimal 32-bit integer) are left alone and logged. A storage that refuses to
// be read or written (private modes, quota, storage switched off) leaves the game with its
// values in memory for the session and one error line; after a refused read nothing is ever
// written, so progress that is stored but could not be read is never overwritten by defaults.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/PrefsStore.h"

namespace engine {

class ItemPrefs : public PrefsStore {
  public:
    // Where the items live. Either call may be refused at any time.
    class Items {
      public:
        virtual ~Items() = default;
        // Every item as "key\nvalue\n" pairs; nullopt when the storage refuses the read.
        virtual std::optional<std::string> ReadAll() = 0;
        // False when the storage refused the item.
        virtual bool Write(const std::string& key, int value) = 0;
        // The storage as the log lines name it.
        virtual std::string_view name() const = 0;
    };

    explicit ItemPrefs(std::unique_ptr<Items> items);
    ItemPrefs(const ItemPrefs&) = delete;
    ItemPrefs& operator=(const ItemPrefs&) = delete;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    // An invalid key is refused with an error line, as the desktop store does.
    void SetInt(std::string_view key, int value) override;
    // True once the storage refused the read or a write: every change since is in memory only.
    bool lastSaveFailed() const override { return storageFailed_; }

  private:
    void Load(std::string_view text);

    std::unique_ptr<Items> items_;
    std::map<std::string, int, std::less<>> values_;
    bool storageFailed_ = false;  // said once
};

}  // namespace engine
