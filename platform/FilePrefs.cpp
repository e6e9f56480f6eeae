// Desktop preference store: loads a key=value text file, saves it with temp file + fsync + rename.
#include "platform/FilePrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/Log.h"

namespace engine {
namespace {

// A preference file is a few hundred bytes; anything this large is not ours to parse.
constexpr std::size_t kMaxFileBytes = 8u << 20;

enum class ReadResult { Ok, Missing, Unreadable };

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// Keys go into log lines; a refused key may hold anything, so show it tamed.
std::string Printable(std::string_view text) {
    constexpr std::size_t kMaxShown = 64;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    if (text.size() > kMaxShown) out += "...";
    return out;
}

ReadResult ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a parent is a plain file, so no prefs file can exist there either.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        error = ErrnoText(errno);
        return ReadResult::Unreadable;
    }
    ReadResult result = ReadResult::Ok;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrnoText(errno);
        result = ReadResult::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        result = ReadResult::Unreadable;
    } else if (static_cast<std::size_t>(st.st_size) > kMaxFileBytes) {
        error = "larger than 8 MiB";
        result = ReadResult::Unreadable;
    } else {
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char chunk[16384];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = ErrnoText(errno);
                result = ReadResult::Unreadable;
                break;
            }
            if (n == 0) break;
            bytes.append(chunk, static_cast<std::size_t>(n));
            // The size can grow while we read; the cap holds for what we actually got.
            if (bytes.size() > kMaxFileBytes) {
                error = "larger than 8 MiB";
                result = ReadResult::Unreadable;
                break;
            }
        }
    }
    ::close(fd);
    if (result != ReadResult::Ok) bytes.clear();
    return result;
}

// Returns why the line is bad, or nullptr with key and value filled in.
const char* ParseLine(std::string_view line, std::string_view& key, int& value) {
    if (line.find('\0') != std::string_view::npos) return "contains a NUL byte";
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "no '=' between key and value";
    key = line.substr(0, eq);
    if (key.empty()) return "empty key";
    if (!FilePrefs::IsValidKey(key)) return "key holds spaces or control characters";
    const std::string_view digits = line.substr(eq + 1);
    if (digits.empty()) return "missing value";
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (ec == std::errc::result_out_of_range) return "value outside the 32-bit range";
    if (ec != std::errc() || ptr != end) return "value is not a decimal integer";
    return nullptr;
}

std::string ParentDir(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

bool MakeDirs(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create directory " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Writes and fsyncs a whole file; on failure nothing is left under that name.
bool WriteSynced(const std::string& path, std::string_view bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + ErrnoText(errno);
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + path + ": " + ErrnoText(n < 0 ? errno : EIO);
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) {
        error = "cannot sync " + path + ": " + ErrnoText(errno);
        ok = false;
    }
    // close can report a delayed write error (NFS); the data is not safe then.
    if (::close(fd) != 0 && ok) {
        error = "cannot close " + path + ": " + ErrnoText(errno);
        ok = false;
    }
    if (!ok) ::unlink(path.c_str());
    return ok;
}

bool RenameOver(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = "cannot rename " + from + " to " + to + ": " + ErrnoText(errno);
    ::unlink(from.c_str());
    return false;
}

// Makes the renames durable. Some file systems refuse fsync on a directory; the rename has
// happened by then, so a failure here only weakens crash safety and is not reported.
void SyncDir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

FilePrefs::FilePrefs(std::string path)
    : path_(std::move(path)),
      dir_(ParentDir(path_)),
      dirPath_(dir_),
      temp_(path_ + ".tmp"),
      bad_(path_ + ".bad") {
    Load();
}

FilePrefs::~FilePrefs() {
    try {
        Flush();
    } catch (...) {
        // Out of memory while saving at exit: the values are lost either way, never crash.
    }
}

bool FilePrefs::IsValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char ch : key) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f || c == '=') return false;
    }
    return true;
}

std::string FilePrefs::DefaultPath() {
    const auto base = [](const char* name, const char* suffix) -> std::string {
        const char* value = std::getenv(name);
        if (!value || value[0] != '/') return {};
        std::string dir = value;
        while (!dir.empty() && dir.back() == '/') dir.pop_back();
        return dir + suffix;
    };
    std::string path = base("XDG_DATA_HOME", "/critter-link/prefs");
    if (path.empty()) path = base("HOME", "/.local/share/critter-link/prefs");
    if (path.empty()) path = "critter-link-prefs";
    return path;
}

bool FilePrefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int FilePrefs::GetInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    return it != values_.end() ? it->second : fallback;
}

void FilePrefs::SetInt(std::string_view key, int value) {
    if (!IsValidKey(key)) {
        Log::Error("prefs: refused key \"" + Printable(key) +
                   "\": keys are printable ASCII without '=' or spaces");
        return;
    }
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    dirty_ = true;
    retryAfterChange_ = false;
}

