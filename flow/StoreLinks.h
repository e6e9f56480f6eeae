// The app store addresses behind the home screen's rate and more buttons.
#pragma once

#include <string>
#include <string_view>

namespace game {

class StoreLinks {
  public:
    StoreLinks() = delete;

    // Our store settings; only the paths and the query key are fixed by the store.
    static constexpr std::string_view kStoreHost = "play.google.com";
    static constexpr std::string_view kDeveloperAccount = "Critter Link Games";

    // https://<host>/store/apps/details?id=<the application's identifier>
    static std::string DetailsUrl();
    // https://<host>/store/apps/developer?id=<kDeveloperAccount>
    static std::string DeveloperUrl();

    static std::string DetailsUrl(std::string_view appId);
    static std::string DeveloperUrl(std::string_view account);

    // Query percent-encoding: letters, digits and - . _ ~ stay, every other byte
    // (spaces and UTF-8 included) becomes %XX with upper-case hex digits.
    static std::string PercentEncode(std::string_view value);
};

}  // namespace game
