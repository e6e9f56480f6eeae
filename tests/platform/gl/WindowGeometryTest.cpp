// The kept window geometry: what its reader takes and refuses, the file it writes and reads
// back, where it lives, and when a kept rectangle still fits a monitor.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Log.h"
#include "platform/gl/WindowGeometry.h"

namespace {

using engine::WindowGeometry;
using Rect = WindowGeometry::Rect;

// Builds the text in the field order the reader demands, newline after the last line included.
// Cases that damage a single thing start from this, so nothing else can be the cause of a refusal.
std::string File(int x, int y, int w, int h, int fullscreen) {
    return "critter-link window 1\nx " + std::to_string(x) + "\ny " + std::to_string(y) +
           "\nwidth " + std::to_string(w) + "\nheight " + std::to_string(h) + "\nfullscreen " +
           std::to_string(fullscreen) + "\n";
}

TEST(WindowGeometry, TakesExactlyWhatItWritesAndAnythingElseNotAtAll) {
    const std::string good = File(300, 40, 600, 800, 0);
    struct Case {
        std::string text;
        bool taken;
        const char* why;
    };
    // The accepted extremes are paired with refusals one step beyond: 32767 passes as a width and
    // 32768 does not, -32768 passes as a position and -32769 does not, and a size may be 1 but not
    // 0. In the last case the first 27 characters are the 22 of the header line plus "x 300", so
    // the zero byte lands between the number and its newline. It is added as a counted std::string
    // because a plain literal would end there.
    const Case cases[] = {
        {good, true, "as written"},
        {File(-1920, -32768, 32767, 1, 1), true, "a monitor left of and above the primary one"},
        {good.substr(0, good.size() - 1), false, "the last line cut short"},
        {good + "\n", false, "a line too many"},
        {good + "fullscreen 1\n", false, "a field twice"},
        {"", false, "empty"},
        {"critter-link window 2\n" + good.substr(good.find('\n') + 1), false, "a later version"},
        {File(300, 40, 0, 800, 0), false, "no width"},
        {File(300, 40, 600, -800, 0), false, "a negative height"},
        {File(300, 40, 32768, 800, 0), false, "wider than a window system's coordinates"},
        {File(-32769, 40, 600, 800, 0), false, "further left than one"},
        {File(300, 40, 600, 800, 2), false, "fullscreen neither 0 nor 1"},
        {"critter-link window 1\ny 40\nx 300\nwidth 600\nheight 800\nfullscreen 0\n", false,
         "lines out of order"},
        {"critter-link window 1\nx  300\ny 40\nwidth 600\nheight 800\nfullscreen 0\n", false,
         "two spaces"},
        {"critter-link window 1\nx +300\ny 40\nwidth 600\nheight 800\nfullscreen 0\n", false,
         "a plus sign"},
        {"critter-link window 1\nx 300\r\ny 40\nwidth 600\nheight 800\nfullscreen 0\n", false,
         "a carriage return"},
        {"critter-link window 1\nx 3e2\ny 40\nwidth 600\nheight 800\nfullscreen 0\n", false,
         "not a whole number"},
        {"critter-link window 1\nx 99999999999999999999\ny 40\nwidth 600\nheight 800\n"
         "fullscreen 0\n",
         false, "past what an int holds"},
        {good.substr(0, 27) + std::string(1, '\0') + good.substr(27), false, "a zero byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const WindowGeometry::Parsed parsed = WindowGeometry::Parse(c.text);
        // Geometry and error exclude each other: accepted text must leave the error empty, and
        // refused text must give a reason as well as no geometry.
        EXPECT_EQ(parsed.geometry.has_value(), c.taken) << c.text;
        EXPECT_EQ(parsed.error.empty(), c.taken) << parsed.error;
    }
    const WindowGeometry g = *WindowGeometry::Parse(good).geometry;
    EXPECT_EQ(g.windowed, (Rect{{300, 40}, {600, 800}}));
    EXPECT_FALSE(g.fullscreen);
    // Formatting the parsed value has to reproduce the input byte for byte, which ties the writer
    // to the same strict layout the reader accepts.
    EXPECT_EQ(g.Format(), good);
}

TEST(WindowGeometry, AKeptRectangleFitsOnlyWhenWhollyWithinOneMonitorsWorkArea) {
    // A 1920x1080 monitor with a 40-pixel panel at the top, and a second one to its right.
    const std::vector<Rect> areas = {{{0, 40}, {1920, 1040}}, {{1920, 0}, {1280, 1024}}};
    struct Case {
        Rect window;
        bool fits;
        const char* why;
    };
    // Touching an edge still counts as inside, as the whole work area shows. The window across
    // both runs from x 1600 to 2200, past the first area's edge at 1920, and is refused although
    // the two areas together would cover it. The one off the bottom ends at y 500 + 800 = 1300,
    // below 1080.
    const Case cases[] = {
        {{{300, 40}, {600, 800}}, true, "on the first"},
        {{{0, 40}, {1920, 1040}}, true, "the whole work area"},
        {{{2000, 100}, {600, 800}}, true, "on the second"},
        {{{300, 0}, {600, 800}}, false, "under the panel"},
        {{{1600, 100}, {600, 800}}, false, "across both"},
        {{{3300, 100}, {600, 800}}, false, "where a third monitor was"},
        {{{300, 500}, {600, 800}}, false, "off the bottom"},
    };
    for (const Case& c : cases) {
        WindowGeometry g;
        g.windowed = c.window;
        EXPECT_EQ(g.FitsOneOf(areas), c.fits) << c.why;
    }
    EXPECT_FALSE(WindowGeometry{}.FitsOneOf({})) << "no monitor at all";
}

class WindowGeometryFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "critter-window-XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and the pattern holds the real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Neither folder of this path exists yet. A test that needs them calls Write, while the
        // saving test relies on Save to create them.
        path_ = dir_ + "/config/critter-link/window";
        // The captured lines let a test count what was logged. The view is copied into a string,
        // since the text behind it need not outlive the call.
        engine::Log::SetCapture(
            [this](engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        // The capture holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed, or a later log line would write into a dead object.
        engine::Log::SetCapture(nullptr);
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir_ + "/config/critter-link");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a following Load. Binary mode keeps the newlines exactly as given.
        std::ofstream(path_, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_, path_;
    std::vector<std::string> lines_;
};

TEST_F(WindowGeometryFileTest, SavingMakesTheFolderAndWritesTheWholeFileWithNothingLeftBeside) {
    WindowGeometry g;
    // A negative x and a set fullscreen flag make the round trip cover the sign and the flag as
    // well as plain numbers.
    g.windowed = {{-1280, 12}, {720, 1000}};
    g.fullscreen = true;
    ASSERT_TRUE(g.Save(path_));
    EXPECT_EQ(Read(path_), g.Format());
    int entries = 0;
    // Counting the entries catches a helper file left next to the result, which comparing the
    // content alone would miss.
    for (const auto& e : std::filesystem::directory_iterator(dir_ + "/config/critter-link")) {
        EXPECT_EQ(e.path().filename(), "window");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    ASSERT_TRUE(WindowGeometry::Load(path_).has_value());
    EXPECT_EQ(*WindowGeometry::Load(path_), g);
}

TEST_F(WindowGeometryFileTest, NoFileIsAFirstRunAndSaysNothing) {
    EXPECT_FALSE(WindowGeometry::Load(path_).has_value());
    EXPECT_TRUE(lines_.empty());
}

TEST_F(WindowGeometryFileTest, ADamagedOrStrangeFileIsIgnoredWithOneLine) {
    const auto expectIgnored = [this](const char* what) {
        // Cleared first, so the count of one belongs to this Load and not to an earlier kind of
        // damage.
        lines_.clear();
        EXPECT_FALSE(WindowGeometry::Load(path_).has_value()) << what;
        EXPECT_EQ(lines_.size(), 1u) << what;
    };
    Write("critter-link window 1\nx 1\n");
    expectIgnored("cut short");
    Write(std::string(100000, 'x'));
    expectIgnored("far too large");
    std::filesystem::remove(path_);
    std::filesystem::create_directories(path_);
    expectIgnored("a folder in its place");
    std::filesystem::remove(path_);
    // Opening a pipe for reading normally waits for a writer, and there is none here. A reader
    // that did so would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
    expectIgnored("a pipe in its place, which must not block");
}

TEST_F(WindowGeometryFileTest, AFolderThatCannotBeMadeGivesOneLineAndNoFile) {
    // With a regular file named config in the way, the folders below it cannot be created, so Save
    // has to fail before there is anywhere to write.
    std::ofstream(dir_ + "/config") << "a file where the folder would go";
    WindowGeometry g;
    g.windowed = {{0, 0}, {540, 960}};
    EXPECT_FALSE(g.Save(path_));
    EXPECT_EQ(lines_.size(), 1u);
}

TEST(WindowGeometryPath, IsUnderTheDesktopsConfigFolderOrNowhereWithoutAnAbsoluteOne) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // The values are copied because setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the two pointers serve only to tell an unset variable from an empty one.
    const std::string savedConfig = config ? config : "", savedHome = home ? home : "";
    struct Case {
        const char* config;
        const char* home;
        std::string path;
    };
    // An absolute XDG_CONFIG_HOME wins and loses its trailing slashes. A relative, empty or unset
    // one falls back to .config under HOME, and if HOME is not absolute either, the path is empty.
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/critter-link/window"},
        {"/cfg//", "/home/p", "/cfg/critter-link/window"},
        {"relative", "/home/p", "/home/p/.config/critter-link/window"},
        {nullptr, "/home/p", "/home/p/.config/critter-link/window"},
        {nullptr, nullptr, ""},
        {"", "relative", ""},
    };
    for (const Case& c : cases) {
        c.config ? ::setenv("XDG_CONFIG_HOME", c.config, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        // EXPECT rather than ASSERT, since ASSERT would return on a mismatch and skip restoring
        // the environment below.
        EXPECT_EQ(WindowGeometry::DefaultPath(), c.path)
            << (c.config ? c.config : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    config ? ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    home ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