void FilePrefs::Tick(double realtimeSeconds) {
    if (!dirty_ || retryAfterChange_) return;
    if (!stamped_ || realtimeSeconds < dirtySince_) {
        dirtySince_ = realtimeSeconds;
        stamped_ = true;
    }
    if (realtimeSeconds - dirtySince_ >= kSaveDelay) Save();
}

void FilePrefs::Flush() {
    if (dirty_) Save();
}

void FilePrefs::Load() {
    std::string bytes;
    std::string error;
    switch (ReadWholeFile(path_, bytes, error)) {
        case ReadResult::Missing:
            Log::Info("prefs: no file at " + path_ + " yet, starting with defaults");
            return;
        case ReadResult::Unreadable:
            Log::Error("prefs: cannot read " + path_ + " (" + error +
                       "); using defaults, the file will be moved to " + path_ +
                       ".bad before the next save");
            aside_ = Aside::MoveFile;
            return;
        case ReadResult::Ok:
            break;
    }

    std::vector<BadLine> bad;
    const std::size_t badCount = Parse(bytes, values_, bad);
    if (badCount == 0) return;
    for (const BadLine& line : bad) {
        Log::Error("prefs: " + path_ + " line " + std::to_string(line.number) + ": " + line.reason);
    }
    if (badCount > bad.size()) {
        Log::Error("prefs: " + path_ + ": " + std::to_string(badCount - bad.size()) +
                   " more bad lines not listed");
    }
    Log::Error("prefs: " + path_ + " is damaged, " + std::to_string(values_.size()) +
               " good entries kept; the original will be kept as " + path_ + ".bad");
    aside_ = Aside::CopyBytes;
    originalBytes_ = std::move(bytes);
}

std::size_t FilePrefs::Parse(std::string_view bytes, Values& values, std::vector<BadLine>& bad) {
    std::size_t badCount = 0;
    const auto report = [&](std::size_t number, const char* reason) {
        if (++badCount <= kListedBadLines) bad.push_back({number, reason});
    };
    std::size_t lineNumber = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        ++lineNumber;
        const std::size_t newline = bytes.find('\n', pos);
        const bool terminated = newline != std::string_view::npos;
        const std::size_t end = terminated ? newline : bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = terminated ? newline + 1 : bytes.size();
        // Files edited on Windows are fine line by line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;  // a blank line holds nothing to lose

        std::string_view key;
        int value = 0;
        if (const char* reason = ParseLine(line, key, value)) {
            report(lineNumber, reason);
        } else if (values.find(key) != values.end()) {
            report(lineNumber, "key repeated, the first value is kept");
        } else {
            values.emplace(std::string(key), value);
            // Every line we write ends in '\n'; a last line without one was cut short, maybe
            // mid-number. Its value is still the best guess, but keep the original aside.
            if (!terminated) report(lineNumber, "no line end (file cut short?), value kept");
        }
    }
    return badCount;
}

void FilePrefs::Serialize(const Values& values, std::string& text) {
    text.clear();
    text.reserve(values.size() * 16);
    char number[16];
    for (const auto& [key, value] : values) {
        text += key;
        text += '=';
        const auto res = std::to_chars(number, number + sizeof number, value);
        text.append(number, res.ptr);
        text += '\n';
    }
}

bool FilePrefs::Save() {
    std::string error;
    const std::string& dir = dir_;
    const std::string& temp = temp_;
    const std::string& bad = bad_;

    bool ok = MakeDirs(dirPath_, error);
    if (ok && aside_ == Aside::CopyBytes) {
        // The copy is atomic too: a crash here must not leave half a .bad beside a good file.
        ok = WriteSynced(bad + ".tmp", originalBytes_, error) &&
             RenameOver(bad + ".tmp", bad, error);
        if (ok) {
            aside_ = Aside::None;
            std::string().swap(originalBytes_);
        }
    }
    if (ok) Serialize(values_, text_);
    ok = ok && WriteSynced(temp, text_, error);
    if (ok && aside_ == Aside::MoveFile) {
        // Only now, with the new file complete: the gap without a prefs file is one rename.
        if (::rename(path_.c_str(), bad.c_str()) == 0 || errno == ENOENT) {
            aside_ = Aside::None;
        } else {
            error = "cannot move the unreadable " + path_ + " aside: " + ErrnoText(errno);
            ::unlink(temp.c_str());
            ok = false;
        }
    }
    ok = ok && RenameOver(temp, path_, error);
    if (!ok) {
        Log::Error("prefs: cannot save " + path_ + ": " + error +
                   "; the values stay in memory until the next change");
        retryAfterChange_ = true;
        stamped_ = false;
        return false;
    }
    SyncDir(dir);
    dirty_ = false;
    stamped_ = false;
    retryAfterChange_ = false;
    return true;
}

}  // namespace engine
