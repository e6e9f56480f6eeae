// The desktop prefs file: format, damaged and unreadable files, atomic saves, save timing, and
// the store's lock.
#include "engine/store/FilePrefs.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"
#include "engine/store/PrefsStore.h"
#include "tests/ScopedEnv.h"
#include "tests/Watchdog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A file that cannot be opened gives nullopt and an empty one gives an empty string. Comparing the
// result with an expected text therefore fails for a missing file, instead of treating it as
// empty.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The ASSERT needs a function returning void and leaves only this helper. A failed write is
// recorded as a failure, but the calling test goes on.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

// Each case gets a new folder and captures the log, so the tests can count error lines exactly.
// Many checks expect one error and no more, so an extra Error line from the store breaks them even
// when the saved bytes are right.
class FilePrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the string has to be writable and is copied to
        // dir_ only afterwards.
        std::string pattern = ::testing::TempDir() + "critter-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ + "/prefs";
        // Every level other than Error goes to infos_. The lambda holds this fixture's address, so
        // the capture must not outlive the fixture.
        Log::SetCapture([this](LogLevel level, std::string_view line) {
            (level == LogLevel::Error ? errors_ : infos_).emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetCapture(nullptr);
        PrefsStore::Install(nullptr);
        std::error_code ec;
        // Gives the owner back the rights on the folder so that remove_all can enter it. Both
        // calls report through ec, so a failed cleanup does not throw out of TearDown.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // The frames of one clock reading until the due save is handed over: a Tick finding the
    // writer in its slot (a loaded machine can stop the writer thread there for a while)
    // leaves the save to the next frame.
    static void TickUntilHandedOver(FilePrefs& prefs, double realtimeSeconds) {
        // Each round passes the same clock reading, so the extra frames cannot make a save due
        // that was not due at that time. The cap turns a save that is not handed over into a test
        // failure instead of an endless loop.
        for (int frame = 0; frame < 100000; ++frame) {
            prefs.Tick(realtimeSeconds);
            if (prefs.saveInFlight()) return;
            std::this_thread::yield();
        }
        ADD_FAILURE() << "no save was handed over at " << realtimeSeconds << " s";
    }

    // Names in the prefs directory, to catch leftovers such as temp files.
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }
    // Line numbers named by "line N:" in the error lines.
    std::set<int> BadLineNumbers() const {
        std::set<int> numbers;
        for (const std::string& e : errors_) {
            const std::size_t at = e.find(" line ");
            if (at != std::string::npos) numbers.insert(std::atoi(e.c_str() + at + 6));
        }
        return numbers;
    }

    // A store whose folder cannot be made, for root as for anyone: a plain file stands where
    // the folder should be, at blocker() until it is removed.
    std::string BlockedPath() const {
        // Calling this creates the blocker, so it has to come before the store is made. Once a
        // test removes blocker(), the same path becomes usable, which is how the retry tests turn
        // a failing save into a good one.
        WriteFile(blocker(), "a plain file where the folder should be");
        return blocker() + "/prefs";
    }
    std::string blocker() const { return dir_ + "/blocker"; }

    // Every case waits on the writer thread, and some open what could block.
    test::Watchdog watchdog_{"the prefs writer or a file open"};
    std::string dir_;
    std::string path_;
    std::vector<std::string> errors_;
    std::vector<std::string> infos_;
};

