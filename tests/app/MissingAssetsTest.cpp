// The game on a damaged copy of its assets: a deleted or cut-short picture, font or sound, or
// something that is no file at all in its place, ends a headless run with one error line
// naming the file and a non-zero exit, never a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/GameProcess.h"
#include "tests/assets/GeneratedAssets.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs the game as a separate process against copies of the built assets and judges it from
// outside, by its exit code and what it wrote to stderr. The fixture makes a scratch folder for
// each test, and its helpers put a new copy of the assets there and damage one file. `RunOn` then
// starts a short headless run on that copy, and `RunGame` packs the result into a `Ran` for
// `ExpectOneErrorNaming` to check. The copy has to be made and damaged before the run, and runs in
// one test share the scratch folder, so loops rebuild or restore what they damaged in the previous
// round.
struct Ran {
    bool exited = false;  // false: ended by a signal
    // The exit status when `exited` is true, otherwise the negated number of the signal, so -11
    // means signal 11.
    int code = -1;
    std::string err;
};

// Runs the game with `args`, stdout and stderr into files under `dir`.
Ran RunGame(const fs::path& dir, const std::vector<std::string>& args) {
    const int code = testing::WaitForGame(testing::StartGame(dir, args));
    Ran ran;
    ran.exited = code >= 0;
    ran.code = code;
    ran.err = testing::ReadText(dir / "stderr");
    return ran;
}

