// Stored progress: key texts, defaults written on first read, and values stored unchanged.
#include "flow/Settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/store/MemoryPrefs.h"
#include "engine/store/PrefsStore.h"

namespace game {
namespace {

using Entries = engine::MemoryPrefs::Entries;

// Checks which keys the settings calls read and write by comparing the full contents of an
// in-memory store. SetUp installs that store as the current one, and the static Settings calls
// then reach it without being handed it. TearDown uninstalls it while the member is still alive,
// so the global pointer does not outlive its target. Getters fall into two groups: some write
// their default when the key is absent, others just return it, and several tests depend on this
// difference.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::PrefsStore::Install(&store_); }
    void TearDown() override { engine::PrefsStore::Install(nullptr); }

    engine::MemoryPrefs store_;
};

TEST_F(SettingsTest, FreshInstallFirstLevelStartStoresTheDefaults) {
    // What the first start touches: level, unlocks, both switches, picture set, entry pattern.
    EXPECT_EQ(Settings::GetLevel(), 1);
    // These reads matter for what they write: a first read stores the default, which the
    // comparison below then finds.
    EXPECT_EQ(Settings::GetMaxLevel(), 1);
    EXPECT_EQ(Settings::GetSound(), 1);
    EXPECT_EQ(Settings::GetMusic(), 1);
    EXPECT_EQ(Settings::GetType(), 0);
    // Returns 0 without creating a key, which is why typemove is missing from the first comparison
    // and appears only after the explicit write.
    EXPECT_EQ(Settings::GetTypeMove(), 0);
    EXPECT_EQ(store_.entries(),
              (Entries{{"level", 1}, {"maxlevel", 1}, {"music", 1}, {"sound", 1}, {"type", 0}}));

    Settings::SetTypeMove(Settings::GetTypeMove() + 1);
    EXPECT_EQ(store_.entries(), (Entries{{"level", 1},
                                         {"maxlevel", 1},
                                         {"music", 1},
                                         {"sound", 1},
                                         {"type", 0},
                                         {"typemove", 1}}));
}

// One row for each plain setting, so that the same checks run on all of them. When writesDefault
// is false, the getter returns the fallback and leaves the store empty.
struct KeyCase {
    const char* key;
    void (*set)(int);
    int (*get)();
    int fallback;
    bool writesDefault;
};

// Star values are not in this table because their functions also take a level.
const KeyCase kKeys[] = {
    {"level", Settings::SetLevel, Settings::GetLevel, 1, true},
    {"maxlevel", Settings::SetMaxLevel, Settings::GetMaxLevel, 1, true},
    {"sound", Settings::SetSound, Settings::GetSound, 1, true},
    {"music", Settings::SetMusic, Settings::GetMusic, 1, true},
    {"type", Settings::SetType, Settings::GetType, 0, true},
    {"typemove", Settings::SetTypeMove, Settings::GetTypeMove, 0, false},
    {"time", Settings::SetTime, Settings::GetTime, 0, false},
};

TEST_F(SettingsTest, AbsentKeyReadsItsDefaultAndOnlyWrittenDefaultsCreateTheKey) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.key);
        // All rows share one store, so it is emptied each time; otherwise the exact comparison
        // would also see the keys of earlier rows.
        store_.Clear();
        EXPECT_EQ(k.get(), k.fallback);
        if (k.writesDefault) {
            EXPECT_EQ(store_.entries(), (Entries{{k.key, k.fallback}}));
        } else {
            EXPECT_TRUE(store_.entries().empty());
        }
    }
}

TEST_F(SettingsTest, EachSetterStoresUnderItsOwnKeyAndTheGetterReadsItBack) {
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE(k.key);
        store_.Clear();
        // The value 7 differs from every fallback in the table, so a getter that returned its
        // default would be noticed.
        k.set(7);
        EXPECT_EQ(store_.entries(), (Entries{{k.key, 7}}));
        EXPECT_EQ(k.get(), 7);
        EXPECT_EQ(store_.entries(), (Entries{{k.key, 7}}));  // a stored value is not re-defaulted
    }
}

