// The generated pictures and icons, read through the engine's resource loader: two full
// sets of distinct, opaque, square tile faces in kind order, each animal fitted to the same
// share of its face, standing out from it, and no two alike in colours and outline, neither
// as drawn nor on the smallest tile a window shows; and white tintable icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/render/MipChain.h"
#include "engine/services/Log.h"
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

// --- the animal on a picture: the pixels that differ from the cream face around them

// The face is a rounded square with a vertical gradient, so each row is compared with its
// own face colour, taken left of the animal; the rim, the border and the rounded corners
// are never part of the animal.
constexpr int kFaceSampleX = 16;
constexpr int kFaceInset = 12;         // the rim and the border
constexpr int kFaceCorner = 36;        // radius of the face's corners inside the border
constexpr int kAnimalDifference = 40;  // summed over R, G and B
constexpr int kContourWidth = 7;       // the brown contour and a little more, in pixels

bool InsideFace(int x, int y, int side) {
    const int lo = kFaceInset + kFaceCorner, hi = side - 1 - kFaceInset - kFaceCorner;
    const int dx = x < lo ? lo - x : x > hi ? x - hi : 0;
    const int dy = y < lo ? lo - y : y > hi ? y - hi : 0;
    return x >= kFaceInset && y >= kFaceInset && x < side - kFaceInset && y < side - kFaceInset &&
           dx * dx + dy * dy <= kFaceCorner * kFaceCorner;
}

struct Animal {
    int width = 0, height = 0;
    std::vector<uint8_t> mask;      // the animal, its contour included
    std::vector<uint8_t> inner;     // the mask less its contour ring: the animal's own colours
    std::array<uint8_t, 3> face{};  // the face at mid height
};

const uint8_t* Pixel(const Texture& t, int x, int y) {
    return &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
}

// Pixels that stay set when every pixel within `r` along the axis is set.
std::vector<uint8_t> Erode(const std::vector<uint8_t>& in, int w, int h, int r) {
    std::vector<uint8_t> rows(in.size()), out(in.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool all = true;
            for (int k = -r; k <= r && all; ++k) all = x + k >= 0 && x + k < w && in[y * w + x + k];
            rows[y * w + x] = all;
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool all = true;
            for (int k = -r; k <= r && all; ++k)
                all = y + k >= 0 && y + k < h && rows[(y + k) * w + x];
            out[y * w + x] = all;
        }
    }
    return out;
}

Animal AnimalOf(const Texture& t) {
    Animal a;
    a.width = t.width;
    a.height = t.height;
    a.mask.assign(static_cast<size_t>(t.width) * t.height, 0);
    const int sampleFrom = kFaceInset + kFaceCorner, sampleTo = t.height - 1 - sampleFrom;
    for (int y = 0; y < t.height; ++y) {
        const uint8_t* face = Pixel(t, kFaceSampleX, std::clamp(y, sampleFrom, sampleTo));
        for (int x = 0; x < t.width; ++x) {
            if (!InsideFace(x, y, t.width)) continue;
            const uint8_t* p = Pixel(t, x, y);
            const int d =
                std::abs(p[0] - face[0]) + std::abs(p[1] - face[1]) + std::abs(p[2] - face[2]);
            a.mask[y * t.width + x] = d > kAnimalDifference;
        }
    }
    // A white muzzle or belly is as pale as the face: what the face does not reach from
    // outside belongs to the animal.
    std::vector<uint8_t> reached(a.mask.size(), 0);
    std::vector<int> todo{t.height / 2 * t.width + kFaceSampleX};
    reached[todo.back()] = 1;
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        const int x = at % t.width, y = at / t.width;
        for (const auto& [dx, dy] :
             {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= t.width || ny >= t.height) continue;
            const int next = ny * t.width + nx;
            if (reached[next] || a.mask[next] || !InsideFace(nx, ny, t.width)) continue;
            reached[next] = 1;
            todo.push_back(next);
        }
    }
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const int i = y * t.width + x;
            a.mask[i] = InsideFace(x, y, t.width) && !reached[i];
        }
    }
    a.inner = Erode(a.mask, t.width, t.height, kContourWidth);
    const uint8_t* mid = Pixel(t, kFaceSampleX, t.height / 2);
    a.face = {mid[0], mid[1], mid[2]};
    return a;
}

