// The prefs reader's fuzz properties on every build: the committed seed corpus and a few
// thousand generated damaged files go through the same check as the libFuzzer target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/services/Log.h"
#include "engine/store/FilePrefs.h"
#include "fuzz/PrefsReaderCheck.h"
#include "tests/Watchdog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(__FILE__).parent_path() / "../../../fuzz/corpus/prefs";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kCorpus, ec)) files.push_back(e.path());
    return files;
}

// Shown in a failure so the input can be replayed: bytes outside printable ASCII escaped.
std::string Escaped(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : bytes.substr(0, 400)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += ch;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return bytes.size() > 400 ? out + "..." : out;
}

// Damaged prefs files of the kinds a crash, an editor or a disk error leave behind.
class DamagedFileMaker {
  public:
    explicit DamagedFileMaker(uint32_t seed) : rng_(seed) {}

    std::string Make() {
        std::string file;
        const int lines = Pick(0, 40);
        for (int i = 0; i < lines; ++i) {
            file += Line();
            static const char* const kEnds[] = {"\n", "\n", "\n", "\r\n", "\r\r\n", "\r"};
            if (i + 1 < lines || Pick(0, 3) > 0) file += kEnds[Pick(0, 5)];
        }
        return file;
    }

  private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    std::string Key() {
        static const char* const kKnown[] = {"level", "maxlevel", "sound", "music",
                                             "type",  "typemove", "time"};
        switch (Pick(0, 3)) {
            case 0:
                return kKnown[Pick(0, 6)];
            case 1:
                return "star" + std::to_string(Pick(0, 250));
            default: {
                std::string key;
                for (int n = Pick(1, 12); n > 0; --n) key += static_cast<char>(Pick(0x21, 0x7e));
                return key;
            }
        }
    }

    std::string Number() {
        switch (Pick(0, 6)) {
            case 0:
                return "2147483647";
            case 1:
                return "-2147483648";
            case 2:
                return "2147483648";  // one past the range
            case 3: {
                std::string digits(static_cast<std::size_t>(Pick(11, 60)), '9');
                return Pick(0, 1) ? digits : "-" + digits;
            }
            default:
                return std::to_string(static_cast<int>(rng_()));
        }
    }

    std::string Line() {
        switch (Pick(0, 11)) {
            case 0:  // random bytes, NUL and line ends included
            {
                std::string bytes;
                for (int n = Pick(0, 30); n > 0; --n) bytes += static_cast<char>(Pick(0, 255));
                return bytes;
            }
            case 1:
                return Key() + "=" + Number() + std::string(1, '\0');
            case 2:
                // Not a literal + a temporary: g++ 12 at -O3 misreads that as an overlapping copy.
                return std::string(1, ' ').append(Key()) + "=" + Number();
            case 3:
                return Key() + "=";
            case 4:
                // Not a literal + a temporary: g++ 12 at -O3 misreads that as an overlapping copy.
                return std::string(1, '=').append(Number());
            case 5: {
                static const char* const kNotDecimal[] = {"+3",  " 3",  "3 ",  "0x10", "-",
                                                          "1e9", "3.5", "--1", "7\x01"};
                return Key() + "=" + kNotDecimal[Pick(0, 8)];
            }
            case 6:  // a long line, good or not
                return std::string(static_cast<std::size_t>(Pick(1000, 20000)), 'k') +
                       (Pick(0, 1) ? "=1" : "");
            case 7:
                return Key() + "=" + Number() + "=" + Number();
            default:
                return Key() + "=" + Number();
        }
    }

    std::mt19937 rng_;
};

TEST(PrefsReaderPropertiesTest, EverySeedOfTheFuzzCorpusKeepsItsGoodLinesAndRoundTrips) {
    const std::vector<fs::path> seeds = CorpusFiles();
    ASSERT_GE(seeds.size(), 5u) << "no seed corpus at " << kCorpus;
    for (const fs::path& seed : seeds) {
        EXPECT_EQ(fuzz::CheckPrefsReader(ReadFile(seed)), "") << seed.filename();
    }
}

TEST(PrefsReaderPropertiesTest, ThousandsOfGeneratedDamagedFilesKeepTheirGoodLinesAndRoundTrip) {
    DamagedFileMaker maker(20240611);
    for (int i = 0; i < 3000; ++i) {
        const std::string file = maker.Make();
        const std::string problem = fuzz::CheckPrefsReader(file);
        ASSERT_EQ(problem, "") << "input " << i << ": \"" << Escaped(file) << "\"";
    }
}

TEST(PrefsReaderPropertiesTest, TheCheckCatchesAnInventedEntryAMisnumberedLineAndALostValue) {
    const std::string file = "level=3\nbad line\n";
    FilePrefs::Values read;
    std::vector<FilePrefs::BadLine> bad;
    const std::size_t badCount = FilePrefs::Parse(file, read, bad);
    ASSERT_EQ(fuzz::CheckParsed(file, read, bad, badCount), "");

    FilePrefs::Values invented = read;
    invented["music"] = 1;
    EXPECT_NE(fuzz::CheckParsed(file, invented, bad, badCount), "");
    std::vector<FilePrefs::BadLine> misnumbered = bad;
    misnumbered[0].number = 7;
    EXPECT_NE(fuzz::CheckParsed(file, read, misnumbered, badCount), "");
    EXPECT_NE(fuzz::CheckParsed(file, read, {}, badCount), "");
}

// The game reads through FilePrefs, so the same files go through a real load, save and
// reload: the values Parse found are what the store holds, and come back from its file.
TEST(PrefsReaderPropertiesTest, ASeedLoadedSavedAndReloadedThroughTheFileKeepsTheParsedValues) {
    test::Watchdog watchdog("the prefs writer");
    std::string dir = ::testing::TempDir() + "critter-prefs-seeds-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    Log::SetCapture([](LogLevel, std::string_view) {});
    for (const fs::path& seed : CorpusFiles()) {
        SCOPED_TRACE(seed.filename().string());
        const std::string path = dir + "/prefs";
        fs::copy_file(seed, path, fs::copy_options::overwrite_existing);
        FilePrefs::Values expected;
        std::vector<FilePrefs::BadLine> bad;
        FilePrefs::Parse(ReadFile(seed), expected, bad);
        {
            FilePrefs prefs(path);
            for (const auto& [key, value] : expected) EXPECT_EQ(prefs.GetInt(key, ~value), value);
            prefs.SetInt("~saved", 1);
        }
        expected["~saved"] = 1;
        std::string written;
        FilePrefs::Serialize(expected, written);
        EXPECT_EQ(ReadFile(path), written);
        FilePrefs again(path);
        for (const auto& [key, value] : expected) EXPECT_EQ(again.GetInt(key, ~value), value);
    }
    Log::SetCapture(nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
