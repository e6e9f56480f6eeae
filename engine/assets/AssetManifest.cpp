// The manifest's line format, parsed byte by byte with nothing taken on trust.
#include "engine/assets/AssetManifest.h"

namespace engine {
namespace {

// Turns the manifest text into a map from path to size and digest, then compares a file's bytes
// with its entry. Parse goes line by line, hands the three fields to ParseDigest, ParseSize and
// IsPlainRelativePath, and gives up at the first failure. Those helpers answer only yes or no, so
// the wording of each refusal sits in Parse. Check works on the finished map and reports through
// its returned string, empty for a match.
constexpr std::size_t kHexDigits = 64;
// No generated path is near this long; a longer one is not ours.
constexpr std::size_t kMaxPathBytes = 255;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;  // upper case too: the generator writes lower case only
}

bool ParseDigest(std::string_view hex, Sha256::Digest& out) {
    if (hex.size() != kHexDigits) return false;
    // Two digits make one byte, the high one first: "a3" gives 10 << 4 | 3 = 163. A bad digit
    // leaves `out` partly written, so it is only meaningful after true.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

// Plain decimal digits, no sign and no leading zero, within the cap.
bool ParseSize(std::string_view text, uint64_t& out) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Tested after each digit, not once at the end: value is at most 2^30 before the next
        // multiplication, so no run of digits, however long, can wrap the 64 bits.
        if (value > AssetManifest::kMaxAssetBytes) return false;
    }
    out = value;
    return true;
}

std::string Line(std::size_t number, const std::string& why) {
    return "line " + std::to_string(number) + ": " + why;
}

}  // namespace

bool AssetManifest::IsPlainRelativePath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathBytes) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // An empty segment covers a leading, doubled or trailing slash. For "a/" the second turn
        // starts at path.size(), where substr still yields an empty view.
        if (segment.empty() || segment == "." || segment == "..") return false;
        for (const char c : segment) {
            // Bytes above 127 fail whether char is signed (negative, so below the space) or
            // unsigned (above '~').
            if (c <= ' ' || c > '~' || c == '\\') return false;
        }
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<AssetManifest> AssetManifest::Parse(std::string_view text, std::string& error) {
    AssetManifest manifest;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            error = Line(number, "the last line has no line end (the file is cut short)");
            return std::nullopt;
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (number == 1) {
            if (line != kHeader) {
                error = Line(1, "not a manifest of this format (the first line must be \"" +
                                    std::string(kHeader) + "\")");
                return std::nullopt;
            }
            continue;
        }
        // Only the first two spaces split the line. A doubled space leaves an empty size for
        // ParseSize to refuse, and a third one stays in the path, where IsPlainRelativePath
        // refuses it.
        const std::size_t first = line.find(' ');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(' ', first + 1);
        if (second == std::string_view::npos) {
            error = Line(number, "not \"<sha256> <size> <path>\"");
            return std::nullopt;
        }
        Entry entry;
        if (!ParseDigest(line.substr(0, first), entry.digest)) {
            error = Line(number, "the digest is not 64 lowercase hex digits");
            return std::nullopt;
        }
        if (!ParseSize(line.substr(first + 1, second - first - 1), entry.size)) {
            error = Line(number, "the size is not a plain number of bytes up to " +
                                     std::to_string(kMaxAssetBytes));
            return std::nullopt;
        }
        const std::string_view path = line.substr(second + 1);
        if (!IsPlainRelativePath(path)) {
            error = Line(number, "the path is not a plain relative name inside the folder");
            return std::nullopt;
        }
        // emplace does not overwrite: a repeated path reports false here, so two digests can't
        // compete for one name.
        if (!manifest.entries_.emplace(std::string(path), entry).second) {
            error = Line(number, std::string(path) + " is listed twice");
            return std::nullopt;
        }
    }
    if (number == 0) {
        error = Line(1, "the file is empty");
        return std::nullopt;
    }
    // Reached with the header line alone, since an empty text has already returned above.
    if (manifest.entries_.empty()) {
        error = Line(number, "the manifest lists no files");
        return std::nullopt;
    }
    return manifest;
}

// The name is matched byte for byte, so it must be in the manifest's own form: "./a.png" does not
// find "a.png".
std::string AssetManifest::Check(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return "not listed in the asset manifest";
    const Entry& entry = it->second;
    if (bytes.size() != entry.size) {
        return std::to_string(bytes.size()) + " bytes where the asset manifest lists " +
               std::to_string(entry.size);
    }
    if (Sha256::Of(bytes.data(), bytes.size()) != entry.digest) {
        return "its SHA-256 is not the one the asset manifest lists (the file was changed)";
    }
    return {};
}

}  // namespace engine
