#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// An error as a value: which layer raised it, a numeric code and a sentence a user can act on.
// Library errors keep their own text in `message`.
struct StudioError {
    std::string domain;
    std::int64_t code = 0;
    std::string message;

    bool operator==(const StudioError&) const = default;
};

} // namespace orvane
