// Store address building and its query encoding.
#include "flow/StoreLinks.h"

#include "engine/services/App.h"

namespace game {
namespace {

// Explicit ranges keep the answer independent of the locale; bytes from 0x80 up fail every test.
bool Unreserved(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '.' || ch == '_' || ch == '~';
}

// Only `id` is encoded; `path` goes in as it stands, so it must start with a slash and already be
// valid in an address.
std::string StorePage(std::string_view path, std::string_view id) {
    std::string url = "https://";
    url += StoreLinks::kStoreHost;
    url += path;
    url += "?id=";
    url += StoreLinks::PercentEncode(id);
    return url;
}

}  // namespace

std::string StoreLinks::DetailsUrl() {
    return DetailsUrl(engine::App::identifier());
}

std::string StoreLinks::DeveloperUrl() {
    return DeveloperUrl(kDeveloperAccount);
}

std::string StoreLinks::DetailsUrl(std::string_view appId) {
    return StorePage("/store/apps/details", appId);
}

std::string StoreLinks::DeveloperUrl(std::string_view account) {
    return StorePage("/store/apps/developer", account);
}

std::string StoreLinks::PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Worst case, each byte becomes three characters, so the appends never reallocate.
    out.reserve(value.size() * 3);
    for (const char c : value) {
        // Where char is signed, a UTF-8 byte would be negative and index outside kHex.
        const auto ch = static_cast<unsigned char>(c);
        if (Unreserved(ch)) {
            out += c;
        } else {
            out += '%';
            // High four bits first: a space, 0x20, gives %20.
            out += kHex[ch >> 4];
            out += kHex[ch & 0x0f];
        }
    }
    return out;
}

}  // namespace game