TEST_F(SettingsTest, StoredZeroIsReadAsZeroNotReplacedByTheDefault) {
    // The existence test, not the value, decides whether a default is written.
    Settings::SetSound(0);
    Settings::SetLevel(0);
    EXPECT_EQ(Settings::GetSound(), 0);
    EXPECT_EQ(Settings::GetLevel(), 0);
}

TEST_F(SettingsTest, StarKeyIsStarFollowedByTheLevelInDecimal) {
    // An unset star count reads as 1 and is stored by that read, so four reads are enough to
    // reveal the four key texts.
    EXPECT_EQ(Settings::GetStar(7), 1);
    EXPECT_EQ(Settings::GetStar(150), 1);
    EXPECT_EQ(Settings::GetStar(201), 1);
    EXPECT_EQ(Settings::GetStar(10), 1);
    EXPECT_EQ(store_.entries(),
              (Entries{{"star10", 1}, {"star150", 1}, {"star201", 1}, {"star7", 1}}));
}

TEST_F(SettingsTest, SetStarTakesTheValueFirstAndTheLevelSecond) {
    // The two numbers differ so that swapped arguments show up: they would create star3 with 12
    // instead of star12 with 3.
    Settings::SetStar(3, 12);
    EXPECT_EQ(store_.entries(), (Entries{{"star12", 3}}));
    EXPECT_EQ(Settings::GetStar(12), 3);
    EXPECT_EQ(Settings::GetStar(3), 1);  // level 3 is untouched and gets its own default
    EXPECT_EQ(store_.GetInt("star12"), 3);
}

TEST_F(SettingsTest, StarKeysCoverTheWholeIntRange) {
    // The lowest int is written as a subtraction because 2147483648 alone does not fit in an int,
    // so it cannot simply be negated.
    Settings::SetStar(2, -2147483647 - 1);
    Settings::SetStar(3, 2147483647);
    EXPECT_EQ(store_.GetInt("star-2147483648"), 2);
    EXPECT_EQ(store_.GetInt("star2147483647"), 3);
}

TEST_F(SettingsTest, WritesStoreValuesUnchangedWithoutClamping) {
    Settings::SetLevel(201);
    Settings::SetMaxLevel(500);
    Settings::SetStar(9, 4);
    Settings::SetStar(-1, 5);
    Settings::SetSound(5);
    Settings::SetMusic(-3);
    Settings::SetType(2);
    Settings::SetTypeMove(12);
    EXPECT_EQ(Settings::GetLevel(), 201);
    EXPECT_EQ(Settings::GetMaxLevel(), 500);
    EXPECT_EQ(Settings::GetStar(4), 9);
    EXPECT_EQ(Settings::GetStar(5), -1);
    EXPECT_EQ(Settings::GetSound(), 5);
    EXPECT_EQ(Settings::GetMusic(), -3);
    EXPECT_EQ(Settings::GetType(), 2);
    EXPECT_EQ(Settings::GetTypeMove(), 12);
}

TEST_F(SettingsTest, HasKeyReportsWhatTheStoreHolds) {
    EXPECT_FALSE(Settings::HasKey("level"));
    EXPECT_FALSE(Settings::HasKey("typemove"));
    // The results are ignored on purpose. The first call creates its key as a side effect and the
    // second does not, as the next two checks show.
    Settings::GetLevel();
    Settings::GetTypeMove();
    EXPECT_TRUE(Settings::HasKey("level"));
    EXPECT_FALSE(Settings::HasKey("typemove"));
    EXPECT_FALSE(Settings::HasKey("star1"));
    Settings::GetStar(1);
    EXPECT_TRUE(Settings::HasKey("star1"));
}

TEST_F(SettingsTest, ReadsAndWritesGoToWhicheverStoreIsCurrent) {
    engine::MemoryPrefs other;
    other.SetInt("level", 42);
    engine::PrefsStore::Install(&other);
    EXPECT_EQ(Settings::GetLevel(), 42);
    Settings::SetMaxLevel(9);
    EXPECT_EQ(other.GetInt("maxlevel"), 9);
    EXPECT_TRUE(store_.entries().empty());
    // The other store is a local that dies at the end of this body, before TearDown runs, so the
    // fixture's store is put back first.
    engine::PrefsStore::Install(&store_);
}

}  // namespace
}  // namespace game