double Luminance(const uint8_t* rgb) {
    const auto lin = [](uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(rgb[0]) + 0.7152 * lin(rgb[1]) + 0.0722 * lin(rgb[2]);
}

// Colour families: lightness (dark, middle, light) by red-green by yellow-blue, from CIELAB,
// over the animal's own pixels; a share of them per family.
using ColourFamilies = std::array<double, 27>;

// CIELAB of an sRGB colour, for the D65 white.
std::array<double, 3> Lab(const uint8_t* rgb) {
    const auto lin = [](double c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = lin(rgb[0]), g = lin(rgb[1]), b = lin(rgb[2]);
    const auto f = [](double v) { return v > 0.008856 ? std::cbrt(v) : 7.787 * v + 16.0 / 116.0; };
    const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

ColourFamilies FamiliesOf(const Texture& t, const Animal& a) {
    ColourFamilies h{};
    double n = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!a.inner[y * a.width + x]) continue;
            const auto [l, ga, gb] = Lab(Pixel(t, x, y));
            const int li = l < 40 ? 0 : l < 70 ? 1 : 2;
            const int ai = ga < -10 ? 0 : ga < 15 ? 1 : 2;
            const int bi = gb < -10 ? 0 : gb < 20 ? 1 : 2;
            h[li * 9 + ai * 3 + bi] += 1;
            n += 1;
        }
    }
    for (double& v : h) v /= std::max(n, 1.0);
    return h;
}

// 0 for the same colour make-up, 1 for nothing in common.
double ColourDistance(const ColourFamilies& a, const ColourFamilies& b) {
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
    return d / 2;
}

// The outline on a coarse grid, about as much as a glance at a small tile takes in.
constexpr int kOutlineGrid = 24;
using Outline = std::array<uint8_t, kOutlineGrid * kOutlineGrid>;

Outline OutlineOf(const Animal& a) {
    Outline o{};
    for (int gy = 0; gy < kOutlineGrid; ++gy) {
        for (int gx = 0; gx < kOutlineGrid; ++gx) {
            int set = 0, all = 0;
            for (int y = gy * a.height / kOutlineGrid; y < (gy + 1) * a.height / kOutlineGrid;
                 ++y) {
                for (int x = gx * a.width / kOutlineGrid; x < (gx + 1) * a.width / kOutlineGrid;
                     ++x) {
                    set += a.mask[y * a.width + x];
                    ++all;
                }
            }
            o[gy * kOutlineGrid + gx] = 2 * set > all;
        }
    }
    return o;
}

// Overlap over union, the better of as drawn and mirrored (animals face either way).
double OutlineLikeness(const Outline& a, const Outline& b) {
    double best = 0;
    for (const bool mirror : {false, true}) {
        int both = 0, either = 0;
        for (int y = 0; y < kOutlineGrid; ++y) {
            for (int x = 0; x < kOutlineGrid; ++x) {
                const bool p = a[y * kOutlineGrid + x];
                const bool q = b[y * kOutlineGrid + (mirror ? kOutlineGrid - 1 - x : x)];
                both += p && q;
                either += p || q;
            }
        }
        best = std::max(best, either ? static_cast<double>(both) / either : 0.0);
    }
    return best;
}

// --- the picture as a small tile shows it

// The picture on a tile of a 1280 x 720 window: cells 40 px apart, less the cube's edge.
constexpr int kSmallTile = 36;

// One bilinear read of channel `c` at (u, v) in 0 ... 1, edges clamped, as GL_LINEAR reads.
double Bilinear(const std::vector<uint8_t>& rgba, int side, double u, double v, int c) {
    const double fx = std::clamp(u * side - 0.5, 0.0, side - 1.0);
    const double fy = std::clamp(v * side - 0.5, 0.0, side - 1.0);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const int x1 = std::min(x0 + 1, side - 1), y1 = std::min(y0 + 1, side - 1);
    const double tx = fx - x0, ty = fy - y0;
    const auto at = [&](int x, int y) {
        return static_cast<double>(rgba[(static_cast<size_t>(y) * side + x) * 4 + c]);
    };
    return (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) +
           (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
}

// The square picture drawn `size` px wide through the game's own mip chain with
// GL_LINEAR_MIPMAP_LINEAR: the levels either side of the drawn size, blended.
std::vector<uint8_t> SampledAt(const Texture& t, int size) {
    std::vector<std::vector<uint8_t>> levels{t.rgba};
    std::vector<int> sides{t.width};
    while (sides.back() > size) {
        std::vector<uint8_t> half;
        sides.push_back(HalveRgba(levels.back().data(), glm::ivec2(sides.back()), half).x);
        levels.push_back(std::move(half));
    }
    const double lod = std::clamp(std::log2(static_cast<double>(t.width) / size), 0.0,
                                  static_cast<double>(levels.size() - 1));
    const size_t lo = static_cast<size_t>(lod), hi = std::min(lo + 1, levels.size() - 1);
    const double blend = lod - lo;
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double u = (x + 0.5) / size, v = (y + 0.5) / size;
            for (int c = 0; c < 4; ++c) {
                const double value = Bilinear(levels[lo], sides[lo], u, v, c) * (1 - blend) +
                                     Bilinear(levels[hi], sides[hi], u, v, c) * blend;
                out[(static_cast<size_t>(y) * size + x) * 4 + c] =
                    static_cast<uint8_t>(std::lround(value));
            }
        }
    }
    return out;
}