// The expected order is by byte value, not by number or alphabet: "Zed" comes before the lowercase
// keys, and "star10" before "star9" because '1' is below '9'. The key "level" is set twice and
// only the later 13 is written.
TEST_F(FilePrefsTest, ValuesRoundTripThroughSortedKeyValueLines) {
    {
        FilePrefs prefs(path_);
        prefs.SetInt("star10", 3);
        prefs.SetInt("level", 12);
        prefs.SetInt("star9", 2);
        prefs.SetInt("Zed", -1);
        // Written as a subtraction because 2147483648 does not fit an int, so the smallest int has
        // no plain literal.
        prefs.SetInt("min", -2147483647 - 1);
        prefs.SetInt("max", 2147483647);
        prefs.SetInt("level", 13);
        prefs.Flush();
        EXPECT_FALSE(prefs.dirty());
    }
    EXPECT_EQ(ReadFile(path_),
              "Zed=-1\nlevel=13\nmax=2147483647\nmin=-2147483648\nstar10=3\nstar9=2\n");
    // The lock file stays after the store is destroyed, while no temp file may remain.
    EXPECT_EQ(Listing(), (std::set<std::string>{"prefs", "prefs.lock"}));

    // The first store has to be gone by now. While it lived it would hold the lock, and this
    // second one would log an error that the check on errors_ would catch.
    FilePrefs again(path_);
    EXPECT_EQ(again.GetInt("level"), 13);
    EXPECT_EQ(again.GetInt("min"), -2147483647 - 1);
    EXPECT_EQ(again.GetInt("max"), 2147483647);
    EXPECT_EQ(again.GetInt("Zed"), -1);
    // The fallback is only returned, not stored: HasKey still says no right after it.
    EXPECT_EQ(again.GetInt("absent", 77), 77);
    EXPECT_FALSE(again.HasKey("absent"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(FilePrefsTest, MissingFileIsAQuietFreshInstallThatWritesNoFileUntilAChange) {
    {
        FilePrefs prefs(path_);
        EXPECT_FALSE(prefs.HasKey("level"));
        EXPECT_EQ(prefs.GetInt("level", 1), 1);
        // Ten seconds between the two frames are far more than the half second after which a
        // change is saved. With nothing changed, neither the frames nor Flush may create the file.
        prefs.Tick(0.0);
        prefs.Tick(10.0);
        prefs.Flush();
    }
    EXPECT_TRUE(errors_.empty());
    EXPECT_LE(infos_.size(), 1u);
    EXPECT_EQ(Listing(), (std::set<std::string>{"prefs.lock"}));
}

// badLines holds one-based line numbers. An entry can be reported as bad and still be kept, so the
// saved text is given separately and does not follow from badLines.
struct DamagedCase {
    const char* name;
    std::string bytes;
    std::set<int> badLines;
    std::string savedAfterAddingType;  // the good entries plus type=1, as written by the next save
};

TEST_F(FilePrefsTest, DamagedFileKeepsItsGoodLinesLogsEachBadOneAndKeepsTheOriginalAside) {
    const DamagedCase cases[] = {
        {"garbage lines",
         "level=3\nnoequals\n=5\nmax level=2\nsound=x\nmusic=1\n",
         {2, 3, 4, 5},
         "level=3\nmusic=1\ntype=1\n"},
        {"cut inside a key", "level=3\nmaxlevel=12\nsta", {3}, "level=3\nmaxlevel=12\ntype=1\n"},
        {"cut after a number", "level=3\nmaxlevel=15", {2}, "level=3\nmaxlevel=15\ntype=1\n"},
        {"NUL bytes",
         "level=3\nso\0und=1\nmusic=0\n\0\0\0\0"s,
         {2, 4},
         "level=3\nmusic=0\ntype=1\n"},
        {"numbers out of range",
         "level=2147483647\nmaxlevel=2147483648\nstar1=-2147483649\nstar2=-2147483648\n"
         "star3=99999999999999999999\n",
         {2, 3, 5},
         "level=2147483647\nstar2=-2147483648\ntype=1\n"},
        {"not decimal",
         "a=+3\nb= 3\nc=3 \nd=0x10\ne=\nf=-\ng=007\n",
         {1, 2, 3, 4, 5, 6},
         "g=7\ntype=1\n"},
        {"bad keys",
         "le\tvel=3\nlev\rel=4\n k=1\nk\x01=2\nstar4=2\n",
         {1, 2, 3, 4},
         "star4=2\ntype=1\n"},
        {"repeated key", "level=3\nlevel=4\n", {2}, "level=3\ntype=1\n"},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A .bad file left by the previous case would fail the check before the save, and the save
        // would then move it to an older name that the listing does not expect.
        fs::remove(path_ + ".bad");
        WriteFile(path_, c.bytes);
        errors_.clear();
        {
            FilePrefs prefs(path_);
            EXPECT_EQ(BadLineNumbers(), c.badLines);
            EXPECT_FALSE(fs::exists(path_ + ".bad"));  // kept aside lazily, by the first save
            prefs.SetInt("type", 1);
            prefs.Flush();
        }
        // The copy has to equal the original byte for byte, with its NULs and broken lines, so
        // that a player can still repair it by hand.
        EXPECT_EQ(ReadFile(path_ + ".bad"), c.bytes);
        EXPECT_EQ(ReadFile(path_), c.savedAfterAddingType);
        EXPECT_EQ(Listing(), (std::set<std::string>{"prefs", "prefs.bad", "prefs.lock"}));
    }
}

TEST_F(FilePrefsTest, CrlfLineEndsAndBlankLinesAreReadAsGoodLines) {
    WriteFile(path_, "level=3\r\n\r\nsound=0\r\n\n");
    {
        FilePrefs prefs(path_);
        EXPECT_EQ(prefs.GetInt("level"), 3);
        EXPECT_EQ(prefs.GetInt("sound", 1), 0);
        // A change is needed to get the file rewritten at all, and the destructor saves it. The
        // rewritten file then shows plain newlines and no blank lines.
        prefs.SetInt("music", 1);
    }
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(ReadFile(path_), "level=3\nmusic=1\nsound=0\n");
    EXPECT_FALSE(fs::exists(path_ + ".bad"));
}

TEST_F(FilePrefsTest, ALeadingByteOrderMarkIsNoPartOfTheFirstKey) {
    struct Case {
        const char* name;
        std::string bytes;
        FilePrefs::Values values;
        std::set<int> badLines;
    };
    // A hex escape takes in every hex digit that follows it. These literals work because 'l' and
    // 's' are not hex digits; a key starting with a to f or a digit would need the string split
    // after the mark. Only the full three bytes at the very start are skipped: two of them, or the
    // mark on a later line, count as part of the key and make the line bad.
    const Case cases[] = {
        {"before the first line",
         "\xEF\xBB\xBFlevel=3\nsound=0\n",
         {{"level", 3}, {"sound", 0}},
         {}},
        {"with CRLF line ends", "\xEF\xBB\xBFlevel=3\r\n", {{"level", 3}}, {}},
        {"alone", "\xEF\xBB\xBF", {}, {}},
        {"on a later line", "level=3\n\xEF\xBB\xBFsound=0\n", {{"level", 3}}, {2}},
        {"cut short", "\xEF\xBBlevel=3\n", {}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilePrefs::Values values;
        std::vector<FilePrefs::BadLine> bad;
        // Parse works on bytes alone, so these cases need no file and no lock. Both containers
        // start empty in each case.
        FilePrefs::Parse(c.bytes, values, bad);
        EXPECT_EQ(values, c.values);
        std::set<int> badLines;
        for (const FilePrefs::BadLine& line : bad) badLines.insert(static_cast<int>(line.number));
        EXPECT_EQ(badLines, c.badLines);
    }
    // Through the file, the store neither complains nor keeps a .bad copy.
    WriteFile(path_, cases[0].bytes);
    FilePrefs prefs(path_);
    EXPECT_EQ(prefs.GetInt("level"), 3);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(FilePrefsTest, HugeGarbageFileLogsBoundedLinesAndKeepsTheGoodOnes) {
    std::string bytes = "level=9\n";
    for (int i = 0; i < 100000; ++i) bytes += "#garbage line\n";
    bytes += "maxlevel=10\n";
    WriteFile(path_, bytes);
    FilePrefs prefs(path_);
    EXPECT_EQ(prefs.GetInt("level"), 9);
    EXPECT_EQ(prefs.GetInt("maxlevel"), 10);
    EXPECT_LT(errors_.size(), 50u);
    EXPECT_EQ(BadLineNumbers().count(2), 1u);  // the first bad line is named
}

// Every entry below `dir` with its type (and a link's target): what a refused path must leave
// as it was.
std::set<std::string> Describe(const std::string& dir) {
    // Links are neither followed nor entered here, so a link that was replaced by its target's
    // content shows up as a changed type. File contents are not part of the description, only
    // names, types and link targets.
    std::set<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::string entry = fs::relative(e.path(), dir).string() + " " +
                            std::to_string(static_cast<int>(e.symlink_status().type()));
        if (e.is_symlink()) entry += " -> " + fs::read_symlink(e.path()).string();
        entries.insert(entry);
    }
    return entries;
}

TEST_F(FilePrefsTest, APathThatIsNoRegularFileIsRefusedInOneLineAndNeverTouched) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; what they need
        // comes in as the path and its folder.
        void (*make)(const std::string& path, const std::string& dir);
        const char* says;
    };
    const Case cases[] = {
        {"a folder",
         [](const std::string& p, const std::string&) {
             fs::create_directory(p);
             WriteFile(p + "/keep", "x");
         },
         "it is a folder"},
        // Opened plainly, a FIFO without a writer blocks the game in open() for good.
        {"a FIFO", [](const std::string& p, const std::string&) { ::mkfifo(p.c_str(), 0644); },
         "it is a FIFO"},
        {"a socket",
         [](const std::string& p, const std::string&) {
             // Binding creates the socket's entry in the file system, and that entry stays after
             // the descriptor is closed.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // sun_path is a short fixed array, so a long temp folder would cut the name. The
             // socket would then lie somewhere else, which the check for an entry at path_ after
             // make() catches.
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
             ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
             ::close(fd);
         },
         "it is a socket"},
        {"a symlink to a folder",
         [](const std::string& p, const std::string& d) {
             fs::create_directory(d + "/elsewhere");
             WriteFile(d + "/elsewhere/keep", "x");
             fs::create_symlink(d + "/elsewhere", p);
         },
         ", a folder"},
        {"a symlink to nothing",
         [](const std::string& p, const std::string& d) { fs::create_symlink(d + "/gone", p); },
         "leads nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        c.make(path_, dir_);
        const std::set<std::string> before = Describe(dir_);
        // Confirms that the case really put something at the path. Otherwise the store would see a
        // missing file, which is a fresh install and not a refusal.
        ASSERT_NE(fs::symlink_status(path_).type(), fs::file_type::not_found);
        errors_.clear();
        {
            FilePrefs prefs(path_);
            EXPECT_TRUE(prefs.refused());
            EXPECT_FALSE(prefs.ownsStore());
            // Has to be an ASSERT, because the next lines read front(), which is undefined on an
            // empty vector.
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_NE(errors_.front().find(path_), std::string::npos) << errors_.front();
            EXPECT_NE(errors_.front().find(c.says), std::string::npos) << errors_.front();
            prefs.SetInt("level", 2);
            EXPECT_EQ(prefs.GetInt("level"), 2);  // the run goes on in memory if asked to
            prefs.Flush();
            // Close reports true although nothing was written: a refused store has no failed save
            // to report.
            EXPECT_TRUE(prefs.Close());
        }
        // Compared after the destructor has run, so it also covers what the shutdown could have
        // left: no lock file, no temp file and no changed type.
        EXPECT_EQ(Describe(dir_), before);
        EXPECT_EQ(errors_.size(), 1u);
        std::string refusal;
        // StorePath answers the same question without a store: an empty path and the very line the
        // store logged. The two texts have to stay the same.
        EXPECT_EQ(FilePrefs::StorePath(path_, refusal), "");
        EXPECT_EQ(refusal, errors_.front());
    }
}

TEST_F(FilePrefsTest, ADeviceAsThePrefsPathIsRefusedAndStaysADevice) {
    // The node of /dev/null, made here: a real /dev entry is not the test's to risk.
    if (::mknod(path_.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        // Failing to make the node is an error for root but expected for anyone else, so only
        // other users get as far as the skip.
        ASSERT_NE(::geteuid(), 0u) << "root cannot make a device node: " << std::strerror(errno);
        GTEST_SKIP() << "only root can make the device node this case needs";
    }
    {
        FilePrefs prefs(path_);
        EXPECT_TRUE(prefs.refused());
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_.front().find(path_ + ": it is a device"), std::string::npos)
            << errors_.front();
        prefs.SetInt("level", 2);
    }
    struct stat st {};
    ASSERT_EQ(::lstat(path_.c_str(), &st), 0);
    // A save replaces the name by a rename, which as root would succeed on a device node and leave
    // a plain file there. The type and the device number together show that the node is still the
    // one made above.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
    // Not even a lock file is made beside a refused path.
    EXPECT_EQ(Listing(), (std::set<std::string>{"prefs"}));
}

TEST_F(FilePrefsTest, ASymlinkToAFileIsReadAndSavedThroughToItsTargetAndStaysALink) {
    // The target in a folder of its own, named relatively, as a user links a synced folder.
    fs::create_directory(dir_ + "/synced");
    fs::create_directory(dir_ + "/game");
    const std::string target = dir_ + "/synced/critter";
    WriteFile(target, "level=4\ngarbage\n");
    const std::string link = dir_ + "/game/prefs";
    // A relative link is resolved from the folder it lies in, here "game", and not from the
    // working directory.
    fs::create_symlink("../synced/critter", link);
    {
        FilePrefs prefs(link);
        EXPECT_FALSE(prefs.refused());
        // The store works under the target's real name from here on, so its temp, .bad and .lock
        // files appear beside the target. The expected path goes through canonical because the
        // temp folder itself may lie behind a link.
        EXPECT_EQ(prefs.path(), fs::canonical(target).string());
        EXPECT_EQ(prefs.GetInt("level"), 4);
        prefs.SetInt("level", 5);
        prefs.Flush();
        EXPECT_FALSE(prefs.dirty());
        // A second game through the target's own name shares the one lock.
        FilePrefs second(target);
        // The lock belongs to the resolved path. If it were taken beside the link, the two names
        // would have two locks and both games would write one file.
        EXPECT_FALSE(second.ownsStore());
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "../synced/critter");
    EXPECT_EQ(ReadFile(target), "level=5\n");
    EXPECT_EQ(ReadFile(target + ".bad"), "level=4\ngarbage\n");
    std::set<std::string> game, synced;
    for (const auto& e : fs::directory_iterator(dir_ + "/game")) game.insert(e.path().filename());
    for (const auto& e : fs::directory_iterator(dir_ + "/synced")) {
        synced.insert(e.path().filename());
    }
    // Nothing but the link may appear in its own folder, since everything the store makes belongs
    // beside the target.
    EXPECT_EQ(game, (std::set<std::string>{"prefs"}));
    EXPECT_EQ(synced, (std::set<std::string>{"critter", "critter.bad", "critter.lock"}));
    EXPECT_EQ(errors_.size(), 3u);  // the bad line, the copy kept aside, the second game
}

TEST_F(FilePrefsTest, APathThatBecomesNoRegularFileAfterTheStartIsNeverReplacedOrMoved) {
    struct Case {
        const char* name;
        const char* original;  // nullptr: no file at start
    };
    // An oversized original is the one the first save would move aside.
    const Case cases[] = {{"no file at start", nullptr}, {"an unreadable file", "level=3\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        if (c.original) {
            WriteFile(path_, c.original);
            // One byte more than 8 MiB: 8u << 20 is 8388608, so the file has 8388609 bytes.
            fs::resize_file(path_, (8u << 20) + 1);
        }
        // The store has to be made before the path is swapped, so that its check at the start
        // passes and only the check at the save can notice the FIFO.
        FilePrefs prefs(path_);
        fs::remove(path_);
        ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
        errors_.clear();
        prefs.SetInt("level", 2);
        prefs.Flush();
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_.front().find("no longer a regular file"), std::string::npos)
            << errors_.front();
        // The change stays unsaved and in memory. Counting it as saved would hide the loss from
        // the player.
        EXPECT_TRUE(prefs.dirty());
        EXPECT_EQ(fs::symlink_status(path_).type(), fs::file_type::fifo);
        // The lock is still listed because the store is alive and holds it.
        EXPECT_EQ(Listing(), (std::set<std::string>{"prefs", "prefs.lock"}));  // no temp left
    }
}

TEST_F(FilePrefsTest, AnOversizedFileIsRefusedAtOnceAndMovedAsideByTheFirstSave) {
    // Sparse: no disk space, but read whole it would be 8 MiB and one byte in memory.
    WriteFile(path_, "level=3\n");
    fs::resize_file(path_, (8u << 20) + 1);
    {
        FilePrefs prefs(path_);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_.front().find(path_ + ": larger than 8 MiB"), std::string::npos)
            << errors_.front();
        EXPECT_FALSE(prefs.HasKey("level"));
        // No Flush here: the destructor makes the first save, which moves the big file aside and
        // writes the new one.
        prefs.SetInt("level", 2);
    }
    EXPECT_EQ(ReadFile(path_), "level=2\n");
    // The full size under the new name shows that the original was moved whole and not cut or
    // rewritten.
    EXPECT_EQ(fs::file_size(path_ + ".bad"), (8u << 20) + 1);
    EXPECT_EQ(errors_.size(), 1u);
}

// Set for this test program when it runs the next case again as nobody, where it must not
// skip.
constexpr const char* kAsNobody = "CRITTER_TEST_AS_NOBODY";

TEST_F(FilePrefsTest, FileWithoutReadPermissionIsMovedAsideWithItsBytes) {
    // Any user but root runs the real check in this branch. Root goes past it and starts the same
    // case again as nobody, and the child then comes through here.
    if (::geteuid() != 0) {
        WriteFile(path_, "level=5\n");
        ::chmod(path_.c_str(), 0);
        // Tries the read itself instead of trusting the user id, since a process can have rights
        // that override the file's mode.
        const int probe = ::open(path_.c_str(), O_RDONLY);
        if (probe >= 0) {
            ::close(probe);
            // A skipped test still ends the program with code 0, which the parent would take for a
            // pass. In the child a case that cannot be checked must therefore fail.
            if (std::getenv(kAsNobody)) FAIL() << "permissions do not stop nobody either";
            GTEST_SKIP() << "permissions do not stop this user from reading";
        }
        {
            FilePrefs prefs(path_);
            EXPECT_EQ(errors_.size(), 1u);
            EXPECT_FALSE(prefs.HasKey("level"));
            // The save succeeds although the file cannot be read, because a rename needs rights on
            // the folder and not on the file.
            prefs.SetInt("sound", 0);
        }
        ::chmod((path_ + ".bad").c_str(), 0600);
        EXPECT_EQ(ReadFile(path_ + ".bad"), "level=5\n");
        EXPECT_EQ(ReadFile(path_), "sound=0\n");
        return;
    }
    // Permissions do not stop root, which CI runs as: this test program runs the case again
    // as nobody. A fresh program, not a fork that goes on: a lock that another thread held at
    // the fork would stay held in the child for good.
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    // Opened while still root: nobody may not search the folders the program lies in (a
    // clone under /root), and an exec by descriptor needs no path.
    const int self = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(self, 0) << "cannot open this test program";
    std::string name = fs::read_symlink("/proc/self/exe");
    std::string filter =
        std::string("--gtest_filter=") + info.test_suite_name() + "." + info.name();
    // The arguments and the environment are built before the fork. The child may then only change
    // its user and exec, because allocating memory there could wait for a lock that another thread
    // held at the fork.
    std::vector<char*> argv = {name.data(), filter.data(), nullptr};
    std::string marker = std::string(kAsNobody) + "=1";
    // The marker goes in front of a copy of this process's environment. The child finds it with
    // getenv and knows that it must not skip.
    std::vector<char*> env = {marker.data()};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    // Brings the text printed so far out before the child's, which otherwise could appear ahead of
    // it when stdout is a file or a pipe.
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order matters: dropping the groups and changing the group need root's rights, so the
        // user id has to change last.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            // The codes 3 and 4 tell the parent which step failed. _Exit also keeps the forked
            // copy from running the test program's own exit handlers.
            std::_Exit(3);
        }
        ::fexecve(self, argv.data(), env.data());
        std::_Exit(4);
    }
    ::close(self);
    watchdog_.Watch(child);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code below has a meaning only when the child ended by itself and not by a signal,
    // for example one sent when it hangs.
    ASSERT_TRUE(WIFEXITED(status)) << "the case as nobody ended by signal " << WTERMSIG(status);
    const int code = WEXITSTATUS(status);
    EXPECT_EQ(code, 0) << (code == 3   ? "cannot become uid " + std::to_string(uid)
                           : code == 4 ? "nobody cannot run " + name
                                       : std::string("the case failed as nobody (see above)"));
}

