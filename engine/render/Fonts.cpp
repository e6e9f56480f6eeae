// Font file choice with development fallbacks.
#include "engine/render/Fonts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/render/FontFace.h"

namespace engine {
namespace {

std::string& Chosen() {
    static std::string path;
    return path;
}

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::string FirstFontIn(const std::filesystem::path& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (std::filesystem::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec)) {
        const std::string ext = d->path().extension().string();
        if (ext == ".ttf" || ext == ".TTF" || ext == ".otf") found.push_back(d->path());
    }
    if (found.empty()) return {};
    return std::min_element(found.begin(), found.end())->string();
}

}  // namespace

void Fonts::SetDefault(std::string ttfPath) {
    Chosen() = std::move(ttfPath);
    ++version_;
}

bool Fonts::Require(std::string ttfPath) {
    if (!FontFace::Load(ttfPath)) return false;
    SetDefault(std::move(ttfPath));
    return true;
}

std::string Fonts::DefaultPath() {
    if (!Chosen().empty() && IsFile(Chosen())) return Chosen();
    if (std::string f = FirstFontIn(std::filesystem::path(Resources::root()) / "font");
        !f.empty()) {
        return f;
    }
    static const char* const kSystem[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    for (const char* p : kSystem) {
        if (IsFile(p)) return p;
    }
    return {};
}

}  // namespace engine
