// The player's language: the texts of one compiled catalogue looked up by key, with the
// English each caller passes standing in for any key the catalogue lacks or leaves empty.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Catalogue {
  public:
    // A catalogue of the game's few dozen texts is a few kilobytes; anything near this is
    // not one of ours.
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    static constexpr std::size_t kMaxEntries = 4096;
    // The first line of every compiled catalogue (assets/catalogues.mjs writes them).
    static constexpr std::string_view kMagic = "critter-catalogue 1";

    // Reads a compiled catalogue: the magic line, then one "key<TAB>text" line per entry,
    // the text's newlines, tabs and backslashes escaped as \n, \t and \\. Keys are lower
    // case letters, digits, '.', '_' and '-'; texts are UTF-8 without control characters.
    // Anything else refuses the whole file: none, and `error` says where and why.
    static std::optional<Catalogue> Parse(std::string_view bytes, std::string& error);

    // The text of `key`; empty when the catalogue has none.
    std::string_view Find(std::string_view key) const;
    std::size_t size() const { return entries_.size(); }

    // The languages the build ships (po/LINGUAS), English first.
    static std::vector<std::string> Shipped();

    // The run's language: <asset folder>/text/<code>.cat, read through the manifest's check.
    // A catalogue that is missing or refused keeps English, after one line saying why;
    // "en" is English itself and reads nothing.
    static bool Load(const std::string& code);
    // Makes `catalogue` the run's language (tests, the overflow check).
    static void Use(Catalogue catalogue, std::string code);
    // Back to English.
    static void Reset();
    // "en" until a catalogue is loaded.
    static const std::string& language();

    // The run's text for `key`, or `english` when its catalogue has none.
    static std::string Tr(std::string_view key, std::string_view english);
    // `text` with each "{name}" of `args` replaced by its value; any other brace is kept.
    static std::string Format(std::string_view text,
                              std::initializer_list<std::pair<std::string_view, std::string>> args);

  private:
    std::vector<std::pair<std::string, std::string>> entries_;  // sorted by key
};

}  // namespace engine