TEST_F(FilePrefsTest, UnreadableOriginalThatCannotBeMovedAsideIsNeverOverwritten) {
    WriteFile(path_, "level=3\n");
    fs::resize_file(path_, (8u << 20) + 1);
    // Every place for a damaged original is taken, the oldest by a non-empty folder that a
    // rename cannot replace.
    WriteFile(path_ + ".bad", "b0");
    WriteFile(path_ + ".bad.1", "b1");
    WriteFile(path_ + ".bad.2", "b2");
    // Keeping one more original would shift each older one by a place and end with a rename onto
    // this folder. The system refuses that while the folder has something in it, for root as well.
    fs::create_directory(path_ + ".bad.3");
    WriteFile(path_ + ".bad.3/older", "y");
    FilePrefs prefs(path_);
    // Drops the line about the oversized file from the start, so that the count below covers the
    // failed save alone.
    errors_.clear();
    prefs.SetInt("level", 2);
    prefs.Flush();
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.GetInt("level"), 2);
    EXPECT_EQ(fs::file_size(path_), (8u << 20) + 1);
    // The earlier originals must still be under their own names: a save that cannot finish the
    // shift may not leave it half done or lose one of them.
    EXPECT_EQ(ReadFile(path_ + ".bad"), "b0");
    EXPECT_EQ(ReadFile(path_ + ".bad.1"), "b1");
    EXPECT_EQ(ReadFile(path_ + ".bad.2"), "b2");
    EXPECT_EQ(Listing(), (std::set<std::string>{"prefs", "prefs.bad", "prefs.bad.1", "prefs.bad.2",
                                                "prefs.bad.3", "prefs.lock"}));  // no temp left
}

