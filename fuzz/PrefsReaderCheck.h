// The prefs file reader's properties on any bytes, shared by the libFuzzer target and the
// test that replays the seed corpus and generated inputs on every build.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/store/FilePrefs.h"

namespace engine::fuzz {

// Keys of the lines the check splices in; garbage lines that begin like them are defused, so
// a repeated key in the garbage cannot legitimately shadow a spliced line.
inline constexpr std::string_view kGoodPrefix = "~~good";

inline uint32_t Fnv1a(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// The value spliced after a garbage line: the range's ends and zero come up often, since
// those are where a number reader breaks.
inline int GoodValueFor(std::string_view garbage) {
    const uint32_t h = Fnv1a(garbage);
    switch (h % 5) {
        case 0:
            return 0;
        case 1:
            return -2147483647 - 1;
        case 2:
            return 2147483647;
        default:
            return static_cast<int>(h >> 1) * ((h & 2) ? -1 : 1);
    }
}

// The properties that hold for whatever the reader is given; empty when they all hold.
inline std::string CheckParsed(std::string_view file, const FilePrefs::Values& values,
                               const std::vector<FilePrefs::BadLine>& bad, std::size_t badCount) {
    // What precedes the first '=' of each line: every key read must be one of them.
    std::unordered_set<std::string_view> lineKeys;
    std::size_t lines = 0;
    // A byte-order mark before the first line is no part of its key.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const std::size_t first = file.substr(0, kMark.size()) == kMark ? kMark.size() : 0;
    for (std::size_t at = first; at < file.size(); ++lines) {
        const std::size_t nl = file.find('\n', at);
        const std::size_t end = nl == std::string_view::npos ? file.size() : nl;
        const std::string_view line = file.substr(at, end - at);
        lineKeys.insert(line.substr(0, line.find('=')));
        at = end + 1;
    }
    if (bad.size() !=
        (badCount < FilePrefs::kListedBadLines ? badCount : FilePrefs::kListedBadLines)) {
        return "listed " + std::to_string(bad.size()) + " bad lines of " + std::to_string(badCount);
    }
    for (std::size_t i = 0; i < bad.size(); ++i) {
        if (bad[i].number < 1 || bad[i].number > lines ||
            (i > 0 && bad[i].number <= bad[i - 1].number)) {
            return "bad line number " + std::to_string(bad[i].number) + " out of order or past " +
                   std::to_string(lines) + " lines";
        }
    }
    // Nothing is invented: every entry's key starts a line of the file.
    for (const auto& [key, value] : values) {
        if (!FilePrefs::IsValidKey(key)) return "an invalid key was read";
        if (lineKeys.count(key) == 0) return "entry " + key + " appears nowhere in the file";
    }
    // A save reads back as the same map, and saving that again gives the same bytes.
    std::string saved;
    FilePrefs::Serialize(values, saved);
    FilePrefs::Values again;
    std::vector<FilePrefs::BadLine> againBad;
    if (FilePrefs::Parse(saved, again, againBad) != 0) return "a saved file reads with bad lines";
    if (again != values) return "a saved file reads back as another map";
    std::string savedAgain;
    FilePrefs::Serialize(again, savedAgain);
    if (savedAgain != saved) return "saving the read-back map gives other bytes";
    return {};
}

// Reads `input` as it is, then with a good line spliced after each of its lines; every
// spliced line must come back with its value. Empty when every property holds.
inline std::string CheckPrefsReader(std::string_view input) {
    {
        FilePrefs::Values values;
        std::vector<FilePrefs::BadLine> bad;
        const std::size_t badCount = FilePrefs::Parse(input, values, bad);
        if (std::string problem = CheckParsed(input, values, bad, badCount); !problem.empty()) {
            return "as given: " + problem;
        }
    }

    struct Good {
        std::string key;
        int value;
    };
    std::vector<Good> goods;
    std::string file;
    file.reserve(input.size() * 2 + 64);
    const auto appendDefused = [&file](std::string_view piece) {
        const std::size_t start = file.size();
        file.append(piece);
        if (piece.substr(0, kGoodPrefix.size()) == kGoodPrefix) file[start] = '#';
    };
    std::size_t at = 0;
    for (std::size_t nl; (nl = input.find('\n', at)) != std::string_view::npos; at = nl + 1) {
        const std::string_view garbage = input.substr(at, nl - at);
        appendDefused(garbage);
        file += '\n';
        Good good{std::string(kGoodPrefix) + std::to_string(goods.size()), GoodValueFor(garbage)};
        file += good.key + "=" + std::to_string(good.value);
        // Both line ends the reader accepts.
        file += (Fnv1a(garbage) & 8) ? "\r\n" : "\n";
        goods.push_back(std::move(good));
    }
    // The tail stays unterminated, as in a file cut short.
    appendDefused(input.substr(at));

    FilePrefs::Values values;
    std::vector<FilePrefs::BadLine> bad;
    const std::size_t badCount = FilePrefs::Parse(file, values, bad);
    for (const Good& good : goods) {
        const auto it = values.find(good.key);
        if (it == values.end()) return "spliced: good line " + good.key + " was dropped";
        if (it->second != good.value) {
            return "spliced: " + good.key + " read as " + std::to_string(it->second) +
                   ", written " + std::to_string(good.value);
        }
    }
    if (std::string problem = CheckParsed(file, values, bad, badCount); !problem.empty()) {
        return "spliced: " + problem;
    }
    return {};
}

}  // namespace engine::fuzz
