// The item store behind the browser's prefs: reading the items, writing through, and a
// storage that refuses to be read or written.
#include "engine/store/ItemPrefs.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Log.h"

namespace engine {
namespace {

using namespace std::string_literals;

// What a storage holds and does, kept by the test while the store owns the Items.
struct Storage {
    // Keys and values on alternating lines, so "level\n2\n" is one item; the empty default is a
    // storage that can be read but holds nothing.
    std::optional<std::string> dump = ""s;  // nullopt: the read is refused
    int writesAccepted = -1;                // writes before every further one is refused; -1: all
    std::vector<std::pair<std::string, int>> writes;  // accepted ones
    int refusedWrites = 0;
};

// The store takes ownership of this object, so it keeps only a reference to the test's Storage.
// The test can then still inspect the writes, and that Storage must outlive the store.
class FakeItems final : public ItemPrefs::Items {
  public:
    explicit FakeItems(Storage& storage) : storage_(storage) {}
    std::optional<std::string> ReadAll() override { return storage_.dump; }
    bool Write(const std::string& key, int value) override {
        // With writesAccepted at 1, the first write sees a size of 0 and is accepted; the next
        // sees 1 >= 1 and is counted as refused. A negative limit skips the check.
        if (storage_.writesAccepted >= 0 &&
            static_cast<int>(storage_.writes.size()) >= storage_.writesAccepted) {
            ++storage_.refusedWrites;
            return false;
        }
        storage_.writes.emplace_back(key, value);
        return true;
    }
    // The error lines expected below begin with this name, so changing it breaks those checks.
    std::string_view name() const override { return "local storage"; }

  private:
    Storage& storage_;
};

class ItemPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lambda holds this fixture's address, which is why TearDown has to remove the capture
        // before the fixture is destroyed. Every level other than Error lands in infos_.
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            (level == LogLevel::Error ? errors_ : infos_).emplace_back(line);
        });
    }
    void TearDown() override { Log::SetCapture(nullptr); }

    // Set up storage_ before calling this, since the tests expect the store to reflect what the
    // storage held when it was opened.
    std::unique_ptr<ItemPrefs> Open() {
        return std::make_unique<ItemPrefs>(std::make_unique<FakeItems>(storage_));
    }

    Storage storage_;
    std::vector<std::string> errors_;
    std::vector<std::string> infos_;
};