TEST_F(FilePrefsTest, OlderDamagedOriginalsAreKeptUpToAFewRatherThanReplaced) {
    // Each start finds another damaged file; the newest original is always "prefs.bad".
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WriteFile(path_, "level=" + std::to_string(round) + "\nbroken line " +
                             std::to_string(round) + "\n");
        {
            FilePrefs prefs(path_);
            prefs.SetInt("type", 1);
        }
        const auto original = [](int r) {
            return "level=" + std::to_string(r) + "\nbroken line " + std::to_string(r) + "\n";
        };
        EXPECT_EQ(ReadFile(path_ + ".bad"), original(round));
        for (int older = 1; older <= FilePrefs::kKeptOlderBad; ++older) {
            const std::string name = path_ + ".bad." + std::to_string(older);
            if (round - older >= 1) {
                EXPECT_EQ(ReadFile(name), original(round - older)) << name;
            } else {
                EXPECT_FALSE(fs::exists(name)) << name;
            }
        }
        // The name after the last kept one must not appear in any round, or damaged files would
        // pile up without a limit.
        EXPECT_FALSE(fs::exists(path_ + ".bad." + std::to_string(FilePrefs::kKeptOlderBad + 1)));
    }
}

TEST_F(FilePrefsTest, ASecondGameOnTheSameStoreSaysSoOnceAndKeepsItsProgressInMemory) {
    WriteFile(path_, "level=4\n");
    // Held by pointer so that this game can end in the middle of the test while later stores are
    // still to be made.
    auto first = std::make_unique<FilePrefs>(path_);
    EXPECT_TRUE(first->ownsStore());
    EXPECT_FALSE(first->heldByAnotherGame());
    EXPECT_TRUE(errors_.empty());
    {
        FilePrefs second(path_);
        EXPECT_FALSE(second.ownsStore());
        EXPECT_TRUE(second.heldByAnotherGame());  // the window tells the player so
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_.front().find(path_), std::string::npos) << errors_.front();
        EXPECT_NE(errors_.front().find("another running game"), std::string::npos);
        EXPECT_EQ(second.GetInt("level"), 4);  // starts from what the first one saved
        second.SetInt("level", 9);
        // Ten seconds pass between these frames, so the timed save is due, and Flush asks for one
        // as well. Without the lock neither may write, and the store stays dirty.
        second.Tick(0.0);
        second.Tick(10.0);
        second.Flush();
        EXPECT_EQ(second.GetInt("level"), 9);
        EXPECT_TRUE(second.dirty());
    }
    EXPECT_EQ(ReadFile(path_), "level=4\n");
    first->SetInt("level", 5);
    first->Flush();
    EXPECT_EQ(ReadFile(path_), "level=5\n");
    // The second game has said its one line at the start; its skipped saves and its end add none.
    EXPECT_EQ(errors_.size(), 1u);

    // Once the first game ends, the next one owns the store again.
    first.reset();
    FilePrefs third(path_);
    EXPECT_TRUE(third.ownsStore());
    EXPECT_EQ(third.GetInt("level"), 5);
}

