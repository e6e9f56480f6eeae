// The current prefs store and the in-memory store behind it.
#include "engine/store/PrefsStore.h"

#include <gtest/gtest.h>

#include "engine/store/MemoryPrefs.h"

namespace engine {
namespace {

// Checks which store PrefsStore::Current() returns as Install swaps it, and how MemoryPrefs
// answers for missing and stored keys. The current store is shared state, so TearDown puts the
// built-in one back even when an assertion ended the test early.
class PrefsStoreTest : public ::testing::Test {
  protected:
    void TearDown() override { PrefsStore::Install(nullptr); }
};

TEST_F(PrefsStoreTest, InstalledStoreIsCurrentUntilNullRestoresAnEmptiedBuiltInOne) {
    PrefsStore& builtIn = PrefsStore::Current();
    builtIn.SetInt("level", 4);

    MemoryPrefs mine;
    PrefsStore::Install(&mine);
    EXPECT_EQ(&PrefsStore::Current(), &mine);
    EXPECT_FALSE(PrefsStore::Current().HasKey("level"));

    PrefsStore::Install(nullptr);
    EXPECT_EQ(&PrefsStore::Current(), &builtIn);
    // Same address as before the swap, yet the level 4 written to it is gone.
    EXPECT_FALSE(PrefsStore::Current().HasKey("level"));
}

TEST_F(PrefsStoreTest, MemoryPrefsReadsTheFallbackOnlyForMissingKeys) {
    MemoryPrefs store;
    EXPECT_EQ(store.GetInt("sound", 5), 5);
    EXPECT_FALSE(store.HasKey("sound"));
    store.SetInt("sound", 0);
    store.SetInt("sound", -2);
    EXPECT_TRUE(store.HasKey("sound"));
    EXPECT_EQ(store.GetInt("sound", 5), -2);
    EXPECT_EQ(store.entries().size(), 1u);
}

}  // namespace
}  // namespace engine
