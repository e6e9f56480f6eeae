// Whole-file reads for every loader: the bytes of a regular file below a size cap, or an
// error that names the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileBytes {
    enum class Status {
        Ok,
        // Nothing there (nor a folder on the way to it): a fresh install rather than damage.
        Missing,
        // Something is there but cannot be read: not a regular file, larger than the cap,
        // no permission, an I/O error.
        Failed,
    };

    Status status = Status::Failed;
    std::vector<uint8_t> bytes;  // empty unless Ok
    // "<path>: <reason>" unless Ok, ready to follow "cannot read font " and the like.
    std::string error;

    bool ok() const { return status == Status::Ok; }
    std::string_view text() const {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
};

// Reads the file at `path` whole. The file is opened without blocking (a FIFO or a device
// never stalls the game), refused unless it is a regular file, and refused when it holds
// more than `limit` bytes, also when it grows past that while being read.
FileBytes ReadFile(const std::string& path, std::size_t limit);

}  // namespace engine