// What a glance at a small tile takes in: each pixel's colour, softened over its
// neighbours as the eye does at that size, and how surely it belongs to the animal rather
// than to the cream face (from its colour difference to the face on its row).
struct SmallTile {
    std::vector<std::array<double, 3>> lab;
    std::vector<double> animal;  // 0 face ... 1 animal
};

SmallTile SmallTileOf(const Texture& t) {
    constexpr int s = kSmallTile;
    const std::vector<uint8_t> rgba = SampledAt(t, s);
    SmallTile tile;
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            std::array<double, 3> sum{};
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (x + dx < 0 || y + dy < 0 || x + dx >= s || y + dy >= s) continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += rgba[(static_cast<size_t>(y + dy) * s + x + dx) * 4 + c];
                    ++n;
                }
            }
            const std::array<uint8_t, 3> mean = {static_cast<uint8_t>(std::lround(sum[0] / n)),
                                                 static_cast<uint8_t>(std::lround(sum[1] / n)),
                                                 static_cast<uint8_t>(std::lround(sum[2] / n))};
            tile.lab.push_back(Lab(mean.data()));
        }
    }
    // The face is sampled just inside its rim, on rows clear of the rounded corners; the rim
    // itself is never animal.
    constexpr int kRim = 3, kFaceX = 2, kCornerRows = 8;
    constexpr double kFaceNoise = 8, kRamp = 20;  // CIELAB units
    for (int y = 0; y < s; ++y) {
        const std::array<double, 3>& face =
            tile.lab[std::clamp(y, kCornerRows, s - 1 - kCornerRows) * s + kFaceX];
        for (int x = 0; x < s; ++x) {
            const bool inside = x >= kRim && y >= kRim && x < s - kRim && y < s - kRim;
            const std::array<double, 3>& p = tile.lab[y * s + x];
            const double fromFace = std::hypot(p[0] - face[0], p[1] - face[1], p[2] - face[2]);
            tile.animal.push_back(inside ? std::clamp((fromFace - kFaceNoise) / kRamp, 0.0, 1.0)
                                         : 0.0);
        }
    }
    return tile;
}

// The mean colour difference (CIELAB) between two small tiles over the pixels either
// animal covers, the better of as drawn and mirrored: where one animal is and the other is
// not counts as fully as a change of colour. Differences saturate, so one vivid spot does
// not outweigh a shared silhouette.
double SmallTileDifference(const SmallTile& a, const SmallTile& b) {
    constexpr int s = kSmallTile;
    constexpr double kSaturation = 60;
    double best = 1e9;
    for (const bool mirror : {false, true}) {
        double sum = 0, weight = 0;
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                const size_t i = static_cast<size_t>(y) * s + x;
                const size_t j = static_cast<size_t>(y) * s + (mirror ? s - 1 - x : x);
                const double w = std::max(a.animal[i], b.animal[j]);
                const std::array<double, 3>&p = a.lab[i], &q = b.lab[j];
                sum += w * std::min(std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]), kSaturation);
                weight += w;
            }
        }
        best = std::min(best, sum / std::max(weight, 1e-9));
    }
    return best;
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

