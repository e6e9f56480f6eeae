// What an ad load asks for: the devices that must be served test ads.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

class AdRequest {
  public:
    std::vector<std::string> testDevices;  // in the order they were added

    AdRequest& AddTestDevice(std::string deviceId) {
        testDevices.push_back(std::move(deviceId));
        return *this;
    }
};

}  // namespace engine
