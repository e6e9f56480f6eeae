// The generated pictures and icons, read through the engine's resource loader: two full
// sets of distinct, opaque, square tile faces in kind order, and white tintable icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Texture.h"
#include "tests/assets/GeneratedAssets.h"

namespace engine {
namespace {

constexpr size_t kKinds = 48;

const std::vector<std::string> kIcons = {"continue",  "hint",     "home",     "lock",
                                         "music-off", "music-on", "pause",    "picture-set",
                                         "reshuffle", "restart",  "resume",   "sound-off",
                                         "sound-on",  "star",     "star-slot"};

// A small grey thumbnail, enough to tell two pictures apart.
std::vector<int> Thumbnail(const Texture& t, int size) {
    std::vector<int> out;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const size_t at = (static_cast<size_t>(y * t.height / size) * t.width +
                               static_cast<size_t>(x * t.width / size)) *
                              4;
            out.push_back(t.rgba[at] + t.rgba[at + 1] + t.rgba[at + 2]);
        }
    }
    return out;
}

double MeanDifference(const std::vector<int>& a, const std::vector<int>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum / a.size() / 3.0;
}

uint8_t Alpha(const Texture& t, int x, int y) {
    return t.rgba[(static_cast<size_t>(y) * t.width + x) * 4 + 3];
}

class GeneratedPicturesTest : public GeneratedAssets {
  protected:
    void SetUp() override {
        GeneratedAssets::SetUp();
        if (IsSkipped()) return;
        savedRoot_ = Resources::root();
        Resources::Clear();
        Resources::SetRoot(Dir());
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        if (IsSkipped()) return;
        Log::SetCapture(nullptr);
        Resources::Clear();
        Resources::SetRoot(savedRoot_);
    }

    std::string savedRoot_;
    std::vector<std::string> errors_;
};

TEST_F(GeneratedPicturesTest, BothSetsHoldFortyEightSquareSharpPicturesThatDecode) {
    for (const char* set : {"Images1", "Images2"}) {
        SCOPED_TRACE(set);
        const std::vector<const Texture*>& pictures = Resources::LoadAll(set);
        ASSERT_EQ(pictures.size(), kKinds);
        for (const Texture* t : pictures) {
            EXPECT_EQ(t->width, t->height) << t->name;
            EXPECT_GE(t->width, 128) << t->name;
        }
    }
    EXPECT_TRUE(errors_.empty()) << ::testing::PrintToString(errors_);
}

TEST_F(GeneratedPicturesTest, PictureKIsTheSameAnimalInBothSetsListedInKindOrder) {
    const std::vector<const Texture*>& first = Resources::LoadAll("Images1");
    const std::vector<const Texture*>& second = Resources::LoadAll("Images2");
    ASSERT_EQ(first.size(), kKinds);
    ASSERT_EQ(second.size(), kKinds);
    for (size_t k = 0; k < kKinds; ++k) {
        EXPECT_EQ(first[k]->name, second[k]->name);
        // The file name leads with the kind, so the name order is the kind order.
        // Not a literal + a temporary: g++ 12 at -O3 misreads that as an overlapping copy.
        const std::string prefix = std::string(k < 10 ? 1 : 0, '0').append(std::to_string(k)) + "-";
        EXPECT_EQ(first[k]->name.rfind(prefix, 0), 0u) << first[k]->name;
    }
}

TEST_F(GeneratedPicturesTest, TheTwoSetsShowEveryAnimalInADifferentStyle) {
    const std::vector<const Texture*>& first = Resources::LoadAll("Images1");
    const std::vector<const Texture*>& second = Resources::LoadAll("Images2");
    ASSERT_EQ(first.size(), kKinds);
    ASSERT_EQ(second.size(), kKinds);
    for (size_t k = 0; k < kKinds; ++k) {
        ASSERT_EQ(first[k]->rgba.size(), second[k]->rgba.size()) << first[k]->name;
        size_t differ = 0;
        for (size_t i = 0; i < first[k]->rgba.size(); i += 4) {
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(first[k]->rgba[i + c] - second[k]->rgba[i + c]) > 24) {
                    ++differ;
                    break;
                }
            }
        }
        EXPECT_GT(differ, first[k]->rgba.size() / 4 / 20) << first[k]->name;
    }
}

TEST_F(GeneratedPicturesTest, NoTwoKindsOfASetShareAPicture) {
    for (const char* set : {"Images1", "Images2"}) {
        const std::vector<const Texture*>& pictures = Resources::LoadAll(set);
        std::vector<std::vector<int>> thumbs;
        for (const Texture* t : pictures) thumbs.push_back(Thumbnail(*t, 32));
        for (size_t a = 0; a < thumbs.size(); ++a) {
            for (size_t b = a + 1; b < thumbs.size(); ++b) {
                EXPECT_GT(MeanDifference(thumbs[a], thumbs[b]), 4.0)
                    << set << ": " << pictures[a]->name << " and " << pictures[b]->name;
            }
        }
    }
}

TEST_F(GeneratedPicturesTest, EveryPictureIsOpaqueToItsCorners) {
    // The face shader may not blend, so a transparent pixel would show as a hole.
    for (const char* set : {"Images1", "Images2"}) {
        for (const Texture* t : Resources::LoadAll(set)) {
            size_t clear = 0;
            for (size_t i = 3; i < t->rgba.size(); i += 4) clear += t->rgba[i] != 255;
            EXPECT_EQ(clear, 0u) << set << "/" << t->name;
        }
    }
}

TEST_F(GeneratedPicturesTest, EveryIconIsAWhiteGlyphOnTransparentForTinting) {
    const std::vector<const Texture*>& icons = Resources::LoadAll("icons");
    std::set<std::string> names;
    for (const Texture* t : icons) names.insert(t->name);
    EXPECT_EQ(names, std::set<std::string>(kIcons.begin(), kIcons.end()));
    for (const Texture* t : icons) {
        SCOPED_TRACE(t->name);
        EXPECT_EQ(t->width, 128);
        EXPECT_EQ(t->height, 128);
        EXPECT_EQ(Alpha(*t, 0, 0), 0);
        EXPECT_EQ(Alpha(*t, t->width - 1, t->height - 1), 0);
        size_t solid = 0, tinted = 0;
        for (size_t i = 0; i < t->rgba.size(); i += 4) {
            if (t->rgba[i + 3] < 250) continue;
            ++solid;
            tinted += t->rgba[i] < 245 || t->rgba[i + 1] < 245 || t->rgba[i + 2] < 245;
        }
        EXPECT_GT(solid, t->rgba.size() / 4 / 20) << "the glyph is nearly empty";
        EXPECT_EQ(tinted, 0u) << "the glyph is not white";
    }
}

}  // namespace
}  // namespace engine