TEST_F(GeneratedPicturesTest, EveryAnimalIsFittedToTheSameShareOfItsFace) {
    // The generator fits the longer side of each animal's visible bounds to 0.74 of the
    // picture; its contour adds a few pixels all round.
    for (const char* set : {"Images1", "Images2"}) {
        for (const Texture* t : Resources::LoadAll(set)) {
            const Animal a = AnimalOf(*t);
            int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
            for (int y = 0; y < a.height; ++y) {
                for (int x = 0; x < a.width; ++x) {
                    if (!a.mask[y * a.width + x]) continue;
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
            ASSERT_GE(x1, 0) << set << "/" << t->name << " shows no animal";
            const double share = std::max(x1 + 1 - x0, y1 + 1 - y0) / static_cast<double>(t->width);
            EXPECT_GE(share, 0.72) << set << "/" << t->name << " is drawn small";
            EXPECT_LE(share, 0.82) << set << "/" << t->name << " crowds its face";
            // Centred: as much face on either side of the longer side.
            const double off =
                (x1 + 1 - x0 >= y1 + 1 - y0 ? (x0 + x1 + 1) : (y0 + y1 + 1)) / 2.0 - t->width / 2.0;
            EXPECT_LE(std::abs(off), 0.02 * t->width) << set << "/" << t->name << " is off centre";
        }
    }
}

TEST_F(GeneratedPicturesTest, EveryAnimalStandsOutFromTheCreamFaceAtItsEdge) {
    // What the eye separates from the face is the animal's edge: the band just inside its
    // outline must contrast with the face (a contrast ratio, as for text on a background),
    // however pale the animal itself is.
    double weakest = 1e9;
    std::string weakestName;
    for (const char* set : {"Images1", "Images2"}) {
        for (const Texture* t : Resources::LoadAll(set)) {
            const Animal a = AnimalOf(*t);
            // The band two to four pixels in: the outermost pixels are blends with the face.
            const std::vector<uint8_t> band = Erode(a.mask, a.width, a.height, 1);
            const std::vector<uint8_t> core = Erode(a.mask, a.width, a.height, 4);
            double sum = 0;
            int n = 0;
            for (int y = 0; y < a.height; ++y) {
                for (int x = 0; x < a.width; ++x) {
                    const size_t i = static_cast<size_t>(y) * a.width + x;
                    if (!band[i] || core[i]) continue;
                    sum += Luminance(Pixel(*t, x, y));
                    ++n;
                }
            }
            ASSERT_GT(n, 0) << set << "/" << t->name;
            const double face = Luminance(a.face.data());
            const double edge = sum / n;
            const double ratio = (std::max(face, edge) + 0.05) / (std::min(face, edge) + 0.05);
            EXPECT_GE(ratio, 3.0) << set << "/" << t->name << " melts into the face";
            if (ratio < weakest) weakest = ratio, weakestName = std::string(set) + "/" + t->name;
        }
    }
    std::printf("weakest edge contrast %.2f : 1 (%s)\n", weakest, weakestName.c_str());
}

TEST_F(GeneratedPicturesTest, NoTwoAnimalsOfASetShareTheirColoursAndTheirOutline) {
    // A look-alike at a glance has nearly the same colour families and nearly the same
    // outline; the sum of the two distances must stay clear of that. The closest pair of
    // each set goes to the test log.
    constexpr double kLookAlike = 0.25;
    for (const char* set : {"Images1", "Images2"}) {
        const std::vector<const Texture*>& pictures = Resources::LoadAll(set);
        std::vector<ColourFamilies> colours;
        std::vector<Outline> outlines;
        for (const Texture* t : pictures) {
            const Animal a = AnimalOf(*t);
            colours.push_back(FamiliesOf(*t, a));
            outlines.push_back(OutlineOf(a));
        }
        double closest = 1e9;
        std::string pair;
        for (size_t i = 0; i < pictures.size(); ++i) {
            for (size_t j = i + 1; j < pictures.size(); ++j) {
                const double colour = ColourDistance(colours[i], colours[j]);
                const double outline = 1.0 - OutlineLikeness(outlines[i], outlines[j]);
                const std::string names = pictures[i]->name + " and " + pictures[j]->name;
                EXPECT_GT(colour + outline, kLookAlike)
                    << set << ": " << names << " look alike (colour " << colour << ", outline "
                    << outline << ")";
                if (colour + outline < closest) closest = colour + outline, pair = names;
            }
        }
        std::printf("%s: closest pair %s, distance %.2f\n", set, pair.c_str(), closest);
    }
}

TEST_F(GeneratedPicturesTest, NoTwoAnimalsOfASetLookAlikeOnTheSmallestTileALandscapeWindowShows) {
    // At 36 px the details are gone and a tile reads as a coloured silhouette: two animals
    // whose pictures differ by less than this, on average over where they are, are told
    // apart only by looking twice (the grey elephant beside the grey rat differed by 13).
    // The closest pair of each set goes to the test log.
    constexpr double kLookAlike = 15;  // CIELAB units
    for (const char* set : {"Images1", "Images2"}) {
        const std::vector<const Texture*>& pictures = Resources::LoadAll(set);
        ASSERT_EQ(pictures.size(), kKinds);
        std::vector<SmallTile> tiles;
        for (const Texture* t : pictures) tiles.push_back(SmallTileOf(*t));
        double closest = 1e9;
        std::string pair;
        for (size_t i = 0; i < tiles.size(); ++i) {
            for (size_t j = i + 1; j < tiles.size(); ++j) {
                const double difference = SmallTileDifference(tiles[i], tiles[j]);
                const std::string names = pictures[i]->name + " and " + pictures[j]->name;
                EXPECT_GT(difference, kLookAlike)
                    << set << ": " << names << " look alike at " << kSmallTile << " px";
                if (difference < closest) closest = difference, pair = names;
            }
        }
        std::printf("%s at %d px: closest pair %s, difference %.1f\n", set, kSmallTile,
                    pair.c_str(), closest);
    }
}

// The generator's animal list, [kind, icon name] in kind order, read from its source.
std::vector<std::pair<std::string, std::string>> GeneratorAnimals() {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "../../assets/generate.mjs");
    const std::string source(std::istreambuf_iterator<char>(in), {});
    const std::size_t from = source.find("const ANIMALS = [");
    const std::size_t to = source.find("\n];", from);
    std::vector<std::pair<std::string, std::string>> animals;
    if (from == std::string::npos || to == std::string::npos) return animals;
    // One "['kind', 'icon']," a line.
    std::istringstream list(source.substr(from, to - from));
    for (std::string line; std::getline(list, line);) {
        const std::size_t open = line.find("['");
        const std::size_t middle = line.find("', '", open);
        const std::size_t close = line.find("']", middle);
        if (open == std::string::npos || middle == std::string::npos ||
            close == std::string::npos) {
            continue;
        }
        animals.emplace_back(line.substr(open + 2, middle - open - 2),
                             line.substr(middle + 4, close - middle - 4));
    }
    return animals;
}

TEST_F(GeneratedPicturesTest, TheLookAlikesTheGeneratorLeavesOutStayOut) {
    // The icons its list leaves out on purpose: one blue sea animal (the dolphin) rather
    // than a whale and a shark; no camel beside the horse, bat beside the eagle, blowfish
    // beside the hedgehog, orangutan beside the monkey or zebra beside the cow; one red
    // animal with claws (the lobster); no grey side view beside the rat (the elephant and
    // the pachyderms) and no brown side view beside the horse (the kangaroo): at a small
    // tile both pairs read as one animal.
    const std::set<std::string> leftOut = {
        "whale",      "spouting-whale", "shark",     "camel",    "two-hump-camel",
        "bat",        "blowfish",       "orangutan", "zebra",    "crab",
        "rhinoceros", "hippopotamus",   "mammoth",   "elephant", "kangaroo"};
    const std::vector<std::pair<std::string, std::string>> animals = GeneratorAnimals();
    ASSERT_EQ(animals.size(), kKinds) << "the list in assets/generate.mjs was not found whole";
    // The list read is the one this build's pictures were made from.
    const std::vector<const Texture*>& pictures = Resources::LoadAll("Images1");
    ASSERT_EQ(pictures.size(), kKinds);
    for (size_t k = 0; k < kKinds; ++k) {
        EXPECT_EQ(pictures[k]->name,
                  (k < 10 ? "0" : "") + std::to_string(k) + "-" + animals[k].first);
    }

    // No animal twice either, as its face beside its body: each entry stands for its kind,
    // its icon and its icon without "-face", and no two entries share one of them.
    std::map<std::string, std::string> standsFor;
    for (const auto& [kind, icon] : animals) {
        EXPECT_EQ(leftOut.count(kind) + leftOut.count(icon), 0u)
            << kind << " (" << icon << ") is back";
        std::set<std::string> names = {kind, icon};
        if (icon.size() > 5 && icon.substr(icon.size() - 5) == "-face") {
            names.insert(icon.substr(0, icon.size() - 5));
        }
        for (const std::string& name : names) {
            const auto [it, fresh] = standsFor.emplace(name, kind);
            EXPECT_TRUE(fresh) << kind << " and " << it->second << " are both " << name;
        }
    }

    // Each name left out is an icon of both sets, so none can pass for want of existing.
    for (const char* set : {"noto", "fluent-emoji-flat"}) {
        std::ifstream in(std::string(CRITTER_BINARY_DIR) +
                         "/assets-npm/node_modules/@iconify-json/" + set + "/icons.json");
        const std::string icons(std::istreambuf_iterator<char>(in), {});
        ASSERT_FALSE(icons.empty()) << "no icon set " << set << " in the build tree";
        for (const std::string& name : leftOut) {
            EXPECT_NE(icons.find('"' + name + "\": {"), std::string::npos)
                << set << " has no " << name;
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