TEST_F(ItemPrefsTest, ItemsAreReadByTheDesktopFilesRulesAndOthersAreLeftAloneWithALineEach) {
    struct Case {
        const char* name;
        std::string dump;
        std::map<std::string, int> values;
        // Expected number of info lines, one for each complete pair that is skipped.
        std::size_t leftAlone;
    };
    // In the third case keys a to h each carry a bad value, among them an empty line and
    // 2147483648, one past the int maximum, so eight lines are expected and only level survives. A
    // final key with no value line, like star1 in the last case, is dropped without a line.
    const Case cases[] = {
        {"progress",
         "maxlevel\n3\nstar1\n2\nsound\n0\n",
         {{"maxlevel", 3}, {"star1", 2}, {"sound", 0}},
         0},
        {"the whole int range",
         "a\n2147483647\nb\n-2147483648\nc\n007\n",
         {{"a", 2147483647}, {"b", -2147483648}, {"c", 7}},
         0},
        {"values that are not decimal 32-bit integers",
         "a\n+3\nb\n 3\nc\n3 \nd\n0x10\ne\n\nf\n-\ng\n2147483648\nh\n1.5\nlevel\n4\n",
         {{"level", 4}},
         8},
        {"keys the desktop file refuses",
         "max level\n2\nk=v\n1\nle\tvel\n3\n\n5\nmusic\n1\n",
         {{"music", 1}},
         4},
        {"another page's item on the same site", "theme\ndark\nlevel\n2\n", {{"level", 2}}, 1},
        {"a pair cut short", "level\n2\nstar1", {{"level", 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage_ = Storage{};
        storage_.dump = c.dump;
        // Cleared before opening, so that the counts below belong to this case alone.
        infos_.clear();
        errors_.clear();
        const std::unique_ptr<ItemPrefs> prefs = Open();
        for (const auto& [key, value] : c.values) {
            EXPECT_TRUE(prefs->HasKey(key)) << key;
            // The fallback -99 is not a value in the table, so a missing key cannot pass for a
            // stored one.
            EXPECT_EQ(prefs->GetInt(key, -99), value) << key;
        }
        // Keys that some cases skip or cut short; a case that does expect one, such as star1 in
        // the first, passes over it here.
        for (const char* absent : {"star1", "type", "theme"}) {
            if (!c.values.count(absent)) {
                EXPECT_FALSE(prefs->HasKey(absent)) << absent;
            }
        }
        EXPECT_EQ(infos_.size(), c.leftAlone);
        EXPECT_TRUE(errors_.empty());
        EXPECT_TRUE(storage_.writes.empty()) << "reading writes nothing back";
        EXPECT_FALSE(prefs->lastSaveFailed());
    }
}

TEST_F(ItemPrefsTest, EachChangeIsWrittenThroughOnceAndAnInvalidKeyIsRefused) {
    storage_.dump = "level\n2\n";
    const std::unique_ptr<ItemPrefs> prefs = Open();
    prefs->SetInt("level", 2);  // as stored: nothing to write
    prefs->SetInt("maxlevel", 3);
    prefs->SetInt("maxlevel", 3);
    prefs->SetInt("level", 3);
    prefs->SetInt("bad key", 1);
    // Five calls leave two writes, in call order: both repeats of a held value and the invalid key
    // add nothing.
    EXPECT_EQ(storage_.writes,
              (std::vector<std::pair<std::string, int>>{{"maxlevel", 3}, {"level", 3}}));
    EXPECT_FALSE(prefs->HasKey("bad key"));
    // An ASSERT, because the next line indexes the first element.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("refusing a key"), std::string::npos) << errors_[0];
    EXPECT_FALSE(prefs->lastSaveFailed());
}

TEST_F(ItemPrefsTest,
       ARefusedReadKeepsProgressInMemoryWithOneLineAndNeverWritesOverTheStoredItems) {
    storage_.dump = std::nullopt;
    const std::unique_ptr<ItemPrefs> prefs = Open();
    EXPECT_FALSE(prefs->HasKey("maxlevel"));
    // Ten changes follow the refused read, yet only one error line may result.
    for (int level = 1; level <= 5; ++level) {
        prefs->SetInt("maxlevel", level);
        prefs->SetInt("star" + std::to_string(level), 3);
    }
    EXPECT_EQ(prefs->GetInt("maxlevel"), 5);
    EXPECT_EQ(prefs->GetInt("star4"), 3);
    // The storage would accept any write here, as writesAccepted is still -1, so an empty list
    // shows that none was attempted.
    EXPECT_TRUE(storage_.writes.empty());
    EXPECT_EQ(storage_.refusedWrites, 0)
        << "defaults must not replace progress that was unreadable";
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("local storage refuses to be read"), std::string::npos) << errors_[0];
    EXPECT_TRUE(prefs->lastSaveFailed());
}

TEST_F(ItemPrefsTest, ARefusedWriteKeepsProgressInMemoryWithOneLineAndStopsWriting) {
    storage_.writesAccepted = 1;
    const std::unique_ptr<ItemPrefs> prefs = Open();
    prefs->SetInt("level", 1);
    EXPECT_FALSE(prefs->lastSaveFailed());
    // Setting maxlevel to 2 meets the refusal; the values 3 to 6 and star1 then change memory
    // only, which leaves refusedWrites at 1.
    for (int level = 2; level <= 6; ++level) prefs->SetInt("maxlevel", level);
    prefs->SetInt("star1", 2);
    EXPECT_EQ(prefs->GetInt("level"), 1);
    EXPECT_EQ(prefs->GetInt("maxlevel"), 6);
    EXPECT_EQ(prefs->GetInt("star1"), 2);
    EXPECT_EQ(storage_.writes.size(), 1u);
    EXPECT_EQ(storage_.refusedWrites, 1)
        << "a storage that refused once is not tried on every change";
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("local storage refused to store progress"), std::string::npos)
        << errors_[0];
    EXPECT_TRUE(prefs->lastSaveFailed());
}

}  // namespace
}  // namespace engine