TEST_F(FilePrefsTest, ALockFileThatCannotBeOneIsSaidInOneLineAndTheGameKeepsToMemory) {
    struct Case {
        const char* name;
        void (*make)(const std::string& lock, const std::string& dir);
    };
    const Case cases[] = {
        {"a folder", [](const std::string& l, const std::string&) { fs::create_directory(l); }},
        {"a FIFO", [](const std::string& l, const std::string&) { ::mkfifo(l.c_str(), 0644); }},
        // A link could lead two stores to one lock, or one store to two.
        {"a symlink to a file",
         [](const std::string& l, const std::string& d) {
             WriteFile(d + "/other.lock", "");
             fs::create_symlink(d + "/other.lock", l);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        WriteFile(path_, "level=4\n");
        c.make(path_ + ".lock", dir_);
        // Taken after make(), so the odd lock entry is part of the expected state and has to
        // survive as it was.
        const std::set<std::string> before = Describe(dir_);
        errors_.clear();
        {
            FilePrefs prefs(path_);
            EXPECT_FALSE(prefs.refused());
            EXPECT_FALSE(prefs.ownsStore());
            // Kept apart from the case of another game: the lock failed for a reason of its own,
            // and telling the player about a second game would be wrong.
            EXPECT_FALSE(prefs.heldByAnotherGame());
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_NE(errors_.front().find("cannot lock " + path_ + ": " + path_ + ".lock"),
                      std::string::npos)
                << errors_.front();
            EXPECT_NE(errors_.front().find("keeps its progress in memory"), std::string::npos)
                << errors_.front();
            // Reading needs no lock, so the game starts from the saved progress even though it
            // cannot save.
            EXPECT_EQ(prefs.GetInt("level"), 4);
            prefs.SetInt("level", 9);
            prefs.Flush();
            EXPECT_EQ(prefs.GetInt("level"), 9);
            EXPECT_TRUE(prefs.Close());
        }
        EXPECT_EQ(ReadFile(path_), "level=4\n");
        EXPECT_EQ(Describe(dir_), before);
        EXPECT_EQ(errors_.size(), 1u);
    }
}

TEST_F(FilePrefsTest, AFailedFinalSaveSaysInOneLineThatTheProgressIsLostAndWhereItWasToGo) {
    const std::string path = BlockedPath();
    {
        FilePrefs prefs(path);
        prefs.SetInt("level", 8);
        prefs.Flush();  // the end of the run loop: one failed save
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_TRUE(prefs.lastSaveFailed());
        // Nothing changed since the failed Flush, so Close does not try again. It adds the line
        // about the lost progress and returns false, and a second Close gives the same answer
        // without a further line.
        EXPECT_FALSE(prefs.Close());
        ASSERT_EQ(errors_.size(), 2u) << "the same save is not tried and reported again";
        EXPECT_NE(errors_.back().find("progress since the last good save is lost"),
                  std::string::npos)
            << errors_.back();
        EXPECT_NE(errors_.back().find("to go to " + path), std::string::npos) << errors_.back();
        EXPECT_FALSE(prefs.Close());
    }
    EXPECT_EQ(errors_.size(), 2u) << "the destructor adds nothing once closed";

    // A change since the failed save is tried once more at the close.
    errors_.clear();
    {
        FilePrefs prefs(path);
        prefs.SetInt("level", 8);
        prefs.Flush();
        fs::remove(blocker());
        // This change is what allows another try. With the blocker gone the save succeeds, and it
        // also carries level=8 from the save that failed.
        prefs.SetInt("sound", 0);
        EXPECT_TRUE(prefs.Close());
        EXPECT_FALSE(prefs.lastSaveFailed());
    }
    EXPECT_EQ(ReadFile(path), "level=8\nsound=0\n");
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(FilePrefsTest, AGoodFinalSaveClosesQuietly) {
    {
        FilePrefs prefs(path_);
        prefs.SetInt("level", 3);
        EXPECT_TRUE(prefs.Close());
        // Read before the destructor runs, so it proves that Close itself waits until the file is
        // written.
        EXPECT_EQ(ReadFile(path_), "level=3\n");
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(FilePrefsTest, SaveReplacesTheFileByRenameAndClearsStaleTempsFromACrash) {
    WriteFile(path_, "level=4\n");
    // Saves that died before their rename.
    WriteFile(path_ + ".tmp.Ab12Cd", "level=98\n");
    WriteFile(path_ + ".bad.tmp.zz99ZZ", "x");
    WriteFile(dir_ + "/prefs.tmp.not-ours", "kept");  // not a name a save makes
    // A second name for the old file shows whether the save wrote into it or replaced it.
    ASSERT_EQ(::link(path_.c_str(), (dir_ + "/old").c_str()), 0);
    {
        FilePrefs prefs(path_);
        EXPECT_EQ(prefs.GetInt("level"), 4);
        EXPECT_TRUE(errors_.empty());
        prefs.SetInt("level", 5);
        prefs.Flush();
    }
    EXPECT_EQ(ReadFile(path_), "level=5\n");
    // Both names began as one file. A save that wrote into it would show level=5 here too; after a
    // rename the old name still leads to the old bytes.
    EXPECT_EQ(ReadFile(dir_ + "/old"), "level=4\n");
    EXPECT_EQ(Listing(),
              (std::set<std::string>{"old", "prefs", "prefs.lock", "prefs.tmp.not-ours"}));
}

TEST_F(FilePrefsTest, OnlyTempFilesOfTheGamesOwnExactPatternAreRemovedAtStartEachWithALogLine) {
    // A store beside a user's own files, some named much like a save's temp files.
    const std::string path = dir_ + "/notes";
    const std::set<std::string> ours = {"notes.tmp.ABC123", "notes.bad.tmp.x9Y8z7"};
    // Near misses of the pattern, which wants exactly six ASCII letters or digits at the end:
    // five, seven, a hyphen, and "ABC1" with a two-byte letter, which has six bytes but not six
    // allowed ones. Other entries lack the ending or belong to another store's name, such as
    // "notes.txt".
    const std::set<std::string> theirs = {
        "notes.tmp",         "notes.tmp.ABC12",        "notes.tmp.ABC1234",
        "notes.tmp.ABC-12",  "notes.tmp.ABC1\xC3\xA9", "notes.bad.tmp",
        "xnotes.tmp.ABC123", "notes.txt.tmp.ABC123"};
    for (const std::string& name : ours) WriteFile(dir_ + "/" + name, "level=3\n");
    for (const std::string& name : theirs) WriteFile(dir_ + "/" + name, "a user's " + name);
    // The pattern's name, but nothing a save leaves: a folder, a link, a FIFO.
    fs::create_directory(dir_ + "/notes.tmp.DIR456");
    WriteFile(dir_ + "/notes.tmp.DIR456/inside", "x");
    fs::create_symlink(dir_ + "/notes.txt.tmp.ABC123", dir_ + "/notes.tmp.LNK789");
    ASSERT_EQ(::mkfifo((dir_ + "/notes.tmp.FIF000").c_str(), 0644), 0);
    {
        FilePrefs prefs(path);
        EXPECT_TRUE(errors_.empty());
    }
    std::set<std::string> expected = theirs;
    expected.insert({"notes.lock", "notes.tmp.DIR456", "notes.tmp.LNK789", "notes.tmp.FIF000"});
    EXPECT_EQ(Listing(), expected);
    // Only the plain files are read back. Opening the FIFO here would block, as it has no writer.
    for (const std::string& name : theirs) {
        EXPECT_EQ(ReadFile(dir_ + "/" + name), "a user's " + name);
    }
    EXPECT_EQ(ReadFile(dir_ + "/notes.tmp.DIR456/inside"), "x");
    std::set<std::string> logged;
    for (const std::string& line : infos_) {
        for (const std::string& name : ours) {
            // The comma after the name makes the match exact, so a longer name that starts the
            // same way cannot count.
            if (line.find("removed " + dir_ + "/" + name + ",") != std::string::npos) {
                logged.insert(name);
            }
        }
    }
    EXPECT_EQ(logged, ours);
}

TEST_F(FilePrefsTest, SymlinksPlantedAtTempNamesAreNeverFollowed) {
    // A damaged file makes the save write "prefs.bad" too, through its own temp file.
    WriteFile(path_, "level=4\ngarbage\n");
    const std::string victim = dir_ + "/victim";
    WriteFile(victim, "precious\n");
    // Covers fixed temp names, which could be guessed in advance, and one that fits the random
    // pattern. Opening any of them for writing and following the link would overwrite the victim.
    for (const char* name : {"prefs.tmp", "prefs.bad.tmp", "prefs.tmp.AAAAAA"}) {
        ASSERT_EQ(::symlink(victim.c_str(), (dir_ + "/" + name).c_str()), 0) << name;
    }
    {
        FilePrefs prefs(path_);
        prefs.SetInt("level", 5);
        prefs.Flush();
        EXPECT_FALSE(prefs.dirty());
    }
    EXPECT_EQ(ReadFile(victim), "precious\n");
    EXPECT_EQ(ReadFile(path_), "level=5\n");
    EXPECT_EQ(ReadFile(path_ + ".bad"), "level=4\ngarbage\n");
    // Had a save taken over one of the links as its temp file, the rename would have put the link
    // itself in the place of the store.
    EXPECT_FALSE(fs::is_symlink(path_));
    EXPECT_FALSE(fs::is_symlink(path_ + ".bad"));
}

TEST_F(FilePrefsTest, TickSavesHalfASecondAfterTheFirstUnsavedChange) {
    FilePrefs prefs(path_);
    prefs.Tick(99.0);
    prefs.SetInt("level", 1);
    prefs.Tick(100.0);  // the frame of the change
    prefs.Tick(100.49);
    // Without this wait a save handed over too early could still be on its way, and the check that
    // no file exists would pass by luck.
    prefs.WaitForWrites();
    EXPECT_FALSE(fs::exists(path_));
    TickUntilHandedOver(prefs, 100.5);
    prefs.WaitForWrites();
    EXPECT_EQ(ReadFile(path_), "level=1\n");
    EXPECT_FALSE(prefs.dirty());

    // Later changes do not push the save back.
    prefs.SetInt("level", 2);
    prefs.Tick(101.0);
    // The first change was seen at 101.0, so the save stays due at 101.5 and does not move to
    // 101.9. It writes the values as they are then, with this 3 and not the 2.
    prefs.SetInt("level", 3);
    prefs.Tick(101.4);
    prefs.WaitForWrites();
    EXPECT_EQ(ReadFile(path_), "level=1\n");
    TickUntilHandedOver(prefs, 101.5);
    prefs.WaitForWrites();
    EXPECT_EQ(ReadFile(path_), "level=3\n");
}

TEST_F(FilePrefsTest, ClockRestartedByANewSceneStillSavesHalfASecondLater) {
    FilePrefs prefs(path_);
    prefs.SetInt("level", 1);
    prefs.Tick(50.0);
    // The clock jumps back from 50 to 0. The wait has to start over from the new reading and be
    // due at 0.5; kept from the old one, it would last until 50.5.
    prefs.Tick(0.0);
    prefs.Tick(0.4);
    prefs.WaitForWrites();
    EXPECT_FALSE(fs::exists(path_));
    TickUntilHandedOver(prefs, 0.5);
    prefs.WaitForWrites();
    EXPECT_EQ(ReadFile(path_), "level=1\n");
}

TEST_F(FilePrefsTest, FlushAndDestructionSavePendingChanges) {
    {
        FilePrefs prefs(path_);
        prefs.SetInt("level", 1);
        prefs.Flush();
        EXPECT_EQ(ReadFile(path_), "level=1\n");
        prefs.SetInt("sound", 0);
    }
    EXPECT_EQ(ReadFile(path_), "level=1\nsound=0\n");
}

TEST_F(FilePrefsTest, AChangeMadeWhileASaveIsRunningIsNotCountedSavedAndReachesTheFileAtExit) {
    {
        FilePrefs prefs(path_);
        prefs.SetInt("level", 1);
        prefs.Tick(0.0);
        // The hand-over must have happened before the next change, or both values would go out in
        // one save and the case would prove nothing.
        TickUntilHandedOver(prefs, 0.5);  // the timed save of level=1 goes to the writer
        prefs.SetInt("sound", 0);
        // The running save's outcome is taken up: it wrote level=1 alone.
        prefs.WaitForWrites();
        EXPECT_EQ(ReadFile(path_), "level=1\n");
        // The finished save may clear only what it was given. If it marked the whole store clean,
        // sound=0 would be missing from the file at exit.
        EXPECT_TRUE(prefs.dirty()) << "the change after the hand-over is counted saved";
    }
    EXPECT_EQ(ReadFile(path_), "level=1\nsound=0\n");
}

TEST_F(FilePrefsTest, SettingTheStoredValueAgainChangesNothing) {
    // Unsorted on purpose: any save would rewrite it sorted.
    WriteFile(path_, "sound=1\nlevel=3\n");
    {
        FilePrefs prefs(path_);
        prefs.SetInt("level", 3);
        prefs.SetInt("sound", 1);
        EXPECT_FALSE(prefs.dirty());
        prefs.Tick(0.0);
        prefs.Tick(5.0);
    }
    EXPECT_EQ(ReadFile(path_), "sound=1\nlevel=3\n");
}

TEST_F(FilePrefsTest, SaveCreatesMissingDirectories) {
    const std::string deep = dir_ + "/a/b/c/prefs";
    {
        FilePrefs prefs(deep);
        prefs.SetInt("level", 7);
    }
    EXPECT_EQ(ReadFile(deep), "level=7\n");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(FilePrefsTest, FailedSaveLogsOnceKeepsTheValuesAndRetriesAfterTheNextChange) {
    const std::string path = BlockedPath();
    FilePrefs prefs(path);
    prefs.SetInt("level", 8);
    // 600 frames at 60 a second are ten seconds, enough for some twenty tries if a failed save
    // were repeated every half second. One error line shows that it is tried once.
    for (int frame = 0; frame < 600; ++frame) {
        prefs.Tick(frame / 60.0);
        // As if each frame lasted long enough for the writer to finish.
        prefs.WaitForWrites();
    }
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.GetInt("level"), 8);

    fs::remove(blocker());
    // The cause of the failure is gone, but the store does not look for that. The timed save waits
    // for the next change.
    for (int frame = 600; frame < 700; ++frame) prefs.Tick(frame / 60.0);
    prefs.WaitForWrites();
    EXPECT_FALSE(fs::exists(path));  // no retry without a change

    prefs.SetInt("sound", 0);
    // The change is seen at frame 700, about 11.67 s, so the save is due near frame 730. The
    // frames left after it give the writer time if it is still busy.
    for (int frame = 700; frame < 800; ++frame) prefs.Tick(frame / 60.0);
    prefs.WaitForWrites();
    EXPECT_EQ(ReadFile(path), "level=8\nsound=0\n");
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(FilePrefsTest, FlushRetriesAFailedSave) {
    const std::string path = BlockedPath();
    FilePrefs prefs(path);
    prefs.SetInt("level", 8);
    prefs.Flush();
    EXPECT_EQ(errors_.size(), 1u);
    fs::remove(blocker());
    // Unlike the timed save, Flush tries again without a new change, so a game that flushes later
    // still gets its values out.
    prefs.Flush();
    EXPECT_EQ(ReadFile(path), "level=8\n");
}

TEST_F(FilePrefsTest, InvalidKeysAreRefusedWithAnErrorAndNeverReachTheFile) {
    // The s suffix matters for "a\0b": a plain literal would end at the NUL and become "a", a
    // valid key.
    const std::string bad[] = {"", "a=b", "a\nb", "a\0b"s, "a b", "\t", "key\r", "\x7f"};
    {
        FilePrefs prefs(path_);
        for (const std::string& key : bad) {
            SCOPED_TRACE(key);
            errors_.clear();
            prefs.SetInt(key, 1);
            EXPECT_EQ(errors_.size(), 1u);
            EXPECT_FALSE(prefs.HasKey(key));
        }
        EXPECT_FALSE(prefs.dirty());
        // A valid change makes the store write its file, so the comparison below shows that none
        // of the refused keys got into it.
        prefs.SetInt("ok", 1);
    }
    EXPECT_EQ(ReadFile(path_), "ok=1\n");
}

using test::ScopedEnv;

TEST(FilePrefsDefaultPathTest, PrefersAbsoluteXdgDataHomeThenHomeThenTheWorkingDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as not set and HOME is used instead; an empty or
    // relative HOME leaves a name in the working directory. A slash at the end is not doubled:
    // "/data/" and "/data" give the same path.
    const Case cases[] = {
        {"/data", "/home/u", "/data/critter-link/prefs"},
        {"/data/", "/home/u", "/data/critter-link/prefs"},
        {"", "/home/u", "/home/u/.local/share/critter-link/prefs"},
        {"relative/data", "/home/u", "/home/u/.local/share/critter-link/prefs"},
        {nullptr, "/home/u/", "/home/u/.local/share/critter-link/prefs"},
        {nullptr, nullptr, "critter-link-prefs"},
        {"", "", "critter-link-prefs"},
        {nullptr, "relative", "critter-link-prefs"},
    };
    ScopedEnv xdg("XDG_DATA_HOME");
    ScopedEnv home("HOME");
    for (const Case& c : cases) {
        // A null pointer cannot be made into a std::string, so unset variables get a label of
        // their own, which also tells them apart from empty ones in a failure message.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " +
                     (c.home ? c.home : "(unset)"));
        xdg.Set(c.xdg);
        home.Set(c.home);
        EXPECT_EQ(FilePrefs::DefaultPath(""), c.expected);
    }
}

}  // namespace
}  // namespace engine