// The match is case-sensitive and per line: a line with "error" twice counts once, and one with
// only "ERROR" does not count.
std::vector<std::string> ErrorLines(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.find("error") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// Only the copy under `dir_` is ever changed; the build's own assets are read and left as they
// were, since other tests need them intact.
class MissingAssetsTest : public engine::GeneratedAssets {
  protected:
    void SetUp() override {
        engine::GeneratedAssets::SetUp();
        // A skip in the base `SetUp` returns only from that function, so without this check the
        // scratch folder would still be made for a skipped test.
        if (IsSkipped()) return;
        std::string pattern = ::testing::TempDir() + "critter-assets-XXXXXX";
        // `mkdtemp` writes the final name over the X's in `pattern`. On failure the assertion
        // returns with `dir_` still empty, which `TearDown` takes to mean there is nothing to
        // remove.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The `error_code` overload keeps a failed clean-up from throwing out of `TearDown`.
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // A fresh copy of the build's assets.
    fs::path FreshCopy() {
        const fs::path assets = dir_ / "assets";
        // Removing a folder that is not there is no error, so the first call works too. Without
        // this step the copy would fail on files left from an earlier round. `remove_all` does not
        // follow symlinks, so a link to a device goes and the device stays.
        fs::remove_all(assets);
        fs::copy(Dir(), assets, fs::copy_options::recursive);
        return assets;
    }

    // A fresh copy of the build's assets, one file damaged.
    fs::path DamagedCopy(const std::string& relative, bool truncate) {
        const fs::path file = FreshCopy() / relative;
        if (truncate) {
            // The bytes must be read before the stream below opens the file, because opening with
            // `trunc` empties it. A file of 1001 bytes keeps its first 500.
            const std::string bytes = testing::ReadText(file);
            std::ofstream(file, std::ios::binary | std::ios::trunc)
                << bytes.substr(0, bytes.size() / 2);
        } else {
            fs::remove(file);
        }
        return file;
    }

    // A fresh copy of the build's assets, the middle half of one file replaced by random
    // bytes: a file of the right kind and length whose inside is damaged.
    fs::path ScrambledCopy(const std::string& relative, unsigned seed) {
        // Called only to get a fresh copy and the path; it deletes the file, so the bytes are read
        // from the build's original instead.
        const fs::path file = DamagedCopy(relative, false);
        std::string bytes = testing::ReadText(Path(relative));
        // A fixed seed gives the same bytes on every run, so a failure can be repeated from the
        // seed in its trace.
        std::mt19937 random(seed);
        // For 1000 bytes this overwrites 250 to 749, leaving the first and last quarters intact.
        for (std::size_t i = bytes.size() / 4; i < bytes.size() * 3 / 4; ++i) {
            bytes[i] = static_cast<char>(random());
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }

    // The frame limit ends a run that starts normally. The prefs lie beside the assets folder, so
    // replacing the assets does not touch them.
    Ran RunOn(const fs::path& assets) {
        return RunGame(dir_, {"--headless", "--frames", "5", "--seed", "1", "--assets",
                              assets.string(), "--prefs", (dir_ / "data/prefs").string()});
    }

    static void ExpectOneErrorNaming(const Ran& ran, const std::string& path) {
        EXPECT_TRUE(ran.exited) << "ended by signal " << -ran.code << "\n" << ran.err;
        EXPECT_NE(ran.code, 0) << ran.err;
        // Sanitizer reports are looked for by their own words, as a sanitized build can also exit
        // non-zero and would otherwise pass for a proper refusal.
        EXPECT_EQ(ran.err.find("Sanitizer"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("runtime error"), std::string::npos) << ran.err;
        const std::vector<std::string> errors = ErrorLines(ran.err);
        // Must stop here on a mismatch, since `front()` on an empty vector is undefined. It leaves
        // only this helper; the calling test goes on.
        ASSERT_EQ(errors.size(), 1u) << ran.err;
        EXPECT_NE(errors.front().find(path), std::string::npos) << errors.front();
    }

    fs::path dir_;
};

// The baseline for the other tests: if an intact copy already printed an error or exited non-zero,
// their checks would prove nothing about the damage.
TEST_F(MissingAssetsTest, TheUndamagedCopyRunsCleanly) {
    const fs::path assets = dir_ / "assets";
    fs::copy(Dir(), assets, fs::copy_options::recursive);
    const Ran ran = RunOn(assets);
    EXPECT_TRUE(ran.exited);
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_TRUE(ErrorLines(ran.err).empty()) << ran.err;
}

TEST_F(MissingAssetsTest, ADeletedOrCutShortPictureFontOrSoundEndsTheRunNamingTheFile) {
    struct Case {
        const char* file;
        bool truncate;
    };
    const Case cases[] = {
        {"ui/panel.png", false},
        {"icons/star.png", true},
        {"Images2/07-rabbit.png", true},
        {"Images1/05-pig.png", false},
        {"Images2/47-scorpion.png", false},
        {"font/Quicksand-Bold.ttf", false},
        {"font/Quicksand-Bold.ttf", true},
        {"sounds/SoundWin.ogg", false},
        {"sounds/SoundBG.ogg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.truncate ? "cut short: " : "deleted: ") + c.file);
        // Each case starts from a fresh copy, so the damage of the previous one cannot cause this
        // error.
        const fs::path file = DamagedCopy(c.file, c.truncate);
        ExpectOneErrorNaming(RunOn(dir_ / "assets"), file.string());
    }
}

// A broken asset ends the run with this code.
constexpr int kBrokenAssets = 3;

// The decoders read what is inside the file, not only its headers: damage there is found
// at start, in every mode, and said by name, never a crash.
TEST_F(MissingAssetsTest, APictureFontOrSoundWithItsMiddleHalfScrambledEndsTheRunNamingTheFile) {
    const char* const files[] = {"font/Quicksand-Bold.ttf", "sounds/SoundClick.ogg",
                                 "sounds/SoundBG.ogg", "ui/glyph-back.png", "Images1/00-cat.png"};
    for (const char* relative : files) {
        for (unsigned seed = 1; seed <= 2; ++seed) {
            SCOPED_TRACE(std::string(relative) + ", seed " + std::to_string(seed));
            const fs::path file = ScrambledCopy(relative, seed);
            const Ran ran = RunOn(dir_ / "assets");
            ExpectOneErrorNaming(ran, file.string());
            EXPECT_EQ(ran.code, kBrokenAssets) << ran.err;
        }
    }
}

TEST_F(MissingAssetsTest, AFolderAFifoADeviceOrAnOversizedFileInPlaceOfAnAssetEndsTheRunNamingIt) {
    enum class Kind { Folder, Fifo, DevZero, Oversized };
    struct Case {
        const char* file;
        Kind kind;
    };
    const Case cases[] = {
        {"font/Quicksand-Bold.ttf", Kind::Folder},  {"font/Quicksand-Bold.ttf", Kind::Fifo},
        {"font/Quicksand-Bold.ttf", Kind::DevZero}, {"font/Quicksand-Bold.ttf", Kind::Oversized},
        {"sounds/SoundWin.ogg", Kind::Folder},      {"sounds/SoundBG.ogg", Kind::Fifo},
        {"sounds/SoundTrue.ogg", Kind::DevZero},    {"sounds/SoundFalse.ogg", Kind::Oversized},
        {"Images1/05-pig.png", Kind::Fifo},         {"ui/panel.png", Kind::DevZero},
        {"Images2/07-rabbit.png", Kind::Oversized},
    };
    // Indexed by the value of `Kind`, so the order here must match the enumerators.
    const char* const kNames[] = {"a folder", "a FIFO", "a link to /dev/zero", "a 1 GiB file"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kNames[static_cast<int>(c.kind)]) + " as " + c.file);
        const fs::path file = DamagedCopy(c.file, false);
        switch (c.kind) {
            case Kind::Folder:
                fs::create_directory(file);
                std::ofstream(file / "inside") << "x";
                break;
            case Kind::Fifo:
                // Opening a FIFO for reading blocks until a writer comes, and here none does, so a
                // plain open would hang the game.
                ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
                break;
            case Kind::DevZero:
                // Reading this never reaches an end, so a loader that reads until end of file
                // would not finish.
                fs::create_symlink("/dev/zero", file);
                break;
            case Kind::Oversized:
                // `resize_file` needs an existing file, so one byte is written first.
                std::ofstream(file) << "x";
                fs::resize_file(file, std::uintmax_t{1} << 30);  // sparse: takes no disk
                break;
        }
        const Ran ran = RunOn(dir_ / "assets");
        ExpectOneErrorNaming(ran, file.string());
        EXPECT_EQ(ran.code, kBrokenAssets) << ran.err;
    }
}

TEST_F(MissingAssetsTest, AChangedByteInAPictureFontOrSoundEndsTheRunWithExit3NamingTheFile) {
    // Each file keeps its size, so only its digest can tell; a sound or font damaged this way
    // would otherwise reach its decoder.
    for (const char* relative : {"sounds/SoundClick.ogg", "font/Quicksand-Bold.ttf",
                                 "Images1/00-cat.png", "Images2/31-flamingo.png", "ui/panel.png"}) {
        SCOPED_TRACE(relative);
        const fs::path file = FreshCopy() / relative;
        std::string bytes = testing::ReadText(file);
        ASSERT_FALSE(bytes.empty());
        // XOR with a non-zero value changes the byte whatever it was: 0x00 becomes 0x5a and 0x5a
        // becomes 0x00.
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const Ran ran = RunOn(dir_ / "assets");
        ExpectOneErrorNaming(ran, file.string());
        EXPECT_NE(ran.err.find("SHA-256"), std::string::npos) << ran.err;
        EXPECT_EQ(ran.code, kBrokenAssets) << ran.err;
    }
}

// The manifest with the line of `relative` taken out, or `extra` added at its end.
void EditManifest(const fs::path& assets, const std::string& relative, const std::string& extra) {
    const fs::path manifest = assets / "manifest.txt";
    std::istringstream in(testing::ReadText(manifest));
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        // The length test must come before `compare`, whose start position would otherwise wrap
        // below zero and throw. An empty `relative` keeps every line.
        if (relative.empty() || line.size() < relative.size() ||
            line.compare(line.size() - relative.size(), relative.size(), relative) != 0) {
            // Every kept line gets a line end, even a last one that had none, so `extra` starts on
            // a line of its own.
            kept += line + "\n";
        }
    }
    std::ofstream(manifest, std::ios::binary | std::ios::trunc) << kept << extra;
}

TEST_F(MissingAssetsTest, AFileTheManifestDoesNotListEndsTheRunWithExit3NamingTheFile) {
    const fs::path assets = FreshCopy();
    // The leading space ties the match to the whole path field, so a longer path that merely ends
    // the same way would stay listed.
    EditManifest(assets, " sounds/SoundWin.ogg", "");
    const Ran ran = RunOn(assets);
    ExpectOneErrorNaming(ran, (assets / "sounds/SoundWin.ogg").string());
    EXPECT_NE(ran.err.find("not listed in the asset manifest"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.code, kBrokenAssets) << ran.err;
}

TEST_F(MissingAssetsTest, AFolderWithoutAManifestIsRefusedWithTheCommandThatMakesOne) {
    const fs::path assets = FreshCopy();
    fs::remove(assets / "manifest.txt");
    const Ran ran = RunOn(assets);
    ExpectOneErrorNaming(ran, (assets / "manifest.txt").string());
    EXPECT_NE(
        ran.err.find("make one with `node assets/generate.mjs --manifest " + assets.string() + "`"),
        std::string::npos)
        << ran.err;
    EXPECT_EQ(ran.code, kBrokenAssets) << ran.err;
}

TEST_F(MissingAssetsTest,
       AManifestLineReachingOutOfTheFolderOrListingAFileTwiceRefusesTheWholeFolder) {
    const fs::path assets = FreshCopy();
    // 64 hex digits is the length of a SHA-256 digest, so the lines below are well formed in that
    // field and differ only in what they list.
    const std::string digest(64, '0');
    for (const std::string& bad : {digest + " 61 ../data/prefs\n", digest + " 5 /etc/hostname\n",
                                   digest + " 3 sounds/SoundWin.ogg\n"}) {
        SCOPED_TRACE(bad);
        // Restores the build's manifest each round, so only one bad line is present at a time.
        fs::copy_file(Dir() + "/manifest.txt", assets / "manifest.txt",
                      fs::copy_options::overwrite_existing);
        EditManifest(assets, "", bad);
        const Ran ran = RunOn(assets);
        // The error has to name the manifest, not the path in the bad line.
        ExpectOneErrorNaming(ran, (assets / "manifest.txt").string());
        EXPECT_EQ(ran.code, kBrokenAssets) << ran.err;
    }
}

TEST_F(MissingAssetsTest, AnAssetFolderThatDoesNotExistEndsTheRunNamingIt) {
    const fs::path nowhere = dir_ / "no-such-assets";
    ExpectOneErrorNaming(RunOn(nowhere), nowhere.string());
}

}  // namespace
}  // namespace game
